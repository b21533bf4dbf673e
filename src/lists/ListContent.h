#pragma once
#include "GrowingBytes.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QtGlobal>
#include <vector>

// The sort key of a date cell: dates sort by their moment, so a day-first
// format still sorts by day.
inline double momentSortKey(const QDate &date, const QTime &time)
{
    return double(date.toJulianDay()) * 86400000.0 + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

// One column of a list, stored compactly: the texts of all its cells back
// to back, a sort key for cells that hold a number, a date or a boolean, and
// a bit for the check-mark image. 100,000 rows cost a few bytes per cell
// beyond the text itself.
class ListColumn
{
public:
    ListColumn() = default;
    ListColumn(QString caption, int width) : m_caption(std::move(caption)), m_width(width) {}

    QString caption() const { return m_caption; }
    int width() const { return m_width; }
    int size() const { return int(m_ends.size()); }

    // Empties the column but keeps its buffers, so the next fill of a list
    // writes into memory it already has instead of growing new buffers.
    void recycle(QString caption, int width);

    // Appends a cell; `key` is its value for sorting when it has one (NaN when not).
    void append(QStringView text, double key, bool checked);
    // The same with the text as UTF-8 bytes, stored as they are.
    void appendUtf8(QByteArrayView text, double key, bool checked);

    QString text(int row) const;
    QByteArrayView utf8(int row) const;
    bool hasKey(int row) const;
    double key(int row) const;
    bool isChecked(int row) const { return m_checked && m_checks[size_t(row)]; }

private:
    void endCell(double key, bool checked);

    QString m_caption;
    int m_width = 0;
    GrowingBytes m_texts; // UTF-8, converted only for the rows shown
    std::vector<quint32> m_ends;
    std::vector<double> m_keys; // empty until the first cell with a key
    std::vector<bool> m_checks; // empty until the first checked cell
    bool m_keyed = false;
    bool m_checked = false;
};

// The rows of a list: column 0 holds the captions, the others the visible
// sub-items; per row the key (the record's id) and the state image.
// The row image is the same for every record row of a fill.
struct ListContent
{
    std::vector<ListColumn> columns;
    std::vector<qint64> ids;
    std::vector<qint8> states; // -1: no state image
    int rowImage = -1;

    int recordCount() const { return int(ids.size()); }
    void clear() { *this = ListContent(); }

    // Columns of an earlier fill, emptied, for the next fill to reuse.
    std::vector<ListColumn> spareColumns;
    // Empties the content; its columns and row vectors keep their buffers.
    void recycle();
    // Takes over the buffers of another (recycled) content.
    void absorb(ListContent &&other);
    // A new column, from the spare ones when there is one.
    void addColumn(QString caption, int width);
    // A copy of the first `count` rows (the list's first screenful), columns and all.
    ListContent firstRows(int count) const;
};
