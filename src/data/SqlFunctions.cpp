#include "SqlFunctions.h"

#include "DbValue.h"
#include "TextCollation.h"

#include <QDateTime>
#include <QtNumeric>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

namespace {

QString textArg(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// A stored moment taken apart without QDateTime: these functions run once
// per row of large scans, and a time-zone lookup per call would dominate.
struct Moment
{
    QDate date;
    qint64 secs = 0; // seconds since midnight
    bool isValid() const { return date.isValid(); }
};

Moment momentArg(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    Moment m;
    QTime time;
    if (!DbValue::parseStored(QByteArrayView(text, sqlite3_value_bytes(v)), &m.date, &time))
        return {};
    m.secs = time.msecsSinceStartOfDay() / 1000;
    return m;
}

void resultMoment(sqlite3_context *ctx, const Moment &m)
{
    if (!m.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", m.date.year(), m.date.month(),
                                     m.date.day(), int(m.secs / 3600), int(m.secs / 60 % 60), int(m.secs % 60));
    sqlite3_result_text(ctx, text, length, SQLITE_TRANSIENT);
}

// A column may hold any 64-bit number (written by another tool): a count
// that no date can take gives an invalid moment (a null), never an overflow.
Moment addInterval(const QString &interval, qint64 n, Moment x)
{
    const QString i = interval.toLower();
    constexpr qint64 MaxMonths = std::numeric_limits<int>::max() / 12;
    qint64 factor = 0; // seconds per step, for the intervals below a day
    if (i == u"d" || i == u"y" || i == u"w" || i == u"ww") {
        qint64 days = 0;
        if (qMulOverflow(n, i == u"ww" ? qint64(7) : qint64(1), &days))
            return {};
        x.date = x.date.addDays(days); // an invalid date past the calendar's end
        return x;
    }
    if (i == u"m" || i == u"q" || i == u"yyyy") {
        if (n > MaxMonths || n < -MaxMonths)
            return {};
        const int count = int(n);
        x.date = i == u"yyyy" ? x.date.addYears(count) : x.date.addMonths(i == u"q" ? 3 * count : count);
        return x;
    }
    if (i == u"h")
        factor = 3600;
    else if (i == u"n")
        factor = 60;
    else if (i == u"s")
        factor = 1;
    else
        return {};
    qint64 total = 0;
    if (qMulOverflow(n, factor, &total) || qAddOverflow(total, x.secs, &total))
        return {};
    qint64 days = total / 86400;
    qint64 rest = total % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    x.date = x.date.addDays(days);
    x.secs = rest;
    return x;
}

void jetDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Moment x = momentArg(argv[2]);
    if (!x.isValid() || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultMoment(ctx, addInterval(textArg(argv[0]), sqlite3_value_int64(argv[1]), x));
}

void jetDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Moment x = momentArg(argv[1]);
    if (!x.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString i = textArg(argv[0]).toLower();
    const QDate d = x.date;
    qint64 part;
    if (i == u"d")
        part = d.day();
    else if (i == u"m")
        part = d.month();
    else if (i == u"yyyy")
        part = d.year();
    else if (i == u"q")
        part = (d.month() - 1) / 3 + 1;
    else if (i == u"y")
        part = d.dayOfYear();
    else if (i == u"w")
        part = d.dayOfWeek() % 7 + 1; // Sunday is 1
    else if (i == u"h")
        part = x.secs / 3600;
    else if (i == u"n")
        part = x.secs / 60 % 60;
    else if (i == u"s")
        part = x.secs % 60;
    else {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, part);
}

void jetDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Moment a = momentArg(argv[1]);
    const Moment b = momentArg(argv[2]);
    if (!a.isValid() || !b.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString i = textArg(argv[0]).toLower();
    // Calendar units count the boundaries crossed, not the time elapsed.
    auto minutes = [](const Moment &x) { return x.date.toJulianDay() * 1440 + x.secs / 60; };
    qint64 diff;
    if (i == u"d" || i == u"y" || i == u"w")
        diff = a.date.daysTo(b.date);
    else if (i == u"ww")
        diff = a.date.daysTo(b.date) / 7;
    else if (i == u"m")
        diff = (b.date.year() - a.date.year()) * 12 + b.date.month() - a.date.month();
    else if (i == u"yyyy")
        diff = b.date.year() - a.date.year();
    else if (i == u"h")
        diff = minutes(b) / 60 - minutes(a) / 60;
    else if (i == u"n")
        diff = minutes(b) - minutes(a);
    else if (i == u"s")
        diff = (b.date.toJulianDay() - a.date.toJulianDay()) * 86400 + b.secs - a.secs;
    else {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, diff);
}

// Format(x, fmt) for the date codes of the dialect: yyyy yy mm m dd d
// hh h nn n ss s (letter case ignored; "m" after an hour means minutes).
QString formatDate(const Moment &x, const QString &fmt)
{
    QString out;
    bool afterHour = false;
    const QDate d = x.date;
    const int hour = int(x.secs / 3600), minute = int(x.secs / 60 % 60), second = int(x.secs % 60);
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    for (qsizetype i = 0; i < fmt.size();) {
        const QChar c = fmt[i].toLower();
        qsizetype run = 1;
        while (i + run < fmt.size() && fmt[i + run].toLower() == c)
            ++run;
        if (c == u'y')
            out += run >= 4 ? QString::number(d.year()) : two(d.year() % 100);
        else if (c == u'm' && afterHour)
            out += run >= 2 ? two(minute) : QString::number(minute);
        else if (c == u'm')
            out += run >= 2 ? two(d.month()) : QString::number(d.month());
        else if (c == u'd')
            out += run >= 2 ? two(d.day()) : QString::number(d.day());
        else if (c == u'h')
            out += run >= 2 ? two(hour) : QString::number(hour);
        else if (c == u'n')
            out += run >= 2 ? two(minute) : QString::number(minute);
        else if (c == u's')
            out += run >= 2 ? two(second) : QString::number(second);
        else
            out += fmt.mid(i, run);
        if (c == u'h')
            afterHour = true;
        else if (c != u':' && c != u' ')
            afterHour = false;
        i += run;
    }
    return out;
}

void jetFormat(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Moment x = momentArg(argv[0]);
    if (!x.isValid()) {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
            sqlite3_result_null(ctx);
        else
            sqlite3_result_value(ctx, argv[0]); // not a date: shown as it is
        return;
    }
    const QByteArray text = formatDate(x, textArg(argv[1])).toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The pattern of a Like, read once per statement: SQLite keeps it as the
// pattern argument's aux data while the argument stays the same (a bound
// parameter or a literal); it is checked against the text all the same.
struct CachedLike
{
    const char *seenAt; // where SQLite last held the same pattern text
    QByteArray pattern;
    char32_t escape;
    TextCollation::LikePattern like;
};

// "like" ignores the marks of letters (a search typed without Serbian
// letters finds them); "exact_like" counts them, so that a statement can put
// the rows that match as typed first.
TextCollation::Marks likeMarks(sqlite3_context *ctx)
{
    return sqlite3_user_data(ctx) ? TextCollation::Marks::Matched : TextCollation::Marks::Ignored;
}

void jetLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0].unicode();
    }
    // like(pattern, text) is how SQLite calls the function behind "text LIKE pattern".
    const char *patternText = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArrayView pattern(patternText, sqlite3_value_bytes(argv[0]));
    auto *cached = static_cast<CachedLike *>(sqlite3_get_auxdata(ctx, 0));
    const bool same = cached && cached->escape == escape && cached->pattern.size() == pattern.size() &&
                      (cached->seenAt == patternText || QByteArrayView(cached->pattern) == pattern);
    if (same) {
        cached->seenAt = patternText;
    } else {
        cached = new CachedLike{patternText, pattern.toByteArray(), escape,
                                TextCollation::LikePattern(QString::fromUtf8(pattern), escape, likeMarks(ctx))};
        sqlite3_set_auxdata(ctx, 0, cached, [](void *p) { delete static_cast<CachedLike *>(p); });
        // SQLite may refuse to keep it (and has then freed it already).
        cached = static_cast<CachedLike *>(sqlite3_get_auxdata(ctx, 0));
        if (!cached) {
            const TextCollation::LikePattern once(QString::fromUtf8(pattern), escape, likeMarks(ctx));
            const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
            sqlite3_result_int(ctx, once.matchesUtf8(QByteArrayView(text, sqlite3_value_bytes(argv[1]))) ? 1 : 0);
            return;
        }
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    sqlite3_result_int(ctx, cached->like.matchesUtf8(QByteArrayView(text, sqlite3_value_bytes(argv[1]))) ? 1 : 0);
}

int noCase(void *, int aLength, const void *a, int bLength, const void *b)
{
    return TextCollation::compareUtf8(static_cast<const char *>(a), aLength, static_cast<const char *>(b), bLength);
}

} // namespace

namespace SqlFunctions {

int registerAll(sqlite3 *db)
{
    struct Fn
    {
        const char *name;
        int args;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
        bool exact = false; // the function's user data: not null for "exact_like"
    };
    static char exactMarker;
    // Each gives the same result for the same arguments: SQLite then
    // computes one of constant arguments (a bound Date()) once per statement.
    static const Fn functions[] = {
        {"jet_dateadd", 3, jetDateAdd},
        {"jet_datepart", 2, jetDatePart},
        {"jet_datediff", 3, jetDateDiff},
        {"jet_format", 2, jetFormat},
        {"like", 2, jetLike},
        {"like", 3, jetLike},
        {"exact_like", 2, jetLike, true},
        {"exact_like", 3, jetLike, true},
    };
    for (const Fn &f : functions) {
        const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, flags, f.exact ? &exactMarker : nullptr, f.fn,
                                                  nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, noCase, nullptr);
}

} // namespace SqlFunctions
