/*
 * Wraps one prepared SQLite statement for repeated inserts. text() and integer() bind the next
 * parameter, counted from 1. run() steps the statement, resets it and sets the count back to 1 for
 * the next row. A failing engine call throws GenDbError with the connection's error text.
 */
#include "SqliteInsert.h"

#include <sqlite3.h>

SqliteInsert::SqliteInsert(sqlite3 *db, const char *sql) : m_db(db)
{
    check(sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr));
}

SqliteInsert::~SqliteInsert() { sqlite3_finalize(m_statement); }

SqliteInsert &SqliteInsert::text(const QString &value)
{
    if (value.isNull())
        check(sqlite3_bind_null(m_statement, m_next++));
    else
        check(sqlite3_bind_text16(m_statement, m_next++, value.utf16(), int(value.size() * sizeof(char16_t)),
                                  SQLITE_TRANSIENT));
    return *this;
}

SqliteInsert &SqliteInsert::integer(qint64 value)
{
    check(sqlite3_bind_int64(m_statement, m_next++, value));
    return *this;
}

qint64 SqliteInsert::run()
{
    const int rc = sqlite3_step(m_statement);
    if (rc != SQLITE_DONE) {
        // The message is taken before the reset, and the reset leaves the statement ready to be
        // used again.
        const QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_statement);
        throw GenDbError(detail.toStdString());
    }
    sqlite3_reset(m_statement);
    m_next = 1;
    return sqlite3_last_insert_rowid(m_db);
}

void SqliteInsert::check(int rc)
{
    if (rc != SQLITE_OK)
        throw GenDbError(sqlite3_errmsg(m_db));
}

void execSql(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string detail = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw GenDbError(detail);
    }
}
