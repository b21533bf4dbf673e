/*
 * Times work in milliseconds with QElapsedTimer and reduces repeated runs to medians, either for
 * one figure or for a figure and its limit alternated run by run. RawStatement is the limit side
 * of a view. Its constructor translates the statement once: for PostgreSQL when the connection has
 * a server, and for a prepared SQLite statement otherwise. Each run() then binds the clock values
 * and parameters and reads every row and column. memoryNow and peakMemoryMb ask the operating
 * system for resident memory and return zeros on platforms whose figures they do not read.
 */
#include "Measure.h"

#include "data/DatabaseConnection.h"
#include "data/JetSql.h"
#include "data/PgLink.h"
#include "data/PreparedStatement.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace Measure {

double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // Sorting and taking index size/2 picks the upper of the two middle values when the count is
    // even: runs of 3, 1, 4 and 2 ms sort to 1, 2, 3, 4 and give 3.
    return times[times.size() / 2];
}

Timing coldAndWarm(std::vector<double> times)
{
    Timing t;
    if (times.empty())
        return t;
    // The first time is kept out of the warm median unless it is the only one, so a single run
    // reports the same value as cold and warm; times 9, 2, 5 give cold 9 and warm 5, the upper
    // middle of 2 and 5.
    t.cold = times.front();
    if (times.size() > 1)
        times.erase(times.begin());
    std::sort(times.begin(), times.end());
    t.warm = times[times.size() / 2];
    return t;
}

Timing timed(int runs, const std::function<void()> &work)
{
    Timing t;
    // Cold is one separate call, so the warm calls all come after it; with runs at 1, warm repeats
    // the cold value instead of calling work again.
    t.cold = medianMs(1, work);
    t.warm = runs > 1 ? medianMs(runs - 1, work) : t.cold;
    return t;
}

std::pair<Timing, Timing> interleaved(int runs, const std::function<void()> &work, const std::function<void()> &limit)
{
    std::vector<double> w, l;
    auto time = [](const std::function<void()> &f) {
        QElapsedTimer timer;
        timer.start();
        f();
        return timer.nsecsElapsed() / 1e6;
    };
    // std::max gives at least one round even when runs is 0 or negative, so coldAndWarm gets two
    // non-empty vectors; run 0 times work first and run 1 times the limit first, so neither side
    // always runs after the other.
    for (int i = 0; i < std::max(runs, 1); ++i) {
        if (i % 2 == 0) {
            w.push_back(time(work));
            l.push_back(time(limit));
        } else {
            l.push_back(time(limit));
            w.push_back(time(work));
        }
    }
    return {coldAndWarm(w), coldAndWarm(l)};
}

RawStatement::RawStatement(DatabaseConnection &connection, const QString &jetSql, const QVariantMap &params)
    : m_connection(connection), m_params(params)
{
    // On a server connection nothing is prepared and m_statement stays null; the translated SQL
    // and its parameter names, in order, are kept for PQexecParams in runOnServer.
    if (connection.server()) {
        const JetSql::Translation translated = JetSql::translate(jetSql, JetSql::Target::PostgreSQL);
        m_serverSql = translated.sql.toUtf8();
        m_serverParameters = translated.parameters;
        return;
    }
    sqlite3 *db = connection.handle();
    const QByteArray sql = JetSql::translate(jetSql).toUtf8();
    // A failed prepare ends the program through qFatal, so on SQLite run() can count on
    // m_statement being set.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &m_statement, nullptr) != SQLITE_OK)
        qFatal("cannot prepare: %s", sqlite3_errmsg(db));
}

RawStatement::~RawStatement() { sqlite3_finalize(m_statement); }

