#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class DatabaseConnection;

// The office's hearings and open deadlines as one iCalendar file (RFC 5545),
// written with libical, for a phone or another calendar to subscribe to.
//
// - Hearings dated from 30 days ago on: a VEVENT at Datum + Vreme in
//   Europe/Belgrade (TZID with its VTIMEZONE), one hour long, SUMMARY
//   "Rociste: <Opis>", LOCATION the court, DESCRIPTION the case number and
//   name, the judge and the client, and a VALARM `Alarm` minutes before
//   when `Alarm` > 0. A held hearing stays in the calendar (it happened
//   there) as "Rociste (odrzano): <Opis>", without an alarm.
// - Open deadlines dated from 30 days ago on: an all-day VEVENT "Rok:
//   <Opis>" with its case and client, shown as free time. A settled
//   deadline (`Status`) is left out: there is nothing left to do.
// - UIDs are "rociste-<id>@<office id>" and "rok-<id>@<office id>", so an
//   edit updates the phone's event and a deleted record disappears with
//   the next file. SEQUENCE and LAST-MODIFIED (and DTSTAMP, the same moment)
//   change only when what an event shows changes: each event carries a
//   fingerprint of its content (X-VESTARA-FINGERPRINT), compared with the
//   previous file's. A file whose content did not change comes out byte
//   for byte the same, so a synced folder has nothing to send.
namespace CalendarFeed {

// The file's name in the folder the settings name.
QString fileName();
// A new random office id (32 hexadecimal digits), made once per office.
QString newOfficeId();

// The two statements the events are read with (hearings, then deadlines).
QStringList statements();

// The whole file, from the database as of Clock's today. `previous` is the
// file as last written (or empty); `now` is the moment stamped on events
// that are new or changed.
QByteArray build(DatabaseConnection &connection, const QString &officeId, const QString &calendarName,
                 const QByteArray &previous, const QDateTime &now);

// Writes the file at `path` atomically (a temporary file beside it, then a
// rename), reading the file there as the previous one. Returns an empty
// string on success, else the reason in Serbian. A database error throws.
QString write(DatabaseConnection &connection, const QString &path, const QString &officeId,
              const QString &calendarName);
// The same with the moment given (a thread of its own reads no clock).
QString write(DatabaseConnection &connection, const QString &path, const QString &officeId, const QString &calendarName,
              const QDateTime &now);

} // namespace CalendarFeed
