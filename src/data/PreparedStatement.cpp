/*
 * Runs one dialect statement on an SQLite file, handing the same calls to the pg* methods when the
 * connection is a server. A caller sets the text and named parameters, then start() prepares,
 * binds and reads the first row, step() reads the next, and the accessors read the current row
 * until the next step. The SQLite statement is kept and reused until the text or the connection
 * changes, and setConnection() keeps the connection's list of statements up to date. Column names,
 * origins and kinds are gathered at prepare time, and value() uses them to hand out booleans and
 * dates.
 */
#include "PreparedStatement.h"

#include "Clock.h"
#include "DatabaseConnection.h"
#include "DbError.h"
#include "DbValue.h"
#include "JetSql.h"
#include "PgLink.h"

#include <QElapsedTimer>
#include <QThread>
#include <sqlite3.h>

namespace {
// How long a write waits for a file that another program is writing.
constexpr int BusyPatienceMs = 5000;
} // namespace

// The elapsed time is checked only after a step returns, so the last try can end a little after
// 5000 ms; with 50 ms pauses that is about a hundred tries.
int stepPatiently(sqlite3_stmt *stmt)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int rc = sqlite3_step(stmt);
        // Masking to the low byte reduces extended codes such as SQLITE_BUSY_SNAPSHOT to
        // SQLITE_BUSY, so every busy variant is retried; any other code, including ROW and DONE,
        // returns at once.
        if ((rc & 0xff) != SQLITE_BUSY || waited.elapsed() >= BusyPatienceMs)
            return rc;
        // The failed step leaves the statement unusable until it is reset; bindings survive a
        // reset, so the retry runs with the same values.
        sqlite3_reset(stmt);
        QThread::msleep(50);
    }
}

