#include "RowSet.h"

#include "DatabaseConnection.h"
#include "DbError.h"
#include "DbNames.h"
#include "DbValue.h"
#include "PgLink.h"
#include "Transaction.h"

#include <sqlite3.h>

namespace {

QString quoted(const QString &name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

bool onServer(DatabaseConnection *connection) { return connection && connection->server(); }

// The statements below are built for SQLite ("name", ?); the server takes
// its names unquoted (its schema's names are, letter case ignored) and its
// values as $1, $2 ...
QByteArray serverSql(const QString &sql)
{
    QString out;
    int number = 0;
    bool inName = false;
    for (QChar c : sql) {
        if (c == u'"') {
            inName = !inName;
            continue;
        }
        if (c == u'?' && !inName)
            out += u'$' + QString::number(++number);
        else
            out += inName ? c.toLower() : c;
    }
    return out.toUtf8();
}

// A name for a statement of the dialect, which reads "..." as text.
QString bracketed(const QString &name) { return u'[' + name + u']'; }

// Runs one statement with positional values and returns the number of rows
// it changed; throws DbError when the engine refuses.
int run(DatabaseConnection *connection, const QString &sql, const QVector<QVariant> &values)
{
    if (onServer(connection))
        return connection->server()->execute(serverSql(sql), values, connection->changes());
    if (connection)
        connection->followFile(true); // every statement run here writes
    sqlite3 *db = connection ? connection->handle() : nullptr;
    if (!db)
        throw DbError(QStringLiteral("Veza sa bazom podataka nije otvorena."));
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < values.size(); ++i)
        rc = bindVariant(stmt, i + 1, values[i]);
    if (rc == SQLITE_OK)
        rc = stepPatiently(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const int code = sqlite3_extended_errcode(db);
        throw DbError(dbErrorMessage(code), QString::fromUtf8(sqlite3_errmsg(db)), code);
    }
    return sqlite3_changes(db);
}

// A date column holds "yyyy-MM-dd hh:mm:ss" only: a date, a time or text in
// the stored form with or without its time becomes that form. Anything else
// is left for the database's check to refuse.
QVariant storedMoment(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        QDate day;
        QTime at;
        return DbValue::parseStored(QStringView(value.toString()), &day, &at) ? QVariant(DbValue::toText(day, at))
                                                                              : value;
    }
    return DbValue::toStorage(value);
}

// A value that is bound as a null (see bindVariant).
bool storedNull(const QVariant &stored) { return !stored.isValid() || stored.isNull(); }

bool isWhole(int type) { return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt; }

// Whether two values are stored alike: a field set to what it held is not
// written. What cannot be told apart for sure counts as different, and is
// written and checked.
bool sameStored(const QVariant &a, const QVariant &b)
{
    const QVariant x = DbValue::toStorage(a);
    const QVariant y = DbValue::toStorage(b);
    if (storedNull(x) || storedNull(y))
        return storedNull(x) && storedNull(y);
    if (isWhole(x.typeId()) && isWhole(y.typeId()))
        return x.toLongLong() == y.toLongLong();
    return x.typeId() == y.typeId() && x == y;
}

// The condition that a column still holds the value read. Text columns
// compare without letter case by their collation, yet a change of case made
// elsewhere is a change: the comparison here is byte for byte.
QString stillHolds(const QString &column, bool readNull, const QVariant &read, bool server)
{
    if (readNull)
        return column + QStringLiteral(" IS NULL");
    if (!server)
        return column + QStringLiteral("=? COLLATE BINARY");
    // The server's text columns compare without case too ("nocase"); its
    // ucs_basic collation compares byte for byte, and applies to text alone.
    return read.typeId() == QMetaType::QString ? column + QStringLiteral(" COLLATE ucs_basic=?")
                                               : column + QStringLiteral("=?");
}

} // namespace

RowSet::RowSet(DatabaseConnection *connection, QObject *parent) : QObject(parent), m_statement(connection) {}

void RowSet::setSql(const QString &jet)
{
    close();
    m_statement.setSql(jet);
}

void RowSet::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

QVector<QVariant> RowSet::statementRow() const
{
    const int n = m_statement.columnCount();
    QVector<QVariant> row(n);
    for (int i = 0; m_statement.hasRow() && i < n; ++i)
        row[i] = m_statement.value(i);
    return row;
}

