#include "ServerDump.h"

#include "Backup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace ServerDump {

namespace {

const QString Suffix = QStringLiteral(".dump");
const QStringList OfficeTables = {QStringLiteral("Klijent"), QStringLiteral("Predmet"), QStringLiteral("Rok"),
                                  QStringLiteral("Rociste"), QStringLiteral("Podnesak"), QStringLiteral("Sablon")};

struct Run
{
    bool started = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

// The server's tools come with the client package; Debian keeps the
// versioned ones under /usr/lib/postgresql/<n>/bin as well.
QString tool(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/postgresql/15/bin")});
    return found;
}

Run run(const QString &name, const QStringList &arguments, const QString &password = QString())
{
    Run result;
    const QString program = tool(name);
    if (program.isEmpty())
        return result;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return result;
    result.started = true;
    process.closeWriteChannel();
    process.waitForFinished(-1);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return result;
}

QString missingTool(const QString &name)
{
    return QStringLiteral("Program %1 nije instaliran (paket postgresql-client-15), pa kopija baze sa servera ne "
                          "moze da se napravi.")
        .arg(name);
}

} // namespace

QString dumpName(const QDateTime &moment)
{
    return QStringLiteral("vestara-") + moment.toString(QStringLiteral("yyyy-MM-dd-hhmmss")) + Suffix;
}

QString check(const QString &path, QString *detail)
{
    if (!DBackup::isRegularFile(path))
        return QStringLiteral("Datoteka \"%1\" ne postoji ili nije obicna datoteka.").arg(QDir::toNativeSeparators(path));
    const Run listing = run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
    if (!listing.started)
        return missingTool(QStringLiteral("pg_restore"));
    if (listing.exitCode != 0) {
        if (detail)
            *detail = listing.errors;
        return QStringLiteral("Datoteka \"%1\" nije kopija baze sa servera.").arg(QDir::toNativeSeparators(path));
    }
    // Each table's rows are one "TABLE DATA <schema> <table> <owner>" entry.
    QStringList missing;
    for (const QString &table : OfficeTables) {
        bool found = false;
        for (const QString &line : listing.output.split(u'\n'))
            if (line.contains(QStringLiteral("TABLE DATA")) && !line.startsWith(u';')
                && line.section(QStringLiteral("TABLE DATA"), 1).split(u' ', Qt::SkipEmptyParts).value(1)
                           .remove(u'"').compare(table, Qt::CaseInsensitive) == 0)
                found = true;
        if (!found)
            missing << table;
    }
    if (!missing.isEmpty()) {
        if (detail)
            *detail = QStringLiteral("Nedostaju tabele: ") + missing.join(QStringLiteral(", "));
        return QStringLiteral("Datoteka \"%1\" nije kopija baze ovog programa.").arg(QDir::toNativeSeparators(path));
    }
    return QString();
}

QString dump(const QString &uri, const QString &password, const QString &folder, const QDateTime &moment,
             QString *written, QString *detail)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("Folder za kopije \"%1\" ne moze da se napravi.").arg(QDir::toNativeSeparators(folder));
    DBackup::removeLeftovers(folder);
    const QString final = QDir(folder).filePath(dumpName(moment));
    const QString working = DBackup::workingName(final, QStringLiteral("delimicno"));
    const Run dumped = run(QStringLiteral("pg_dump"),
                           {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                            QStringLiteral("--file=") + working, QStringLiteral("--dbname=") + uri},
                           password);
    if (!dumped.started)
        return missingTool(QStringLiteral("pg_dump"));
    if (dumped.exitCode != 0) {
        QFile::remove(working);
        if (detail)
            *detail = dumped.errors;
        return QStringLiteral("Kopija baze sa servera nije napravljena.");
    }
    if (const QString wrong = check(working, detail); !wrong.isEmpty()) {
        QFile::remove(working);
        return QStringLiteral("Kopija baze sa servera nije ispravna, pa je obrisana.");
    }
    // A dump of the same second takes the next free name; nothing is replaced.
    QString target = final;
    for (int n = 2; !DBackup::renameNoReplace(working, target); ++n) {
        if (n > 999 || !QFile::exists(target)) {
            QFile::remove(working);
            return QStringLiteral("Kopija baze ne moze da dobije ime \"%1\".").arg(QDir::toNativeSeparators(final));
        }
        target = final.chopped(Suffix.size()) + QStringLiteral("-%1").arg(n) + Suffix;
    }
    if (written)
        *written = target;
    return QString();
}

QString takeDailyDump(const QString &uri, const QString &password, const QString &folder, const QDateTime &now,
                      int days)
{
    if (days <= 0)
        return QString();
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("vestara-*") + Suffix}, QDir::Files);
    for (const QString &name : names) {
        const QDateTime moment = DBackup::momentOf(name, Suffix);
        if (moment.isValid() && moment <= now && moment.secsTo(now) < 24 * 3600)
            return QString(); // today's is there
    }
    if (const QString error = dump(uri, password, folder, now); !error.isEmpty())
        return error;
    QDir rotated(folder);
    for (const QString &name : DBackup::expired(rotated.entryList({QStringLiteral("vestara-*") + Suffix}, QDir::Files),
                                                now, days, Suffix))
        rotated.remove(name);
    return QString();
}

} // namespace ServerDump
