/*
 * Makes and checks copies of the SQLite database. copy and copyFile run the engine's online backup
 * into a side file, check that file's integrity, and only then rename it onto the target. check
 * tests a file's header, every expected table column and, optionally, its integrity. takeDailyCopy
 * ties folderFor, dailyCopyDue, copyFile and expired together. It takes a copy only when the
 * newest named copy is at least a day old, then deletes what rotation lets go. Copy names carry
 * their moment (copyName), and momentOf reads it back, so due dates and rotation depend only on
 * file names.
 */
#include "Backup.h"

#include "DbNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

namespace DBackup {

namespace {

const QString Prefix = QStringLiteral("vestara-");
const QString Suffix = QStringLiteral(".mdb");
const QString MomentFormat = QStringLiteral("yyyy-MM-dd-hhmmss");

// Empty for a null handle. A failed sqlite3_open_v2 usually still hands back a handle whose
// message tells why.
QString engineText(sqlite3 *db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }

QString writeFailed(const QString &target, const QString &detail)
{
    return QStringLiteral("Rezervna kopija \"%1\" nije napravljena: %2").arg(QDir::toNativeSeparators(target), detail);
}

bool integrityOk(sqlite3 *db, QString *detail)
{
    sqlite3_stmt *stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const QString result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        ok = result == QLatin1String("ok");
        if (!ok && detail)
            *detail = result;
    } else if (detail) {
        *detail = engineText(db);
    }
    sqlite3_finalize(stmt);
    return ok;
}

QString copyInto(sqlite3 *source, const QString &target, const std::atomic<bool> *cancel)
{
    // The copy is written here, beside the target. This name does not end with Suffix, so momentOf
    // rejects it and rotation never lists it.
    const QString partial = target + QStringLiteral(".delimicno");
    // A leftover from an earlier failed run is cleared before the file is opened.
    QFile::remove(partial);
    sqlite3 *dest = nullptr;
    const QByteArray partialName = QFile::encodeName(partial);
    int rc = sqlite3_open_v2(partialName.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString error;
    if (rc == SQLITE_OK) {
        sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source, "main");
        if (!backup) {
            error = engineText(dest);
        } else {
            // Steps of a few hundred pages, so a writer of another program is not kept waiting long.
            bool cancelled = false;
            do {
                rc = sqlite3_backup_step(backup, 256);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(20);
                // Cancel is checked after every step, including the one that returned SQLITE_DONE.
                // A cancel set during the last step therefore still discards a complete copy.
                cancelled = cancel && cancel->load();
            } while (!cancelled && (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED));
            sqlite3_backup_finish(backup);
            if (cancelled)
                error = QStringLiteral("kopiranje je prekinuto");
            else if (rc != SQLITE_DONE)
                error = sqlite3_errstr(rc);
        }
        QString detail;
        // Integrity is checked on the new file only when the backup itself finished without error.
        if (error.isEmpty() && !integrityOk(dest, &detail))
            error = QStringLiteral("kopija nije prosla proveru ispravnosti (%1)").arg(detail);
    } else {
        error = engineText(dest);
    }
    // The copy is closed before the rename, so everything is written and the file is released.
    sqlite3_close(dest);
    if (error.isEmpty()) {
        // Replaces an older file of that name only now that the copy is complete.
        QFile::remove(target);
        if (!QFile::rename(partial, target))
            error = QStringLiteral("kopija ne moze da dobije svoje ime");
    }
    if (!error.isEmpty()) {
        // On any failure, including a failed rename, the side file is deleted.
        QFile::remove(partial);
        return writeFailed(target, error);
    }
    return QString();
}

} // namespace

QString folderFor(const QString &databasePath)
{
    // For example, a database in /data gives /data/rezervne_kopije.
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("rezervne_kopije"));
}

// Fields run from year down to second, so names of copies sort in time order.
QString copyName(const QDateTime &moment) { return Prefix + moment.toString(MomentFormat) + Suffix; }

QDateTime momentOf(const QString &fileName)
{
    if (!fileName.startsWith(Prefix) || !fileName.endsWith(Suffix))
        return QDateTime();
    // Prefix is 8 characters and Suffix 4, so a 29-character copy name leaves the 17 characters
    // that MomentFormat needs. A middle part that does not match gives an invalid moment.
    return QDateTime::fromString(fileName.mid(Prefix.size(), fileName.size() - Prefix.size() - Suffix.size()),
                                 MomentFormat);
}

QString copy(sqlite3 *source, const QString &target, const std::atomic<bool> *cancel)
{
    if (!source)
        return writeFailed(target, QStringLiteral("baza podataka nije otvorena"));
    const QFileInfo info(target);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath()))
        return writeFailed(target, QStringLiteral("folder ne moze da se napravi"));
    return copyInto(source, target, cancel);
}

QString copyFile(const QString &databasePath, const QString &target, const std::atomic<bool> *cancel)
{
    // The copy itself is checked in full; the source only for being the office's database.
    if (const QString problem = check(databasePath, false); !problem.isEmpty())
        return problem;
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(databasePath);
    QString error;
    // The source is opened read-only on a connection of its own and closed again whether the copy
    // succeeded or not.
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        error = copy(db, target, cancel);
    else
        error = writeFailed(target, engineText(db));
    sqlite3_close(db);
    return error;
}

