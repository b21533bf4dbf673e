#pragma once
#include "data/DatabaseConnection.h"

#include <QObject>
#include <QStringList>

class CalendarPublisher;
class DAlarm;
class DailyBackup;
class DOptions;
class QWidget;

// The office's session with its database, and the one reason any window
// reads again. It owns the connection every window uses and what works on
// it beside the windows: the hearing alarm's monitor, the calendar file and
// the daily copy. The composition root makes it before any window; it
// outlives them all.
//
// recordsChanged is announced once per turn of the event loop for every
// committed write: this desk's own, other desks' on a server (and all tables
// after a reconnect), and all tables after a restore put another database in
// place. The composition root connects it, in one place, to each window's
// reload.
class OfficeSession : public QObject
{
    Q_OBJECT
public:
    explicit OfficeSession(DOptions &options, QObject *parent = nullptr);
    ~OfficeSession() override;

    DatabaseConnection &connection() { return m_connection; }
    CalendarPublisher *calendar() const { return m_calendar; }

    // Opens the office's database; an older one is upgraded once the user
    // agrees (UpgradeOnOpen). False when it cannot go on: the message has
    // been shown (none when the user declined the upgrade).
    bool open(QWidget *parent);

    // While a restore (or a copy) works: no alarm check runs and no window
    // reads again; what changed meanwhile is announced once, at the end.
    // Holds nest.
    void hold();
    void release();

    // A restore puts another file in place: the connection lets go of the
    // file, and once it is back every window reads again. False (message
    // shown) when the database cannot be opened.
    void closeForRestore();
    bool reopenAfterRestore(QWidget *parent);

    // What runs beside the windows, started once the main window is shown:
    // the daily copy (a failure said once over `parent`), and the alarm's
    // first check, then one a minute.
    void startDailyCopy(QWidget *parent);
    void startAlarm();

signals:
    void recordsChanged(const QStringList &tables);

private:
    void announce(const QStringList &tables);

    DOptions &m_options;
    int m_holds = 0;
    QStringList m_heldTables;
    DatabaseConnection m_connection;
    DAlarm *m_alarm = nullptr;
    CalendarPublisher *m_calendar = nullptr;
    DailyBackup *m_dailyCopy = nullptr;
};
