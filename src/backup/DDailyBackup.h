#pragma once
#include <QObject>
#include <QString>
#include <atomic>

class QThread;

// The daily copy of the database, taken at start-up when no sound copy was
// taken within the day before (a copy dated in the future does not count).
// It runs on a thread of its own with a connection of its own (the engine's
// online backup keeps the copy consistent while the user works), so the
// start-up does not wait for it. A failure is reported once.
class DDailyBackup : public QObject
{
    Q_OBJECT
public:
    DDailyBackup(const QString &databasePath, int days, QObject *parent = nullptr);
    // Stops a copy still running (nothing is left of it) and waits for its thread.
    ~DDailyBackup() override;

    void start();
    bool isRunning() const;

signals:
    // Empty when the copy was taken or none was due.
    void finished(const QString &error);

private:
    QString m_databasePath;
    int m_days;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
};
