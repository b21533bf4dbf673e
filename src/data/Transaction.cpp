#include "Transaction.h"

#include "DatabaseConnection.h"
#include "DbError.h"
#include "PgLink.h"
#include "PreparedStatement.h"

#include <QtGlobal>
#include <sqlite3.h>

Transaction::Transaction(DatabaseConnection &connection) : m_connection(&connection)
{
    // A write goes into the file at the path or nowhere (see followFile).
    if (!connection.server())
        connection.followFile(true);
    run("SAVEPOINT vestara_transaction", "BEGIN");
    m_open = true;
}

Transaction::Transaction(sqlite3 *file) : m_file(file)
{
    run("SAVEPOINT vestara_transaction", nullptr);
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        run("ROLLBACK TO vestara_transaction; RELEASE vestara_transaction", "ROLLBACK");
    } catch (const DbError &error) {
        qWarning("Transaction: the rollback failed too: %s (%s)", qUtf8Printable(error.message()),
                 qUtf8Printable(error.detail()));
    } catch (...) {
        qWarning("Transaction: the rollback failed too");
    }
}

void Transaction::commit()
{
    run("RELEASE vestara_transaction", "COMMIT");
    m_open = false;
}

void Transaction::run(const char *fileSql, const char *serverSql)
{
    if (m_connection && m_connection->server()) {
        m_connection->server()->execute(serverSql, {}, m_connection->changes());
        return;
    }
    // The connection's handle is asked each time: a file put back at the
    // path is opened anew, and this transaction is then gone with the old one.
    sqlite3 *db = m_connection ? m_connection->handle() : m_file;
    if (!db)
        throw DbError(QStringLiteral("Veza sa bazom podataka nije otvorena."));
    // Each statement waits out a file that another program is busy with, as
    // every write does: a commit waits for the readers to finish.
    for (const char *sql = fileSql; *sql;) {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, &sql);
        if (rc == SQLITE_OK && !stmt)
            break; // nothing but white space left
        if (rc == SQLITE_OK && stepPatiently(stmt) != SQLITE_DONE)
            rc = SQLITE_ERROR;
        const int code = sqlite3_extended_errcode(db);
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            throw DbError(dbErrorMessage(code), detail, code);
    }
}
