/*
 * Picks a row's state image from one or two fields of a read query, chosen by the list kind. The
 * constructor resolves the names from requiredFields to column indexes once and fails with DbError
 * when one is missing. stateOf is then called for each row with the fields at firstField() and
 * secondField(). Deadlines compare dates with the today and window fixed at construction, hearings
 * compare formatted text.
 */
#include "ListStateRule.h"

#include "ListField.h"
#include "ListImages.h"
#include "data/DbError.h"
#include "data/ReadQuery.h"
#include "ui/DisplayFormat.h"

namespace {

int fieldIndex(const ReadQuery &query, const QString &name)
{
    const int i = query.columnIndex(name);
    // A missing field stops construction with a DbError whose detail names the field.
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
    // Podnesak and Sablon read no fields, so both indexes stay -1 and stateOf gives -1.
    default: return {};
    }
}

ListStateRule::ListStateRule(ListViewType kind, const ReadQuery &query, QDate today, int daysToWatch)
    : m_kind(kind), m_today(today), m_daysToWatch(daysToWatch)
{
    const QStringList fields = requiredFields(kind);
    if (fields.size() > 0)
        m_first = fieldIndex(query, fields[0]);
    if (fields.size() > 1)
        m_second = fieldIndex(query, fields[1]);
}

int ListStateRule::stateOf(DisplayFormat::Formatter &format, const ListField &first, const ListField &second) const
{
    switch (m_kind) {
    case ListViewType::Klijent: return first.isTrue() ? ListImages::ObligationsOpen : -1;
    case ListViewType::Predmet: return first.isTrue() && !second.isTrue() ? ListImages::ObligationsOpen : -1;
    case ListViewType::Rok: {
        // Both ends of the watch window count.
        const QDate due = first.day(format);
        // With daysToWatch 3 and today on day d, deadlines from d through d+3 are marked; past or
        // invalid dates are not.
        return due.isValid() && m_today <= due && due <= m_today.addDays(m_daysToWatch) ? ListImages::DueNow : -1;
    }
    case ListViewType::Rociste: {
        // Compared as shown: a hearing whose date carries a time of day is not "today".
        const ListField &date = first;
        if (date.kind == ListField::Moment)
            return format.dateTimeUtf8(date.date, date.time) == format.dateTimeUtf8(m_today, QTime())
                       ? ListImages::DueNow
                       : -1;
        // Other field kinds compare their shown text with today's date text from the same
        // formatter.
        return date.shown(format) == format.dateText(m_today) ? ListImages::DueNow : -1;
    }
    default: return -1;
    }
}