void RowSet::showRow(const QVector<QVariant> &row, bool hasRow)
{
    m_hasRow = hasRow;
    m_row = row;
    m_row.resize(m_statement.columnCount());
    m_original = m_row;
    m_modified.fill(false, m_row.size());
    m_overwrite.fill(false, m_row.size());
    forgetNewer();
    emit rowChanged();
}

void RowSet::loadCurrent()
{
    if (m_readAll) {
        const bool has = m_readRow < m_readRows.size();
        showRow(has ? m_readRows[m_readRow] : QVector<QVariant>(), has);
        return;
    }
    showRow(statementRow(), m_statement.hasRow());
}

// The statement runs one row ahead of the row shown: a one-row result is
// then stepped to its end at once, which ends the engine's read of the file,
// so an editor left open does not keep other programs from writing.
void RowSet::stepAhead()
{
    if (m_statement.hasRow())
        m_statement.step();
}

void RowSet::open()
{
    close();
    m_statement.start();
    if (m_readAll) {
        for (; m_statement.hasRow(); m_statement.step())
            m_readRows << statementRow();
        m_statement.reset();
        m_readRow = 0;
        loadCurrent();
    } else {
        loadCurrent();
        stepAhead();
    }
    if (DatabaseConnection *connection = m_statement.connection())
        m_readGeneration = connection->generation();
    setState(State::Browsing);
}

void RowSet::close()
{
    m_statement.reset();
    m_readRows.clear();
    m_readRow = 0;
    m_hasRow = false;
    m_row.clear();
    m_original.clear();
    m_modified.clear();
    m_overwrite.clear();
    forgetNewer();
    setState(State::Closed);
    emit rowChanged();
}

void RowSet::next()
{
    if (m_state != State::Browsing || !m_hasRow)
        return;
    if (m_readAll) {
        ++m_readRow;
        loadCurrent();
        return;
    }
    loadCurrent(); // the row the statement is ahead on, or none
    stepAhead();
}

int RowSet::fieldIndexOrThrow(const QString &name) const
{
    const int i = m_statement.columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Greska u radu sa bazom podataka."), QStringLiteral("Nema polja %1").arg(name));
    return i;
}

QVariant RowSet::value(const QString &name) const { return m_row.value(fieldIndexOrThrow(name)); }

void RowSet::setValue(const QString &name, const QVariant &value) { setValue(fieldIndexOrThrow(name), value); }

void RowSet::setValue(int i, const QVariant &value)
{
    if (!isEditing())
        throw DbError(QStringLiteral("Zapis nije u izmeni."), QStringLiteral("Polje %1").arg(fieldName(i)));
    if (i < 0 || i >= m_row.size())
        return;
    m_row[i] = fieldKind(i) == FieldKind::DateTime ? storedMoment(value) : value;
    m_modified[i] = true;
    m_overwrite[i] = false;
    emit fieldChanged(i);
}

void RowSet::overwriteValue(const QString &name, const QVariant &value)
{
    const int i = fieldIndexOrThrow(name);
    setValue(i, value);
    m_overwrite[i] = true;
}

void RowSet::insert()
{
    if (m_state == State::Closed)
        open();
    if (isEditing() && !post())
        return;
    m_covered = m_row;
    m_coveredHasRow = m_hasRow;
    // A new row needs nothing more of the result; its read of the file ends here.
    m_statement.reset();
    m_row.fill(QVariant(), m_statement.columnCount());
    m_modified.fill(false, m_row.size());
    m_overwrite.fill(false, m_row.size());
    m_original = m_row;
    forgetNewer();
    setState(State::Inserting);
    emit rowChanged();
}

void RowSet::edit()
{
    if (m_state != State::Browsing)
        return;
    if (!m_hasRow)
        throw DbError(QStringLiteral("Nema zapisa za izmenu."));
    setState(State::Editing);
}

bool RowSet::post()
{
    if (!isEditing())
        return true;
    emit beforePost();
    try {
        store();
    } catch (const DbError &error) {
        PostErrorAction action = PostErrorAction::Fail;
        emit postError(error, &action);
        if (action == PostErrorAction::Fail)
            throw;
        return false;
    }
    m_hasRow = true;
    m_original = m_row;
    m_modified.fill(false, m_row.size());
    m_overwrite.fill(false, m_row.size());
    forgetNewer();
    if (m_readAll && m_state == State::Editing && m_readRow < m_readRows.size())
        m_readRows[m_readRow] = m_row;
    setState(State::Browsing);
    emit rowChanged();
    emit afterPost();
    return true;
}

