#pragma once
#include <QList>
#include <QString>

struct sqlite3;
struct pg_conn;

// The versions of the office database's schema and the one ordered list of
// steps that takes a database from any earlier version to the newest.
//
// Version 1 is the six tables as the first schema tool made them, which
// recorded no version. Each later version is one step: the statements that
// turn the version before it into this one, for each engine. The schema tool
// makes a new database by the same list (version 1, then every step), so a
// database made new and one upgraded are the same. A later change of the
// schema is one more step at the end of the list, never an edit of an
// earlier one: offices have databases of every version.
//
// Where a database records its version: on a file in the engine's own header
// field (PRAGMA user_version, 0 until a step wrote it); on a server in the
// one-row table vestara_verzija. Each step runs in one transaction that also
// writes its version, so a step is in a database whole or not at all.
namespace SchemaVersions {

inline constexpr int Unrecorded = 1;

struct Step
{
    int version = 0; // the version this step makes
    QString sqlite;  // its statements on a file
    QString server;  // its statements on a server
};

// The steps in order: steps()[i].version == i + 2.
const QList<Step> &steps();
// The version the program knows and makes.
int newest();

// The statements of the steps after `from` up to and including `to`, each
// followed by the writing of its version, for one transaction of the schema tool.
QString sqliteStatements(int from, int to);
QString serverStatements(int from, int to);

// The version a file records (1 when it records none); -1 when the engine
// cannot read it, with its text in `error`.
int versionOf(sqlite3 *db, QString *error = nullptr);
// The version a server's database records (1 when it has no version table);
// -1 when it cannot be read, with the server's text in `error`.
int versionOf(pg_conn *conn, QString *error = nullptr);

// Brings the open file up to the last of `steps`, each step in a
// transaction of its own that writes its version. Empty when done (or
// nothing was due), else one sentence for the user; the database is then at
// the version of the last step that went through, the failed step left no
// trace. `before`/`after` get the versions.
QString upgrade(sqlite3 *db, const QList<Step> &steps = SchemaVersions::steps(), int *before = nullptr,
                int *after = nullptr);
// The same on a server. Each step first locks the office's tables, so the
// other desks' statements wait for it (and fail as busy after their wait);
// its commit tells every desk that every table changed, so they read again.
QString upgrade(pg_conn *conn, const QList<Step> &steps = SchemaVersions::steps(), int *before = nullptr,
                int *after = nullptr);

// Whether the server's login may change the schema: it owns the office's
// tables (or is a superuser). Other logins wait for the administrator.
bool mayUpgrade(pg_conn *conn);

// What the user reads when the database is newer than this program.
QString newerMessage(const QString &shownLocation, int version);
// What the user reads when the database is older and is to be upgraded
// before use (the start-up does that, with a copy aside).
QString olderMessage(const QString &shownLocation, int version);
// What the user reads when the database is older and this login may not upgrade it.
QString olderForAdministratorMessage();

} // namespace SchemaVersions
