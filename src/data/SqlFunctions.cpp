#include "SqlFunctions.h"

#include "Clock.h"
#include "DbValue.h"
#include "TextCollation.h"

#include <sqlite3.h>

namespace {

QString textArg(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// A date argument: stored text, or NULL (which makes the result NULL).
QDateTime dateArg(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return QDateTime();
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return DbValue::parseUtf8(text, sqlite3_value_bytes(v));
}

void resultDate(sqlite3_context *ctx, const QDateTime &moment)
{
    if (!moment.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray text = DbValue::toText(moment).toLatin1();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void jetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultDate(ctx, QDateTime(DClock::today(), QTime(0, 0)));
}

void jetNow(sqlite3_context *ctx, int, sqlite3_value **) { resultDate(ctx, DClock::now()); }

QDateTime addInterval(const QString &interval, qint64 n, const QDateTime &x)
{
    const QString i = interval.toLower();
    if (i == u"d" || i == u"y" || i == u"w")
        return x.addDays(n);
    if (i == u"ww")
        return x.addDays(7 * n);
    if (i == u"m")
        return x.addMonths(int(n));
    if (i == u"q")
        return x.addMonths(int(3 * n));
    if (i == u"yyyy")
        return x.addYears(int(n));
    if (i == u"h")
        return x.addSecs(3600 * n);
    if (i == u"n")
        return x.addSecs(60 * n);
    if (i == u"s")
        return x.addSecs(n);
    return QDateTime();
}

void jetDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDateTime x = dateArg(argv[2]);
    if (!x.isValid() || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultDate(ctx, addInterval(textArg(argv[0]), sqlite3_value_int64(argv[1]), x));
}

void jetDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDateTime x = dateArg(argv[1]);
    if (!x.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString i = textArg(argv[0]).toLower();
    const QDate d = x.date();
    const QTime t = x.time();
    int part;
    if (i == u"d") part = d.day();
    else if (i == u"m") part = d.month();
    else if (i == u"yyyy") part = d.year();
    else if (i == u"q") part = (d.month() - 1) / 3 + 1;
    else if (i == u"y") part = d.dayOfYear();
    else if (i == u"w") part = d.dayOfWeek() % 7 + 1; // Sunday is 1
    else if (i == u"h") part = t.hour();
    else if (i == u"n") part = t.minute();
    else if (i == u"s") part = t.second();
    else {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, part);
}

void jetDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDateTime a = dateArg(argv[1]);
    const QDateTime b = dateArg(argv[2]);
    if (!a.isValid() || !b.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString i = textArg(argv[0]).toLower();
    // Calendar units count boundaries crossed, not elapsed time.
    auto minutes = [](const QDateTime &x) { return x.date().toJulianDay() * 1440 + x.time().hour() * 60 + x.time().minute(); };
    qint64 diff;
    if (i == u"d" || i == u"y" || i == u"w") diff = a.date().daysTo(b.date());
    else if (i == u"ww") diff = a.date().daysTo(b.date()) / 7;
    else if (i == u"m") diff = (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month();
    else if (i == u"yyyy") diff = b.date().year() - a.date().year();
    else if (i == u"h") diff = minutes(b) / 60 - minutes(a) / 60;
    else if (i == u"n") diff = minutes(b) - minutes(a);
    else if (i == u"s") diff = a.secsTo(b);
    else {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, diff);
}

// Format(x, fmt) for the date codes of the dialect: yyyy yy mm m dd d
// hh h nn n ss s (letter case ignored; "m" after an hour means minutes).
QString formatDate(const QDateTime &x, const QString &fmt)
{
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < fmt.size();) {
        const QChar c = fmt[i].toLower();
        qsizetype run = 1;
        while (i + run < fmt.size() && fmt[i + run].toLower() == c)
            ++run;
        auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
        const QDate d = x.date();
        const QTime t = x.time();
        if (c == u'y') out += run >= 4 ? QString::number(d.year()) : two(d.year() % 100);
        else if (c == u'm' && afterHour) out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
        else if (c == u'm') out += run >= 2 ? two(d.month()) : QString::number(d.month());
        else if (c == u'd') out += run >= 2 ? two(d.day()) : QString::number(d.day());
        else if (c == u'h') out += run >= 2 ? two(t.hour()) : QString::number(t.hour());
        else if (c == u'n') out += run >= 2 ? two(t.minute()) : QString::number(t.minute());
        else if (c == u's') out += run >= 2 ? two(t.second()) : QString::number(t.second());
        else out += fmt.mid(i, run);
        if (c == u'h') afterHour = true;
        else if (c != u':' && c != u' ') afterHour = false;
        i += run;
    }
    return out;
}

void jetFormat(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDateTime x = dateArg(argv[0]);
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
    sqlite3_result_int(ctx, TextCollation::like(textArg(argv[0]), textArg(argv[1]), escape) ? 1 : 0);
}

int noCase(void *, int aLength, const void *a, int bLength, const void *b)
{
    return TextCollation::compareUtf8(static_cast<const char *>(a), aLength, static_cast<const char *>(b), bLength);
}

} // namespace

namespace SqlFunctions {

int registerAll(sqlite3 *db)
{
    struct Fn { const char *name; int args; void (*fn)(sqlite3_context *, int, sqlite3_value **); };
    // The clock's value is constant within one statement's run, so even
    // jet_date and jet_now may be marked deterministic; SQLite then computes
    // them once per statement instead of once per row.
    static const Fn functions[] = {
        {"jet_date", 0, jetDate},         {"jet_now", 0, jetNow},
        {"jet_dateadd", 3, jetDateAdd},   {"jet_datepart", 2, jetDatePart},
        {"jet_datediff", 3, jetDateDiff}, {"jet_format", 2, jetFormat},
        {"like", 2, jetLike},             {"like", 3, jetLike},
    };
    for (const Fn &f : functions) {
        const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, noCase, nullptr);
}

} // namespace SqlFunctions
