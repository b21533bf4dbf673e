/*
 * Stores each column's cells as UTF-8 text packed back to back, with an end offset per cell and
 * optional sort keys and check bits kept aligned to those offsets. ListContent owns a vector of
 * such columns plus per-row ids and states. recycle moves the emptied columns to a spare pool,
 * addColumn takes them back, and absorb takes over another content's buffers, so repeated fills
 * reuse memory they already have. firstRows copies a prefix of the rows into a new content.
 */
#include "ListContent.h"

#include <cmath>
#include <limits>

void ListColumn::append(QStringView text, double key, bool checked)
{
    // Dates, numbers and times are plain ASCII: copied over without a conversion buffer.
    for (const QChar c : text) {
        // The first character at or above 0x80 sends the whole text through one UTF-8 conversion.
        // Below that, each UTF-16 unit is already its own UTF-8 byte.
        if (c.unicode() >= 0x80) {
            appendUtf8(text.toUtf8(), key, checked);
            return;
        }
    }
    for (const QChar c : text)
        m_texts.append(char(c.unicode()));
    endCell(key, checked);
}

void ListColumn::appendUtf8(QByteArrayView text, double key, bool checked)
{
    m_texts.append(text);
    endCell(key, checked);
}

void ListColumn::endCell(double key, bool checked)
{
    // Keys and check marks are stored from the first cell that has one; the cells before it get none.
    if (!m_keyed && !std::isnan(key)) {
        // Backfills NaN so that m_keys stays indexed like m_ends. For example, if the first key
        // arrives at the fourth cell, three NaNs go in first.
        m_keys.assign(m_ends.size(), std::numeric_limits<double>::quiet_NaN());
        m_keyed = true;
    }
    if (m_keyed)
        m_keys.push_back(key);
    if (!m_checked && checked) {
        m_checks.assign(m_ends.size(), false);
        m_checked = true;
    }
    if (m_checked)
        m_checks.push_back(checked);
    // Ends are cumulative byte counts. For cells "ab" and "c" they are 2 and 3, and row 1 spans
    // bytes 2 to 3.
    m_ends.push_back(quint32(m_texts.size()));
}

QByteArrayView ListColumn::utf8(int row) const
{
    // Row 0 has no earlier end to start from, so it begins at byte 0.
    const quint32 begin = row == 0 ? 0 : m_ends[size_t(row) - 1];
    return m_texts.view(begin, m_ends[size_t(row)]);
}

QString ListColumn::text(int row) const { return QString::fromUtf8(utf8(row)); }

// False when no cell of the column ever had a key, or when this row holds the NaN backfill.
bool ListColumn::hasKey(int row) const { return m_keyed && !std::isnan(m_keys[size_t(row)]); }

double ListColumn::key(int row) const
{
    return m_keyed ? m_keys[size_t(row)] : std::numeric_limits<double>::quiet_NaN();
}

void ListColumn::recycle(QString caption, int width)
{
    m_caption = std::move(caption);
    m_width = width;
    m_texts.clear();
    m_ends.clear();
    // clear keeps each vector's capacity, and GrowingBytes::clear keeps its memory too.
    m_keys.clear();
    m_checks.clear();
    m_keyed = m_checked = false;
}

void ListContent::recycle()
{
    // Kept last to first, so that addColumn hands column 0 its own buffers back:
    // the next fill of the same list writes into buffers of the right size.
    for (auto column = columns.rbegin(); column != columns.rend(); ++column)
        spareColumns.push_back(std::move(*column));
    // Only the moved-from shells remain here by this point.
    columns.clear();
    ids.clear();
    states.clear();
    rowImage = -1;
}

void ListContent::addColumn(QString caption, int width)
{
    if (spareColumns.empty()) {
        columns.emplace_back(std::move(caption), width);
        return;
    }
    // Takes the spare that was column 0 of the previous fill, because recycle pushed the columns
    // in reverse.
    columns.push_back(std::move(spareColumns.back()));
    spareColumns.pop_back();
    columns.back().recycle(std::move(caption), width);
}

ListContent ListContent::firstRows(int count) const
{
    // A count past the end is clamped, so asking for 50 rows of 20 records copies 20.
    count = qBound(0, count, recordCount());
    ListContent copy;
    copy.rowImage = rowImage;
    for (const ListColumn &column : columns) {
        copy.columns.emplace_back(column.caption(), column.width());
        // An absent key is passed on as NaN, so the copy starts storing keys at the same row as
        // the source.
        for (int row = 0; row < count; ++row)
            copy.columns.back().appendUtf8(column.utf8(row), column.hasKey(row) ? column.key(row) : qQNaN(),
                                           column.isChecked(row));
    }
    copy.ids.assign(ids.begin(), ids.begin() + count);
    copy.states.assign(states.begin(), states.begin() + count);
    return copy;
}

void ListContent::absorb(ListContent &&other)
{
    // Recycling first moves other's columns into its spare list, so they all arrive here as
    // spares.
    other.recycle();
    for (ListColumn &column : other.spareColumns)
        spareColumns.push_back(std::move(column));
    other.spareColumns.clear();
    // Keeps whichever pair of row vectors has the larger buffer. ids and states are always moved
    // together.
    if (other.ids.capacity() > ids.capacity()) {
        ids = std::move(other.ids);
        states = std::move(other.states);
    }
}
