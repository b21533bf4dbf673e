#pragma once
#include <QDate>
#include <QString>

// A case's formation date is kept as text in the user's short date format.
// It is written with a four-digit year so that it reads back to the same
// day; reading also takes a two-digit year and ISO dates, since older rows
// were written under other formats or by other programs.
namespace FormationDate {

// The date as short-date text with a four-digit year; empty for an invalid date.
QString toText(const QDate &date);

// The date the stored text names, or an invalid date when the text is
// empty or not a date in any accepted form. A two-digit year falls within
// the 80 years before and the 19 after `today`'s year.
QDate fromText(const QString &text, const QDate &today);

} // namespace FormationDate
