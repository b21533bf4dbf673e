/*
 * Builds an iCalendar feed of hearings and open deadlines from the database and writes it to a
 * file only when the bytes differ. build first reads the previous file's events by UID. It then
 * emits the calendar header, every hearing, every deadline and the closing line, in that order. An
 * event whose fingerprint, an MD5 over the format version and everything the event shows, matches
 * the previous file's is copied byte for byte. Otherwise libical builds the event again with
 * SEQUENCE raised by one and LAST-MODIFIED set to now. An unchanged database therefore yields
 * identical bytes, and write leaves the file untouched.
 */
#include "CalendarFeed.h"

#include "data/Clock.h"
#include "data/ReadQuery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <libical/ical.h>
#include <memory>

namespace CalendarFeed {

namespace {

// Raised when what an event shows, or how it is written, changes, so that
// every event's SEQUENCE moves on once and the phones take the new form.
constexpr char FormatVersion[] = "1";
// A custom event property that holds the content fingerprint, read back from the previous file.
constexpr char FingerprintProperty[] = "X-VESTARA-FINGERPRINT";
// The zone used as TZID of timed events and as the calendar's default zone.
constexpr char TimeZone[] = "Europe/Belgrade";
// Central European time since 1996: summer time from the last Sunday of
// March, 02:00, to the last Sunday of October, 03:00.
constexpr char TimeZoneComponent[] = "BEGIN:VTIMEZONE\r\n"
                                     "TZID:Europe/Belgrade\r\n"
                                     "X-LIC-LOCATION:Europe/Belgrade\r\n"
                                     "BEGIN:DAYLIGHT\r\n"
                                     "TZNAME:CEST\r\n"
                                     "TZOFFSETFROM:+0100\r\n"
                                     "TZOFFSETTO:+0200\r\n"
                                     "DTSTART:19700329T020000\r\n"
                                     "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                                     "END:DAYLIGHT\r\n"
                                     "BEGIN:STANDARD\r\n"
                                     "TZNAME:CET\r\n"
                                     "TZOFFSETFROM:+0200\r\n"
                                     "TZOFFSETTO:+0100\r\n"
                                     "DTSTART:19701025T030000\r\n"
                                     "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                                     "END:STANDARD\r\n"
                                     "END:VTIMEZONE\r\n";
// Removed from the serialized header and appended again after the events.
constexpr char CalendarEnd[] = "END:VCALENDAR\r\n";

// Hearings from 30 days before today onward. The order by date, time and id keeps the output
// stable between runs, as the byte comparison in write needs.
const QStringList HearingSql = {
    "SELECT [Rociste].[ID_Rocista], [Rociste].[Datum], [Rociste].[Vreme], [Rociste].[Opis], [Rociste].[Odrzano], "
    "[Rociste].[Alarm], [Predmet].[Poslovni_broj], [Predmet].[Naziv], [Predmet].[Nadlezni_sud], [Predmet].[Sudija], "
    "[Klijent].[Ime], [Klijent].[Prezime], [Klijent].[Naziv]",
    "FROM (Rociste INNER JOIN Predmet ON [Rociste].[ID_Predmeta]=[Predmet].[ID_Predmeta]) "
    "INNER JOIN Klijent ON [Predmet].[ID_Klijenta]=[Klijent].[ID_Klijenta]",
    "WHERE [Rociste].[Datum]>=DateAdd(\"d\",-30,Date())",
    "ORDER BY [Rociste].[Datum], [Rociste].[Vreme], [Rociste].[ID_Rocista];"};

// Only deadlines with Status false, from 30 days before today onward, ordered by date and id.
const QStringList DeadlineSql = {
    "SELECT [Rok].[ID_Roka], [Rok].[Datum], [Rok].[Opis], [Predmet].[Poslovni_broj], [Predmet].[Naziv], "
    "[Klijent].[Ime], [Klijent].[Prezime], [Klijent].[Naziv]",
    "FROM (Rok INNER JOIN Predmet ON [Rok].[ID_Predmeta]=[Predmet].[ID_Predmeta]) "
    "INNER JOIN Klijent ON [Predmet].[ID_Klijenta]=[Klijent].[ID_Klijenta]",
    "WHERE [Rok].[Status]=False AND [Rok].[Datum]>=DateAdd(\"d\",-30,Date())",
    "ORDER BY [Rok].[Datum], [Rok].[ID_Roka];"};

struct Stamp
{
    // The previous SEQUENCE. A changed event is written with this value plus one.
    int sequence = 0;
    QByteArray lastModified;
    // The hex MD5 read from the fingerprint property.
    QByteArray fingerprint;
    // The event as the previous file has it, from BEGIN:VEVENT to the end
    // of END:VEVENT: written again as it is when its content is unchanged.
    QByteArrayView text;
};

// SEQUENCE, LAST-MODIFIED and the fingerprint of each event of a file this
// program wrote, by UID. Folded lines are joined first.
QHash<QByteArray, Stamp> readStamps(const QByteArray &file)
{
    // text is a view into `file`, so the bytes passed in must outlive the returned map.
    QHash<QByteArray, Stamp> stamps;
    QByteArray uid;
    Stamp stamp;
    bool inEvent = false;
    qsizetype eventStart = 0;
    // `begin` and `end`: where the logical line starts in the file, and
    // where the next one does.
    const auto take = [&](const QByteArray &line, qsizetype begin, qsizetype end) {
        // A new event resets the UID and the stamp and records where its text starts.
        if (line == "BEGIN:VEVENT") {
            inEvent = true;
            uid.clear();
            stamp = Stamp();
            eventStart = begin;
        } else if (line == "END:VEVENT") {
            // An event without a UID is not kept.
            if (inEvent && !uid.isEmpty()) {
                stamp.text = QByteArrayView(file.constData() + eventStart, end - eventStart);
                stamps.insert(uid, stamp);
            }
            inEvent = false;
        } else if (inEvent) {
            if (line.startsWith("UID:"))
                uid = line.mid(4);
            else if (line.startsWith("SEQUENCE:"))
                stamp.sequence = line.mid(9).toInt();
            else if (line.startsWith("LAST-MODIFIED:"))
                stamp.lastModified = line.mid(14);
            else if (line.startsWith(FingerprintProperty) && line.size() > int(sizeof FingerprintProperty) - 1 &&
                     line.at(sizeof FingerprintProperty - 1) == ':')
                stamp.fingerprint = line.mid(sizeof FingerprintProperty);
        }
    };
    // Events are reused only from a file with the line ends this program writes.
    if (!file.contains("\r\n"))
        return stamps;
    // logical collects one unfolded line. A physical line that begins with a space or a tab
    // continues it, with that first character dropped.
    QByteArray logical;
    qsizetype logicalStart = 0;
    qsizetype start = 0;
    while (start < file.size()) {
        qsizetype end = file.indexOf('\n', start);
        if (end < 0)
            end = file.size();
        QByteArrayView line(file.constData() + start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t')) {
            logical.append(line.sliced(1));
        } else {
            // A new line starts, so the finished previous one is handed over. Its end is where
            // this line begins, which makes an event's text include the line end after END:VEVENT.
            take(logical, logicalStart, start);
            logical = line.toByteArray();
            logicalStart = start;
        }
        // The clamp ends the loop when the last line has no newline.
        start = std::min(end + 1, file.size());
    }
    // The last logical line is handed over too, ending at the end of the file.
    take(logical, logicalStart, file.size());
    return stamps;
}

QByteArray utf8(const ReadQuery &q, int i) { return q.utf8(i).toByteArray(); }

// "Ime Prezime Naziv", the empty parts left out.
QByteArray clientName(const ReadQuery &q, int first)
{
    // Reads the three columns from `first` on and joins the non-blank ones with single spaces.
    QByteArray name;
    for (int i = first; i < first + 3; ++i) {
        const QByteArray part = utf8(q, i).trimmed();
        if (part.isEmpty())
            continue;
        if (!name.isEmpty())
            name += ' ';
        name += part;
    }
    return name;
}

void addLine(QByteArray &text, const char *label, const QByteArray &value)
{
    // Blank values add no line. Lines are joined with '\n'.
    if (value.trimmed().isEmpty())
        return;
    if (!text.isEmpty())
        text += '\n';
    text += label;
    text += value;
}

// A stored date or time text "yyyy-MM-dd hh:mm:ss" as libical's time; the
// time of day only when `withTime`.
icaltimetype timeOf(QByteArrayView date, QByteArrayView time, bool withTime)
{
    // The date text gives year, month and day at characters 0–3, 5–6 and 8–9. The time text gives
    // hour and minute at 11–12 and 14–15. A text too short for a part gives 0 for that part, and
    // validDate then rejects a zero month or day.
    icaltimetype t = icaltime_null_time();
    const auto number = [](QByteArrayView text, int from, int length) {
        return text.size() >= from + length ? text.sliced(from, length).toByteArray().toInt() : 0;
    };
    t.year = number(date, 0, 4);
    t.month = number(date, 5, 2);
    t.day = number(date, 8, 2);
    t.is_date = withTime ? 0 : 1;
    if (withTime) {
        t.hour = number(time, 11, 2);
        t.minute = number(time, 14, 2);
    }
    return t;
}

// The moment as text, for the fingerprint.
QByteArray timeKey(const icaltimetype &t)
{
    char text[32];
    // The trailing D or T keeps an all-day event apart from a timed event at midnight of the same
    // day.
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%c", t.year, t.month, t.day, t.hour, t.minute,
                  t.is_date ? 'D' : 'T');
    return QByteArray(text);
}

bool validDate(const icaltimetype &t)
{
    // The day is checked against the month's length, so a row whose date text is malformed is left
    // out of the feed.
    return t.year > 0 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= icaltime_days_in_month(t.month, t.year);
}

void addText(icalcomponent *event, icalproperty *property) { icalcomponent_add_property(event, property); }

class Writer
{
public:
    // The time of writing is formatted once, in UTC, and used as DTSTAMP and LAST-MODIFIED of
    // every rebuilt event.
    Writer(const QString &officeId, const QByteArray &previous, const QDateTime &now)
        : m_office(officeId.toUtf8()), m_stamps(readStamps(previous)),
          m_now(now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1())
    {}

