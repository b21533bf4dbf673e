// The calendar file, read back with libical and compared with the database.
#include "Records.h"
#include "TestSupport.h"
#include "calendar/CalendarFeed.h"
#include "calendar/CalendarPublisher.h"
#include "data/Clock.h"
#include "data/ReadQuery.h"

#include <QSignalSpy>
#include <QStringDecoder>
#include <QTimeZone>
#include <QtTest>
#include <libical/ical.h>

using namespace TestSupport;

namespace {

// Every expected UID ends in this id after the @, and each build and write below is given the same
// value, so the uid helper can rebuild the keys parse returns.
const QString OfficeId = QStringLiteral("0123456789abcdef0123456789abcdef");
// Every character the RFC escapes, a line break and Serbian letters.
const QString HardText = QStringLiteral("Glavna; rasprava, sala 3\\B\nponeti spise: šđčćž ŠĐČĆŽ");

// One VEVENT as parse reads it back; times are kept as the strings libical writes, so the tests
// compare text such as 20260310T093000 rather than QDateTime values.
struct Event
{
    QString summary, location, description, start, end, tzid;
    QString startUtc; // the start through the file's own VTIMEZONE
    // parse always overwrites this, so -1 shows up only in the default Event that QMap::value
    // returns for a UID the file lacks.
    int sequence = -1;
    QString lastModified, dtstamp;
    QString trigger; // the VALARM's TRIGGER as written, or empty
    // Set only when a TRANSP property exists and says TRANSPARENT; an event without TRANSP stays
    // opaque here.
    bool transparent = false;
};

// The libical getters used below can hand back a null pointer when a property is absent; it
// becomes a null QString here, so a missing property compares equal to QString().
QString text(const char *value) { return value ? QString::fromUtf8(value) : QString(); }

// Reads the whole file with libical and returns its events by UID; text libical cannot parse
// yields an empty map, so the comparisons fail on missing keys instead of crashing.
QMap<QString, Event> parse(const QByteArray &ics)
{
    QMap<QString, Event> events;
    icalcomponent *calendar = icalparser_parse_string(ics.constData());
    if (!calendar)
        return events;
    // Looks the zone up in the file's own VTIMEZONE components; if the feed wrote none, zone is
    // null and every startUtc stays empty.
    icaltimezone *zone = icalcomponent_get_timezone(calendar, "Europe/Belgrade");
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        Event e;
        e.summary = text(icalcomponent_get_summary(c));
        e.location = text(icalcomponent_get_location(c));
        e.description = text(icalcomponent_get_description(c));
        icalproperty *start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        icaltimetype t = icalproperty_get_dtstart(start);
        e.start = text(icaltime_as_ical_string(t));
        if (icalparameter *tzid = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER))
            e.tzid = text(icalparameter_get_tzid(tzid));
        // All-day starts are skipped because a date has no time of day to shift. Giving t the
        // file's zone makes the conversion use the rules the feed itself wrote, not libical's
        // built-in ones: 20260310T093000 at UTC+1 becomes 20260310T083000Z.
        if (zone && !t.is_date) {
            t.zone = zone;
            e.startUtc = text(icaltime_as_ical_string(icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone())));
        }
        e.end = text(
            icaltime_as_ical_string(icalproperty_get_dtend(icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY))));
        e.sequence = icalcomponent_get_sequence(c);
        e.lastModified = text(icaltime_as_ical_string(
            icalproperty_get_lastmodified(icalcomponent_get_first_property(c, ICAL_LASTMODIFIED_PROPERTY))));
        e.dtstamp = text(icaltime_as_ical_string(icalcomponent_get_dtstamp(c)));
        // Only the first VALARM and its first TRIGGER are read; an event without an alarm keeps an
        // empty trigger.
        if (icalcomponent *alarm = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT))
            e.trigger =
                text(icalproperty_get_value_as_string(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)));
        if (icalproperty *transp = icalcomponent_get_first_property(c, ICAL_TRANSP_PROPERTY))
            e.transparent = icalproperty_get_transp(transp) == ICAL_TRANSP_TRANSPARENT;
        // A repeated UID would overwrite the earlier event in the map, so the key checks also
        // catch duplicates that collapse.
        events.insert(text(icalcomponent_get_uid(c)), e);
    }
    icalcomponent_free(calendar);
    // The strings that icaltime_as_ical_string and similar calls return live in libical's ring
    // buffer; text has already copied them, so the ring can be released after the tree is freed.
    icalmemory_free_ring();
    return events;
}

