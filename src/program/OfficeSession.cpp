/*
 * Keeps the office's database connection together with the calendar publisher, alarm and daily
 * copy that work on it. Every committed or outside table change reaches one recordsChanged signal
 * through announce, and the calendar publisher hears each emitted change. hold and release count
 * nested holds: they pause the alarm and gather distinct table names until the last release emits
 * them once. The restore pair closes the connection, reopens it through open and then announces
 * every table.
 */
#include "OfficeSession.h"

#include "alarm/DAlarm.h"
#include "backup/DailyBackup.h"
#include "backup/UpgradeOnOpen.h"
#include "calendar/CalendarPublisher.h"
#include "data/DbNames.h"
#include "data/TableChanges.h"
#include "settings/DOptions.h"
#include "ui/DijalogUnit.h"
#include "ui/SlotGuard.h"

#include <QDir>
#include <QTimer>

OfficeSession::OfficeSession(DOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_calendar(new CalendarPublisher(&m_connection, this))
{
    // Both this desk's commits and changes made elsewhere go through announce, so holds apply to
    // both.
    for (auto signal : {&TableChanges::committed, &TableChanges::changedElsewhere})
        connect(m_connection.changes(), signal, this, &OfficeSession::announce);
    connect(this, &OfficeSession::recordsChanged, m_calendar,
            guarded([this](const QStringList &tables) { m_calendar->tablesChanged(tables); }));
}

OfficeSession::~OfficeSession()
{
    // The daily copy's thread and the alarm's statements go before the connection.
    delete m_dailyCopy;
    delete m_alarm;
}

bool OfficeSession::open(QWidget *parent)
{
    // Drops any earlier connection before opening, which lets reopenAfterRestore reuse this
    // method.
    m_connection.close();
    const UpgradeOnOpen::Outcome opened =
        UpgradeOnOpen::open(m_connection, m_options.PUTANJA_BAZE, m_options.DatabasePassword(), parent);
    // An unopened database with an empty error is the declined upgrade, which shows nothing.
    if (!opened.opened && !opened.error.isEmpty())
        Dijalog::Greska(opened.error, opened.detail, parent);
    m_calendar->setPassword(m_options.DatabasePassword());
    return opened.opened;
}

void OfficeSession::announce(const QStringList &tables)
{
    if (m_holds == 0) {
        emit recordsChanged(tables);
        return;
    }
    // Held tables are merged without duplicates: announcing [A,B] and then [B,C] under a hold is
    // emitted as [A,B,C] at release.
    for (const QString &table : tables)
        if (!m_heldTables.contains(table))
            m_heldTables << table;
}

void OfficeSession::hold()
{
    // Only the outermost hold pauses the alarm.
    if (m_holds++ == 0 && m_alarm)
        m_alarm->pause();
}

void OfficeSession::release()
{
    // An unmatched release is ignored; with two holds, only the second release resumes and emits.
    if (m_holds == 0 || --m_holds > 0)
        return;
    if (m_alarm)
        m_alarm->resume();
    const QStringList tables = std::exchange(m_heldTables, {});
    if (!tables.isEmpty())
        emit recordsChanged(tables);
}

void OfficeSession::closeForRestore() { m_connection.close(); }

bool OfficeSession::reopenAfterRestore(QWidget *parent)
{
    if (!open(parent))
        return false;
    m_calendar->refresh();
    // A restore runs under a hold, so this announcement of every table is emitted at that hold's
    // release.
    announce(DbNames::tableList());
    return true;
}

void OfficeSession::startDailyCopy(QWidget *parent)
{
    if (m_dailyCopy)
        return;
    m_dailyCopy = new DailyBackup(m_options.PUTANJA_BAZE, m_options.BACKUP_DAYS);
    m_dailyCopy->setServerLogin(m_options.DatabasePassword(),
                                QDir(m_options.PUTANJA_PROGRAMA).filePath(QStringLiteral("rezervne_kopije")));
    connect(m_dailyCopy, &DailyBackup::finished, parent, [parent](const QString &error) {
        if (!error.isEmpty())
            Dijalog::Greska(error, parent);
    });
    m_dailyCopy->start();
}

void OfficeSession::startAlarm()
{
    if (m_alarm)
        return;
    // 60000 ms gives one alarm check a minute.
    m_alarm = new DAlarm(&m_connection, DAlarm::DefaultSql(), 60000);
    m_alarm->start();
}
