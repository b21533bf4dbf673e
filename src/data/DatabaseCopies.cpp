/*
 * Makes, checks and rotates single-file copies of the office's SQLite database, and prepares a
 * restored copy for use. A copy streams the source's pages through the SQLite backup API into a
 * working file named with the process id and a random number. The working file is switched to a
 * one-file journal, checked, renamed without replacing to a free dated name, then checked again in
 * place. removeLeftovers clears working files of processes that no longer run, sparing the names
 * this process has registered in activeNames under activeMutex. takeDailyCopy makes one copy when
 * no good copy from the last 24 hours exists, then prunes by the day-and-week rotation of
 * expired(). A server URI is answered with a message or nothing.
 */
#include "DatabaseCopies.h"

#include "PgLink.h"

#include "DbError.h"
#include "DbNames.h"
#include "SchemaCheck.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace DatabaseCopies {

namespace {

// copyName joins Prefix, the moment in MomentFormat and Suffix; the patterns in momentOf and
// removeLeftovers spell "vestara-" and ".mdb" out themselves, so a change here must be made there
// too.
const QString Prefix = QStringLiteral("vestara-");
const QString Suffix = QStringLiteral(".mdb");
const QString MomentFormat = QStringLiteral("yyyy-MM-dd-hhmmss");
// Last part of every working name; removeLeftovers finds leftovers only by this text, so both must
// stay in step.
const QString PartialSuffix = QStringLiteral("delimicno");

// A null handle gives an empty text instead of calling the engine.
QString engineText(sqlite3 *db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }

// Raises the table's counter in sqlite_sequence to `id` at least; throws DbError.
void raiseCounter(sqlite3 *db, const char *table, qint64 id)
{
    // Binds the table as ?1 and the id as ?2; any step result other than SQLITE_DONE becomes the
    // connection's error code, and the engine's text is taken before the statement is finalized.
    const auto run = [db, table, id](const char *sql) {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 2, id);
            rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        }
        const QString detail = engineText(db);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            throw DbError(dbErrorMessage(rc), detail, rc);
    };
    // max() only ever raises the counter: with seq 40, id 25 leaves 40 and id 60 gives 60. When
    // the table has no row in sqlite_sequence yet, nothing changes and a row is inserted instead.
    run("UPDATE sqlite_sequence SET seq=max(seq, ?2) WHERE name=?1");
    if (sqlite3_changes(db) == 0)
        run("INSERT INTO sqlite_sequence(name, seq) VALUES (?1, ?2)");
}

// Names the target with native separators, followed by the reason.
QString writeFailed(const QString &target, const QString &detail)
{
    return QStringLiteral("Rezervna kopija \"%1\" nije napravljena: %2").arg(QDir::toNativeSeparators(target), detail);
}

// The working names this process is writing now; the clean-up leaves them.
QMutex activeMutex;
// Holds file names, not paths, of working files; removeLeftovers checks it under the same mutex.
QSet<QString> activeNames;

// Registers a name for its own lifetime, so the name leaves the set on every return and on a
// throw.
struct ActiveName
{
    explicit ActiveName(const QString &name) : name(name)
    {
        QMutexLocker lock(&activeMutex);
        activeNames.insert(name);
    }
    ~ActiveName()
    {
        QMutexLocker lock(&activeMutex);
        activeNames.remove(name);
    }
    QString name;
};

// Whether a process of that id still runs, so its working files are left alone. The own process
// always counts as running. On Windows a refused open still means the process exists. On POSIX
// signal 0 only probes, EPERM means a process of another user, and an id of 0 or less is false.
bool processRuns(qint64 pid)
{
    if (pid == QCoreApplication::applicationPid())
        return true;
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#endif
}

// The handle may come back from a failed open; callers check it and its error code, and must close
// it.
sqlite3 *openReadOnly(const QString &path)
{
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // The file's schema is read only after the connection is hardened.
    sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    SchemaCheck::harden(db);
    return db;
}

// Runs PRAGMA integrity_check; false with every line it gave in `detail`.
bool integrityOk(sqlite3 *db, QString *detail)
{
    sqlite3_stmt *stmt = nullptr;
    QStringList lines;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    // Healthy only when the check ran to its end and gave exactly the single line "ok"; otherwise
    // `detail` gets those lines, or the engine's text when a step failed.
    const bool ok = rc == SQLITE_DONE && lines == QStringList{QStringLiteral("ok")};
    if (!ok && detail)
        *detail = rc == SQLITE_DONE ? lines.join(u'\n') : engineText(db);
    return ok;
}

