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
    if (limitMs >= 0) {
        row.insert("limit_ms", limitMs);
        row.insert("ratio", limitMs > 0 ? ms / limitMs : 0.0);
    }
    if (!goal.isEmpty())
        row.insert("goal", goal);
    m_rows.append(row);
}

void Report::note(const QString &what, const QString &value) { m_rows.append(QJsonObject{{"what", what}, {"value", value}}); }

void Report::print() const
{
    QTextStream out(stdout);
    out << QString("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
               .arg("figure", -44).arg("ms", 9).arg("limit ms", 9).arg("ratio", 6).arg("rows", 8).arg("goal", -12);
    out << "|" << QString(46, '-') << "|" << QString(11, '-') << ":|" << QString(10, '-') << ":|" << QString(7, '-')
        << ":|" << QString(9, '-') << ":|" << QString(14, '-') << "|\n";
    for (const QJsonValue &v : m_rows) {
        const QJsonObject r = v.toObject();
        if (r.contains("value")) {
            out << QString("| %1 | %2 |\n").arg(r["what"].toString(), -44).arg(r["value"].toString());
            continue;
        }
        const bool hasLimit = r.contains("limit_ms");
        out << QString("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                   .arg(r["what"].toString(), -44)
                   .arg(r["ms"].toDouble(), 9, 'f', 1)
                   .arg(hasLimit ? QString::number(r["limit_ms"].toDouble(), 'f', 1) : QString("-"), 9)
                   .arg(hasLimit ? QString::number(r["ratio"].toDouble(), 'f', 2) : QString("-"), 6)
                   .arg(r["rows"].toInteger(), 8)
                   .arg(r["goal"].toString(), -12);
    }
}

bool Report::writeJson(const QString &path, const QString &database) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QJsonObject doc{{"database", database},
                          {"measured", QDateTime::currentDateTime().toString(Qt::ISODate)},
                          {"machine", QSysInfo::prettyProductName() + ", " + QSysInfo::currentCpuArchitecture() + ", "
                                          + QString::number(QThread::idealThreadCount()) + " cores"},
                          {"figures", m_rows}};
    f.write(QJsonDocument(doc).toJson());
    return true;
}
