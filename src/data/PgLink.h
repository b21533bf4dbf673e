#pragma once
#include "DbError.h"
#include "PreparedStatement.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

class QSocketNotifier;

struct pg_conn;
struct pg_result;
class LinkState;
class PreparedStatement;
class TableChanges;

// The connection to an office database on a PostgreSQL server, through libpq
// used directly. One statement runs at a time on a libpq connection: a
// statement still streaming its rows is read to its end into its own buffer
// before another one is sent (see PreparedStatement).
//
// Opening takes a libpq URI ("postgresql://host/db", "postgresql:///db?host=
// /run/postgresql"); the password goes to libpq as its own parameter and is
// never put into any text. A remote host is reached over TLS only:
// sslmode=verify-full when a root certificate is configured (the URI's
// sslrootcert, PGSSLROOTCERT or ~/.postgresql/root.crt), else require; a
// weaker mode in the URI is raised to that. Only a Unix socket may go
// without TLS.
class PgLink
{
public:
    PgLink();
    ~PgLink();
    PgLink(const PgLink &) = delete;
    PgLink &operator=(const PgLink &) = delete;

    // True when `location` names a server rather than a file.
    static bool isServerUri(const QString &location);
    // The URI without a password in it (for display and connectionString()).
    static QString withoutPassword(const QString &uri);
    // The connection parameters libpq gets: the URI, then the TLS mode the
    // rules above give, then the password (when not empty).
    static QList<QPair<QByteArray, QByteArray>> parameters(const QString &uri, const QString &password);
    // A libpq connection made with those parameters (check its status).
    static pg_conn *connectWith(const QList<QPair<QByteArray, QByteArray>> &params);

    // How long a statement of the program waits for a lock another session
    // holds before it fails as busy (the file engine's wait, likewise).
    static constexpr int LockWaitMs = 2000;
    // Empty on success, else the message for the user; `detail` gets the server's text.
    QString open(const QString &uri, const QString &password, QString *detail);
    // The server's text of a failed connection says it refused the user
    // name or password (so another password may be tried).
    static bool refusesLogin(const QByteArray &error);

    // The schema's triggers tell every desk which table a committed write
    // changed ("vestara_izmene", the table's name). Once told where, the link
    // listens, and hands what other desks changed to `changes`
    // (noteElsewhere) as soon as the server's message arrives.
    static constexpr const char *ChangesChannel = "vestara_izmene";
    void listenForChanges(TableChanges *changes);
    // Reads what arrived; called by the socket's notifier and before each statement.
    void takeNotifications();
    // Where the link tells that its session is lost and made again (see LinkState).
    void reportLinkTo(LinkState *state) { m_linkState = state; }
    void close();
    bool isOpen() const { return m_conn != nullptr; }
    // The schema version the last open found (also when it refused an
    // older one), and whether this login may upgrade it.
    int schemaVersion() const { return m_schemaVersion; }
    bool mayUpgradeSchema() const { return m_mayUpgradeSchema; }
    pg_conn *conn() const { return m_conn; }
    QString uri() const { return m_uri; }

    // A column of a table of the schema, as the server's catalogue gives it.
    struct Column
    {
        QString table;  // the schema's spelling ("Rociste")
        QString column; // "ID_Rocista"
        FieldKind kind = FieldKind::Unknown;
    };
    // By the table's object id and the column's number (PQftable, PQftablecol).
    const Column *column(unsigned tableOid, int number) const;
    // A result column's name as the schema spells it, when it is a column of
    // the schema (the server folds unquoted names to lower case).
    static QString schemaSpelling(const QString &name);

    // Before a statement is sent: the statement still streaming rows reads
    // them to their end; a connection the server dropped is made again (or
    // DbError::isLinkLost() is thrown). After it is made again every table
    // counts as changed elsewhere: other desks' messages sent meanwhile went
    // to no one.
    void makeReady(PreparedStatement *next);
    // After a statement failed: notes a session that is gone.
    void noteFailure();
    void setStreaming(PreparedStatement *statement);
    void statementGone(PreparedStatement *statement);

    // Runs a statement (SQL of the server, values as $1...) to its end and
    // returns the rows it changed; throws DbError. Tables written are noted
    // on `changes`.
    int execute(const QByteArray &sql, const QVector<QVariant> &values, TableChanges *changes);
    // Checks a finished result, notes the tables it wrote; throws DbError.
    // Takes ownership of `result` and clears it.
    static void check(pg_result *result, pg_conn *conn);
    // After a command completed: notes its table on `changes`, and announces
    // what was written when no transaction is open any more.
    void noteWrite(const QByteArray &sql, pg_result *result, TableChanges *changes);

    // The first value of the last execute() that returned rows (an insert's
    // RETURNING key), else 0.
    qint64 lastInsertId();

    // The values of a statement as libpq takes them (text form, nulls as null).
    struct Values
    {
        QVector<QByteArray> texts;
        QVector<const char *> pointers;
    };
    static Values textValues(const QVector<QVariant> &values);

    // A server error as the rest of the program knows it: the SQLite code of
    // the same meaning (a foreign key, a check, busy...), so that DbError's
    // tests and messages hold on both engines.
    static int sqliteCode(const char *sqlState);
    static DbError errorOf(pg_result *result, pg_conn *conn);

private:
    QString readCatalogue();
    void startListening();
    void readIdleInput();
    void reconnect();
    QString checkSchema();
    QString checkVersion();

    pg_conn *m_conn = nullptr;
    QString m_uri;
    PreparedStatement *m_streaming = nullptr;
    qint64 m_lastKey = 0;
    QHash<quint64, Column> m_columns; // (table oid << 16) | column number
    TableChanges *m_listener = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    LinkState *m_linkState = nullptr;
    int m_schemaVersion = 0;
    bool m_mayUpgradeSchema = false;
    bool m_inTransaction = false; // after the last command that completed
    // A try to connect again that waited long (a host that does not answer
    // waits for libpq's connect_timeout) is not repeated before this: each
    // statement of a window's refresh would wait as long again.
    QDeadlineTimer m_nextTry;
};