// The file's name with "-2", "-3", ... before its extension.
QString numbered(const QString &target, int n)
{
    // Uses only the last suffix: "/k/vestara-x.mdb" with n 3 gives "/k/vestara-x-3.mdb", and
    // "a.tar.gz" gives "a.tar-3.gz"; a name without an extension gets "-3" at its end.
    if (n <= 1)
        return target;
    const QFileInfo info(target);
    const QString suffix = info.completeSuffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = info.fileName().left(info.fileName().size() - suffix.size());
    return info.dir().filePath(stem + QStringLiteral("-%1").arg(n) + suffix);
}

// The file and each journal the engine may have left beside it.
void removeWithJournals(const QString &path)
{
    for (const char *end : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(end));
}

QString copyInto(sqlite3 *source, const QString &target, const std::atomic<bool> *cancel, Outcome *outcome)
{
    // Leftovers are cleared before this copy's own name is registered; from then until return, a
    // clean-up on another thread skips it.
    removeLeftovers(QFileInfo(target).absolutePath());
    const QString partial = workingName(target, PartialSuffix);
    const ActiveName active(QFileInfo(partial).fileName());
    sqlite3 *dest = nullptr;
    const QByteArray partialName = QFile::encodeName(partial);
    // The working file lies beside the target, so the final rename stays within one folder.
    int rc = sqlite3_open_v2(partialName.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString error;
    QString detail;
    if (rc == SQLITE_OK) {
        SchemaCheck::harden(dest);
        sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source, "main");
        if (!backup) {
            error = engineText(dest);
        } else {
            // Steps of a few hundred pages, so a writer of another program is not kept waiting long.
            bool cancelled = false;
            do {
                // At most 256 pages per step; busy or locked waits 20 ms and tries again. The loop
                // ends on SQLITE_DONE, on any other error, or on cancel, which is read after each
                // step, so at most one more step runs once it is set.
                rc = sqlite3_backup_step(backup, 256);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(20);
                cancelled = cancel && cancel->load();
            } while (!cancelled && (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED));
            // Finished in every case, which releases the source; the step's code is kept for the
            // message.
            sqlite3_backup_finish(backup);
            if (cancelled)
                error = QStringLiteral("kopiranje je prekinuto");
            else if (rc != SQLITE_DONE)
                error = sqlite3_errstr(rc);
        }
        // A copy is one file, whatever journal the source kept (a source in
        // WAL mode would make a copy that needs a -wal beside it).
        if (error.isEmpty() && sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
            error = engineText(dest);
        // The copy must pass the full integrity check; its lines go to `detail` for the user.
        if (error.isEmpty() && !integrityOk(dest, &detail))
            error = QStringLiteral("kopija nije prosla proveru ispravnosti");
    } else {
        error = engineText(dest);
    }
    // Closed on every path before the rename or removal, including after a failed open.
    sqlite3_close(dest);
    QString written;
    if (error.isEmpty()) {
        // A copy of the same name (another copy in the same second) is never
        // replaced: this one takes the next free name.
        for (int n = 1; n <= 100 && written.isEmpty(); ++n) {
            // isSymLink catches a link whose target is missing, which exists() reports as absent.
            if (QFileInfo::exists(numbered(target, n)) || QFileInfo(numbered(target, n)).isSymLink())
                continue;
            if (renameNoReplace(partial, numbered(target, n)))
                written = numbered(target, n);
        }
        if (written.isEmpty())
            error = QStringLiteral("kopija ne moze da dobije svoje ime");
    }
    // On any failure the working file and its journals go; `detail` is set only when the integrity
    // check or the engine gave text.
    if (!error.isEmpty()) {
        removeWithJournals(partial);
        if (outcome)
            outcome->detail = detail;
        return writeFailed(target, error);
    }
    // Said done only once the file under its name is a database of the program.
    if (const QString problem = check(written, false, &detail); !problem.isEmpty()) {
        if (outcome)
            outcome->detail = detail;
        return writeFailed(written, QStringLiteral("kopija na svom mestu nije ispravna (%1)").arg(problem));
    }
    if (outcome)
        outcome->written = written;
    return QString();
}

} // namespace

// Copies live in a "rezervne_kopije" folder beside the database file.
QString folderFor(const QString &databasePath)
{
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("rezervne_kopije"));
}

QString copyName(const QDateTime &moment) { return Prefix + moment.toString(MomentFormat) + Suffix; }

