/*
 * Turns dates, times and field values into the text the user sees, and reads such text back, using
 * formats taken from the default locale. widenYear and withoutTimeZone rewrite the locale's
 * patterns, copying text inside quotes unchanged. Each free function builds a throwaway Formatter
 * for a single call. A Formatter captures the locale and both formats when it is made and caches
 * each text it produces, keyed by Julian day and milliseconds, so a long list formats each
 * distinct date only once. isCurrent compares that captured state with the current default, so
 * whoever keeps a Formatter can tell when to build a new one.
 */
#include "DisplayFormat.h"

#include "data/DbValue.h"

namespace DisplayFormat {

// Only a run of exactly two unquoted 'y' becomes "yyyy": "d.M.yy" gives "d.M.yyyy", while "yyyy"
// or a single "y" is copied as it stands. A quote character is copied and flips the quoted state.
QString widenYear(const QString &format)
{
    QString out;
    out.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (!quoted && c == u'y') {
            qsizetype run = 0;
            while (i + run < format.size() && format[i + run] == u'y')
                ++run;
            out += run == 2 ? QStringLiteral("yyyy") : QString(run, u'y');
            i += run;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        // Every unquoted 't' is dropped. simplified() then collapses the blanks left behind and
        // trims the ends, so "HH:mm:ss t" gives "HH:mm:ss".
        if (!quoted && c == u't')
            continue;
        out += c;
    }
    return out.simplified();
}

QString shortDateFormat() { return widenYear(QLocale().dateFormat(QLocale::ShortFormat)); }
QString longTimeFormat() { return withoutTimeZone(QLocale().timeFormat(QLocale::LongFormat)); }

QString dateText(const QDate &date) { return Formatter().dateText(date); }
QString timeText(const QTime &time) { return Formatter().timeText(time); }
QString dateTimeText(const QDateTime &moment) { return Formatter().dateTimeText(moment); }
QDate parseDate(const QString &text) { return Formatter().parseDate(text); }
QString fieldText(const QVariant &value) { return Formatter().fieldText(value); }
QDateTime toMoment(const QVariant &value) { return Formatter().toMoment(value); }

// m_locale is default-constructed here, so the locale and both formats are those in force when the
// formatter is made, and they stay fixed for its whole life.
Formatter::Formatter() : m_dateFormat(shortDateFormat()), m_timeFormat(longTimeFormat()) {}

bool Formatter::isCurrent() const
{
    return m_locale == QLocale() && m_dateFormat == shortDateFormat() && m_timeFormat == longTimeFormat();
}

QString Formatter::dateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // The cache is keyed by Julian day. Because the locale and format never change, a text once
    // stored stays right for this formatter.
    auto it = m_dates.constFind(date.toJulianDay());
    if (it == m_dates.constEnd())
        it = m_dates.insert(date.toJulianDay(), m_locale.toString(date, m_dateFormat));
    return *it;
}

QString Formatter::timeText(const QTime &time)
{
    if (!time.isValid())
        return QString();
    auto it = m_times.constFind(time.msecsSinceStartOfDay());
    if (it == m_times.constEnd())
        it = m_times.insert(time.msecsSinceStartOfDay(), m_locale.toString(time, m_timeFormat));
    return *it;
}

QString Formatter::dateTimeText(const QDateTime &moment)
{
    return moment.isValid() ? dateTimeText(moment.date(), moment.time()) : QString();
}

QString Formatter::dateTimeText(const QDate &date, const QTime &time)
{
    if (!date.isValid())
        return QString();
    const QString day = dateText(date);
    // Midnight counts as no time of day. A moment at 00:00 gives the date alone, while 09:30 gives
    // the date text, one blank and the time text.
    return !time.isValid() || time == QTime(0, 0) ? day : day + u' ' + timeText(time);
}

QByteArrayView Formatter::dateTimeUtf8(const QDate &date, const QTime &time)
{
    if (!date.isValid())
        return QByteArrayView("", 0);
    // The key is the Julian day times 86400000 plus the milliseconds. The milliseconds stay below
    // 86400000, so each date and time pair gets its own key, and two moments a day apart differ by
    // exactly 86400000. An invalid time counts as midnight, which dateTimeText also shows as the
    // date alone.
    const qint64 key = date.toJulianDay() * 86400000 + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
    auto it = m_momentsUtf8.constFind(key);
    if (it == m_momentsUtf8.constEnd())
        it = m_momentsUtf8.insert(key, dateTimeText(date, time).toUtf8());
    // The view refers to the bytes kept in m_momentsUtf8, so it is usable only while this
    // formatter lives.
    return *it;
}

QDate Formatter::parseDate(const QString &text) const { return m_locale.toDate(text.trimmed(), m_dateFormat); }

QString Formatter::fieldText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    // Booleans are always the English words, whatever the locale.
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: return dateTimeText(value.toDateTime());
    case QMetaType::QDate: return dateText(value.toDate());
    case QMetaType::QTime: return timeText(value.toTime());
    // Doubles use the 'g' format with 15 significant digits.
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

QDateTime Formatter::toMoment(const QVariant &value) const
{
    if (value.isNull())
        return QDateTime();
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return value.toDate().startOfDay();
    default: break;
    }
    // Any other type is tried as text: first in the storage format through DbValue::parse, then in
    // the short date format. A date found that way starts at midnight.
    const QString text = value.toString();
    const QDateTime stored = DbValue::parse(text);
    if (stored.isValid())
        return stored;
    const QDate shown = parseDate(text);
    return shown.isValid() ? shown.startOfDay() : QDateTime();
}

} // namespace DisplayFormat
