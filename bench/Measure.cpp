#include "Measure.h"

#include "data/Connection.h"
#include "data/JetSql.h"
#include "data/Statement.h"

#include <QElapsedTimer>
#include <algorithm>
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
    return times[times.size() / 2];
}

double rawStatementMs(DConnection &connection, const QString &jetSql, const QVariantMap &params, int runs, qint64 *rows)
{
    sqlite3 *db = connection.handle();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = JetSql::translate(jetSql).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("cannot prepare: %s", sqlite3_errmsg(db));
    qint64 count = 0;
    const double ms = medianMs(runs, [&] {
        sqlite3_reset(stmt);
        for (auto it = params.begin(); it != params.end(); ++it) {
            const int index = sqlite3_bind_parameter_index(stmt, JetSql::parameterName(it.key()).toUtf8().constData());
            if (index > 0)
                bindVariant(stmt, index, it.value());
        }
        count = 0;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                sqlite3_column_text(stmt, c);
            ++count;
        }
    });
    sqlite3_finalize(stmt);
    if (rows)
        *rows = count;
    return ms;
}

double peakMemoryMb()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
#else
    return 0;
#endif
}

} // namespace Measure