QString check(const QString &path, bool withIntegrity)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Datoteka \"%1\" ne moze da se procita.").arg(shown);
    // Only the first 16 bytes of the header are compared. A file that fails is rejected before the
    // engine ever opens it.
    if (!file.read(16).startsWith("SQLite format 3"))
        return QStringLiteral("Datoteka \"%1\" nije baza podataka programa Vestara.").arg(shown);
    file.close();

    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    QString problem;
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        problem = QStringLiteral("Datoteka \"%1\" ne moze da se otvori: %2").arg(shown, engineText(db));
    } else {
        // Stops at the first problem, so the message names a single missing column.
        for (int t = 0; t < DbNames::TableCount && problem.isEmpty(); ++t) {
            const QString table = QLatin1String(DbNames::tables()[t]);
            QSet<QString> present;
            sqlite3_stmt *stmt = nullptr;
            // A table that does not exist yields no rows here. Its first expected column is then
            // reported missing, and the same happens if prepare fails.
            const QByteArray sql = QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table).toUtf8();
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    present.insert(
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))).toLower());
            }
            sqlite3_finalize(stmt);
            for (const QString &column : DbNames::columnsOf(table)) {
                // Names are compared in lower case, because SQLite matches column names regardless
                // of case.
                if (!present.contains(column.toLower())) {
                    problem = QStringLiteral("Datoteka \"%1\" nije baza podataka programa Vestara "
                                             "(nema kolone %2 u tabeli %3).")
                                  .arg(shown, column, table);
                    break;
                }
            }
        }
        QString detail;
        // The slow integrity check runs only after the structure has passed.
        if (problem.isEmpty() && withIntegrity && !integrityOk(db, &detail))
            problem = QStringLiteral("Baza podataka \"%1\" je ostecena (%2).").arg(shown, detail);
    }
    sqlite3_close(db);
    return problem;
}

QStringList expired(const QStringList &fileNames, const QDateTime &now, int days)
{
    QList<QPair<QDateTime, QString>> copies;
    for (const QString &name : fileNames) {
        const QDateTime moment = momentOf(name);
        if (moment.isValid())
            copies.append({moment, name});
    }
    // Sorted newest first, so in each day or week the first copy met is the newest one.
    std::sort(copies.begin(), copies.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    // Newest first: the first copy met in a day, or in a calendar week before
    // those days, is the one kept; four such weeks are kept.
    constexpr int Weeks = 4;
    QSet<qint64> daysKept, weeksKept;
    const QDate today = now.date();
    QStringList gone;
    for (const auto &[moment, name] : copies) {
        const QDate day = moment.date();
        const qint64 age = day.daysTo(today);
        bool keep = false;
        // Ages are in calendar days, not 24-hour spans. With days = 7, ages 0 to 6 each keep their
        // newest copy, and every other copy of that day is listed.
        if (age < days) {
            keep = !daysKept.contains(age);
            daysKept.insert(age);
        } else {
            // Copies older than the daily window are grouped by the Julian day of their week's
            // Monday. Copies of age 7 and 9 in the same Monday–Sunday week keep only the age-7
            // one. Once four weeks have been kept, every older copy is listed.
            const qint64 monday = day.addDays(1 - day.dayOfWeek()).toJulianDay();
            keep = !weeksKept.contains(monday) && weeksKept.size() < Weeks;
            weeksKept.insert(monday);
        }
        if (!keep)
            gone << name;
    }
    return gone;
}

bool dailyCopyDue(const QString &folder, const QDateTime &now)
{
    QDateTime newest;
    // Only files matching the copy pattern count, and a missing folder gives an empty list, so a
    // copy is due.
    const QStringList names = QDir(folder).entryList({Prefix + QStringLiteral("*") + Suffix}, QDir::Files);
    for (const QString &name : names) {
        const QDateTime moment = momentOf(name);
        if (moment.isValid() && (!newest.isValid() || moment > newest))
            newest = moment;
    }
    // Measured in seconds rather than days. A copy from 09:00 is not yet due at 08:59 the next
    // day.
    return !newest.isValid() || newest.secsTo(now) >= 24 * 3600;
}

QString takeDailyCopy(const QString &databasePath, const QDateTime &now, int days, const std::atomic<bool> *cancel)
{
    const QString folder = folderFor(databasePath);
    // A non-positive days turns the daily copy off entirely.
    if (days <= 0 || !dailyCopyDue(folder, now))
        return QString();
    const QString error = copyFile(databasePath, QDir(folder).filePath(copyName(now)), cancel);
    // After a failed copy, nothing is pruned, so the older copies all remain.
    if (!error.isEmpty())
        return error;
    QDir dir(folder);
    // All file names are passed in, but expired lists only names momentOf accepts. The copy just
    // taken has age 0 and is kept. A failed removal is ignored.
    for (const QString &name : expired(dir.entryList(QDir::Files), now, days))
        dir.remove(name);
    return QString();
}

} // namespace DBackup