// The office's local time, whatever zone the test runs in.
QDateTime belgrade(QDate day, QTime time) { return QDateTime(day, time, QTimeZone("Europe/Belgrade")); }

// For example, uid("rociste", 1) gives "rociste-1@" followed by OfficeId.
QString uid(const char *kind, int id)
{
    return QStringLiteral("%1-%2@%3").arg(QLatin1String(kind)).arg(id).arg(OfficeId);
}

// One client, one case and the hearings and deadlines around 10 March 2026.
struct SmallOffice
{
    // Built for the engine of the current data row, so each test fills a fresh database on every
    // engine.
    TestDatabase db{currentEngine()};
    SmallOffice()
    {
        addClient(db, {.id = 1, .ime = "Đorđe", .prezime = "Šćepanović"});
        addCase(db, 1,
                {.id = 7,
                 .poslovniBroj = "P 12/2026",
                 .naziv = "Zakup, stan; naknada",
                 .nadlezniSud = "Osnovni sud u Nišu",
                 .sudija = "Čedomir Žarić"});
        // Every hearing belongs to case 7; alarm is the number of minutes before the start, and 0
        // means no VALARM, as the checks on hearing 2 show.
        const auto hearing = [this](int id, QDate datum, QTime vreme, const char *opis, bool odrzano, int alarm) {
            addHearing(db, 7,
                       {.id = id, .datum = datum, .vreme = vreme, .opis = opis, .odrzano = odrzano, .alarm = alarm});
        };
        hearing(1, QDate(2026, 3, 10), QTime(9, 30), "prvo", false, 30);
        hearing(2, QDate(2026, 7, 1), QTime(11, 0), "leto", false, 0);
        hearing(3, QDate(2026, 3, 5), QTime(10, 0), "odrzano", true, 45);
        // 7 February lies 31 days before 10 March 2026, one day outside the 30-day window, so this
        // hearing is expected to be left out.
        hearing(4, QDate(2026, 2, 7), QTime(10, 0), "davno", false, 30);
        hearing(5, QDate(2026, 3, 11), QTime(23, 30), "kasno", false, 90);
        addDeadline(db, 7, {.id = 1, .datum = QDate(2026, 3, 12), .opis = "zalba"});
        addDeadline(db, 7, {.id = 2, .datum = QDate(2026, 3, 12), .opis = "resen", .status = true});
        // The same cut-off drops this deadline, while deadline 4 on 8 February is exactly 30 days
        // back and stays.
        addDeadline(db, 7, {.id = 3, .datum = QDate(2026, 2, 7), .opis = "zastareo"});
        addDeadline(db, 7, {.id = 4, .datum = QDate(2026, 2, 8), .opis = "nedavno"});
        // HardText contains no apostrophe, so splicing it into the quoted literal keeps the
        // statement whole.
        db.exec(QStringLiteral("UPDATE Rociste SET Opis='%1' WHERE ID_Rocista=1").arg(HardText));
    }
};

} // namespace

