// PreparedStatement on a server connection (see PreparedStatement.h and PgLink.h).
#include "DatabaseConnection.h"
#include "DbError.h"
#include "DbValue.h"
#include "JetSql.h"
#include "PgLink.h"
#include "PreparedStatement.h"

#include <cstdlib>
#include <libpq-fe.h>

namespace {

// The server's built-in type identifiers that storageOf and pgDescribe tell apart.
constexpr Oid BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, ByteaOid = 17;
constexpr Oid Float4Oid = 700, Float8Oid = 701, NumericOid = 1700;

// Picks how pgCell parses a column's text: bool and whole-number types as integers, float and
// numeric as floats, bytea as a blob, and any other type as text.
StorageType storageOf(Oid type)
{
    switch (type) {
    case BoolOid:
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid: return StorageType::Integer;
    case Float4Oid:
    case Float8Oid:
    case NumericOid: return StorageType::Float;
    case ByteaOid: return StorageType::Blob;
    default: return StorageType::Text;
    }
}

} // namespace

// Translates the dialect once; a new translation clears m_pgDescribed so the next result describes
// its columns again.
void PreparedStatement::pgPrepare()
{
    if (m_pgPrepared)
        return;
    const JetSql::Translation t = JetSql::translate(m_sql, JetSql::Target::PostgreSQL);
    m_pgSql = t.sql.toUtf8();
    m_pgParams = t.parameters;
    m_pgPrepared = true;
    m_pgDescribed = false;
}

// Drops any earlier results, sends the statement with its values in the order of the translated
// parameters, and returns whether a first row came.
bool PreparedStatement::pgStart()
{
    PgLink *link = m_connection->server();
    pgReset();
    link->makeReady(this);
    QVector<QVariant> values;
    values.reserve(m_pgParams.size());
    for (const QString &name : std::as_const(m_pgParams)) {
        const QVariant clock = clockValue(name);
        // A clock value, when valid, wins over the bound parameter of the same name.
        values << (clock.isValid() ? clock : m_params.value(name));
    }
    const PgLink::Values v = PgLink::textValues(values);
    pg_conn *conn = link->conn();
    // No parameter types, so the server infers them; result format 0 asks for text, which pgCell
    // parses.
    if (!PQsendQueryParams(conn, m_pgSql.constData(), int(v.pointers.size()), nullptr, v.pointers.constData(), nullptr,
                           nullptr, 0)) {
        link->noteFailure();
        throw PgLink::errorOf(nullptr, conn);
    }
    // Set right after the send and before any PQgetResult, so each row arrives as its own result.
    PQsetSingleRowMode(conn);
    m_pgStreaming = true;
    link->setStreaming(this);
    m_changes = 0;
    return pgStep();
}

// Runs once per translation, on the first result taken; an expression column has no origin table
// or column.
void PreparedStatement::pgDescribe(pg_result *result)
{
    if (m_pgDescribed)
        return;
    m_pgDescribed = true;
    const PgLink *link = m_connection->server();
    const int n = PQnfields(result);
    m_names.clear();
    m_kinds.clear();
    m_tables.clear();
    m_origins.clear();
    m_pgStorage.clear();
    m_pgBool.clear();
    for (int i = 0; i < n; ++i) {
        m_names << PgLink::schemaSpelling(QString::fromUtf8(PQfname(result, i)));
        const Oid type = PQftype(result, i);
        const PgLink::Column *origin = link ? link->column(PQftable(result, i), PQftablecol(result, i)) : nullptr;
        m_tables << (origin ? origin->table : QString());
        m_origins << (origin ? origin->column : QString());
        // An expression has no kind, as on SQLite (its values tell their type).
        m_kinds << m_kindOverrides.value(m_names.last().toLower(), origin ? origin->kind : FieldKind::Unknown);
        m_pgStorage << storageOf(type);
        m_pgBool << (type == BoolOid);
    }
}

