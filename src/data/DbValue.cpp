#include "DbValue.h"

#include <QTimeZone>

namespace DbValue {

QDate timeOnlyDay() { return QDate(1899, 12, 30); }

// Written from the day and the time of day alone, never through the local
// zone: where the clocks jump at midnight (America/Santiago on 2026-09-06)
// that day's 00:00 does not exist locally, and a QDateTime made of it is
// invalid although both parts are not.
QString toText(const QDate &day, const QTime &time)
{
    if (!day.isValid() || !time.isValid())
        return QString();
    return day.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("hh:mm:ss"));
}

QString toText(const QDateTime &moment) { return toText(moment.date(), moment.time()); }
QString toText(const QDate &day) { return toText(day, QTime(0, 0)); }
QString toText(const QTime &time) { return toText(timeOnlyDay(), time); }

namespace {

inline int codeOf(QChar c) { return c.unicode(); }
inline int codeOf(char c) { return static_cast<unsigned char>(c); }

template <typename Text>
int digits(Text text, qsizetype from, qsizetype count, bool *ok)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const int d = codeOf(text[i]) - '0';
        if (d < 0 || d > 9) {
            *ok = false;
            return 0;
        }
        value = value * 10 + d;
    }
    return value;
}

template <typename Text>
bool parseParts(Text text, QDate *date, QTime *time)
{
    if ((text.size() != 10 && text.size() != 19) || text[4] != '-' || text[7] != '-')
        return false;
    bool ok = true;
    const QDate day(digits(text, 0, 4, &ok), digits(text, 5, 2, &ok), digits(text, 8, 2, &ok));
    QTime at(0, 0);
    if (text.size() == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
            return false;
        at = QTime(digits(text, 11, 2, &ok), digits(text, 14, 2, &ok), digits(text, 17, 2, &ok));
    }
    if (!ok || !day.isValid() || !at.isValid())
        return false;
    *date = day;
    *time = at;
    return true;
}

template <typename Text>
QDateTime parseMoment(Text text)
{
    QDate day;
    QTime at;
    if (!parseParts(text, &day, &at))
        return QDateTime();
    const QDateTime local(day, at);
    // A stored moment that the local clock skips (a midnight that does not
    // exist in the zone) keeps its day and time of day rather than becoming
    // invalid.
    return local.isValid() ? local : QDateTime(day, at, QTimeZone::utc());
}

} // namespace

bool parseStored(QStringView text, QDate *date, QTime *time) { return parseParts(text, date, time); }
bool parseStored(QByteArrayView text, QDate *date, QTime *time) { return parseParts(text, date, time); }
QDateTime parse(QStringView text) { return parseMoment(text); }
QDateTime parseUtf8(const char *text, int length) { return parseMoment(QByteArrayView(text, length)); }

QVariant toStorage(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? 1 : 0;
    case QMetaType::QDateTime: return toText(value.toDateTime());
    case QMetaType::QDate: return toText(value.toDate());
    case QMetaType::QTime: return toText(value.toTime());
    default: return value;
    }
}

} // namespace DbValue
