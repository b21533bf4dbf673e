#include "ListSort.h"

#include "ListContent.h"
#include "data/TextCollation.h"

#include <algorithm>
#include <cstring>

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
    // Texts sort by their collation keys, made once per row, rather than by
    // running the comparison again for every pair; both give one order.
    QByteArray keys;
    std::vector<qsizetype> keyEnds;
    const int size = column.size();
    qsizetype textBytes = 0;
    for (int row = 0; row < size; ++row)
        if (rankOf(column, row) == TextCell)
            textBytes += column.utf8(row).size();
    if (textBytes > 0) {
        keys.reserve(textBytes * 3 + qsizetype(size) * 4);
        keyEnds.assign(size_t(size) + 1, 0);
        for (int row = 0; row < size; ++row) {
            if (rankOf(column, row) == TextCell)
                TextCollation::appendSortKeyUtf8(column.utf8(row), keys);
            keyEnds[size_t(row) + 1] = keys.size();
        }
    }
    auto keyOf = [&](int row) {
        const qsizetype begin = keyEnds[size_t(row)];
        return QByteArrayView(keys.constData() + begin, keyEnds[size_t(row) + 1] - begin);
    };
    auto compare = [&](int a, int b) {
        const Rank ra = rankOf(column, a);
        const Rank rb = rankOf(column, b);
        if (ra != rb || ra != TextCell)
            return compareCells(column, a, b);
        const QByteArrayView ka = keyOf(a), kb = keyOf(b);
        const int c = std::memcmp(ka.data(), kb.data(), size_t(std::min(ka.size(), kb.size())));
        return c ? (c < 0 ? -1 : 1) : ka.size() < kb.size() ? -1 : ka.size() > kb.size() ? 1 : 0;
    };
    const int sign = direction < 0 ? -1 : 1;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return sign * compare(a, b) < 0; });
}

} // namespace ListSort
