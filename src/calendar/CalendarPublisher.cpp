#include "CalendarPublisher.h"

#include "CalendarFeed.h"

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
    const bool wasFailing = m_failing;
    const QString error = publish();
    if (!error.isEmpty() && !wasFailing)
        emit failed(error);
}

void CalendarPublisher::tablesChanged(const QStringList &tables)
{
    for (const QString &table : tables) {
        if (table.compare(QLatin1String("Rociste"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("Rok"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("Predmet"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("Klijent"), Qt::CaseInsensitive) == 0) {
            refresh();
            return;
        }
    }
}
