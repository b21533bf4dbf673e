#include "ListContent.h"

#include <cmath>
#include <cstring>
#include <limits>

void ListColumn::append(QStringView text, double key, bool checked)
{
    // Dates, numbers and times are plain ASCII: copied over without a conversion buffer.
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            m_texts.append(text.toUtf8());
            endCell(key, checked);
            return;
        }
    }
    const qsizetype start = m_texts.size();
    growTo(start + text.size());
    char *out = m_texts.data() + start;
    for (const QChar c : text)
        *out++ = char(c.unicode());
    endCell(key, checked);
}

void ListColumn::appendUtf8(QByteArrayView text, double key, bool checked)
{
    const qsizetype start = m_texts.size();
    growTo(start + text.size());
    if (!text.isEmpty())
        std::memcpy(m_texts.data() + start, text.data(), size_t(text.size()));
    endCell(key, checked);
}

// Geometric growth: a column of a hundred thousand cells is copied a few times, not once per cell.
void ListColumn::growTo(qsizetype size)
{
    if (size > m_texts.capacity())
        m_texts.reserve(qMax(size, 2 * m_texts.capacity() + 256));
    m_texts.resize(size);
}

void ListColumn::endCell(double key, bool checked)
{
    // Keys are stored from the first cell that has one; the cells before it get none.
    if (!m_keys.empty() || !std::isnan(key)) {
        m_keys.resize(m_ends.size(), std::numeric_limits<double>::quiet_NaN());
        m_keys.push_back(key);
    }
    m_ends.push_back(quint32(m_texts.size()));
    m_checks.push_back(checked);
}

void ListColumn::reserve(int rows)
{
    m_ends.reserve(size_t(rows));
    m_checks.reserve(size_t(rows));
}

QByteArrayView ListColumn::utf8(int row) const
{
    const quint32 begin = row == 0 ? 0 : m_ends[size_t(row) - 1];
    return QByteArrayView(m_texts).sliced(begin, m_ends[size_t(row)] - begin);
}

QString ListColumn::text(int row) const { return QString::fromUtf8(utf8(row)); }

bool ListColumn::hasKey(int row) const { return !m_keys.empty() && !std::isnan(m_keys[size_t(row)]); }

double ListColumn::key(int row) const
{
    return m_keys.empty() ? std::numeric_limits<double>::quiet_NaN() : m_keys[size_t(row)];
}

void ListColumn::recycle(QString caption, int width)
{
    m_caption = std::move(caption);
    m_width = width;
    m_texts.truncate(0);
    m_ends.clear();
    m_keys.clear();
    m_checks.clear();
}

void ListContent::recycle()
{
    for (ListColumn &column : columns)
        spareColumns.push_back(std::move(column));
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
    columns.push_back(std::move(spareColumns.back()));
    spareColumns.pop_back();
    columns.back().recycle(std::move(caption), width);
}

void ListContent::absorb(ListContent &&other)
{
    other.recycle();
    for (ListColumn &column : other.spareColumns)
        spareColumns.push_back(std::move(column));
    other.spareColumns.clear();
    if (other.ids.capacity() > ids.capacity()) {
        ids = std::move(other.ids);
        states = std::move(other.states);
    }
}
