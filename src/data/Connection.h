#pragma once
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
    // "Provider=...;Data Source=<path>;" as the original connection string
    // named the file; the password part is never put in text.
    QString connectionString() const;
    sqlite3 *handle() const;
    QSqlDatabase database() const;

    // Statements prepared on this connection register here, so that close()
    // can finalize them before the engine lets go of the file.
    void addStatement(class DStatement *statement);
    void removeStatement(class DStatement *statement);

private:
    QString m_name;
    QString m_path;
    QString m_errorDetail;
    QList<class DStatement *> m_statements;
};
