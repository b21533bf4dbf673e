#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>

// How values are shown to the user: the user's short date format with a
// four-digit year (a date read back never loses its century) and the long
// time format without a time zone. Formats come from the default locale,
// which is the user's unless a test sets another.
namespace DisplayFormat {

QString shortDateFormat(); // e.g. "d.M.yyyy." for Serbian
QString longTimeFormat();  // e.g. "HH:mm:ss"

// Widens a two-digit year ("yy") to four digits and leaves "yyyy" alone.
QString widenYear(const QString &format);
// Drops time zone fields ("t") and the blanks around them.
QString withoutTimeZone(const QString &format);

QString dateText(const QDate &date);
QString timeText(const QTime &time);
// The date, followed by a blank and the time when the moment has a time of day.
QString dateTimeText(const QDateTime &moment);
// Reads a date written in the short date format; invalid when it is not one.
QDate parseDate(const QString &text);

// A field's text in a list: strings as stored, numbers in decimal, dates as
// dateTimeText, booleans "True"/"False", null as empty text.
QString fieldText(const QVariant &value);
// A date or date-time field as a moment: a QDateTime as is, a text in the
// storage format or in the short date format; invalid otherwise.
QDateTime toMoment(const QVariant &value);

// The same, with the locale and formats looked up once; for filling long
// lists, where many rows share a date. Lives no longer than one fill.
class Formatter
{
public:
    Formatter();
    QString dateText(const QDate &date);
    QString timeText(const QTime &time);
    QString dateTimeText(const QDateTime &moment);
    QString dateTimeText(const QDate &date, const QTime &time);
    // The same text as UTF-8 bytes, made once per moment and kept as long as
    // the formatter lives (a long list shares few dates among many rows, and
    // a list keeps its formatter from one fill to the next).
    QByteArrayView dateTimeUtf8(const QDate &date, const QTime &time);
    QString fieldText(const QVariant &value);
    QDate parseDate(const QString &text) const;
    QDateTime toMoment(const QVariant &value) const;

    // False once the program's locale has changed since this formatter was made.
    bool isCurrent() const;
    // Texts kept so far, each made once.
    qsizetype keptTexts() const { return m_dates.size() + m_times.size() + m_momentsUtf8.size(); }

private:
    QLocale m_locale;
    QString m_dateFormat;
    QString m_timeFormat;
    QHash<qint64, QString> m_dates;          // by Julian day
    QHash<int, QString> m_times;             // by milliseconds since midnight
    QHash<qint64, QByteArray> m_momentsUtf8; // by Julian day and milliseconds
};

} // namespace DisplayFormat