    // The previous file's text of the event `uid` when `content` (everything
    // the event shows) is unchanged: then it is written again as it stands.
    // Otherwise empty, and the fingerprint to stamp the new event with.
    QByteArrayView unchanged(const QByteArray &uid, const QByteArray &content, QByteArray *fingerprint) const
    {
        *fingerprint =
            QCryptographicHash::hash(QByteArray(FormatVersion) + '\x1f' + content, QCryptographicHash::Md5).toHex();
        const auto it = m_stamps.constFind(uid);
        // Reuse also needs a LAST-MODIFIED in the old event. Without one the event is rebuilt.
        if (it != m_stamps.constEnd() && it->fingerprint == *fingerprint && !it->lastModified.isEmpty())
            return it->text;
        return {};
    }

    // UID, DTSTAMP, LAST-MODIFIED, SEQUENCE and the fingerprint of a new or changed event.
    void stamp(icalcomponent *event, const QByteArray &uid, const QByteArray &fingerprint)
    {
        Stamp stamp = m_stamps.value(uid);
        const bool known = m_stamps.contains(uid);
        // An event known from the previous file goes up by one, for example SEQUENCE 2 becomes 3.
        // A new event starts at 0. A previous file without CRLF line ends yields no stamps, so all
        // its events start over at 0.
        stamp.sequence = known ? stamp.sequence + 1 : 0;
        stamp.lastModified = m_now;
        const icaltimetype modified = icaltime_from_string(stamp.lastModified.constData());
        icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(modified));
        icalcomponent_add_property(event, icalproperty_new_lastmodified(modified));
        icalcomponent_add_property(event, icalproperty_new_sequence(stamp.sequence));
        icalproperty *mark = icalproperty_new_x(fingerprint.constData());
        icalproperty_set_x_name(mark, FingerprintProperty);
        icalcomponent_add_property(event, mark);
    }

