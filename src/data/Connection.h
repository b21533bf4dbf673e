#pragma once
#include "TableChanges.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// The one connection to the office database. Opening never creates a file:
// a missing, unreadable, read-only, locked, damaged or foreign file, or a
// folder where the engine cannot write its journal, gives one message in
// Serbian and nothing is written.
class DConnection
{
public:
    DConnection();
    ~DConnection();
    DConnection(const DConnection &) = delete;
    DConnection &operator=(const DConnection &) = delete;

    // Returns an empty string on success, else the message for the user.
    // The password is handed to the driver as the connection's password
    // (SQLite ignores it; a server engine would use it) and kept nowhere else.
    QString open(const QString &path, const QString &password);
    // The engine's own text for the last failed open, shown beneath the message; often empty.
    QString errorDetail() const { return m_errorDetail; }
    void close();
    bool isOpen() const;

    QString path() const { return m_path; }

    // The file at path() may be deleted or replaced while the program runs;
    // the engine keeps its handle on the old file, and what went into it
    // would be gone once the program ends. Called before each statement (a
    // stat of the path, cheap):
    // - when a database this program can use is at the path again (a copy
    //   put back), the connection moves onto it: statements are finalized
    //   and prepare again, and true is returned;
    // - otherwise a write throws DbError with the Serbian message and
    //   nothing goes into the old file, while a read goes on from it: it
    //   still holds everything stored until then, so the lists and the
    //   alarm keep showing it.
    bool followFile(bool forWrite);
    // Which file, in which state, the connection reads: the number of times
    // it opened (a file put back at the path opens it again) and the file's
    // change counter, which every committed write raises. A row set notes it
    // when it reads its rows.
    quint64 generation() const;
    // Before a write of what was read at `readAt`: throws DbError with the
    // Serbian message when the file under the connection is no longer the one
    // read from (another file at the path, or an older file written over it
    // in place, whose counter is lower), so nothing is written into whatever
    // row now has that key. Writes of another program in between are not a
    // replacement.
    void requireGeneration(quint64 readAt);
    // "Provider=...;Data Source=<path>;" as the original connection string
    // named the file; the password part is never put in text.
    QString connectionString() const;
    sqlite3 *handle() const;
    QSqlDatabase database() const;
    // Announces the tables each committed write changed, on this
    // connection and on the file it moves onto.
    DTableChanges *changes() { return &m_changes; }

    // Statements prepared on this connection register here, so that close()
    // can finalize them before the engine lets go of the file.
    void addStatement(class DStatement *statement);
    void removeStatement(class DStatement *statement);

private:
    bool fileHasMoved() const;

    QString m_name;
    QString m_path;
    QString m_errorDetail;
    quint32 m_opens = 0;
    QList<class DStatement *> m_statements;
    DTableChanges m_changes;
};
