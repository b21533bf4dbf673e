#include "DAlarm.h"

#include "AlarmUnit.h"
#include "data/DbError.h"
#include "data/RowSet.h"
#include "ui/SlotGuard.h"

#include <QTimer>

DAlarm::DAlarm(DatabaseConnection *connection, const QStringList &sqlLines, int intervalMs, QObject *parent)
    : QObject(parent), AlarmTimer(new QTimer(this)), AlarmQuery(new RowSet(connection, this))
{
    AlarmTimer->setInterval(intervalMs);
    connect(AlarmTimer, &QTimer::timeout, this, &DAlarm::CheckAlarms);
    AlarmQuery->setSql(sqlLines);
    // The due rows are read before the first window shows, so that no read
    // is open while a window writes its row: the engine refuses that write
    // at once when another program waits to commit.
    AlarmQuery->setReadAll(true);
}

DAlarm::~DAlarm() = default;

// The hearings of today whose start minute lies after the current minute and
// no later than the current time plus their lead time.
//
// The upper bound is counted in minutes of the day rather than compared as
// "hhnn" text: the text of the current time plus the lead time wraps past
// midnight (23:50 + 30 gives "0020"), which would hide a hearing late in the
// day, and a negative lead time would wrap the other way and select hearings
// of the early morning. Seconds still play no part. The date condition stays
// in the DateDiff form that the translator serves from the date index.
QStringList DAlarm::DefaultSql()
{
    return {
        QStringLiteral(
            R"(SELECT Rociste.ID_Rocista, Rociste.Opis, Format(Rociste.Vreme, "HH:nn") AS Vreme, Rociste.Alarm, )"
            R"(Predmet.Nadlezni_sud, Predmet.Naziv, Predmet.Sudija, [Ime] & " " & [Prezime] AS Klijent )"),
        QStringLiteral(R"(FROM (Klijent INNER JOIN Predmet ON Klijent.ID_Klijenta = Predmet.ID_Klijenta) )"
                       R"(INNER JOIN Rociste ON Predmet.ID_Predmeta = Rociste.ID_Predmeta )"),
        QStringLiteral(R"(WHERE (((DateDiff("d",Date(),[Rociste].[Datum]))=0) AND )"
                       R"(((Format([Rociste].[Vreme],"hhnn"))>Format(Now(),"hhnn") And )"
                       R"((DatePart("h",[Rociste].[Vreme])*60+DatePart("n",[Rociste].[Vreme]))<=)"
                       R"(DatePart("h",Now())*60+DatePart("n",Now())+[Rociste].[Alarm]));)"),
    };
}

void DAlarm::start()
{
    AlarmTimer->start();
    CheckAlarms();
}

void DAlarm::pause()
{
    m_paused = true;
    AlarmTimer->stop();
}

void DAlarm::resume()
{
    m_paused = false;
    if (!m_checking)
        AlarmTimer->start();
}

void DAlarm::CheckAlarms()
{
    if (m_checking || m_paused)
        return;
    m_checking = true;
    AlarmTimer->stop();
    // A failure is reported here, with the timer still off (an unreadable
    // database must not pile up one message a minute while the first is
    // open), and the timer goes on afterwards.
    // A server that is not reached is said once, however many minutes it
    // stays away (the status bar says it meanwhile); said again after it
    // was back.
    SlotGuard::run([this] {
        try {
            AlarmQuery->open();
            m_linkLostSaid = false;
        } catch (const DbError &error) {
            if (!error.isLinkLost() || !m_linkLostSaid) {
                m_linkLostSaid = error.isLinkLost();
                throw;
            }
            return;
        }
        for (; !AlarmQuery->eof(); AlarmQuery->next()) {
            TAlarmForm form(AlarmQuery);
            form.exec();
        }
    });
    AlarmQuery->close();
    // A new full period from now: the next check comes a period after the
    // last window of this one was closed, or after a failed check.
    if (!m_paused)
        AlarmTimer->start();
    m_checking = false;
}
