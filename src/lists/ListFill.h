#pragma once
#include "ListContent.h"
#include "ListViewType.h"

#include <QDate>
#include <QStringList>
#include <vector>

class ReadQuery;
namespace DisplayFormat {
class Formatter;
}

struct ListFillOptions
{
    ListViewType kind = ListViewType::Klijent;
    int daysToWatch = 0;
    QDate today;
    int firstWidth = 0;
    int otherWidth = 0;
    std::vector<bool> hidden; // by field index; fields 0 and 1 are always shown
    // Dates and times formatted by fills before; a fresh one when null.
    DisplayFormat::Formatter *format = nullptr;
};

// Turns the rows of an open query into list content: field 1 becomes the
// caption, the shown fields 2..N-1 the sub-items, field 0 the row's id.
// Columns are made first (unless `content` has them from an earlier call on
// the same query); then rows are read from the current one to the end, or
// until `rowLimit` rows are read (-1: no limit), the query then standing on
// the next row. A field that the kind's state rule needs and the query lacks
// throws DbError at the first row; whatever was read before stays in `content`.
void readQueryRows(ReadQuery &query, const ListFillOptions &options, ListContent &content, int rowLimit = -1);

// The hidden set from field names, compared without regard to case; unknown names are ignored.
std::vector<bool> hiddenFromNames(const ReadQuery &query, const QStringList &names);
