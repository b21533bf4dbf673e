#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class BackgroundTask;
class DatabaseConnection;

// Keeps the calendar file in a chosen folder current: written when asked
// (at start-up, when the folder is chosen) and again after every committed
// change of hearings, deadlines, cases or clients (a case's court or a
// client's name shows in the events). An empty folder means the calendar
// is off. A failure is announced once, until a write succeeds again.
//
// The rewrite after a change runs as a background task on a connection of
// its own (a large office's file takes a noticeable time to build): the
// user goes on working meanwhile. Changes that come while it runs are
// written by one more run right after.
class CalendarPublisher : public QObject
{
    Q_OBJECT
public:
    CalendarPublisher(DatabaseConnection *connection, QObject *parent = nullptr);

    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return m_folder; }
    void setOffice(const QString &officeId, const QString &calendarName);
    // The file's full path, or empty when the calendar is off.
    QString filePath() const;

    // Writes the file now. Returns an empty string when written (or off),
    // else the reason; a database error throws.
    QString publish();
    // The password of the database's login, for the background rewrite's
    // own connection (a file has none).
    void setPassword(const QString &password) { m_password = password; }

    // Writes the file as publish() does, but tells a failure through
    // failed(), only the first of a run of failures.
    void refresh();
    // Rewrites the file in the background when `tables` holds one the
    // events are made of.
    void tablesChanged(const QStringList &tables);
    bool isRewriting() const;

signals:
    void failed(const QString &message);
    // A background rewrite ended (written, or failed and said).
    void rewritten();

private:
    void rewriteInBackground();
    void noteOutcome(const QString &error);

    DatabaseConnection *m_connection;
    QString m_folder;
    QString m_officeId;
    QString m_calendarName;
    QString m_password;
    bool m_failing = false;
    QPointer<BackgroundTask> m_task;
    bool m_again = false;
};