// Numbered copies ("-2" to "-999") share the moment of their second. The suffix, dot included,
// must equal the third group exactly; a name that does not match has an empty group, and hasMatch
// catches what remains.
QDateTime momentOf(const QString &fileName, const QString &suffix)
{
    static const QRegularExpression pattern(
        QStringLiteral("^vestara-(\\d{4}-\\d\\d-\\d\\d-\\d{6})(-\\d{1,3})?(\\.[a-z]+)$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (match.captured(3) != suffix)
        return QDateTime();
    if (!match.hasMatch())
        return QDateTime();
    return QDateTime::fromString(match.captured(1), MomentFormat);
}

// The pid lets removeLeftovers tell whether the writer still runs; 16 lowercase hex digits keep
// two copies of one process apart. Example: ".../vestara-x.mdb.4120-<16 hex>.delimicno".
QString workingName(const QString &finalPath, const QString &suffix)
{
    return finalPath + QStringLiteral(".%1-%2.%3")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                           .arg(suffix);
}

// Entries of every kind, hidden ones included, are listed, since a working name may have become a
// folder. Working names with a pid are removed only when unregistered and their process is gone;
// the older shape without a pid only when it is a regular file. Returns how many went.
int removeLeftovers(const QString &folder)
{
    static const QRegularExpression working(
        QStringLiteral("^(.+)\\.(\\d+)-[0-9a-f]{16}\\.delimicno(-journal|-wal|-shm)?$"));
    static const QRegularExpression older(QStringLiteral("^vestara-.+\\.mdb\\.delimicno(-journal)?$"));
    QDir dir(folder);
    int removed = 0;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        const QRegularExpressionMatch match = working.match(name);
        bool leftover = false;
        if (match.hasMatch()) {
            // Cuts any journal ending, so "...delimicno-wal" is looked up as the registered
            // "...delimicno".
            const QString base = name.left(name.size() - match.capturedLength(3));
            // The lock stays held through the process test, so no name can be registered between
            // the two tests.
            QMutexLocker lock(&activeMutex);
            leftover = !activeNames.contains(base) && !processRuns(match.captured(2).toLongLong());
        } else {
            leftover = older.match(name).hasMatch() && entry.isFile();
        }
        if (!leftover)
            continue;
        // A link is removed as a link, never followed.
        const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                              : QFile::remove(entry.filePath());
        removed += gone ? 1 : 0;
    }
    return removed;
}

// The one answer every copy path gives for a server database.
QString serverCopyMessage()
{
    return QStringLiteral("Baza podataka je na serveru; njene rezervne kopije pravi administrator servera "
                          "(pg_dump), ne ovaj racunar.");
}

// Files beside the database whose names begin with its file name and end in ".vracanje", hidden
// ones included; none for a server URI.
QStringList leftoverRestores(const QString &databasePath)
{
    if (PgLink::isServerUri(databasePath))
        return {};
    const QFileInfo info(databasePath);
    QStringList found;
    const QStringList names =
        info.absoluteDir().entryList({info.fileName() + QStringLiteral("*.vracanje")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        found << info.absoluteDir().filePath(name);
    return found;
}

// Fails when `to` exists. Windows' MoveFileExW without the replace flag refuses an existing
// target; Linux uses renameat2 with RENAME_NOREPLACE. A file system or kernel without it (EINVAL,
// ENOSYS) falls back to a hard link, which fails with EEXIST, then unlinks the source. Without
// links, the existence test and the rename are two separate steps.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()), 0);
#elif defined(Q_OS_LINUX)
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
#ifndef Q_OS_WIN
    // A file system without the no-replace rename: a link fails when `to` exists.
    if (::link(source.constData(), target.constData()) == 0)
        return ::unlink(source.constData()) == 0;
    if (errno == EEXIST)
        return false;
    return !QFileInfo::exists(to) && ::rename(source.constData(), target.constData()) == 0;
#endif
}

// Replaces an existing `to`; failure comes back as false, never as an exception.
bool renameReplace(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), error);
    return !error;
}

// Follows links, so a link to a regular file counts; any error gives false.
bool isRegularFile(const QString &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
}

// mkpath also succeeds when the folder already exists.
QString copy(sqlite3 *source, const QString &target, const std::atomic<bool> *cancel, Outcome *outcome)
{
    if (!source)
        return writeFailed(target, QStringLiteral("baza podataka nije otvorena"));
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        return writeFailed(target, QStringLiteral("folder ne moze da se napravi"));
    return copyInto(source, target, cancel, outcome);
}

