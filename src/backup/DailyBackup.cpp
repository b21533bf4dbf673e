/*
 * Takes the daily database copy as a background task parented to this object: start copies the
 * path, login and days into the task's closure so the worker reads no member, and the task's
 * result comes back as finished. The task's cancel flag reaches only the file copy, not the server
 * dump.
 */
#include "DailyBackup.h"

#include "data/BackgroundTask.h"
#include "data/Clock.h"
#include "data/DatabaseCopies.h"
#include "data/PgLink.h"
#include "data/ServerDump.h"

DailyBackup::DailyBackup(const QString &databasePath, int days, QObject *parent)
    : QObject(parent), m_databasePath(databasePath), m_days(days)
{}

// The task is a child of this object: it is asked to stop and waited for.
DailyBackup::~DailyBackup() { delete m_task.data(); }

void DailyBackup::start()
{
    // m_started, not the task pointer, blocks a second start, so the copy is tried at most once
    // per object even after its task is gone.
    if (m_started || m_days <= 0)
        return;
    m_started = true;
    const QDateTime now = Clock::now(); // read here: the clock belongs to this thread
    // Copied by value: a later setServerLogin does not change a copy already under way.
    const QString path = m_databasePath, password = m_serverPassword, folder = m_dumpFolder;
    const int days = m_days;
    m_task = BackgroundTask::start<QString>(
        this,
        [=](TaskControl &control) {
            return PgLink::isServerUri(path) ? ServerDump::takeDailyDump(path, password, folder, now, days)
                                             : DatabaseCopies::takeDailyCopy(path, now, days, control.cancelFlag());
        },
        [this](const QString &error) { emit finished(error); });
}

void DailyBackup::setServerLogin(const QString &password, const QString &folder)
{
    m_serverPassword = password;
    m_dumpFolder = folder;
}

bool DailyBackup::isRunning() const { return m_task && m_task->isRunning(); }
