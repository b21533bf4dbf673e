#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class BackgroundTask;

// The daily copy of the database, taken at start-up when no sound copy was
// taken within the day before (a copy dated in the future does not count).
// It runs as a background task with a connection of its own (the engine's
// online backup, or the server's dump, keeps the copy consistent while the
// user works), so the start-up does not wait for it. A failure is reported
// once.
class DailyBackup : public QObject
{
    Q_OBJECT
public:
    DailyBackup(const QString &databasePath, int days, QObject *parent = nullptr);
    // Stops a copy still running (nothing is left of it) and waits for it.
    ~DailyBackup() override;

    // A database on a server is dumped with pg_dump into `folder` (the
    // program folder's "rezervne_kopije"), logged in with `password`.
    void setServerLogin(const QString &password, const QString &folder);

    void start();
    bool isRunning() const;

signals:
    // Empty when the copy was taken or none was due.
    void finished(const QString &error);

private:
    QString m_databasePath;
    int m_days;
    QString m_serverPassword;
    QString m_dumpFolder;
    QPointer<BackgroundTask> m_task;
    bool m_started = false;
};
