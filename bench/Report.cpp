/*
 * Collects benchmark figures as JSON objects in one array, in the order they are added, and either
 * prints that array as a Markdown table on stdout or writes it to a file beside a description of
 * the machine. Each add variant writes its own set of keys, and print tells the kinds of row apart
 * by their keys alone. A "value" key marks a note, an "all_rows_read_ms" key marks a first-screen
 * row, and any other row is a timed figure.
 */
#include "Report.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTextStream>
#include <QThread>

void Report::add(const QString &what, double ms, double limitMs, qint64 rows, const QString &goal)
{
    QJsonObject row{{"what", what}, {"ms", ms}, {"rows", rows}};
    // A negative limit leaves out both the limit and the ratio, so print shows dashes there; a
    // zero limit stores a ratio of 0 instead of dividing by zero.
    if (limitMs >= 0) {
        row.insert("limit_ms", limitMs);
        row.insert("ratio", limitMs > 0 ? ms / limitMs : 0.0);
    }
    if (!goal.isEmpty())
        row.insert("goal", goal);
    m_rows.append(row);
}

void Report::add(const QString &what, Measure::Timing ms, Measure::Timing limit, qint64 rows, const QString &goal)
{
    // "ms" holds the warm median, so rows from both add overloads share the key that print reads
    // for the warm column.
    QJsonObject row{{"what", what}, {"ms", ms.warm}, {"cold_ms", ms.cold}, {"rows", rows}};
    if (limit.warm >= 0) {
        row.insert("limit_ms", limit.warm);
        row.insert("cold_limit_ms", limit.cold);
        row.insert("ratio", limit.warm > 0 ? ms.warm / limit.warm : 0.0);
        row.insert("cold_ratio", limit.cold > 0 ? ms.cold / limit.cold : 0.0);
    }
    if (!goal.isEmpty())
        row.insert("goal", goal);
    m_rows.append(row);
}

// before_last_row is true only when the paint came before the last row both warm and cold: painted
// 30 warm and 40 cold against rows read 45 and 38 gives false.
void Report::addFirstScreen(const QString &what, Measure::Timing painted, Measure::Timing rowsRead, qint64 rows)
{
    // The table shows the rows' reading in the limit's columns, and the
    // ratio says how far into the reading the screenful came (under 1:
    // before the last row).
    m_rows.append(QJsonObject{{"what", what},
                              {"ms", painted.warm},
                              {"cold_ms", painted.cold},
                              {"all_rows_read_ms", rowsRead.warm},
                              {"cold_all_rows_read_ms", rowsRead.cold},
                              {"before_last_row", painted.warm < rowsRead.warm && painted.cold < rowsRead.cold},
                              {"rows", rows},
                              {"goal", "< 50 ms, before the last row"}});
}

void Report::note(const QString &what, const QString &value)
{
    m_rows.append(QJsonObject{{"what", what}, {"value", value}});
}

void Report::print() const
{
    // Warm figures are medians; cold ones the first run.
    QTextStream out(stdout);
    // A missing key or a negative value prints "-", so an unmeasured figure shows a dash instead
    // of -1.0.
    auto number = [](const QJsonObject &r, const char *key, int decimals) {
        return r.contains(key) && r[key].toDouble() >= 0 ? QString::number(r[key].toDouble(), 'f', decimals)
                                                         : QStringLiteral("-");
    };
    out << QString("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
               .arg("figure", -44)
               .arg("cold ms", 9)
               .arg("limit", 9)
               .arg("ratio", 6)
               .arg("warm ms", 9)
               .arg("limit", 9)
               .arg("ratio", 6)
               .arg("rows", 8)
               .arg("goal", -12);
    // Each separator is its column's width plus two for the padding spaces (46 = 44 + 2, 14 = 12 +
    // 2), and the colon at a number column's right end aligns that column right in Markdown.
    out << "|" << QString(46, '-');
    for (int width : {9, 9, 6, 9, 9, 6, 8})
        out << "|" << QString(width + 1, '-') << ":";
    out << "|" << QString(14, '-') << "|\n";
    for (const QJsonValue &v : m_rows) {
        const QJsonObject r = v.toObject();
        // A note fills only two cells, its name and its value, instead of the full set of columns.
        if (r.contains("value")) {
            out << QString("| %1 | %2 |\n").arg(r["what"].toString(), -44).arg(r["value"].toString());
            continue;
        }
        const bool firstScreen = r.contains("all_rows_read_ms");
        // First-screen rows store no ratio, so it is computed here as painted over rows read: 30
        // ms painted against 45 ms read shows 0.67.
        auto ratio = [&](const char *ms, const char *limit) {
            return r[limit].toDouble() > 0 ? QString::number(r[ms].toDouble() / r[limit].toDouble(), 'f', 2)
                                           : QStringLiteral("-");
        };
        out << QString("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                   .arg(r["what"].toString(), -44)
                   .arg(number(r, "cold_ms", 1), 9)
                   .arg(number(r, firstScreen ? "cold_all_rows_read_ms" : "cold_limit_ms", 1), 9)
                   .arg(firstScreen ? ratio("cold_ms", "cold_all_rows_read_ms") : number(r, "cold_ratio", 2), 6)
                   .arg(number(r, "ms", 1), 9)
                   .arg(number(r, firstScreen ? "all_rows_read_ms" : "limit_ms", 1), 9)
                   .arg(firstScreen ? ratio("ms", "all_rows_read_ms") : number(r, "ratio", 2), 6)
                   .arg(r["rows"].toInteger(), 8)
                   .arg(r["goal"].toString(), -12);
    }
}

bool Report::writeJson(const QString &path, const QString &database) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The file holds the database name, the local time of writing in ISO format, the system,
    // architecture and thread count, and the figures array as added.
    const QJsonObject doc{{"database", database},
                          {"measured", QDateTime::currentDateTime().toString(Qt::ISODate)},
                          {"machine", QSysInfo::prettyProductName() + ", " + QSysInfo::currentCpuArchitecture() + ", " +
                                          QString::number(QThread::idealThreadCount()) + " cores"},
                          {"figures", m_rows}};
    f.write(QJsonDocument(doc).toJson());
    return true;
}
