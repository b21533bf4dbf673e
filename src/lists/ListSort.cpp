#include "ListSort.h"

#include "ListContent.h"
#include "data/TextCollation.h"

#include <algorithm>

namespace {

enum Rank { EmptyCell = 0, ValueCell = 1, TextCell = 2 };

Rank rankOf(const ListColumn &column, int row)
{
    if (column.hasKey(row))
        return ValueCell;
    return column.utf8(row).isEmpty() ? EmptyCell : TextCell;
}

} // namespace

namespace ListSort {

int compareCells(const ListColumn &column, int a, int b)
{
    const Rank ra = rankOf(column, a);
    const Rank rb = rankOf(column, b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case ValueCell: {
        const double ka = column.key(a);
        const double kb = column.key(b);
        return ka < kb ? -1 : kb < ka ? 1 : 0;
    }
    case TextCell: {
        const QByteArrayView ta = column.utf8(a);
        const QByteArrayView tb = column.utf8(b);
        return TextCollation::compareUtf8(ta.data(), int(ta.size()), tb.data(), int(tb.size()));
    }
    default: return 0;
    }
}

void sortRows(std::vector<int> &rows, const ListColumn &column, int direction)
{
    const int sign = direction < 0 ? -1 : 1;
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return sign * compareCells(column, a, b) < 0; });
}

} // namespace ListSort
