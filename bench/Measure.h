#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

class DConnection;

namespace Measure {

// Median wall time in milliseconds of `runs` calls of `work`.
double medianMs(int runs, const std::function<void()> &work);

// The limit for a view: the same statement run straight through the SQLite
// C API on the connection, every row stepped and every column read as text.
// Returns the number of rows through `rows`.
double rawStatementMs(DConnection &connection, const QString &jetSql, const QVariantMap &params, int runs,
                      qint64 *rows = nullptr);

// Peak resident memory of this process in megabytes (0 where unknown).
double peakMemoryMb();

} // namespace Measure
