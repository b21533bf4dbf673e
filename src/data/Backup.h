#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>

struct sqlite3;

// Copies of the office database. A copy is always taken with the engine's
// online backup (never a plain file copy of an open database), written
// beside its final name and renamed only once it passed its integrity
// check, so that a failed or interrupted copy leaves nothing under that name.
namespace DBackup {

// The folder of the automatic copies: "rezervne_kopije" beside the database.
QString folderFor(const QString &databasePath);
// "vestara-yyyy-MM-dd-hhmmss.mdb" for a copy taken at `moment`.
QString copyName(const QDateTime &moment);
// The moment a copy's file name tells, invalid for any other name.
QDateTime momentOf(const QString &fileName);

// Copies the open database `source` into the file `target`; an empty string
// when done, else the message for the user. An existing `target` is replaced
// only by a complete, checked copy.
// A set `cancel` stops the copy between steps (nothing is left under `target`).
QString copy(sqlite3 *source, const QString &target, const std::atomic<bool> *cancel = nullptr);
// The same from a database file, on a connection of its own (any thread).
QString copyFile(const QString &databasePath, const QString &target, const std::atomic<bool> *cancel = nullptr);

// Takes the daily copy into `folderFor(databasePath)` when one is due at
// `now`, and removes the copies that rotation lets go. Empty when nothing
// was due or all went well, else the message for the user.
QString takeDailyCopy(const QString &databasePath, const QDateTime &now, int days,
                      const std::atomic<bool> *cancel = nullptr);

// Whether `path` is a sound database of this program: an SQLite file with
// the six tables and their columns that passes the integrity check. Empty
// when it is, else why not, for the user. `withIntegrity` false checks the
// tables and columns only (quick).
QString check(const QString &path, bool withIntegrity = true);

// The copies in `folder` to delete so that the newest copy of each of the
// last `days` days and the newest of each of the last four weeks before them remain.
QStringList expired(const QStringList &fileNames, const QDateTime &now, int days);
// Whether the newest copy in `folder` is older than a day (or there is none).
bool dailyCopyDue(const QString &folder, const QDateTime &now);

} // namespace DBackup
