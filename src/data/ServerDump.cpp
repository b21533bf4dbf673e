/*
 * Makes, checks and restores server dumps of the office database by running pg_dump, pg_restore
 * and psql as child processes. dump() writes a custom-format archive under a working name,
 * verifies it with check() and only then renames it to a free final name. takeDailyDump() calls it
 * at most once per 24 hours and removes copies past the rotation. restore() reads the archive's
 * table of contents and keeps only the office tables' data and the sequence values. It loads them
 * so referenced rows come first and sends psql one transaction that deletes the current rows and
 * inserts the copy's. The password reaches the tools through the environment, not the command
 * line.
 */
#include "ServerDump.h"

#include "DatabaseCopies.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>

namespace ServerDump {

namespace {

const QString Suffix = QStringLiteral(".dump");
// A dump must contain data for all six; the list's size is also the cut-off rank restore() uses to
// keep only these tables.
const QStringList OfficeTables = {QStringLiteral("Klijent"), QStringLiteral("Predmet"),  QStringLiteral("Rok"),
                                  QStringLiteral("Rociste"), QStringLiteral("Podnesak"), QStringLiteral("Sablon")};

// started stays false when the tool is not found or will not start; exitCode stays -1 then, and
// also after a crash.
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
    // The search path comes first, then the fixed directory.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/postgresql/15/bin")});
    return found;
}

// Blocks until the tool ends, with no time limit; PGCONNECT_TIMEOUT limits only the connection
// attempt to 10 seconds.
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
    // Standard input is closed so a tool that reads it gets end of file instead of waiting.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    // A crash or a kill is reported as -1, so it never passes as exit code 0.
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
    // In Qt, hh without AM/PM is the 24-hour hour: a moment at 09:07:05 gives
    // vestara-<date>-090705.dump.
    return QStringLiteral("vestara-") + moment.toString(QStringLiteral("yyyy-MM-dd-hhmmss")) + Suffix;
}

namespace {

// The office's tables as the archive names them ("TABLE DATA <schema> <table> <owner>").
QStringList archivedTables(const QString &listing)
{
    // Lines starting with ';' are comments in pg_restore's listing; from each TABLE DATA line the
    // two words after it, schema and table, are joined by a dot, so "... TABLE DATA public klijent
    // owner" gives "public.klijent".
    QStringList tables;
    for (const QString &line : listing.split(u'\n')) {
        if (line.startsWith(u';') || !line.contains(QStringLiteral("TABLE DATA")))
            continue;
        const QStringList words = line.section(QStringLiteral("TABLE DATA"), 1).split(u' ', Qt::SkipEmptyParts);
        if (words.size() >= 2)
            tables << words.at(0) + u'.' + words.at(1);
    }
    return tables;
}

// The text after the first dot with double quotes removed: public."Rok" gives Rok.
QString tableName(const QString &qualified) { return qualified.section(u'.', 1).remove(u'"'); }

} // namespace

