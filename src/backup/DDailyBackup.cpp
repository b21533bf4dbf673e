/*
 * Takes the daily database copy on a low-priority thread of its own: start launches one thread
 * that runs either the server's daily dump or the file's daily copy, and a queued call brings the
 * result back to this object's thread as finished. The destructor sets the cancel flag and waits
 * for the thread, and a set flag also stops finished being emitted.
 */
#include "DDailyBackup.h"

#include "data/Backup.h"
#include "data/Clock.h"
#include "data/ServerDump.h"
#include "settings/DatabaseLocation.h"

#include <QThread>

DDailyBackup::DDailyBackup(const QString &databasePath, int days, QObject *parent)
    : QObject(parent), m_databasePath(databasePath), m_days(days)
{}

DDailyBackup::~DDailyBackup()
{
    m_cancel = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void DDailyBackup::start()
{
    // A second start does nothing once a thread exists, and a days count of zero or less turns the
    // daily copy off.
    if (m_thread || m_days <= 0)
        return;
    const QDateTime now = DClock::now(); // read here: the clock belongs to this thread
    m_thread = QThread::create([this, now] {
        const QString error =
            DatabaseLocation::isServer(m_databasePath)
                ? ServerDump::takeDailyDump(m_databasePath, m_serverPassword, m_dumpFolder, now, m_days)
                : DBackup::takeDailyCopy(m_databasePath, now, m_days, &m_cancel);
        // Once cancelled, the error is dropped, so no finished reaches a closing object.
        if (!m_cancel)
            QMetaObject::invokeMethod(
                this, [this, error] { emit finished(error); }, Qt::QueuedConnection);
    });
    m_thread->start(QThread::LowPriority);
}

void DDailyBackup::setServerLogin(const QString &password, const QString &folder)
{
    m_serverPassword = password;
    m_dumpFolder = folder;
}

bool DDailyBackup::isRunning() const { return m_thread && m_thread->isRunning(); }
