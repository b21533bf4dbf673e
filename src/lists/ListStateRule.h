#pragma once
#include "ListViewType.h"

#include <QDate>

class ReadQuery;
struct ListField;
namespace DisplayFormat {
class Formatter;
}

// Decides the state image of a row by the rule of its kind: the blue
// question mark for a client or a finished case with obligations not
// settled, the red exclamation mark for a deadline due within the watch
// window or a hearing dated today.
class ListStateRule
{
public:
    // Finds the fields the rule needs; throws DbError naming the first one
    // the query lacks.
    ListStateRule(ListViewType kind, const ReadQuery &query, QDate today, int daysToWatch);

    // The state image of a row, -1 for none, from its fields firstField() and
    // secondField() (empty fields when the rule reads none).
    int stateOf(DisplayFormat::Formatter &format, const ListField &first, const ListField &second) const;
    // The query's fields the rule reads (-1: none).
    int firstField() const { return m_first; }
    int secondField() const { return m_second; }

    // The field names a kind needs, for the check before the first row.
    static QStringList requiredFields(ListViewType kind);

private:
    ListViewType m_kind;
    QDate m_today;
    int m_daysToWatch;
    int m_first = -1;
    int m_second = -1;
};
