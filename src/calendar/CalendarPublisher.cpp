/*
 * Keeps the calendar file current in two ways. publish() and refresh() write it now through the
 * shared connection. tablesChanged() builds it in a background task on a connection of its own.
 * Both paths share m_failing, so failed() is emitted only when writing goes from success to
 * failure. m_task holds the running task and m_again a change that came while it ran, so one
 * rewrite runs at a time and at most one more follows it.
 */
#include "CalendarPublisher.h"

#include "CalendarFeed.h"
#include "data/BackgroundTask.h"
#include "data/Clock.h"
#include "data/DatabaseConnection.h"
#include "data/DbError.h"

#include <QDir>

CalendarPublisher::CalendarPublisher(DatabaseConnection *connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{}

void CalendarPublisher::setOffice(const QString &officeId, const QString &calendarName)
{
    m_officeId = officeId;
    m_calendarName = calendarName;
}

QString CalendarPublisher::filePath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(CalendarFeed::fileName());
}

QString CalendarPublisher::publish()
{
    // With no folder set, the calendar is off. Nothing is written, success is returned and
    // m_failing is left as it was.
    if (m_folder.isEmpty())
        return QString();
    QString error;
    if (!QDir(m_folder).exists())
        error = QStringLiteral("Folder za kalendar %1 ne postoji; kalendar nije azuriran.")
                    .arg(QDir::toNativeSeparators(m_folder));
    else
        error = CalendarFeed::write(*m_connection, filePath(), m_officeId, m_calendarName);
    m_failing = !error.isEmpty();
    return error;
}

void CalendarPublisher::refresh()
{
    // Read before publish() overwrites m_failing, so only the first failure of a run reaches
    // failed().
    const bool wasFailing = m_failing;
    const QString error = publish();
    if (!error.isEmpty() && !wasFailing)
        emit failed(error);
}

bool CalendarPublisher::isRewriting() const { return !m_task.isNull(); }

void CalendarPublisher::noteOutcome(const QString &error)
{
    const bool wasFailing = m_failing;
    m_failing = !error.isEmpty();
    if (m_failing && !wasFailing)
        emit failed(error);
}

void CalendarPublisher::rewriteInBackground()
{
    if (m_folder.isEmpty())
        return;
    // Instead of a second task writing the same file, one more run is requested for when this one
    // ends. Any number of changes meanwhile fold into that single run.
    if (m_task) {
        m_again = true; // once this run ends
        return;
    }
    // A missing folder counts as a failed run, and rewritten() is still emitted, so whoever waits
    // for the end of a rewrite is not left waiting.
    if (!QDir(m_folder).exists()) {
        noteOutcome(QStringLiteral("Folder za kalendar %1 ne postoji; kalendar nije azuriran.")
                        .arg(QDir::toNativeSeparators(m_folder)));
        emit rewritten();
        return;
    }
    // The task's body reads only these copies, never the object's members, from its thread.
    const QString location = m_connection->path(), password = m_password, path = filePath();
    const QString officeId = m_officeId, calendarName = m_calendarName;
    const QDateTime now = Clock::now(); // read here: the clock belongs to this thread
    m_task = BackgroundTask::start<QString>(
        this,
        [=](TaskControl &) {
            // An open failure's reason becomes the task's result, like any other write error.
            DatabaseConnection own;
            if (const QString refused = own.open(location, password, DatabaseConnection::Purpose::Reading);
                !refused.isEmpty())
                return refused;
            try {
                return CalendarFeed::write(own, path, officeId, calendarName, now);
            } catch (const DbError &error) {
                return error.message();
            }
        },
        [this](const QString &error) {
            // Cleared before the rerun check, so rewriteInBackground() sees no running task and
            // can start the next run. When a rerun follows, rewritten() waits for that run's end.
            m_task = nullptr;
            noteOutcome(error);
            if (std::exchange(m_again, false))
                rewriteInBackground();
            else
                emit rewritten();
        });
}

void CalendarPublisher::tablesChanged(const QStringList &tables)
{
    for (const QString &table : tables) {
        if (table.compare(QLatin1String("Rociste"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("Rok"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("Predmet"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("Klijent"), Qt::CaseInsensitive) == 0) {
            rewriteInBackground();
            return;
        }
    }
}
