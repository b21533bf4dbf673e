#pragma once
#include "DbError.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <optional>

struct sqlite3_stmt;
struct pg_result;
class DatabaseConnection;

// How the engine holds one value of the current row.
enum class StorageType { Null, Integer, Float, Text, Blob };

// One value of the current row as the engine holds it. `utf8` holds the
// bytes of a text or blob, valid until the statement moves on.
struct DbCell
{
    StorageType type = StorageType::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView utf8;
};

// How a result column's values are handed out.
enum class FieldKind { Integer, Float, Text, Boolean, DateTime, Unknown };

// One statement of the dialect, translated, prepared once and reused until
// its text changes. Parameters are bound by name (case ignored). Errors
// throw DbError with a Serbian message and the engine's text as detail.
//
// On a server connection the statement goes out in one round trip (text,
// values, no named prepare) and its rows come one at a time (libpq's
// single-row mode), so the first rows are read before the last arrive. Its
// columns are known once the first row (or the end) has come.
class PreparedStatement
{
public:
    explicit PreparedStatement(DatabaseConnection *connection = nullptr);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    void setConnection(DatabaseConnection *connection);
    DatabaseConnection *connection() const { return m_connection; }
    // Called by a connection that is being destroyed before this statement.
    void connectionGone();

    void setSql(const QString &jet);
    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value);
    // Binds each value of `params` under its name; parameters not named keep their values.
    void setParams(const QVariantMap &params);
    QVariant param(const QString &name) const;

    // Runs the statement; true when it produced a first row.
    bool start();
    bool step();
    void reset();
    void finalize();
    bool hasRow() const { return m_hasRow; }

    int columnCount() const { return int(m_names.size()); }
    QString columnName(int i) const { return m_names.value(i); }
    int columnIndex(const QString &name) const; // -1 if absent; case ignored
    FieldKind columnKind(int i) const { return m_kinds.value(i, FieldKind::Unknown); }
    // Treats a calculated column as the given kind (a 0/1 expression as a boolean).
    void setColumnKind(const QString &name, FieldKind kind);
    QString originTable(int i) const { return m_tables.value(i); }
    QString originColumn(int i) const { return m_origins.value(i); }

    QVariant value(int i) const;
    bool isNull(int i) const;
    StorageType storageType(int i) const;
    double real(int i) const;
    QString text(int i) const;
    // The engine's own UTF-8 bytes of a value, valid until the next step.
    QByteArrayView utf8(int i) const;
    qint64 integer(int i) const;
    // The whole value in one read, for code that copies many rows.
    DbCell cell(int i) const;

    // The rows the last run inserted, changed or deleted.
    int changes() const { return m_changes; }

    // SQLite's statement; null on a server connection.
    sqlite3_stmt *raw() const { return m_stmt; }
    [[noreturn]] void raise(int rc) const;

    // Reads the rest of a server result into this statement, so that the
    // connection is free for another statement (called by the connection).
    void pgBufferRest();

private:
    void prepare();
    bool isServer() const;
    void pgPrepare();
    bool pgStart();
    bool pgStep();
    void pgReset();
    void pgDescribe(pg_result *result);
    void pgFinish();
    QVariant pgValue(int i) const;
    DbCell pgCell(int i) const;

    DatabaseConnection *m_connection = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    QHash<QString, QVariant> m_params; // keyed by the translated name
    QStringList m_names;
    QVector<FieldKind> m_kinds;
    QHash<QString, FieldKind> m_kindOverrides; // keyed by lower-case column name
    QStringList m_tables;
    QStringList m_origins;
    bool m_hasRow = false;
    int m_changes = 0;

    // The server's side (see above).
    bool m_pgPrepared = false;
    bool m_pgDescribed = false;
    bool m_pgStreaming = false;
    QByteArray m_pgSql;
    QStringList m_pgParams;
    pg_result *m_pgRow = nullptr;
    QList<pg_result *> m_pgBuffer;
    // The error that ended a list read aside, raised once its rows are taken.
    std::optional<DbError> m_pgBufferError;
    QVector<StorageType> m_pgStorage;
    QVector<bool> m_pgBool;
};

// What the program's clock gives a statement's Date() or Now() (by the
// translated parameter name, JetSql::ClockDate or ClockNow) at the moment it
// runs; invalid for any other name.
QVariant clockValue(const QString &parameterName);

// Binds a program value (bool, date, time, text, number, null) as the engine stores it.
int bindVariant(sqlite3_stmt *stmt, int index, const QVariant &value);

// Steps a write, trying again while the file is busy. The connection's own
// busy handler already waits inside each try, but the engine skips it where
// waiting could deadlock (this connection still reading while the other
// program waits to commit); a short pause lets the other side finish or
// give up. Said as busy only when the file stays busy 5 s.
int stepPatiently(sqlite3_stmt *stmt);