// Each slot runs once per database engine row added by initTestCase_data.
class TestCalendarFeed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void eventsMatchTheDatabase()
    {
        // 08:00 in Belgrade in March is 07:00Z, which is the LAST-MODIFIED and DTSTAMP expected
        // below.
        FixedClock clock(belgrade(QDate(2026, 3, 10), QTime(8, 0)));
        SmallOffice office;
        const QByteArray ics = CalendarFeed::build(office.db.connection(), OfficeId, "Kancelarija Perić", {},
                                                   belgrade(QDate(2026, 3, 10), QTime(8, 0)));
        // QMap orders keys as strings, so all "rociste-" UIDs come before the "rok-" ones ('c'
        // sorts before 'k'), which is the order the key comparison expects.
        const QMap<QString, Event> events = parse(ics);

        // 30 days back and on; a settled deadline is left out.
        QCOMPARE(events.keys(), (QStringList{uid("rociste", 1), uid("rociste", 2), uid("rociste", 3), uid("rociste", 5),
                                             uid("rok", 1), uid("rok", 4)}));

        const Event first = events.value(uid("rociste", 1));
        QCOMPARE(first.summary, "Rociste: " + HardText);
        QCOMPARE(first.location, QStringLiteral("Osnovni sud u Nišu"));
        QCOMPARE(first.description, QStringLiteral("Predmet: P 12/2026 Zakup, stan; naknada\nSudija: Čedomir Žarić\n"
                                                   "Klijent: Đorđe Šćepanović"));
        QCOMPARE(first.tzid, QStringLiteral("Europe/Belgrade"));
        // DTSTART is local wall time carried with a TZID, not UTC.
        QCOMPARE(first.start, QStringLiteral("20260310T093000"));
        // One hour after the start, in the same local time.
        QCOMPARE(first.end, QStringLiteral("20260310T103000"));
        QCOMPARE(first.trigger, QStringLiteral("-PT30M"));
        QCOMPARE(first.sequence, 0);
        QCOMPARE(first.lastModified, QStringLiteral("20260310T070000Z"));
        // A new event's DTSTAMP equals its LAST-MODIFIED.
        QCOMPARE(first.dtstamp, first.lastModified);

        // The file's own time zone puts winter at UTC+1 and summer at UTC+2.
        QCOMPARE(first.startUtc, QStringLiteral("20260310T083000Z"));
        // 11:00 on 1 July is summer time, UTC+2, hence 09:00Z.
        QCOMPARE(events.value(uid("rociste", 2)).startUtc, QStringLiteral("20260701T090000Z"));
        QCOMPARE(events.value(uid("rociste", 2)).trigger, QString()); // Alarm 0: no alarm

        // Minutes as stored, and an hour that runs past midnight.
        const Event late = events.value(uid("rociste", 5));
        QCOMPARE(late.trigger, QStringLiteral("-PT90M"));
        // 23:30 on 11 March plus one hour crosses into 12 March at 00:30.
        QCOMPARE(late.end, QStringLiteral("20260312T003000"));

        // A held hearing stays, marked, without an alarm.
        const Event held = events.value(uid("rociste", 3));
        // A hearing marked as held is still written, with "(odrzano)" added to its summary.
        QCOMPARE(held.summary, QStringLiteral("Rociste (odrzano): odrzano"));
        QCOMPARE(held.trigger, QString());

        // A deadline: the whole day, its case and client, free time.
        const Event deadline = events.value(uid("rok", 1));
        QCOMPARE(deadline.summary, QStringLiteral("Rok: zalba"));
        // A deadline is a DATE value, so parse leaves startUtc empty for it.
        QCOMPARE(deadline.start, QStringLiteral("20260312"));
        // DTEND of an all-day event is the next day, exclusive: the 12th ends on the 13th.
        QCOMPARE(deadline.end, QStringLiteral("20260313"));
        QCOMPARE(deadline.tzid, QString());
        QCOMPARE(deadline.description,
                 QStringLiteral("Predmet: P 12/2026 Zakup, stan; naknada\nKlijent: Đorđe Šćepanović"));
        QVERIFY(deadline.transparent);
        // Checked on the raw bytes: the name is written as UTF-8 and is short enough not to be
        // folded.
        QVERIFY(ics.contains("X-WR-CALNAME:Kancelarija Perić\r\n"));
    }

    // Escaping, folding at 75 octets without splitting a character, CRLF.
    void textFollowsTheRfc()
    {
        FixedClock clock(belgrade(QDate(2026, 3, 10), QTime(8, 0)));
        SmallOffice office;
        // Four copies joined by spaces make a summary long enough to be folded several times.
        office.db.exec(
            QStringLiteral("UPDATE Rociste SET Opis='%1' WHERE ID_Rocista=2").arg(QStringList(4, HardText).join(u' ')));
        const QByteArray ics = CalendarFeed::build(office.db.connection(), OfficeId, {}, {}, Clock::now());

        QVERIFY(ics.contains("SUMMARY:Rociste: Glavna\\; rasprava\\, sala 3\\\\B\\nponeti"));
        QVERIFY(ics.endsWith("END:VCALENDAR\r\n"));
        // Equal counts mean every LF has a CR before it, so no bare line ends remain.
        QCOMPARE(ics.count('\n'), ics.count("\r\n"));
        int continuations = 0;
        // The text after the last CRLF is empty; chop does nothing on it and it passes every
        // check.
        for (QByteArray line : ics.split('\n')) {
            line.chop(1); // the CR
            // The 75-octet limit includes the leading space of a continuation line, so it is
            // checked before that space is removed.
            QVERIFY2(line.size() <= 75, line.constData());
            if (line.startsWith(' ')) {
                ++continuations;
                line.remove(0, 1);
            }
            // Each physical line is whole UTF-8 on its own.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = decoder(line);
            QVERIFY2(!decoder.hasError(), line.constData());
            QCOMPARE(decoded.toUtf8(), line);
        }
        QVERIFY(continuations >= 4);
        // libical unfolds and unescapes the lines, so the summary must come back exactly as
        // stored.
        QCOMPARE(parse(ics).value(uid("rociste", 2)).summary, "Rociste: " + QStringList(4, HardText).join(u' '));
    }

    // A moved hearing gets a new SEQUENCE and LAST-MODIFIED, a deleted one
    // leaves the file, an untouched one keeps its stamps; an unchanged office
    // writes the same bytes again.
    void editsAndDeletesReachTheFile()
    {
        FixedClock clock(belgrade(QDate(2026, 3, 10), QTime(8, 0)));
        SmallOffice office;
        QTemporaryDir dir;
        const QString path = dir.filePath(CalendarFeed::fileName());
        // The test expects an empty string from a write that succeeds.
        QCOMPARE(CalendarFeed::write(office.db.connection(), path, OfficeId, {}), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray first = file.readAll();
        file.close();

        // Half an hour later with nothing changed, the file must match byte for byte, so neither
        // LAST-MODIFIED nor DTSTAMP may follow the clock for unchanged events.
        clock.set(belgrade(QDate(2026, 3, 10), QTime(8, 30)));
        QCOMPARE(CalendarFeed::write(office.db.connection(), path, OfficeId, {}), QString());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), first);
        file.close();

        // Only the time part of Vreme counts; the moved start below is 12:15 on 13 March.
        office.db.exec("UPDATE Rociste SET Datum='2026-03-13 00:00:00', Vreme='1899-12-30 12:15:00' "
                       "WHERE ID_Rocista=5; DELETE FROM Rociste WHERE ID_Rocista=2;");
        QCOMPARE(CalendarFeed::write(office.db.connection(), path, OfficeId, {}), QString());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QMap<QString, Event> events = parse(file.readAll());
        QVERIFY(!events.contains(uid("rociste", 2)));
        const Event moved = events.value(uid("rociste", 5));
        QCOMPARE(moved.start, QStringLiteral("20260313T121500"));
        // The moved hearing's SEQUENCE goes from 0 to 1, and its LAST-MODIFIED takes the clock's
        // 08:30 Belgrade, 07:30Z.
        QCOMPARE(moved.sequence, 1);
        QCOMPARE(moved.lastModified, QStringLiteral("20260310T073000Z"));
        const Event untouched = events.value(uid("rociste", 1));
        QCOMPARE(untouched.sequence, 0);
        // The hearing that did not change keeps the stamp of the first write, 07:00Z.
        QCOMPARE(untouched.lastModified, QStringLiteral("20260310T070000Z"));
    }

    // The publisher follows every committed change of the tables the events
    // are made of; a folder that is gone is said once.
    void publisherFollowsCommittedChanges()
    {
        FixedClock clock(belgrade(QDate(2026, 3, 10), QTime(8, 0)));
        SmallOffice office;
        QTemporaryDir dir;
        CalendarPublisher publisher(&office.db.connection());
        // Commits on the connection reach the publisher only through this connection; without it,
        // none of the writes below would start a rewrite.
        connect(office.db.connection().changes(), &TableChanges::committed, &publisher,
                &CalendarPublisher::tablesChanged);
        // With no folder set, publish does nothing and reports no error.
        QCOMPARE(publisher.publish(), QString()); // off: nothing to do
        publisher.setFolder(dir.path());
        publisher.setOffice(OfficeId, {});
        QCOMPARE(publisher.publish(), QString());
        const auto current = [&] {
            QFile file(publisher.filePath());
            // A file that cannot be opened yields an empty map, so the QTRY checks keep polling
            // instead of failing at once.
            return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : QMap<QString, Event>();
        };
        QVERIFY(current().contains(uid("rok", 1)));
        // Writes of the program's own statements, which the connection
        // announces on either engine.
        const auto write = [&office](const QString &sql) {
            ReadQuery statement(&office.db.connection());
            statement.setSql(sql);
            statement.exec();
        };

        // The rewrite runs beside the program, on a connection of its own.
        write("UPDATE Rok SET Status=True WHERE ID_Roka=1");
        // The rewrite runs apart from the test, so the result is polled until it shows up.
        QTRY_VERIFY(!current().contains(uid("rok", 1)));
        write("UPDATE Predmet SET Nadlezni_sud='Viši sud' WHERE ID_Predmeta=7");
        QTRY_COMPARE(current().value(uid("rociste", 1)).location, QStringLiteral("Viši sud"));
        // Waiting for the rewrite to finish keeps it from reaching the signal spies created next.
        QTRY_VERIFY(!publisher.isRewriting());

        // A rewrite that starts while another program holds the file waits
        // for it instead of failing as busy.
        {
            QSignalSpy failedMeanwhile(&publisher, &CalendarPublisher::failed);
            QSignalSpy done(&publisher, &CalendarPublisher::rewritten);
            auto held = std::make_unique<HeldDatabase>(office.db, "Rok", false);
            QVERIFY(held->isHeld());
            publisher.tablesChanged({"Rok"});
            // The table stays held for 300 ms after the change is announced; only after release
            // may the rewrite finish, and it must not fail in the meantime.
            QTest::qWait(300);
            held.reset();
            QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 10000); // on a server the reads did not wait
            QCOMPARE(failedMeanwhile.size(), 0);
        }

        // A change while a rewrite runs is written by one more run after it.
        QSignalSpy rewritten(&publisher, &CalendarPublisher::rewritten);
        write("UPDATE Rociste SET Opis='prvo' WHERE ID_Rocista=1");
        // Lets the first change start a rewrite, so the second change arrives while that rewrite
        // is running.
        QCoreApplication::processEvents();
        QVERIFY(publisher.isRewriting());
        write("UPDATE Rociste SET Opis='drugo' WHERE ID_Rocista=1");
        QVERIFY(rewritten.wait(10000));
        // After rewritten, the file must show the second description, not the first.
        QCOMPARE(current().value(uid("rociste", 1)).summary, QStringLiteral("Rociste: drugo"));

        QSignalSpy failed(&publisher, &CalendarPublisher::failed);
        // This folder is never created, so every rewrite from here on has nowhere to write.
        publisher.setFolder(dir.filePath("nema"));
        write("DELETE FROM Rociste WHERE ID_Rocista=1");
        write("DELETE FROM Rociste WHERE ID_Rocista=3");
        QCoreApplication::processEvents();
        write("DELETE FROM Rociste WHERE ID_Rocista=5");
        QCoreApplication::processEvents();
        QTRY_VERIFY(!publisher.isRewriting());
        // Three deletes, two of them with no event processing between them, lead to exactly one
        // failed signal.
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.at(0).at(0).toString().contains("ne postoji"));
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCalendarFeed)
#include "tst_calendarfeed.moc"
