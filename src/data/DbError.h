#pragma once
#include <QString>
#include <stdexcept>

// A database failure that the operation which caused it did not handle.
// It travels up to the slot guard, whose error box shows `message()` in
// Serbian with the engine's `detail()` behind "Show Details...".
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &detail = QString(), int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_detail(detail), m_code(code)
    {}

    QString message() const { return m_message; }
    QString detail() const { return m_detail; }
    // The engine's result code (SQLITE_CONSTRAINT, ...), 0 when not from the engine. A
    // server's error carries the SQLite code of the same meaning (PgLink::sqliteCode).
    int code() const { return m_code; }
    bool isConstraint() const;
    // An update found its row no longer in the table (deleted meanwhile).
    bool isRowGone() const;
    // An update found its row changed since it was read (by another desk or
    // window), so it wrote nothing.
    bool isRowChanged() const;
    // The code of that refusal: the program's own, beyond the engine's codes.
    static constexpr int RowChangedCode = 0x10000;
    bool isForeignKey() const;
    // The server's session was lost (the server stopped, the network
    // dropped) and could not be made again: nothing of the statement was done.
    bool isLinkLost() const { return m_code == LinkLostCode; }
    static constexpr int LinkLostCode = 0x20000;

private:
    QString m_message;
    QString m_detail;
    int m_code;
};

// The Serbian message for an engine error code (SQLITE_CONSTRAINT_CHECK, SQLITE_CORRUPT, ...).
QString dbErrorMessage(int code);

// A damaged file: says so and how to put back a copy from the backups kept
// in "rezervne_kopije" beside the database (named when `path` is given).
QString damagedDatabaseMessage(const QString &path = QString());

// The file at the database's path is no longer the one the program opened
// (deleted, or another file put in its place): says that saving is not
// possible until the database is back, and where the copies are.
QString movedDatabaseMessage(const QString &path = QString());

// The database file was replaced (or written over by another program) after a
// window read the row it is saving: the save is refused, the window keeps
// what was typed and is to be opened again.
QString replacedSinceReadMessage(const QString &path = QString());

// A row changed by someone else after it was read: the save wrote nothing.
QString rowChangedMessage();