// A file passes when pg_restore can list it and the listing has data for every office table, names
// compared ignoring case; detail gets the tool's errors or the missing names.
QString check(const QString &path, QString *detail)
{
    if (!DatabaseCopies::isRegularFile(path))
        return QStringLiteral("Datoteka \"%1\" ne postoji ili nije obicna datoteka.")
            .arg(QDir::toNativeSeparators(path));
    const Run listing = run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
    if (!listing.started)
        return missingTool(QStringLiteral("pg_restore"));
    if (listing.exitCode != 0) {
        if (detail)
            *detail = listing.errors;
        return QStringLiteral("Datoteka \"%1\" nije kopija baze sa servera.").arg(QDir::toNativeSeparators(path));
    }
    QStringList missing;
    const QStringList archived = archivedTables(listing.output);
    for (const QString &table : OfficeTables)
        if (std::none_of(archived.begin(), archived.end(), [&](const QString &qualified) {
                return tableName(qualified).compare(table, Qt::CaseInsensitive) == 0;
            }))
            missing << table;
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
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return QStringLiteral("Folder za kopije \"%1\" ne moze da se napravi.").arg(QDir::toNativeSeparators(folder));
    DatabaseCopies::removeLeftovers(folder);
    const QString final = QDir(folder).filePath(dumpName(moment));
    // The archive is written under a working name, so a half-written dump never carries a final
    // name.
    const QString working = DatabaseCopies::workingName(final, QStringLiteral("delimicno"));
    const Run dumped = run(QStringLiteral("pg_dump"),
                           {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                            QStringLiteral("--file=") + working, QStringLiteral("--dbname=") + uri},
                           password);
    if (!dumped.started)
        return missingTool(QStringLiteral("pg_dump"));
    if (dumped.exitCode != 0) {
        // A partial archive is removed so no working file stays after a failure.
        QFile::remove(working);
        if (detail)
            *detail = dumped.errors;
        return QStringLiteral("Kopija baze sa servera nije napravljena.");
    }
    // The written archive is checked before it gets its final name.
    if (const QString wrong = check(working, detail); !wrong.isEmpty()) {
        QFile::remove(working);
        return QStringLiteral("Kopija baze sa servera nije ispravna, pa je obrisana.");
    }
    // A dump of the same second takes the next free name; nothing is replaced.
    QString target = final;
    // The rename fails when the name is taken, and the next try adds -2, -3 and so on up to 999; a
    // failure while the target does not exist has another cause and ends the loop. Example:
    // …-090705.dump taken gives …-090705-2.dump.
    for (int n = 2; !DatabaseCopies::renameNoReplace(working, target); ++n) {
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

QString restore(const QString &uri, const QString &password, const QString &path, QString *detail)
{
    if (const QString wrong = check(path, detail); !wrong.isEmpty())
        return wrong;
    // The listing is read again for its text, which check() does not hand back.
    const Run listing = run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
    // The archive keeps no order among the tables' rows: the rows that are
    // referenced go in first (and are deleted last), then the counters.
    const auto rank = [](const QString &qualified) {
        static const QStringList parentsFirst = {QStringLiteral("klijent"), QStringLiteral("sablon"),
                                                 QStringLiteral("predmet"), QStringLiteral("rok"),
                                                 QStringLiteral("rociste"), QStringLiteral("podnesak")};
        const qsizetype at = parentsFirst.indexOf(tableName(qualified).toLower());
        return at < 0 ? parentsFirst.size() : at;
    };
    QStringList dataLines, counterLines;
    for (const QString &line : listing.output.split(u'\n')) {
        if (line.startsWith(u';'))
            continue;
        // Only the office's rows come back: the version the database records
        // is its own, not the copy's (a copy of an older version restores
        // into the newer schema).
        if (line.contains(QStringLiteral(" TABLE DATA ")) && rank(archivedTables(line).value(0)) < OfficeTables.size())
            dataLines << line;
        else if (line.contains(QStringLiteral(" SEQUENCE SET ")))
            counterLines << line;
    }
    const auto lineRank = [&](const QString &line) { return rank(archivedTables(line).value(0)); };
    // A stable ascending sort puts klijent first and podnesak last.
    std::stable_sort(dataLines.begin(), dataLines.end(),
                     [&](const QString &a, const QString &b) { return lineRank(a) < lineRank(b); });
    QTemporaryFile order;
    if (!order.open())
        return QStringLiteral("Privremena datoteka za vracanje ne moze da se napravi.");
    // pg_restore with --use-list restores only the listed items, in the file's order, so data goes
    // in by rank and sequence values come last.
    order.write((dataLines + counterLines).join(u'\n').toUtf8() + '\n');
    order.close();
    // --file=- writes the SQL to standard output, which run() collects as text for the script
    // below.
    const Run rows = run(QStringLiteral("pg_restore"), {QStringLiteral("--data-only"), QStringLiteral("--file=-"),
                                                        QStringLiteral("--use-list=") + order.fileName(), path});
    if (rows.exitCode != 0) {
        if (detail)
            *detail = rows.errors;
        return QStringLiteral("Kopija baze sa servera ne moze da se procita.");
    }
    QStringList tables = archivedTables(listing.output);
    // Only office tables are emptied, in descending rank, so children are deleted before the rows
    // they reference.
    tables.removeIf([&](const QString &qualified) { return rank(qualified) >= OfficeTables.size(); });
    std::stable_sort(tables.begin(), tables.end(),
                     [&](const QString &a, const QString &b) { return rank(a) > rank(b); });
    // With ON_ERROR_STOP psql stops at the first failing statement and exits nonzero; COMMIT is
    // never reached, so the transaction is dropped and the server's rows stay as they were.
    QString script = QStringLiteral("\\set ON_ERROR_STOP on\nBEGIN;\n");
    for (const QString &qualified : tables)
        script += QStringLiteral("DELETE FROM \"%1\".\"%2\";\n")
                      .arg(qualified.section(u'.', 0, 0).remove(u'"'), tableName(qualified));
    script += rows.output + QStringLiteral("\nCOMMIT;\n");

    const QString psql = tool(QStringLiteral("psql"));
    if (psql.isEmpty())
        return missingTool(QStringLiteral("psql"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    process.setProcessEnvironment(environment);
    // --no-psqlrc keeps a user's psql settings out of this run.
    process.start(psql, {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--no-password"),
                         QStringLiteral("--dbname=") + uri});
    if (!process.waitForStarted())
        return missingTool(QStringLiteral("psql"));
    // The whole script goes in through standard input; closing it lets psql reach the end and
    // exit.
    process.write(script.toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (detail)
            *detail = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return QStringLiteral("Podaci iz kopije nisu vraceni; podaci na serveru su ostali kakvi su bili.");
    }
    return QString();
}

QString takeDailyDump(const QString &uri, const QString &password, const QString &folder, const QDateTime &now,
                      int days)
{
    // Zero or fewer days turns daily dumps off.
    if (days <= 0)
        return QString();
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("vestara-*") + Suffix}, QDir::Files);
    for (const QString &name : names) {
        const QDateTime moment = DatabaseCopies::momentOf(name, Suffix);
        // Any dump whose name gives a moment in the last 24 hours counts: one made at 09:00 holds
        // off the next until 09:00 the following day.
        if (moment.isValid() && moment <= now && moment.secsTo(now) < 24 * 3600)
            return QString(); // today's is there
    }
    // Rotation runs only after a new dump was written.
    if (const QString error = dump(uri, password, folder, now); !error.isEmpty())
        return error;
    QDir rotated(folder);
    // The names DatabaseCopies::expired returns for these days are removed from the folder.
    for (const QString &name : DatabaseCopies::expired(
             rotated.entryList({QStringLiteral("vestara-*") + Suffix}, QDir::Files), now, days, Suffix))
        rotated.remove(name);
    return QString();
}

} // namespace ServerDump