int bindVariant(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    // The value is converted to its stored form first, so the switch sees only the types toStorage
    // yields.
    const QVariant v = DbValue::toStorage(value);
    switch (v.typeId()) {
    case QMetaType::UnknownType: return sqlite3_bind_null(stmt, index);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // Every integer width binds as a 64-bit integer; an unsigned value above the qint64 range
    // wraps through toLongLong.
    case QMetaType::ULongLong: return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double: return sqlite3_bind_double(stmt, index, v.toDouble());
    default:
        // A variant that reports null binds as SQL null rather than as empty text.
        if (v.isNull())
            return sqlite3_bind_null(stmt, index);
        const QByteArray text = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `text` is
        // destroyed when this function returns.
        return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

QVariant clockValue(const QString &parameterName)
{
    if (parameterName == QLatin1String(JetSql::ClockDate))
        return DbValue::toText(Clock::today());
    if (parameterName == QLatin1String(JetSql::ClockNow))
        return DbValue::toText(Clock::now());
    return QVariant();
}

PreparedStatement::PreparedStatement(DatabaseConnection *connection) { setConnection(connection); }

PreparedStatement::~PreparedStatement() { setConnection(nullptr); }

// Setting the same connection again keeps the prepared statement; passing null, as the destructor
// does, only unregisters it.
void PreparedStatement::setConnection(DatabaseConnection *connection)
{
    if (connection == m_connection)
        return;
    // The SQLite statement belongs to the old connection's handle, so it is finalized before the
    // handle changes.
    finalize();
    if (m_connection)
        m_connection->removeStatement(this);
    m_connection = connection;
    if (m_connection)
        m_connection->addStatement(this);
}

// Unlike setConnection(null), this does not call removeStatement, because the connection calling
// it is being destroyed.
void PreparedStatement::connectionGone()
{
    finalize();
    m_connection = nullptr;
}

void PreparedStatement::setSql(const QString &jet)
{
    // Unchanged text keeps the prepared statement, and bound parameters are kept in both cases.
    if (jet == m_sql)
        return;
    finalize();
    m_sql = jet;
    // Kind overrides name columns of the old text, so they are dropped with it.
    m_kindOverrides.clear();
}

void PreparedStatement::setParam(const QString &name, const QVariant &value)
{
    // Keys go through JetSql::parameterName so they match the names start() reads back from the
    // prepared statement.
    m_params.insert(JetSql::parameterName(name), value);
}

void PreparedStatement::setParams(const QVariantMap &params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        setParam(it.key(), it.value());
}

QVariant PreparedStatement::param(const QString &name) const { return m_params.value(JetSql::parameterName(name)); }

void PreparedStatement::raise(int rc) const
{
    sqlite3 *db = m_connection ? m_connection->handle() : nullptr;
    // With a connection open, SQLite's extended code replaces `rc`, so the message can tell apart,
    // for example, a foreign-key failure from another constraint.
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("nema veze sa bazom");
    throw DbError(dbErrorMessage(code), detail, code);
}

bool PreparedStatement::isServer() const { return m_connection && m_connection->server(); }

// A server statement always goes to pgPrepare; only the SQLite statement is cached here.
void PreparedStatement::prepare()
{
    if (isServer()) {
        pgPrepare();
        return;
    }
    if (m_stmt)
        return;
    sqlite3 *db = m_connection ? m_connection->handle() : nullptr;
    if (!db)
        throw DbError(QStringLiteral("Veza sa bazom podataka nije otvorena."));
    const QByteArray sql = JetSql::translate(m_sql).toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be reused many times.
    const int rc =
        sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        m_stmt = nullptr;
        raise(rc);
    }
    const int n = sqlite3_column_count(m_stmt);
    m_names.clear();
    m_kinds.clear();
    m_tables.clear();
    m_origins.clear();
    for (int i = 0; i < n; ++i) {
        m_names << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        const char *table = sqlite3_column_table_name(m_stmt, i);
        const char *origin = sqlite3_column_origin_name(m_stmt, i);
        m_tables << (table ? QString::fromUtf8(table) : QString());
        m_origins << (origin ? QString::fromUtf8(origin) : QString());
        // Expression columns have no declared type; the null pointer yields an empty string, so
        // they stay Unknown unless overridden.
        const QString decl = QString::fromUtf8(sqlite3_column_decltype(m_stmt, i)).toUpper();
        FieldKind kind = FieldKind::Unknown;
        // Order matters: "DATETIME" matches DATE before INT, "BIGINT" gives Integer, "VARCHAR(50)"
        // matches CHAR and gives Text, and "DOUBLE" gives Float.
        if (decl.startsWith(u"BOOL"))
            kind = FieldKind::Boolean;
        else if (decl.startsWith(u"DATE"))
            kind = FieldKind::DateTime;
        else if (decl.contains(u"INT"))
            kind = FieldKind::Integer;
        else if (decl.startsWith(u"TEXT") || decl.contains(u"CHAR"))
            kind = FieldKind::Text;
        else if (decl.contains(u"REAL") || decl.contains(u"DOUB") || decl.contains(u"FLOA"))
            kind = FieldKind::Float;
        // The lookup uses the lower-cased column name, so an override set with any case applies.
        kind = m_kindOverrides.value(m_names.last().toLower(), kind);
        m_kinds << kind;
    }
}

void PreparedStatement::setColumnKind(const QString &name, FieldKind kind)
{
    m_kindOverrides.insert(name.toLower(), kind);
    // Before the first prepare no columns are known and the index is -1, so only the stored
    // override takes effect, later at prepare time.
    const int i = columnIndex(name);
    if (i >= 0 && i < m_kinds.size())
        m_kinds[i] = kind;
}

bool PreparedStatement::start()
{
    prepare();
    if (isServer())
        return pgStart();
    // The argument says whether the statement writes, since sqlite3_stmt_readonly is false for
    // writes.
    if (m_connection->followFile(!sqlite3_stmt_readonly(m_stmt)))
        prepare(); // on the database put back at the path
    // Clearing first leaves no value from the previous run behind.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    const int count = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 1; i <= count; ++i) {
        const char *name = sqlite3_bind_parameter_name(m_stmt, i);
        const QString key = name ? QString::fromUtf8(name) : QString();
        // Date() and Now() take the clock's value at each run, ahead of any value set under the
        // same name.
        const QVariant clock = clockValue(key);
        const int rc = bindVariant(m_stmt, i, clock.isValid() ? clock : m_params.value(key));
        if (rc != SQLITE_OK)
            raise(rc);
    }
    const bool row = step();
    // A statement that yields a row, such as a select or a RETURNING insert, reports 0 changes.
    m_changes = row ? 0 : sqlite3_changes(m_connection->handle());
    return row;
}

// m_pgPrepared sends the call to the server path even though m_stmt is null there.
bool PreparedStatement::step()
{
    if (m_pgPrepared)
        return pgStep();
    if (!m_stmt) {
        m_hasRow = false;
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    m_hasRow = rc == SQLITE_ROW;
    // The reset before raising leaves the statement ready to run again after the caller catches
    // the error.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        raise(rc);
    }
    return m_hasRow;
}

