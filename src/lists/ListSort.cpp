/*
 * Orders the cells of one ListColumn in three bands: empty cells, then cells with a numeric key,
 * then other text, with texts ordered through TextCollation. compareCells compares two cells
 * directly. rowRanks turns a whole column into small integer ranks at once, comparing collation
 * sort keys instead of calling the comparator for every pair. sortRows then orders record indexes
 * by those ranks with a counting sort. Both paths follow the same band order, so a change to the
 * bands or to text order has to be made in both.
 */
#include "ListSort.h"

#include "ListContent.h"
#include "data/TextCollation.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

enum Rank { EmptyCell = 0, ValueCell = 1, TextCell = 2 };

// A cell with a key counts as a value whatever text it has; only a cell with neither key nor text
// is empty.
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
    // Different bands decide alone: any empty cell sorts before any value, and any value before
    // any text.
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case ValueCell: {
        const double ka = column.key(a);
        const double kb = column.key(b);
        // Keys are compared with < both ways, so equal keys give 0.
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

std::vector<quint32> rowRanks(const ListColumn &column)
{
    // Every distinct value gets its key once: a number by its value, a text
    // by its collation key; the distinct values are sorted, and each row
    // takes the place of its value among them. Empty cells rank 0, then the
    // values, then the texts.
    const int size = column.size();
    std::vector<quint32> ranks(size_t(size), 0);

    std::unordered_map<quint64, quint32> valueIndex;
    std::vector<double> values;
    QHash<QByteArrayView, quint32> textIndex;
    std::vector<QByteArrayView> texts;
    std::vector<quint32> slot(size_t(size), 0); // distinct value or text of each row, 1-based
    std::vector<Rank> kinds(size_t(size), EmptyCell);
    for (int row = 0; row < size; ++row) {
        const Rank rank = rankOf(column, row);
        kinds[size_t(row)] = rank;
        if (rank == ValueCell) {
            double v = column.key(row);
            // Needed because the map below keys on bit patterns, where -0 and +0 differ.
            if (v == 0)
                v = 0; // -0 and 0 are one value
            quint64 bits;
            // Keyed on the exact bits of the double, so equal doubles become one distinct value.
            std::memcpy(&bits, &v, sizeof bits);
            const auto [at, added] = valueIndex.try_emplace(bits, quint32(values.size()));
            if (added)
                values.push_back(v);
            slot[size_t(row)] = at->second;
        } else if (rank == TextCell) {
            const QByteArrayView text = column.utf8(row);
            auto at = textIndex.constFind(text);
            // Byte-identical texts share one slot; texts that differ in bytes but collate equal
            // get separate slots and are merged when their sort keys match below.
            if (at == textIndex.constEnd()) {
                at = textIndex.insert(text, quint32(texts.size()));
                texts.push_back(text);
            }
            slot[size_t(row)] = *at;
        }
    }

    // Places of the distinct values: equal keys share a place.
    std::vector<quint32> valuePlace(values.size());
    quint32 valuePlaces = 0;
    {
        std::vector<quint32> order(values.size());
        for (quint32 i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return values[a] < values[b]; });
        quint32 place = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            // The place grows only when the next sorted value is strictly larger, so values 2, 7,
            // 2 get places 0, 1, 0 and valuePlaces becomes 2.
            if (i > 0 && values[order[i - 1]] < values[order[i]])
                ++place;
            valuePlace[order[i]] = place;
        }
        valuePlaces = order.empty() ? 0 : place + 1;
    }
    // Rank 0 is empty cells and ranks 1 to valuePlaces are values, so with two value places the
    // first text rank is 3.
    const quint32 firstText = 1 + valuePlaces;

    std::vector<quint32> textPlace(texts.size());
    {
        QByteArray keys;
        std::vector<qsizetype> keyEnds(texts.size() + 1, 0);
        qsizetype bytes = 0;
        for (const QByteArrayView &t : texts)
            bytes += t.size();
        // Only a size guess for all keys together; appending grows the buffer if the keys turn out
        // longer.
        keys.reserve(bytes * 3 + qsizetype(texts.size()) * 4);
        for (size_t i = 0; i < texts.size(); ++i) {
            TextCollation::appendSortKeyUtf8(texts[i], keys);
            // Key i lies between keyEnds[i] and keyEnds[i + 1] in the one shared buffer, so no key
            // needs its own allocation.
            keyEnds[i + 1] = keys.size();
        }
        auto keyOf = [&](quint32 i) {
            return std::string_view(keys.constData() + keyEnds[i], size_t(keyEnds[i + 1] - keyEnds[i]));
        };
        std::vector<quint32> order(texts.size());
        for (quint32 i = 0; i < order.size(); ++i)
            order[i] = i;
        // string_view compares bytes as unsigned, shorter first on a common prefix: the keys' order.
        std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return keyOf(a) < keyOf(b); });
        quint32 place = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && keyOf(order[i - 1]) < keyOf(order[i]))
                ++place;
            textPlace[order[i]] = place;
        }
    }

    for (int row = 0; row < size; ++row) {
        switch (kinds[size_t(row)]) {
        // Values take 1-based ranks right after the empty band.
        case ValueCell: ranks[size_t(row)] = 1 + valuePlace[slot[size_t(row)]]; break;
        case TextCell: ranks[size_t(row)] = firstText + textPlace[slot[size_t(row)]]; break;
        default: break;
        }
    }
    return ranks;
}

void sortRows(std::vector<int> &rows, const ListColumn &column, int direction)
{
    // A counting sort over the ranks: stable, and rows of one rank keep
    // their order in either direction.
    const std::vector<quint32> ranks = rowRanks(column);
    // The highest rank among the given rows only, which may be fewer than the column's rows.
    quint32 top = 0;
    for (int row : rows)
        top = std::max(top, ranks[size_t(row)]);
    // One extra slot: counts are stored one bucket ahead, so the prefix sum below leaves each
    // bucket's start.
    std::vector<quint32> start(size_t(top) + 2, 0);
    for (int row : rows)
        ++start[(direction < 0 ? top - ranks[size_t(row)] : ranks[size_t(row)]) + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<int> sorted(rows.size());
    // Rows fill their bucket in input order, which keeps the sort stable: ranks 2, 0, 2 for rows
    // a, b, c give starts 0, 1, 1 and the order b, a, c.
    for (int row : rows)
        sorted[start[direction < 0 ? top - ranks[size_t(row)] : ranks[size_t(row)]]++] = row;
    rows.swap(sorted);
}

} // namespace ListSort
