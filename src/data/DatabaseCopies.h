#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>

struct sqlite3;

// Copies of the office database. A copy is always taken with the engine's
// online backup (never a plain file copy of an open database), written
// under a name of its own beside its final name and given that name only
// once it passed its integrity check, with a rename that never replaces an
// existing file; so a failed or interrupted copy leaves nothing under a
// copy's name, and two copies at once never take each other's place.
namespace DatabaseCopies {

// The folder of the automatic copies: "rezervne_kopije" beside the database.
QString folderFor(const QString &databasePath);
// "vestara-yyyy-MM-dd-hhmmss.mdb" for a copy taken at `moment`.
QString copyName(const QDateTime &moment);
// The moment a copy's file name tells ("vestara-<moment>.mdb", or
// "vestara-<moment>-<n>.mdb" for a later copy of the same second), invalid
// for any other name. A server's copies end in ".dump" in place of ".mdb".
QDateTime momentOf(const QString &fileName, const QString &suffix = QStringLiteral(".mdb"));

// What a copy or a check has to say beyond its one sentence.
struct Outcome
{
    QString written; // the file the copy was written to
    QString detail;  // the engine's text, e.g. the lines of a failed integrity check
};

// Copies the open database `source` into `target`; an empty string when
// done, else one sentence for the user (the rest in `outcome->detail`). When
// a file named `target` exists (another copy of the same second), the copy
// takes the next free name "<name>-2.mdb", "<name>-3.mdb", ...; an existing
// file is never replaced. The name written is in `outcome->written`, said
// only after the file there was checked again.
// A set `cancel` stops the copy between steps (nothing is left of it).
// What earlier copies left in the target's folder when they were killed is
// removed first.
QString copy(sqlite3 *source, const QString &target, const std::atomic<bool> *cancel = nullptr,
             Outcome *outcome = nullptr);
// The same from a database file, on a connection of its own (any thread).
// The file must be the office's database (see check) before anything is written.
QString copyFile(const QString &databasePath, const QString &target, const std::atomic<bool> *cancel = nullptr,
                 Outcome *outcome = nullptr);

// Takes the daily copy into `folderFor(databasePath)` when one is due at
// `now`, and removes the copies that rotation lets go. Empty when nothing
// was due or all went well, else the message for the user.
QString takeDailyCopy(const QString &databasePath, const QDateTime &now, int days,
                      const std::atomic<bool> *cancel = nullptr, Outcome *outcome = nullptr);

// Whether `path` is a sound database of this program: a regular file (or a
// link to one), an SQLite database whose tables, views and triggers are the
// schema tool's (the same check the program's connection makes when it
// opens) and that passes the integrity check. Empty when it is, else why
// not in one sentence, with the engine's lines in `detail`.
// `withIntegrity` false leaves out the integrity check (quick).
QString check(const QString &path, bool withIntegrity = true, QString *detail = nullptr);

// The copies among `fileNames` to delete so that the newest copy of each of
// the last `days` days on which copies were taken, and the newest of each of
// the four calendar weeks before them, remain. A copy dated after `now`
// (taken while the clock was wrong, or named so) is neither counted nor
// deleted, so it never pushes a real copy out.
QStringList expired(const QStringList &fileNames, const QDateTime &now, int days,
                    const QString &suffix = QStringLiteral(".mdb"));
// Whether no copy in `folder` was taken within the day before `now`; a copy
// dated after `now` does not count. Only files that pass the quick check count.
bool dailyCopyDue(const QString &folder, const QDateTime &now);

// A name beside `finalPath` for writing it, unique to this process and
// attempt: "<final>.<process>-<random>.<suffix>".
QString workingName(const QString &finalPath, const QString &suffix);
// Removes from `folder` what copies killed before they finished left there:
// only files and folders named by workingName with the suffix "delimicno"
// (and their engine journals) of a process that no longer runs, and the
// "<name>.delimicno" files of older versions. Returns how many went.
int removeLeftovers(const QString &folder);

// Said when a copy of a database on a server is asked for: copies of it are
// taken on the server, with the server's own tools.
QString serverCopyMessage();

// The files an interrupted restore left beside the database
// ("<database file>.<...>.vracanje").
QStringList leftoverRestores(const QString &databasePath);

// Renames `from` to `to` in one step that never replaces an existing `to`.
bool renameNoReplace(const QString &from, const QString &to);
// Renames `from` over `to` in one step: at every moment `to` names either
// the old file or the new one.
bool renameReplace(const QString &from, const QString &to);
// Whether `path` is a regular file or a link to one (not a folder, a pipe,
// a device); such a path is never opened for reading.
bool isRegularFile(const QString &path);

// The documents beside a database: filings under "dokumenti/<client>/<filing>.doc",
// templates under "sabloni/<template>.doc".
struct DocumentIds
{
    qint64 maxClient = 0, maxFiling = 0, maxTemplate = 0;
    QList<qint64> filings, templates;
};
DocumentIds documentIds(const QString &documentsFolder, const QString &templatesFolder);

// Makes the database file `databaseFile` number its next client, filing and
// template past every id the documents already use, so that a new record
// never takes over a document left from records this database does not
// know (after an older copy was restored). Counts those documents into
// `unknown` (the blank template 0 is not one). Empty when done, else the message.
QString continueCountersPast(const QString &databaseFile, const DocumentIds &documents, int *unknown);

} // namespace DatabaseCopies