QString copyFile(const QString &databasePath, const QString &target, const std::atomic<bool> *cancel, Outcome *outcome)
{
    // A server's database is copied on the server, with its own tools.
    if (PgLink::isServerUri(databasePath))
        return serverCopyMessage();
    // The copy itself is checked in full; the source only for being the office's database.
    QString detail;
    if (const QString problem = check(databasePath, false, &detail); !problem.isEmpty()) {
        if (outcome)
            outcome->detail = detail;
        return problem;
    }
    // The source is opened only after the check, read-only, and closed whatever the copy returned.
    sqlite3 *db = openReadOnly(databasePath);
    const QString error = db ? copy(db, target, cancel, outcome) : writeFailed(target, engineText(db));
    sqlite3_close(db);
    return error;
}

// Returns an empty string when the file passes. The order matters: file kind, readability, then
// the header, all before the engine opens it, and integrity only when asked and the schema is
// right.
QString check(const QString &path, bool withIntegrity, QString *detail)
{
    const QString shown = QDir::toNativeSeparators(path);
    // A pipe or a device would hold the reader for good; a folder is no copy.
    if (!isRegularFile(path))
        return QStringLiteral("\"%1\" nije obicna datoteka, pa ne moze biti kopija baze podataka.").arg(shown);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Datoteka \"%1\" ne moze da se procita.").arg(shown);
    // Every SQLite 3 file starts with this text in its first 16 bytes; a shorter or other file is
    // refused here.
    if (!file.read(16).startsWith("SQLite format 3"))
        return QStringLiteral("Datoteka \"%1\" nije baza podataka programa Vestara.").arg(shown);
    file.close();

    sqlite3 *db = openReadOnly(path);
    QString problem;
    if (!db || sqlite3_errcode(db) != SQLITE_OK) {
        problem = QStringLiteral("Datoteka \"%1\" ne moze da se otvori.").arg(shown);
        if (detail)
            *detail = engineText(db);
    } else {
        problem = SchemaCheck::problem(db, path);
        QString lines;
        if (problem.isEmpty() && withIntegrity && !integrityOk(db, &lines)) {
            problem = QStringLiteral("Baza podataka \"%1\" je ostecena.").arg(shown);
            if (detail)
                *detail = lines;
        }
    }
    sqlite3_close(db);
    return problem;
}

// Lists the copies to delete. A name without a valid moment, or dated after `now`, is never
// listed. Example with days 2: copies at 12:00 and 09:00 of one day, one the day before, and two
// of an earlier week. The 09:00 copy and the older one of that week are listed. After four kept
// weeks, every older copy is listed.
QStringList expired(const QStringList &fileNames, const QDateTime &now, int days, const QString &suffix)
{
    QList<QPair<QDateTime, QString>> copies;
    for (const QString &name : fileNames) {
        const QDateTime moment = momentOf(name, suffix);
        if (moment.isValid() && moment <= now)
            copies.append({moment, name});
    }
    std::sort(copies.begin(), copies.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    // Newest first: the first copy met on a day is kept, for the first `days`
    // days that have copies (a clock that jumped ahead, or days the program
    // was not started, do not empty them); then the first met in each of
    // four calendar weeks before those days.
    constexpr int Weeks = 4;
    QSet<qint64> daysKept, weeksKept;
    QStringList gone;
    for (const auto &[moment, name] : copies) {
        const qint64 day = moment.date().toJulianDay();
        bool keep = false;
        if (daysKept.contains(day)) {
            keep = false;
        } else if (daysKept.size() < days) {
            keep = true;
            daysKept.insert(day);
        } else {
            // dayOfWeek gives 1 for Monday through 7 for Sunday, so a Thursday (4) steps back 3
            // days to its Monday.
            const qint64 monday = moment.date().addDays(1 - moment.date().dayOfWeek()).toJulianDay();
            keep = !weeksKept.contains(monday) && weeksKept.size() < Weeks;
            weeksKept.insert(monday);
        }
        if (!keep)
            gone << name;
    }
    return gone;
}

// Not due when some properly named copy is not in the future, is under 24 hours old and passes
// check; a damaged or foreign file of that age does not count.
bool dailyCopyDue(const QString &folder, const QDateTime &now)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({Prefix + QStringLiteral("*") + Suffix}, QDir::Files);
    for (const QString &name : names) {
        const QDateTime moment = momentOf(name);
        if (moment.isValid() && moment <= now && moment.secsTo(now) < 24 * 3600 &&
            check(dir.filePath(name), false).isEmpty())
            return false;
    }
    return true;
}

