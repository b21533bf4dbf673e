#include "ListContent.h"

#include <cmath>
#include <limits>

void ListColumn::append(QStringView text, double key, bool checked)
{
    // Keys are stored from the first cell that has one; the cells before it get none.
    if (!m_keys.empty() || !std::isnan(key)) {
        m_keys.resize(m_ends.size(), std::numeric_limits<double>::quiet_NaN());
        m_keys.push_back(key);
    }
    m_texts.append(text);
    m_ends.push_back(quint32(m_texts.size()));
    m_checks.push_back(checked);
}

void ListColumn::reserve(int rows)
{
    m_ends.reserve(size_t(rows));
    m_checks.reserve(size_t(rows));
}

QStringView ListColumn::text(int row) const
{
    const quint32 begin = row == 0 ? 0 : m_ends[size_t(row) - 1];
    return QStringView(m_texts).mid(begin, m_ends[size_t(row)] - begin);
}

bool ListColumn::hasKey(int row) const { return !m_keys.empty() && !std::isnan(m_keys[size_t(row)]); }

double ListColumn::key(int row) const
{
    return m_keys.empty() ? std::numeric_limits<double>::quiet_NaN() : m_keys[size_t(row)];
}
