#pragma once

class DatabaseConnection;
struct sqlite3;

// A write of several statements, stored whole or not at all:
//
//     Transaction transaction(connection);
//     ... the statements, any of which may throw DbError ...
//     transaction.commit();
//
// - The constructor begins it (on a file a savepoint, so it may also run
//   inside a transaction already open; on a server BEGIN). Throws DbError.
// - commit() stores it, or throws DbError; the transaction is then still
//   rolled back by the destructor.
// - The destructor rolls back whatever was not committed (an error thrown,
//   an early return). It never throws, and a rollback that fails is only
//   logged: the error that ended the write is the one the caller reports.
//   Nothing is lost that way: a session or handle that cannot roll back took
//   its open transaction with it.
class Transaction
{
public:
    explicit Transaction(DatabaseConnection &connection);
    // A file opened on its own, outside any connection (a copy being made
    // ready, a database being filled).
    explicit Transaction(sqlite3 *file);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    void run(const char *fileSql, const char *serverSql);

    DatabaseConnection *m_connection = nullptr;
    sqlite3 *m_file = nullptr;
    bool m_open = false;
};