// days 0 or less turns copying off entirely, with no pruning. Files that fail check never enter
// the rotation, so it never deletes them.
QString takeDailyCopy(const QString &databasePath, const QDateTime &now, int days, const std::atomic<bool> *cancel,
                      Outcome *outcome)
{
    if (PgLink::isServerUri(databasePath))
        return QString(); // the server's copies are the server's (pg_dump there), not a desk's
    const QString folder = folderFor(databasePath);
    if (days <= 0 || !dailyCopyDue(folder, now))
        return QString();
    // Named by `now`; a second copy in the same second takes "-2".
    const QString error = copyFile(databasePath, QDir(folder).filePath(copyName(now)), cancel, outcome);
    if (!error.isEmpty())
        return error;
    // Only copies that are databases of the program take a place in the rotation.
    QDir dir(folder);
    QStringList good;
    for (const QString &name : dir.entryList({Prefix + QStringLiteral("*") + Suffix}, QDir::Files))
        if (momentOf(name).isValid() && check(dir.filePath(name), false).isEmpty())
            good << name;
    for (const QString &name : expired(good, now, days))
        dir.remove(name);
    return QString();
}

// Numeric client folder names, and "*.doc" files whose name before the first dot is a number, give
// the ids. "12.doc" gives 12, while "12.old.doc" and negative numbers are skipped.
DocumentIds documentIds(const QString &documentsFolder, const QString &templatesFolder)
{
    DocumentIds ids;
    const auto idOf = [](const QString &name, qint64 *id) {
        bool ok = false;
        *id = name.toLongLong(&ok);
        return ok && *id >= 0;
    };
    const QDir documents(documentsFolder);
    for (const QString &client : documents.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        qint64 clientId = 0;
        if (!idOf(client, &clientId))
            continue;
        ids.maxClient = std::max(ids.maxClient, clientId);
        for (const QFileInfo &file :
             QDir(documents.filePath(client)).entryInfoList({QStringLiteral("*.doc")}, QDir::Files)) {
            qint64 filing = 0;
            if (idOf(file.completeBaseName(), &filing)) {
                ids.filings << filing;
                ids.maxFiling = std::max(ids.maxFiling, filing);
            }
        }
    }
    for (const QFileInfo &file : QDir(templatesFolder).entryInfoList({QStringLiteral("*.doc")}, QDir::Files)) {
        qint64 id = 0;
        if (idOf(file.completeBaseName(), &id)) {
            ids.templates << id;
            ids.maxTemplate = std::max(ids.maxTemplate, id);
        }
    }
    return ids;
}

// Opens read-write without creating. Counts filing and template files with no matching row into
// `unknown`, then raises the client, filing and template counters past the largest ids found on
// disk.
QString continueCountersPast(const QString &databaseFile, const DocumentIds &documents, int *unknown)
{
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(databaseFile);
    QString error;
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = engineText(db);
        sqlite3_close(db);
        return error;
    }
    SchemaCheck::harden(db);
    // One prepared statement, reset and rebound per id; each id without a row adds one.
    const auto known = [db](const char *table, const char *key, const QList<qint64> &ids) {
        int missing = 0;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = QByteArray("SELECT 1 FROM ") + table + " WHERE " + key + "=?1";
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        for (qint64 id : ids) {
            sqlite3_reset(stmt);
            sqlite3_bind_int64(stmt, 1, id);
            if (sqlite3_step(stmt) != SQLITE_ROW)
                ++missing;
        }
        sqlite3_finalize(stmt);
        return missing;
    };
    QList<qint64> templates = documents.templates;
    templates.removeAll(0); // the blank document
    if (unknown)
        *unknown = known(DbNames::Podnesak, DbNames::ID_Podneska, documents.filings) +
                   known(DbNames::Sablon, DbNames::ID_Sablona, templates);
    // The engine numbers past the larger of the table's highest key and its
    // counter in sqlite_sequence; the counter is raised, never lowered.
    const QList<QPair<const char *, qint64>> past = {{DbNames::Klijent, documents.maxClient},
                                                     {DbNames::Podnesak, documents.maxFiling},
                                                     {DbNames::Sablon, documents.maxTemplate}};
    // Only positive maxima are raised, and commit is reached only when every raise succeeded; a
    // DbError becomes the message with the engine's detail.
    try {
        Transaction transaction(db);
        for (const auto &[table, id] : past)
            if (id > 0)
                raiseCounter(db, table, id);
        transaction.commit();
    } catch (const DbError &failure) {
        error = QStringLiteral("Brojaci zapisa u kopiji ne mogu da se podese: %1").arg(failure.detail());
    }
    // Closed on both the success and the failure path.
    sqlite3_close(db);
    return error;
}

} // namespace DatabaseCopies
