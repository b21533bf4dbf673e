#pragma once
#include <QObject>
#include <QString>

class DatabaseConnection;

// Keeps the calendar file in a chosen folder current: written when asked
// (at start-up, when the folder is chosen) and again after every committed
// change of hearings, deadlines, cases or clients (a case's court or a
// client's name shows in the events). An empty folder means the calendar
// is off. A failure is announced once, until a write succeeds again.
class CalendarPublisher : public QObject
{
    Q_OBJECT
public:
    CalendarPublisher(DatabaseConnection *connection, QObject *parent = nullptr);

    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return m_folder; }
    void setOffice(const QString &officeId, const QString &calendarName);
    // The file's full path, or empty when the calendar is off.
    QString filePath() const;

    // Writes the file now. Returns an empty string when written (or off),
    // else the reason; a database error throws.
    QString publish();
    // Writes the file as publish() does, but tells a failure through
    // failed(), only the first of a run of failures.
    void refresh();
    // Refreshes the file when `tables` holds one the events are made of.
    void tablesChanged(const QStringList &tables);

signals:
    void failed(const QString &message);

private:
    DatabaseConnection *m_connection;
    QString m_folder;
    QString m_officeId;
    QString m_calendarName;
    bool m_failing = false;
};
