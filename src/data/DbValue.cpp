#include "DbValue.h"

namespace DbValue {

QDate timeOnlyDay() { return QDate(1899, 12, 30); }

QString toText(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(QLatin1String(DateTimeFormat)) : QString();
}

QString toText(const QDate &day) { return toText(QDateTime(day, QTime(0, 0))); }
QString toText(const QTime &time) { return toText(QDateTime(timeOnlyDay(), time)); }

namespace {
template <typename Ch>
int digits(const Ch *p, int n, bool *ok)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const int d = int(p[i]) - '0';
        if (d < 0 || d > 9) {
            *ok = false;
            return 0;
        }
        v = v * 10 + d;
    }
    return v;
}

template <typename Ch>
QDateTime parseChars(const Ch *p, int length)
{
    if (length != 10 && length != 19)
        return QDateTime();
    bool ok = true;
    if (p[4] != '-' || p[7] != '-')
        return QDateTime();
    const QDate day(digits(p, 4, &ok), digits(p + 5, 2, &ok), digits(p + 8, 2, &ok));
    QTime time(0, 0);
    if (length == 19) {
        if (p[10] != ' ' || p[13] != ':' || p[16] != ':')
            return QDateTime();
        time = QTime(digits(p + 11, 2, &ok), digits(p + 14, 2, &ok), digits(p + 17, 2, &ok));
    }
    if (!ok || !day.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(day, time);
}
} // namespace

QDateTime parse(QStringView text) { return parseChars(text.utf16(), int(text.size())); }
QDateTime parseUtf8(const char *text, int length) { return parseChars(text, length); }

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
