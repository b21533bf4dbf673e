#include "FormationDate.h"

#include "ui/DisplayFormat.h"

#include <QLocale>

namespace FormationDate {

namespace {

// The short date format with its four-digit year narrowed back to two.
QString twoDigitFormat(const QString &fourDigit)
{
    QString format = fourDigit;
    return format.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
}

QDate inCenturyOf(const QDate &date, const QDate &today)
{
    int year = today.year() - today.year() % 100 + date.year() % 100;
    if (year > today.year() + 19)
        year -= 100;
    else if (year < today.year() - 80)
        year += 100;
    return QDate(year, date.month(), date.day());
}

QDate fromIso(const QString &text)
{
    // A stored moment ("2026-02-01 00:00:00") counts by its day.
    const bool withTime = text.size() > 10 && (text[10] == u' ' || text[10] == u'T');
    const QDate date = QDate::fromString(withTime ? text.left(10) : text, Qt::ISODate);
    // Before the year 1000 the short form could not read its own text back.
    return date.year() >= 1000 ? date : QDate();
}

} // namespace

QString toText(const QDate &date) { return DisplayFormat::dateText(date); }

QDate fromText(const QString &stored, const QDate &today)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return QDate();
    const QLocale locale;
    const QString format = DisplayFormat::shortDateFormat();
    // Two digits first: a four-digit field would also take "26" as the year 26.
    const QString shortFormat = twoDigitFormat(format);
    if (shortFormat != format) {
        const QDate twoDigit = locale.toDate(text, shortFormat);
        if (twoDigit.isValid())
            return inCenturyOf(twoDigit, today);
    }
    const QDate fourDigit = locale.toDate(text, format);
    if (fourDigit.isValid() && fourDigit.year() >= 1000)
        return fourDigit;
    return fromIso(text);
}

} // namespace FormationDate
