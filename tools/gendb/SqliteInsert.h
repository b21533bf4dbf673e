#pragma once
#include <QString>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// A failed statement while filling the database; what() holds the engine's text.
class GenDbError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One prepared INSERT, reused for every row: bind the values in column
// order, then run().
class SqliteInsert
{
public:
    SqliteInsert(sqlite3 *db, const char *sql);
    ~SqliteInsert();
    SqliteInsert(const SqliteInsert &) = delete;
    SqliteInsert &operator=(const SqliteInsert &) = delete;

    SqliteInsert &text(const QString &value); // a null QString binds NULL
    SqliteInsert &integer(qint64 value);
    // Stores the row and returns its key.
    qint64 run();

private:
    void check(int rc);

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    int m_next = 1;
};

// Runs a statement without rows, throwing GenDbError on failure.
void execSql(sqlite3 *db, const char *sql);