    void append(QByteArray &out, icalcomponent *event)
    {
        // Takes ownership of `event`: it is serialized, the string is freed, and the component is
        // freed too.
        char *text = icalcomponent_as_ical_string_r(event);
        out.append(text);
        std::free(text);
        icalcomponent_free(event);
    }

    // For example kind "rok-" and id 42 give "rok-42@" followed by the office id.
    QByteArray uid(const char *kind, qint64 id) const { return kind + QByteArray::number(id) + '@' + m_office; }

private:
    QByteArray m_office;
    QHash<QByteArray, Stamp> m_stamps;
    QByteArray m_now;
};

icalproperty *withZone(icalproperty *property, bool timed)
{
    // Only timed values carry the TZID. All-day dates have no zone.
    if (timed)
        icalproperty_add_parameter(property, icalparameter_new_tzid(TimeZone));
    return property;
}

void writeHearings(DatabaseConnection &connection, Writer &writer, QByteArray &out)
{
    ReadQuery q(&connection);
    q.setSql(HearingSql);
    for (q.open(); !q.eof(); q.next()) {
        const qint64 id = q.integer(0);
        // A hearing with a null time becomes an all-day event.
        const bool timed = !q.isNull(2);
        icaltimetype start = timeOf(q.utf8(1), q.utf8(2), timed);
        if (!validDate(start))
            continue;
        icaltimetype end = start;
        // A timed hearing lasts one hour. An all-day one ends on the next day.
        if (timed)
            icaltime_adjust(&end, 0, 1, 0, 0);
        else
            icaltime_adjust(&end, 1, 0, 0, 0);
        const bool held = q.integer(4) != 0;
        // A hearing already held gets no alarm, and its summary says it was held.
        const qint64 alarm = held ? 0 : q.integer(5);
        const QByteArray summary = (held ? "Rociste (odrzano): " : "Rociste: ") + utf8(q, 3);
        const QByteArray court = utf8(q, 8);
        QByteArray description;
        addLine(description, "Predmet: ", (utf8(q, 6) + ' ' + utf8(q, 7)).trimmed());
        addLine(description, "Sudija: ", utf8(q, 9));
        addLine(description, "Klijent: ", clientName(q, 10));

        const QByteArray uid = writer.uid("rociste-", id);
        QByteArray fingerprint;
        // The alarm minutes are part of the fingerprint, so changing only the alarm rebuilds the
        // event.
        const QByteArrayView same = writer.unchanged(uid,
                                                     timeKey(start) + '\x1f' + summary + '\x1f' + court + '\x1f' +
                                                         description + '\x1f' + QByteArray::number(alarm),
                                                     &fingerprint);
        // An unchanged event is copied as the previous file has it, and libical is not used.
        if (!same.isEmpty()) {
            out.append(same);
            continue;
        }
        icalcomponent *event = icalcomponent_new_vevent();
        writer.stamp(event, uid, fingerprint);
        icalcomponent_add_property(event, withZone(icalproperty_new_dtstart(start), timed));
        icalcomponent_add_property(event, withZone(icalproperty_new_dtend(end), timed));
        addText(event, icalproperty_new_summary(summary.constData()));
        if (!court.trimmed().isEmpty())
            addText(event, icalproperty_new_location(court.constData()));
        if (!description.isEmpty())
            addText(event, icalproperty_new_description(description.constData()));
        // An alarm of 0 or less adds no VALARM. Otherwise it fires that many minutes before the
        // start.
        if (alarm > 0) {
            icalcomponent *valarm = icalcomponent_new_valarm();
            icaltriggertype trigger{};
            trigger.time = icaltime_null_time();
            trigger.duration = icaldurationtype_null_duration();
            trigger.duration.is_neg = 1;
            trigger.duration.minutes = unsigned(alarm); // "-PT<Alarm>M", as the minutes are stored
            icalcomponent_add_property(valarm, icalproperty_new_trigger(trigger));
            icalcomponent_add_property(valarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(valarm, icalproperty_new_description(summary.constData()));
            icalcomponent_add_component(event, valarm);
        }
        writer.append(out, event);
    }
}

void writeDeadlines(DatabaseConnection &connection, Writer &writer, QByteArray &out)
{
    ReadQuery q(&connection);
    q.setSql(DeadlineSql);
    for (q.open(); !q.eof(); q.next()) {
        const qint64 id = q.integer(0);
        icaltimetype day = timeOf(q.utf8(1), {}, false);
        if (!validDate(day))
            continue;
        icaltimetype next = day;
        // A deadline is an all-day event ending on the next day.
        icaltime_adjust(&next, 1, 0, 0, 0);
        const QByteArray summary = "Rok: " + utf8(q, 2);
        QByteArray description;
        addLine(description, "Predmet: ", (utf8(q, 3) + ' ' + utf8(q, 4)).trimmed());
        addLine(description, "Klijent: ", clientName(q, 5));

        const QByteArray uid = writer.uid("rok-", id);
        QByteArray fingerprint;
        const QByteArrayView same =
            writer.unchanged(uid, timeKey(day) + '\x1f' + summary + '\x1f' + description, &fingerprint);
        if (!same.isEmpty()) {
            out.append(same);
            continue;
        }
        icalcomponent *event = icalcomponent_new_vevent();
        writer.stamp(event, uid, fingerprint);
        icalcomponent_add_property(event, icalproperty_new_dtstart(day));
        icalcomponent_add_property(event, icalproperty_new_dtend(next));
        addText(event, icalproperty_new_summary(summary.constData()));
        if (!description.isEmpty())
            addText(event, icalproperty_new_description(description.constData()));
        // Transparent, so the deadline does not mark the day as busy.
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        writer.append(out, event);
    }
}

QByteArray header(const QString &calendarName)
{
    icalcomponent *calendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Kalvora//Vestara 1.0//SR"));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    // A blank name falls back to the default calendar name.
    const QByteArray name = (calendarName.trimmed().isEmpty() ? QStringLiteral("Vestara") : calendarName).toUtf8();
    const auto addX = [calendar](const char *key, const char *value) {
        icalproperty *property = icalproperty_new_x(value);
        icalproperty_set_x_name(property, key);
        icalcomponent_add_property(calendar, property);
    };
    addX("X-WR-CALNAME", name.constData());
    addX("X-WR-TIMEZONE", TimeZone);
    // How often a subscribed phone should look again.
    addX("X-PUBLISHED-TTL", "PT1H");
    icalcomponent_add_component(calendar, icalcomponent_new_from_string(TimeZoneComponent));
    char *text = icalcomponent_as_ical_string_r(calendar);
    QByteArray out(text);
    std::free(text);
    icalcomponent_free(calendar);
    // This relies on the serialized calendar ending exactly in CalendarEnd.
    out.chop(int(sizeof CalendarEnd) - 1); // the events go before the end
    return out;
}

} // namespace

