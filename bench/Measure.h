#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

class DatabaseConnection;
struct sqlite3_stmt;

namespace Measure {

// Milliseconds of one figure: its first run (cold: the first time the
// program does it) and the median of the runs after it (warm). Negative
// where not measured.
struct Timing
{
    double cold = -1;
    double warm = -1;
};

// The first of `times` apart (cold), the median of the others (warm).
Timing coldAndWarm(std::vector<double> times);

// Median wall time in milliseconds of `runs` calls of `work`.
double medianMs(int runs, const std::function<void()> &work);

// `runs` calls of `work`: the first apart, the median of the others.
Timing timed(int runs, const std::function<void()> &work);

// A figure and its limit, run by run (the figure first in even runs, the
// limit first in odd ones), so that a busy moment of the machine weighs on
// both alike and their ratio holds.
std::pair<Timing, Timing> interleaved(int runs, const std::function<void()> &work, const std::function<void()> &limit);

// The limit for a view: the same statement run straight through the engine's
// C API on the connection (SQLite, or libpq on a server: one PQexecParams,
// text results), every row stepped and every column read as text.
class RawStatement
{
public:
    RawStatement(DatabaseConnection &connection, const QString &jetSql, const QVariantMap &params = {});
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;
    void run();
    qint64 rows() const { return m_rows; }

private:
    void runOnServer();

    DatabaseConnection &m_connection;
    sqlite3_stmt *m_statement = nullptr;
    QByteArray m_serverSql;
    QStringList m_serverParameters;
    QVariantMap m_params;
    qint64 m_rows = 0;
};

// The same as a median of `runs` runs; returns the number of rows through `rows`.
double rawStatementMs(DatabaseConnection &connection, const QString &jetSql, const QVariantMap &params, int runs,
                      qint64 *rows = nullptr);

// Peak resident memory of this process in megabytes (0 where unknown).
double peakMemoryMb();

// Resident memory now, in megabytes: the program's own (private pages other
// than the database file's) and the database file's mapped pages, which
// the system shares with its page cache.
struct Memory
{
    double privateMb = 0;
    double mappedFileMb = 0;
};
Memory memoryNow(const QString &databasePath);

} // namespace Measure