// Takes the next result of the running statement: a row, or the end.
bool PreparedStatement::pgStep()
{
    // Each row result is owned here and cleared before the next is taken.
    if (m_pgRow) {
        PQclear(m_pgRow);
        m_pgRow = nullptr;
    }
    m_hasRow = false;
    // Rows buffered by pgBufferRest come first, then their deferred error, and only then the live
    // connection.
    if (!m_pgBuffer.isEmpty()) {
        m_pgRow = m_pgBuffer.takeFirst();
        m_hasRow = true;
        return true;
    }
    if (m_pgBufferError) {
        const DbError error = *m_pgBufferError;
        m_pgBufferError.reset();
        throw error;
    }
    if (!m_pgStreaming)
        return false;
    PgLink *link = m_connection->server();
    pg_conn *conn = link->conn();
    pg_result *r = PQgetResult(conn);
    switch (PQresultStatus(r)) {
    case PGRES_SINGLE_TUPLE:
        pgDescribe(r);
        m_pgRow = r;
        m_hasRow = true;
        return true;
    // TUPLES_OK ends the rows of a query, also one with no rows; COMMAND_OK ends a statement
    // without rows.
    case PGRES_TUPLES_OK:
    case PGRES_COMMAND_OK:
        pgDescribe(r);
        // PQcmdTuples gives the count as text, for example "3" for three rows updated; when it is
        // empty, toInt gives 0.
        m_changes = QByteArray(PQcmdTuples(r)).toInt();
        // Whether a transaction is still open shows once the server is ready again.
        pgFinish();
        // Runs after pgFinish, which has drained the connection; r is still valid because it is
        // cleared only below.
        link->noteWrite(m_pgSql, r, m_connection->changes());
        PQclear(r);
        return false;
    default: {
        const DbError error = PgLink::errorOf(r, conn);
        PQclear(r);
        pgFinish();
        link->noteFailure();
        throw error;
    }
    }
}

// The statement's results are all taken: the connection is free again.
void PreparedStatement::pgFinish()
{
    // The connection takes no other query until every result is read up to the null.
    if (!m_pgStreaming)
        return;
    m_pgStreaming = false;
    // The connection may already be gone; then the drain is skipped.
    PgLink *link = m_connection ? m_connection->server() : nullptr;
    if (!link)
        return;
    while (pg_result *rest = PQgetResult(link->conn()))
        PQclear(rest);
    link->statementGone(this);
}

// Takes every remaining result now, so the connection is free while rows are still read from
// m_pgBuffer.
void PreparedStatement::pgBufferRest()
{
    if (!m_pgStreaming)
        return;
    PgLink *link = m_connection->server();
    pg_conn *conn = link->conn();
    while (pg_result *r = PQgetResult(conn)) {
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_SINGLE_TUPLE) {
            m_pgBuffer << r;
            continue;
        }
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            pgDescribe(r);
        } else if (!m_pgBufferError) {
            // Told when the reader reaches it: a list cut short is not a whole list.
            m_pgBufferError = PgLink::errorOf(r, conn);
            link->noteFailure();
        }
        PQclear(r);
    }
    m_pgStreaming = false;
    link->statementGone(this);
}

// Frees the current row and the buffered ones, drops a deferred error, and drains the connection.
void PreparedStatement::pgReset()
{
    if (m_pgRow)
        PQclear(m_pgRow);
    m_pgRow = nullptr;
    for (pg_result *r : std::as_const(m_pgBuffer))
        PQclear(r);
    m_pgBuffer.clear();
    m_pgBufferError.reset();
    pgFinish();
    m_hasRow = false;
}

DbCell PreparedStatement::pgCell(int i) const
{
    DbCell cell;
    // A cell out of range, a null, or no current row gives a default cell.
    if (!m_pgRow || i < 0 || i >= m_pgStorage.size() || PQgetisnull(m_pgRow, 0, i))
        return cell;
    const char *p = PQgetvalue(m_pgRow, 0, i);
    const int length = PQgetlength(m_pgRow, 0, i);
    cell.type = m_pgStorage[i];
    switch (cell.type) {
    // Booleans come as "t" or "f", giving 1 or 0; other whole numbers parse in base 10, so "42"
    // gives 42.
    case StorageType::Integer: cell.integer = m_pgBool[i] ? (p[0] == 't' ? 1 : 0) : std::strtoll(p, nullptr, 10); break;
    case StorageType::Float: cell.real = std::strtod(p, nullptr); break;
    // The view points into m_pgRow and holds only until pgStep or pgReset clears it.
    default: cell.utf8 = QByteArrayView(p, length); break;
    }
    return cell;
}

QVariant PreparedStatement::pgValue(int i) const
{
    const DbCell c = pgCell(i);
    switch (c.type) {
    case StorageType::Null: return QVariant();
    case StorageType::Integer:
        // A column whose kind is Boolean gives a bool; an integer column of another kind gives a
        // qlonglong.
        if (m_kinds[i] == FieldKind::Boolean)
            return c.integer != 0;
        return qlonglong(c.integer);
    case StorageType::Float: return c.real;
    case StorageType::Blob: return c.utf8.toByteArray();
    case StorageType::Text:
        // A DateTime column's text that does not parse stays a string.
        if (m_kinds[i] == FieldKind::DateTime) {
            const QDateTime moment = DbValue::parseUtf8(c.utf8.data(), int(c.utf8.size()));
            if (moment.isValid())
                return moment;
        }
        return QString::fromUtf8(c.utf8);
    }
    return QVariant();
}