QString fileName() { return QStringLiteral("vestara.ics"); }

QStringList statements() { return {HearingSql.join(u'\n'), DeadlineSql.join(u'\n')}; }

// A new random UUID as 32 hex digits, used after '@' in every UID.
QString newOfficeId() { return QUuid::createUuid().toString(QUuid::Id128); }

QByteArray build(DatabaseConnection &connection, const QString &officeId, const QString &calendarName,
                 const QByteArray &previous, const QDateTime &now)
{
    Writer writer(officeId, previous, now);
    QByteArray out = header(calendarName);
    // Reserves at least 1 MiB, or the previous size plus 64 KiB when that is larger.
    out.reserve(std::max<qsizetype>(previous.size() + (1 << 16), 1 << 20));
    // Hearings come before deadlines. Swapping them would change the bytes of an otherwise
    // unchanged feed.
    writeHearings(connection, writer, out);
    writeDeadlines(connection, writer, out);
    out.append(CalendarEnd);
    icalmemory_free_ring(); // libical's scratch buffers of this thread
    return out;
}

QString write(DatabaseConnection &connection, const QString &path, const QString &officeId, const QString &calendarName)
{
    // The other overload takes the moment of writing explicitly.
    return write(connection, path, officeId, calendarName, Clock::now());
}

QString write(DatabaseConnection &connection, const QString &path, const QString &officeId, const QString &calendarName,
              const QDateTime &now)
{
    QByteArray previous;
    QFile old(path);
    // A missing or unreadable file counts as empty previous content, so every event is rebuilt.
    if (old.exists() && old.open(QIODevice::ReadOnly))
        previous = old.readAll();
    old.close();
    const QByteArray content = build(connection, officeId, calendarName, previous, now);
    // Identical content is not written, and the file keeps its timestamp.
    if (content == previous)
        return QString();
    QSaveFile file(path);
    // QSaveFile replaces the file only on a successful commit, so a failed write leaves the old
    // feed in place. The error text names the path and the reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return QStringLiteral("Kalendar ne moze da se zapise u %1: %2.")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    return QString();
}

} // namespace CalendarFeed
