#pragma once
#include <QDateTime>
#include <QString>

// Copies of an office database on a server, taken with the server's own
// tool (pg_dump, custom format: one consistent snapshot, whatever the other
// desks write meanwhile). Like the file copies, a dump is written under a
// working name and takes its final name, "vestara-<moment>.dump", only once
// the archive reads back with the office's tables in it.
//
// The password travels to pg_dump in its environment (PGPASSWORD), never
// on its command line, where every user of the machine could read it.
namespace ServerDump {

// "vestara-yyyy-MM-dd-hhmmss.dump".
QString dumpName(const QDateTime &moment);

// Dumps the database at `uri` into `folder`; empty when done (the file in
// `written`), else one sentence for the user with the tool's text in `detail`.
QString dump(const QString &uri, const QString &password, const QString &folder, const QDateTime &moment,
             QString *written = nullptr, QString *detail = nullptr);

// Whether `path` is a dump of an office database: a custom-format archive
// that holds the data of the six tables. Empty when it is, else why not.
QString check(const QString &path, QString *detail = nullptr);

// Puts the rows of the dump at `path` in place of the office's rows on the
// server at `uri`, in one transaction: every desk sees either the old rows
// or the restored ones, never a mix, and a failure changes nothing. Only
// rows move (no tables are made or dropped), so the desk's own role does it.
QString restore(const QString &uri, const QString &password, const QString &path, QString *detail = nullptr);

// The daily dump into `folder` when none was taken within the day before
// `now`, and the rotation of the older ones as for the file copies.
QString takeDailyDump(const QString &uri, const QString &password, const QString &folder, const QDateTime &now,
                      int days);

} // namespace ServerDump
