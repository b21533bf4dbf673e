#pragma once
#include <QObject>
#include <QStringList>

class DatabaseConnection;
class RowSet;
class QTimer;

// The hearing alarm monitor: once a minute it asks the database for the
// day's hearings that begin within their own lead time (Rociste.Alarm) and
// shows one alarm window per hearing, one after another.
//
// It lives in a file of its own, apart from the window's unit AlarmUnit:
// the composition root needs only this header, and the monitor's timer
// logic stays readable beside the window's widgets.
class DAlarm : public QObject
{
    Q_OBJECT
public:
    // `connection` is the shared one; `sqlLines` the statement (DefaultSql());
    // `intervalMs` the period of the checks (the program passes 60000).
    DAlarm(DatabaseConnection *connection, const QStringList &sqlLines, int intervalMs, QObject *parent = nullptr);
    ~DAlarm() override;

    static QStringList DefaultSql();

    // Enables the timer and runs the first check at once, so a hearing due
    // at start-up raises its window before anything else is shown.
    void start();

    // The timer's handler. The timer is off while the alarm windows of a
    // check are open, so checks never overlap; it is on again afterwards,
    // also after a failed check, which is reported and retried a period later
    // (a lost server once, until a check reaches it again).
    void CheckAlarms();

    // While a restore replaces the database no check runs; resume starts a
    // full period from then.
    void pause();
    void resume();

    QTimer *AlarmTimer;
    // The due hearings; open only during a check.
    RowSet *AlarmQuery;

private:
    bool m_checking = false;
    bool m_paused = false;
    bool m_linkLostSaid = false;
};