// Keeps the prepared statement and its bindings; only the current run ends.
void PreparedStatement::reset()
{
    pgReset();
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_hasRow = false;
}

// After this the next start() prepares the statement again.
void PreparedStatement::finalize()
{
    pgReset();
    m_pgPrepared = false;
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_hasRow = false;
}

// A linear, case-insensitive scan; with duplicate names the first column wins.
int PreparedStatement::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool PreparedStatement::isNull(int i) const { return storageType(i) == StorageType::Null; }

// Without a current row every column reads as Null.
StorageType PreparedStatement::storageType(int i) const
{
    if (!m_hasRow)
        return StorageType::Null;
    if (m_pgRow)
        return pgCell(i).type;
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return StorageType::Integer;
    case SQLITE_FLOAT: return StorageType::Float;
    case SQLITE_TEXT: return StorageType::Text;
    case SQLITE_BLOB: return StorageType::Blob;
    default: return StorageType::Null;
    }
}

// The view points into SQLite's memory and becomes invalid at the next step, reset or finalize.
QByteArrayView PreparedStatement::utf8(int i) const
{
    if (!m_hasRow)
        return {};
    if (m_pgRow)
        return pgCell(i).utf8;
    const char *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView();
}

// On the server path a text or null cell reads as 0.0, and an integer is widened.
double PreparedStatement::real(int i) const
{
    if (m_pgRow) {
        const DbCell c = pgCell(i);
        return c.type == StorageType::Float ? c.real : c.type == StorageType::Integer ? double(c.integer) : 0.0;
    }
    return m_hasRow ? sqlite3_column_double(m_stmt, i) : 0.0;
}

QString PreparedStatement::text(int i) const
{
    if (!m_hasRow)
        return QString();
    if (m_pgRow) {
        const DbCell c = pgCell(i);
        return c.type == StorageType::Null ? QString() : QString::fromUtf8(c.utf8);
    }
    const char *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString();
}

qint64 PreparedStatement::integer(int i) const
{
    if (m_pgRow) {
        const DbCell c = pgCell(i);
        // A float is truncated toward zero, so 2.7 gives 2 and -2.7 gives -2.
        return c.type == StorageType::Integer ? c.integer : c.type == StorageType::Float ? qint64(c.real) : 0;
    }
    return m_hasRow ? sqlite3_column_int64(m_stmt, i) : 0;
}

DbCell PreparedStatement::cell(int i) const
{
    DbCell cell;
    if (!m_hasRow)
        return cell;
    if (m_pgRow)
        return pgCell(i);
    // One call into the statement, then the value's own accessors, which
    // skip the statement's checks on every call: this runs for every cell of
    // a long list. The value is read on the connection's own thread before
    // the statement moves on, which is what keeps it valid.
    sqlite3_value *value = sqlite3_column_value(m_stmt, i);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        cell.type = StorageType::Integer;
        cell.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        cell.type = StorageType::Float;
        cell.real = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        cell.type = sqlite3_value_type(value) == SQLITE_TEXT ? StorageType::Text : StorageType::Blob;
        // A blob's bytes come as they are; an empty value is still a value, not a null.
        const char *p = reinterpret_cast<const char *>(sqlite3_value_text(value));
        cell.utf8 = QByteArrayView(p ? p : "", p ? sqlite3_value_bytes(value) : 0);
        break;
    }
    default: break;
    }
    return cell;
}

// An index out of range gives an invalid variant instead of reading past the column lists.
QVariant PreparedStatement::value(int i) const
{
    if (!m_hasRow || i < 0 || i >= m_names.size())
        return QVariant();
    if (m_pgRow)
        return pgValue(i);
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER:
        // Any nonzero integer in a Boolean column is true, so 2 gives true.
        if (m_kinds[i] == FieldKind::Boolean)
            return sqlite3_column_int64(m_stmt, i) != 0;
        return qlonglong(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT: return sqlite3_column_double(m_stmt, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i));
    default: {
        // A DateTime column whose text does not parse is handed out as plain text.
        if (m_kinds[i] == FieldKind::DateTime) {
            const char *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
            const QDateTime moment = DbValue::parseUtf8(p, sqlite3_column_bytes(m_stmt, i));
            if (moment.isValid())
                return moment;
        }
        return text(i);
    }
    }
}
