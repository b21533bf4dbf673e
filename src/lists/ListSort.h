#pragma once
#include <QtGlobal>
#include <vector>

class ListColumn;

// The order of a list sorted by one column, as a reader expects it: empty
// cells first, then numbers, dates, times and booleans by their value,
// then texts in Serbian order ignoring case (c, c-caron, c-acute, d, ...).
namespace ListSort {

// Negative, zero or positive as cell `a` of the column comes before, with
// or after cell `b` in ascending order.
int compareCells(const ListColumn &column, int a, int b);

// The place of each row's cell in the column's order: rows whose cells
// compare equal share a place, a later place sorts after.
std::vector<quint32> rowRanks(const ListColumn &column);

// Sorts record indexes by the column; `direction` 1 ascending, -1 descending.
// Stable: rows that compare equal keep their order.
void sortRows(std::vector<int> &rows, const ListColumn &column, int direction);

} // namespace ListSort