void RowSet::cancel()
{
    if (!isEditing())
        return;
    if (m_state == State::Inserting) {
        m_row = m_covered;
        m_hasRow = m_coveredHasRow;
        m_original = m_row;
    } else {
        m_row = m_original;
    }
    m_modified.fill(false, m_row.size());
    m_overwrite.fill(false, m_row.size());
    forgetNewer();
    setState(State::Browsing);
    emit rowChanged();
    emit afterCancel();
}

void RowSet::rebaseOnNewerRow()
{
    if (m_state != State::Editing || m_newerRead.isEmpty())
        return;
    for (int i = 0; i < m_row.size(); ++i) {
        if (!m_newerRead.value(i))
            continue;
        // A field left as read takes the newer value; one changed here keeps it.
        if (!m_modified[i] || (!m_overwrite[i] && sameStored(m_row[i], m_original[i])))
            m_row[i] = m_newer[i];
        m_original[i] = m_newer[i];
    }
    forgetNewer();
    emit rowChanged();
    emit afterRebase();
}

void RowSet::forgetNewer()
{
    m_newer.clear();
    m_newerRead.clear();
}

void RowSet::store()
{
    // What was read came from the file under the connection then; a file put
    // in its place since would take this row's values into another record.
    if (DatabaseConnection *connection = m_statement.connection())
        connection->requireGeneration(m_readGeneration);
    // The tables whose columns changed, in the order of the columns.
    QStringList tables;
    for (int i = 0; i < m_row.size(); ++i) {
        const QString table = m_statement.originTable(i);
        if (m_modified[i] && !table.isEmpty() && !tables.contains(table, Qt::CaseInsensitive))
            tables << table;
    }
    if (m_state == State::Inserting) {
        if (tables.size() > 1)
            throw DbError(QStringLiteral("Novi zapis moze da se upise samo u jednu tabelu."));
        QString table = tables.value(0);
        for (int i = 0; table.isEmpty() && i < m_row.size(); ++i)
            table = m_statement.originTable(i);
        if (table.isEmpty())
            throw DbError(QStringLiteral("Novi zapis nema tabelu u koju bi se upisao."));
        reread(table, insertRow(table));
        return;
    }
    if (tables.size() <= 1) {
        for (const QString &table : tables)
            updateRow(table);
        return;
    }
    // Several tables are written in one transaction: all of them or none.
    DatabaseConnection *connection = m_statement.connection();
    if (!connection)
        throw DbError(QStringLiteral("Veza sa bazom podataka nije otvorena."));
    Transaction transaction(*connection);
    for (const QString &table : tables)
        updateRow(table);
    transaction.commit();
}

qint64 RowSet::insertRow(const QString &table)
{
    QStringList columns;
    QVector<QVariant> values;
    for (int i = 0; i < m_row.size(); ++i) {
        if (m_modified[i] && m_statement.originTable(i).compare(table, Qt::CaseInsensitive) == 0) {
            columns << quoted(m_statement.originColumn(i));
            values << m_row[i];
        }
    }
    const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table))
                                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(quoted(table), columns.join(u','),
                                                     QStringList(columns.size(), QStringLiteral("?")).join(u','));
    DatabaseConnection *connection = m_statement.connection();
    if (onServer(connection)) {
        // The server names the new key in the insert's own answer.
        const QString key = DbNames::keyOf(table);
        run(connection, sql + QStringLiteral(" RETURNING ") + quoted(key.isEmpty() ? QStringLiteral("ID") : key),
            values);
        return connection->server()->lastInsertId();
    }
    run(connection, sql, values);
    return sqlite3_last_insert_rowid(connection->handle());
}

