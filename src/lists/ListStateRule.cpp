#include "ListStateRule.h"

#include "DisplayFormat.h"
#include "ListImages.h"
#include "data/DbError.h"
#include "data/Query.h"

namespace {

// True for a boolean true, a non-zero number or the text "True" (the shape
// a calculated field may come in).
bool isTrue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: return value.toDouble() != 0;
    default: return value.toString() == QLatin1String("True");
    }
}

int fieldIndex(const DQuery &query, const QString &name)
{
    const int i = query.columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Greska u radu sa bazom podataka."), QStringLiteral("Nema polja %1").arg(name));
    return i;
}

} // namespace

QStringList ListStateRule::requiredFields(ListViewType kind)
{
    switch (kind) {
    case ListViewType::Klijent: return {QStringLiteral("Status")};
    case ListViewType::Predmet: return {QStringLiteral("Zavrsen"), QStringLiteral("Izmirene_obaveze")};
    case ListViewType::Rok:
    case ListViewType::Rociste: return {QStringLiteral("Datum")};
    default: return {};
    }
}

ListStateRule::ListStateRule(ListViewType kind, const DQuery &query, QDate today, int daysToWatch)
    : m_kind(kind), m_today(today), m_daysToWatch(daysToWatch)
{
    const QStringList fields = requiredFields(kind);
    if (fields.size() > 0)
        m_first = fieldIndex(query, fields[0]);
    if (fields.size() > 1)
        m_second = fieldIndex(query, fields[1]);
}

int ListStateRule::stateOf(const DQuery &query, DisplayFormat::Formatter &format) const
{
    switch (m_kind) {
    case ListViewType::Klijent:
        return isTrue(query.value(m_first)) ? ListImages::ObligationsOpen : -1;
    case ListViewType::Predmet:
        return isTrue(query.value(m_first)) && !isTrue(query.value(m_second)) ? ListImages::ObligationsOpen : -1;
    case ListViewType::Rok: {
        // Both ends of the watch window count.
        const QDate due = format.toMoment(query.value(m_first)).date();
        return due.isValid() && m_today <= due && due <= m_today.addDays(m_daysToWatch) ? ListImages::DueNow : -1;
    }
    case ListViewType::Rociste:
        // Compared as shown: a hearing whose date carries a time of day is not "today".
        return format.fieldText(query.value(m_first)) == format.dateText(m_today) ? ListImages::DueNow : -1;
    default:
        return -1;
    }
}
