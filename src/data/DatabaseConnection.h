#pragma once
#include "LinkState.h"
#include "TableChanges.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

struct sqlite3;
class PgLink;

// The one connection to the office database: an SQLite file, or a database
// on a PostgreSQL server (a libpq URI, see PgLink). Nothing outside the data
// layer needs to know which: statements, row sets and the table changes
// work the same on both.
//
// Opening never creates a file: a missing, unreadable, read-only, locked,
// damaged or foreign file, or a folder where the engine cannot write its
// journal, gives one message in Serbian and nothing is written. A server
// that cannot be reached, a wrong password, a server without TLS where TLS
// is required, a role without rights and a database the schema tool did not
// make give one message each.
class DatabaseConnection
{
public:
    DatabaseConnection();
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    enum class Engine { SQLite, PostgreSQL };

    // `path` is a file, or a URI "postgresql://..." / "postgres://...".
    // Returns an empty string on success, else the message for the user.
    // The password is handed to the driver as the connection's password
    // (SQLite ignores it; the server's libpq takes it) and kept nowhere else.
    // A reader beside the program (the calendar file's rewrite) opens for
    // reading: it takes no write lock to check the file, and waits its two
    // seconds for a desk that is saving instead of failing at once.
    enum class Purpose { Work, Reading };
    QString open(const QString &path, const QString &password, Purpose purpose = Purpose::Work);
    Engine engine() const { return m_server ? Engine::PostgreSQL : Engine::SQLite; }
    // The engine's own text for the last failed open, shown behind "Show Details..."; often empty.
    QString errorDetail() const { return m_errorDetail; }
    // The last open failed because the server refused the user name or
    // password: another password may be tried, unlike every other failure.
    bool loginRefused() const { return m_loginRefused; }
    // The last open found the database of an older schema version: it
    // opens once upgraded (SchemaUpgrade), by a login that may change the
    // schema (always, on a file).
    bool needsUpgrade() const { return m_needsUpgrade; }
    bool mayUpgrade() const { return m_mayUpgrade; }
    // The schema version the last open found.
    int schemaVersion() const { return m_schemaVersion; }
    void close();
    bool isOpen() const;

    // The file, or the server's URI without a password.
    QString path() const { return m_path; }

    // The file at path() may be deleted or replaced while the program runs;
    // the engine keeps its handle on the old file, and what went into it
    // would be gone once the program ends. Called before each statement (a
    // stat of the path, cheap):
    // - when a database this program can use is at the path again (a copy
    //   put back), the connection moves onto it: statements are finalized
    //   and prepare again, and true is returned;
    // - otherwise a write throws DbError with the Serbian message and
    //   nothing goes into the old file, while a read goes on from it: it
    //   still holds everything stored until then, so the lists and the
    //   alarm keep showing it.
    bool followFile(bool forWrite);
    // Which file, in which state, the connection reads: the number of times
    // it opened (a file put back at the path opens it again) and the file's
    // change counter, which every committed write raises. A row set notes it
    // when it reads its rows.
    quint64 generation() const;
    // Before a write of what was read at `readAt`: throws DbError with the
    // Serbian message when the file under the connection is no longer the one
    // read from (another file at the path, or an older file written over it
    // in place, whose counter is lower), so nothing is written into whatever
    // row now has that key. Writes of another program in between are not a
    // replacement.
    void requireGeneration(quint64 readAt);
    // "Provider=...;Data Source=<path>;" as the original connection string
    // named the file; the password part is never put in text.
    QString connectionString() const;
    // The SQLite handle; null on a server connection.
    sqlite3 *handle() const;
    // The server's connection; null on a file.
    PgLink *server() const { return m_server.get(); }
    QSqlDatabase database() const;
    // Announces the tables each committed write changed, on this
    // connection and on the file it moves onto.
    TableChanges *changes() { return &m_changes; }
    // Whether a server's session is reached (always, on a file); see LinkState.
    LinkState *linkState() { return &m_linkState; }

    // Statements prepared on this connection register here, so that close()
    // can finalize them before the engine lets go of the file.
    void addStatement(class PreparedStatement *statement);
    void removeStatement(class PreparedStatement *statement);

private:
    bool fileHasMoved() const;

    QString m_name;
    QString m_path;
    QString m_errorDetail;
    bool m_loginRefused = false;
    bool m_needsUpgrade = false;
    bool m_mayUpgrade = false;
    int m_schemaVersion = 0;
    quint32 m_opens = 0;
    std::unique_ptr<PgLink> m_server;
    QList<class PreparedStatement *> m_statements;
    TableChanges m_changes;
    LinkState m_linkState;
};
