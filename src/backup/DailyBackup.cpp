#include "DailyBackup.h"

#include "data/Clock.h"
#include "data/DatabaseCopies.h"
#include "data/PgLink.h"
#include "data/ServerDump.h"

#include <QThread>

DailyBackup::DailyBackup(const QString &databasePath, int days, QObject *parent)
    : QObject(parent), m_databasePath(databasePath), m_days(days)
{}

DailyBackup::~DailyBackup()
{
    m_cancel = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void DailyBackup::start()
{
    if (m_thread || m_days <= 0)
        return;
    const QDateTime now = Clock::now(); // read here: the clock belongs to this thread
    m_thread = QThread::create([this, now] {
        const QString error =
            PgLink::isServerUri(m_databasePath)
                ? ServerDump::takeDailyDump(m_databasePath, m_serverPassword, m_dumpFolder, now, m_days)
                : DatabaseCopies::takeDailyCopy(m_databasePath, now, m_days, &m_cancel);
        if (!m_cancel)
            QMetaObject::invokeMethod(
                this, [this, error] { emit finished(error); }, Qt::QueuedConnection);
    });
    m_thread->start(QThread::LowPriority);
}

void DailyBackup::setServerLogin(const QString &password, const QString &folder)
{
    m_serverPassword = password;
    m_dumpFolder = folder;
}

bool DailyBackup::isRunning() const { return m_thread && m_thread->isRunning(); }