void RawStatement::runOnServer()
{
    QVector<QVariant> values;
    // Values are built in the order of the translated parameter names: the two clock names take
    // clockValue, and every other name takes the m_params entry whose key JetSql::parameterName
    // maps to it; a name with no entry is sent as a null QVariant, and when several keys map to
    // one name the last in map order wins.
    for (const QString &name : std::as_const(m_serverParameters)) {
        if (name == QLatin1String(JetSql::ClockDate) || name == QLatin1String(JetSql::ClockNow)) {
            values << clockValue(name);
            continue;
        }
        QVariant value;
        for (auto it = m_params.begin(); it != m_params.end(); ++it)
            if (JetSql::parameterName(it.key()) == name)
                value = it.value();
        values << value;
    }
    const PgLink::Values texts = PgLink::textValues(values);
    // Null types and formats send every parameter as text, and result format 0 asks for text
    // results, as the limit's description requires.
    pg_result *result = PQexecParams(m_connection.server()->conn(), m_serverSql.constData(), int(texts.pointers.size()),
                                     nullptr, texts.pointers.constData(), nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
        qFatal("cannot run: %s", PQresultErrorMessage(result));
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    // Every cell is fetched so the cost matches a view that reads every cell; the fetched values
    // themselves are not used.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            PQgetvalue(result, r, c);
    m_rows = rows;
    PQclear(result);
}

void RawStatement::run()
{
    if (m_connection.server())
        return runOnServer();
    // Resetting lets the same prepared statement step from the start on each run; SQLite keeps the
    // previous run's bindings until they are bound again below.
    sqlite3_reset(m_statement);
    // Date() and Now() as the program's statements bind them.
    for (const char *clock : {JetSql::ClockDate, JetSql::ClockNow}) {
        // sqlite3_bind_parameter_index gives 0 for a parameter the statement lacks, so a statement
        // without Date() or Now() skips that binding, and so do map entries the translated SQL
        // does not use.
        const int index = sqlite3_bind_parameter_index(m_statement, clock);
        if (index > 0)
            bindVariant(m_statement, index, clockValue(QLatin1String(clock)));
    }
    for (auto it = m_params.begin(); it != m_params.end(); ++it) {
        const int index =
            sqlite3_bind_parameter_index(m_statement, JetSql::parameterName(it.key()).toUtf8().constData());
        if (index > 0)
            bindVariant(m_statement, index, it.value());
    }
    m_rows = 0;
    const int columns = sqlite3_column_count(m_statement);
    // Stepping stops at the first result other than SQLITE_ROW, whether the end or an error, and
    // m_rows counts only the rows stepped.
    while (sqlite3_step(m_statement) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            sqlite3_column_text(m_statement, c);
        ++m_rows;
    }
}

double rawStatementMs(DatabaseConnection &connection, const QString &jetSql, const QVariantMap &params, int runs,
                      qint64 *rows)
{
    RawStatement statement(connection, jetSql, params);
    // The statement is translated and prepared once, outside the timed lambda, so the median
    // covers only run().
    const double ms = medianMs(runs, [&] { statement.run(); });
    if (rows)
        *rows = statement.rows();
    return ms;
}

double peakMemoryMb()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Dividing by 1024 turns kilobytes into megabytes: 524288 becomes 512.
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
#else
    return 0;
#endif
}

Memory memoryNow(const QString &databasePath)
{
    Memory m;
#ifdef Q_OS_LINUX
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return m;
    // The canonical path resolves links so it can match the path at the end of a mapping's header
    // line; if the file does not exist the path is empty and no mapping counts as the database
    // file.
    const QByteArray file = QFileInfo(databasePath).canonicalFilePath().toUtf8();
    bool inFile = false;
    qint64 privateKb = 0, fileKb = 0;
    const QByteArray all = smaps.readAll(); // a /proc file has no size: read to its end
    for (const QByteArray &raw : all.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype colon = line.indexOf(':');
        // A field line such as "Rss:   1234 kB" has a key before its colon with no space or
        // hyphen; a mapping's header starts with an address range holding a hyphen, or has no
        // colon at all, so it fails this test and decides inFile for the lines after it.
        const bool field = colon > 0 && !line.left(colon).contains(' ') && !line.left(colon).contains('-');
        if (!field) { // a mapping's first line: address range, ..., path
            inFile = !file.isEmpty() && line.endsWith(file);
            continue;
        }
        const QByteArray name = line.left(colon);
        // The first word after the colon is the number, so "Rss:   1234 kB" gives 1234; a value
        // that is not a number gives 0.
        const qint64 kb = line.mid(colon + 1).trimmed().split(' ').value(0).toLongLong();
        // Only Rss counts for the database file's mappings, and only private clean and dirty pages
        // count for every other mapping.
        if (inFile && name == "Rss")
            fileKb += kb;
        else if (!inFile && (name == "Private_Clean" || name == "Private_Dirty"))
            privateKb += kb;
    }
    m.privateMb = privateKb / 1024.0;
    m.mappedFileMb = fileKb / 1024.0;
#else
    Q_UNUSED(databasePath);
#endif
    return m;
}

} // namespace Measure