void RowSet::updateRow(const QString &table)
{
    const QString key = DbNames::keyOf(table);
    int keyColumn = -1;
    QStringList assignments;
    QStringList checks;
    QVector<QVariant> values;
    QVector<QVariant> read;
    for (int i = 0; i < m_row.size(); ++i) {
        if (m_statement.originTable(i).compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (m_statement.originColumn(i).compare(key, Qt::CaseInsensitive) == 0)
            keyColumn = i;
        if (m_modified[i] && (m_overwrite[i] || !sameStored(m_row[i], m_original[i]))) {
            const QString column = quoted(m_statement.originColumn(i));
            assignments << column + QStringLiteral("=?");
            values << m_row[i];
            if (m_overwrite[i])
                continue;
            const bool readNull = storedNull(DbValue::toStorage(m_original[i]));
            checks << stillHolds(column, readNull, m_original[i], onServer(m_statement.connection()));
            if (!readNull)
                read << m_original[i];
        }
    }
    if (keyColumn < 0 || m_original[keyColumn].isNull())
        throw DbError(QStringLiteral("Zapis ne moze da se izmeni."),
                      QStringLiteral("U rezultatu nema kljuca %1 tabele %2").arg(key, table));
    const QVariant keyValue = m_original[keyColumn];
    const QString where = QStringLiteral("Tabela %1, %2=%3").arg(table, key, keyValue.toString());
    // The row is gone (deleted elsewhere, or not in a copy put back since):
    // an update of nothing would pass for a save.
    const auto gone = [&] {
        return DbError(
            QStringLiteral("Zapis vise ne postoji u bazi podataka (obrisan je ili ga nema u vracenoj kopiji)."), where,
            SQLITE_NOTFOUND);
    };
    if (assignments.isEmpty()) {
        // Nothing differs from what was read: nothing to write, yet a row
        // deleted meanwhile is still said to be gone.
        if (!readNewer(table, key, keyValue))
            throw gone();
        forgetNewer();
        return;
    }
    values << keyValue << read;
    const int changed =
        run(m_statement.connection(),
            QStringLiteral("UPDATE %1 SET %2 WHERE %3=? AND %4")
                .arg(quoted(table), assignments.join(u','), quoted(key), checks.join(QStringLiteral(" AND "))),
            values);
    if (changed > 0)
        return;
    if (!readNewer(table, key, keyValue))
        throw gone();
    throw DbError(rowChangedMessage(), where, DbError::RowChangedCode);
}

QStringList RowSet::columnsOf(const QString &table, QVector<int> *targets) const
{
    QStringList columns;
    for (int i = 0; i < m_row.size(); ++i) {
        if (m_statement.originTable(i).compare(table, Qt::CaseInsensitive) == 0) {
            columns << bracketed(m_statement.originColumn(i)) + QStringLiteral(" AS ") + bracketed(fieldName(i));
            *targets << i;
        }
    }
    return columns;
}

bool RowSet::readNewer(const QString &table, const QString &key, const QVariant &keyValue)
{
    PreparedStatement select(m_statement.connection());
    QVector<int> targets;
    const QStringList columns = columnsOf(table, &targets);
    // The copy has the same column types, so values convert the same way.
    select.setSql(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3=:key").arg(columns.join(u','), bracketed(table), bracketed(key)));
    select.setParam(QStringLiteral("key"), keyValue);
    if (!select.start())
        return false;
    m_newer.fill(QVariant(), m_row.size());
    m_newerRead.fill(false, m_row.size());
    for (int k = 0; k < targets.size(); ++k) {
        m_newer[targets[k]] = select.value(k);
        m_newerRead[targets[k]] = true;
    }
    return true;
}

// After an insert the row shows what the table now holds, the new key and
// the column defaults included.
void RowSet::reread(const QString &table, qint64 rowid)
{
    PreparedStatement select(m_statement.connection());
    QVector<int> targets;
    const QStringList columns = columnsOf(table, &targets);
    if (columns.isEmpty())
        return;
    // The copy has the same column types, so values convert the same way.
    // The key column is SQLite's rowid (an INTEGER PRIMARY KEY) and the server's identity.
    const QString key = DbNames::keyOf(table);
    select.setSql(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3=:rowid")
            .arg(columns.join(u','), bracketed(table), key.isEmpty() ? QStringLiteral("rowid") : bracketed(key)));
    select.setParam(QStringLiteral("rowid"), rowid);
    if (!select.start())
        return;
    for (int k = 0; k < targets.size(); ++k)
        m_row[targets[k]] = select.value(k);
}
