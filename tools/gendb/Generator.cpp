/*
 * Fills a freshly created SQLite database with a made-up law office whose table sizes come from a
 * named Tier. generate creates the schema, opens the file and runs OfficeWriter inside one
 * transaction. It then counts each table's rows, and on a GenDbError it clears the result and
 * removes the file. OfficeWriter's steps depend on their order: cases reference client ids, and
 * deadlines, hearings and filings draw their days from the case plans. Every draw comes from one
 * generator seeded with Seed. Days are integers relative to today, turned into stored text by
 * Calendar.
 */
#include "Generator.h"

#include "Names.h"
#include "Random.h"
#include "RowTexts.h"
#include "Schema.h"
#include "SqliteInsert.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace GenDb {
namespace {

using namespace GenDbNames;
using namespace GenDbTexts;

// Fixed seed for the writer's only random generator.
constexpr std::uint32_t Seed = 190312;
// Today and the seven days after it each get perDay deadlines and hearings on running cases.
constexpr int DaysAheadWatched = 7;
// Starts after the courts' usual hours, so that some of today's hearings are
// still ahead at whatever hour the benchmark runs.
constexpr int EveningMinutes[] = {16 * 60 + 45, 18 * 60 + 30, 20 * 60 + 15, 22 * 60, 23 * 60 + 45};
// Hearings without a fixed minute start at 8:00 plus a whole number of quarter hours.
constexpr int FirstHearingMinute = 8 * 60;
// The quarter index runs from 0 to 30, and 480 + 15 × 30 = 930 minutes is 15:30.
constexpr int LastHearingQuarter = 30; // 15:30

// Days are counted from today: negative in the past.
class Calendar
{
public:
    // m_first is negative, about ten years back, and m_last is 365 or 366. The date text of every
    // day in between is built once, so each row's date is a lookup.
    explicit Calendar(const QDate &today)
        : m_today(today), m_first(int(today.daysTo(today.addYears(-10)))), m_last(int(today.daysTo(today.addYears(1))))
    {
        m_texts.reserve(m_last - m_first + 1);
        for (int day = m_first; day <= m_last; ++day)
            m_texts.append(today.addDays(day).toString(u"yyyy-MM-dd") + QStringLiteral(" 00:00:00"));
    }
    int first() const { return m_first; }
    int last() const { return m_last; }
    QDate date(int day) const { return m_today.addDays(day); }
    // Indexed by day - m_first, e.g. day 0 with m_first = -3653 is entry 3653; the day must lie in
    // [first(), last()], as at() requires.
    const QString &stored(int day) const { return m_texts.at(day - m_first); }

private:
    QDate m_today;
    int m_first;
    int m_last;
    QStringList m_texts;
};

// client is an index into m_clientIds, not a database id; opened is at most 0.
struct CasePlan
{
    int client;
    int opened;
    int lastActive; // deadlines and hearings fall between the opening and this day
    bool finished;
    bool settled;
};

// A deadline, hearing or filing before its row is written; sorted by day, the
// keys grow with time as in an office's real file.
struct Child
{
    int day;
    int caseIndex;
    int minute = -1; // a hearing's fixed start; -1 for a quarter hour of the usual hours
    // The defaulted comparison orders by day, then caseIndex, then minute, so sorting puts rows in
    // time order.
    auto operator<=>(const Child &) const = default;
};

class OfficeWriter
{
public:
    // Holds the tier by reference and the connection without owning it; generate closes the
    // connection.
    OfficeWriter(sqlite3 *db, const Tier &tier, const QDate &today)
        : m_db(db), m_tier(tier), m_calendar(today), m_random(Seed)
    {}

    // The steps run in this order because later steps read what earlier ones stored.
    void write(Result &result)
    {
        writeClients();
        planCases();
        writeCases();
        writeDeadlines();
        writeHearings();
        writeFilings();
        writeTemplates();
        // The busy indexes are turned into the database ids the rows received.
        result.busyClientId = m_clientIds.at(m_busyClient);
        result.busyCaseId = m_caseIds.at(m_busyCase);
    }

private:
    void writeClients()
    {
        SqliteInsert insert(m_db, "INSERT INTO Klijent (Ime, Prezime, Naziv, Broj_licne_karte, Broj_pasosa,"
                                  " Adresa, Telefon, Ziro_racun, Napomena) VALUES (?,?,?,?,?,?,?,?,?)");
        // The busy client sits at index clients / 3, e.g. 16 of 50.
        m_busyClient = m_tier.clients / 3;
        m_clientIds.reserve(m_tier.clients);
        for (int i = 0; i < m_tier.clients; ++i) {
            const bool busy = i == m_busyClient;
            // The busy client is always a company, with a fixed name.
            const bool company = busy || m_random.percent(22);
            const Person person = GenDbTexts::person(m_random);
            const City &home = city(m_random);
            QString name;
            if (busy)
                name = QStringLiteral("Đorđević i sinovi d.o.o.");
            else if (company)
                name = companyName(m_random);
            else if (m_random.percent(5))
                name = m_random.pick(personTitles()).toString();
            // The nine values follow the column order of the statement; companies get no identity
            // card or passport number, but always a bank account.
            insert.text(person.firstName)
                .text(person.surname)
                .text(name)
                .text(company ? QString() : digits(m_random, 9))
                .text(!company && m_random.percent(30) ? digits(m_random, 9) : QString())
                .text(address(m_random, home))
                .text(phone(m_random, home))
                .text(company || m_random.percent(40) ? bankAccount(m_random) : QString())
                .text(m_random.percent(10) ? m_random.pick(clientRemarks()).toString() : QString());
            // run() gives the new row id, so index i in m_clientIds maps client i to its id.
            m_clientIds.push_back(insert.run());
        }
    }

    // Every client has a case; one has several hundred and every twentieth
    // (firms, long-standing clients) gets more than its share.
    void planCases()
    {
        // One entry per client first, so every client owns a case, then busyClientCases - 1 more
        // for the busy client. The rest are 30% a multiple of 20 and otherwise any client; with 50
        // clients the multiples are 0, 20 and 40.
        std::vector<int> owners;
        owners.reserve(m_tier.cases);
        for (int client = 0; client < m_tier.clients; ++client)
            owners.push_back(client);
        for (int i = 1; i < m_tier.busyClientCases; ++i)
            owners.push_back(m_busyClient);
        while (int(owners.size()) < m_tier.cases) {
            owners.push_back(m_random.percent(30) ? m_random.between(0, (m_tier.clients - 1) / 20) * 20
                                                  : m_random.between(0, m_tier.clients - 1));
        }
        // Shuffling spreads each client's cases over the opening days paired with them below.
        m_random.shuffle(std::span<int>(owners));

        // Opening days are sorted and paired by position, so case keys grow with the opening date.
        std::vector<int> opened(owners.size());
        for (int &day : opened)
            day = m_random.between(m_calendar.first(), 0);
        std::sort(opened.begin(), opened.end());

        m_cases.reserve(owners.size());
        for (std::size_t i = 0; i < owners.size(); ++i) {
            CasePlan plan{owners[i], opened[i], 0, false, false};
            const int age = -plan.opened;
            // The finished share grows with age: 90% past five years, 65% past two, 35% past one,
            // else 10%; an age of 800 days gives 65.
            const int finishedShare = age > 5 * 365 ? 90 : age > 2 * 365 ? 65 : age > 365 ? 35 : 10;
            plan.finished = m_random.percent(finishedShare);
            plan.settled = m_random.percent(plan.finished ? 80 : 20);
            // A running case stays active from today up to the calendar's end. A finished case
            // stops 60 to 1500 days after opening. If that lands on today or later it is redrawn
            // before today: opened -100 with a draw of 300 gives 200, redrawn in [-100, -1].
            if (!plan.finished)
                plan.lastActive = m_random.between(0, m_calendar.last());
            else if (plan.lastActive = plan.opened + m_random.between(60, 1500); plan.lastActive >= 0)
                plan.lastActive = m_random.between(plan.opened, std::max(plan.opened, -1));
            m_cases.push_back(plan);
        }

        // The busy client's oldest case is still running: it has gathered
        // the most deadlines, hearings and filings.
        m_busyCase = int(
            std::find_if(m_cases.begin(), m_cases.end(), [&](const CasePlan &c) { return c.client == m_busyClient; }) -
            m_cases.begin());
        // find_if always succeeds because the busy client was given cases. Its first case is the
        // oldest one, since cases are in opening order, and it is forced to run to the calendar's
        // end.
        CasePlan &busy = m_cases[m_busyCase];
        busy.finished = false;
        busy.settled = false;
        busy.lastActive = m_calendar.last();
    }

    // The case number is "mark n/year" from the opening year; the opening date is stored as
    // dd.MM.yyyy, unlike the children's day texts.
    void writeCases()
    {
        SqliteInsert insert(m_db, "INSERT INTO Predmet (ID_Klijenta, Poslovni_broj, Naziv, Datum_formiranja,"
                                  " Suprotna_strana, Nadlezni_sud, Sudija, Zavrsen, Izmirene_obaveze, Napomena)"
                                  " VALUES (?,?,?,?,?,?,?,?,?,?)");
        m_caseIds.reserve(m_cases.size());
        for (const CasePlan &plan : m_cases) {
            const CaseKind &kind = caseKind(m_random);
            const City &place = city(m_random);
            const QDate opened = m_calendar.date(plan.opened);
            const QString number =
                QStringLiteral("%1 %2/%3").arg(kind.mark).arg(m_random.between(1, 9999)).arg(opened.year());
            QString name = m_random.pick(kind.caseNames).toString();
            QString opponent;
            // A kind's fixed opponent may carry %1, filled with the place's locative.
            if (!kind.opponent.isEmpty()) {
                opponent = kind.opponent.contains(u"%1") ? kind.opponent.toString().arg(place.locative)
                                                         : kind.opponent.toString();
            } else if (m_random.percent(60)) {
                const Person other = person(m_random);
                opponent = other.fullName();
                const QString named = name + QStringLiteral(" - ") + other.surname;
                // The opponent's surname is added only if the name stays within 50 characters.
                if (named.size() <= 50)
                    name = named;
            } else {
                opponent = companyName(m_random);
            }
            insert.integer(m_clientIds.at(plan.client))
                .text(number)
                .text(fit(name, 50))
                .text(opened.toString(u"dd.MM.yyyy"))
                .text(opponent)
                .text(court(m_random, kind, place))
                .text(person(m_random).fullName())
                .integer(plan.finished)
                .integer(plan.settled)
                .text(m_random.percent(20) ? m_random.pick(caseRemarks()).toString() : QString());
            m_caseIds.push_back(insert.run());
        }
    }

    // Status is 1 for 90% of past deadlines and 3% of future ones.
    void writeDeadlines()
    {
        SqliteInsert insert(m_db, "INSERT INTO Rok (ID_Predmeta, Datum, Opis, Status) VALUES (?,?,?,?)");
        for (const Child &child : planChildren(m_tier.deadlines, m_tier.busyCaseChildren, Kind::Deadline)) {
            insert.integer(m_caseIds.at(child.caseIndex))
                .text(m_calendar.stored(child.day))
                .text(m_random.pick(deadlineTexts()).toString())
                .integer(m_random.percent(child.day < 0 ? 90 : 3));
            insert.run();
        }
    }

    // The time is stored on the date 1899-12-30. Evening minute 1005 gives "16:45", and quarter 6
    // gives 480 + 90 = 570, "09:30". Alarm rolls 0–9 give 0, 10–19 give 30 and the rest 15.
    void writeHearings()
    {
        SqliteInsert insert(m_db, "INSERT INTO Rociste (ID_Predmeta, Datum, Vreme, Opis, Napomena, Odrzano, Alarm)"
                                  " VALUES (?,?,?,?,?,?,?)");
        for (const Child &child : planChildren(m_tier.hearings, m_tier.busyCaseChildren, Kind::Hearing)) {
            const int minute =
                child.minute >= 0 ? child.minute : FirstHearingMinute + 15 * m_random.between(0, LastHearingQuarter);
            const int alarmRoll = m_random.between(0, 99);
            insert.integer(m_caseIds.at(child.caseIndex))
                .text(m_calendar.stored(child.day))
                .text(QStringLiteral("1899-12-30 %1:%2:00")
                          .arg(minute / 60, 2, 10, QLatin1Char('0'))
                          .arg(minute % 60, 2, 10, QLatin1Char('0')))
                .text(m_random.pick(hearingTexts()).toString())
                .text(m_random.percent(15) ? m_random.pick(hearingRemarks()).toString() : QString())
                .integer(child.day < 0 && m_random.percent(85))
                .integer(alarmRoll < 10   ? 0
                         : alarmRoll < 20 ? 30
                                          : 15);
            insert.run();
        }
    }

    // The busy case gets half as many filings as deadlines or hearings.
    void writeFilings()
    {
        SqliteInsert insert(m_db, "INSERT INTO Podnesak (ID_Predmeta, Ime_podneska, Datum_kreiranja) VALUES (?,?,?)");
        for (const Child &child : planChildren(m_tier.filings, m_tier.busyCaseChildren / 2, Kind::Filing)) {
            insert.integer(m_caseIds.at(child.caseIndex))
                .text(m_random.pick(filingNames()).toString())
                .text(m_calendar.stored(child.day));
            insert.run();
        }
    }

    // Names repeat over the variants, then get a running number, so every
    // template has a name of its own within the column's 50 characters.
    void writeTemplates()
    {
        // With 10 names and 4 variants, i = 45 takes name 5 and variant (45 / 10) % 4 = 0 in round
        // 45 / 40 = 1, so it gets " (2)"; the first round has no suffix.
        SqliteInsert insert(m_db, "INSERT INTO Sablon (Ime_sablona, Datum_kreiranja, Opis) VALUES (?,?,?)");
        const int names = int(templateNames().size());
        const int variants = int(templateVariants().size());
        for (int i = 0; i < m_tier.templates; ++i) {
            QString name = templateNames()[i % names].toString();
            name += templateVariants()[(i / names) % variants];
            if (const int round = i / (names * variants); round > 0)
                name += QStringLiteral(" (%1)").arg(round + 1);
            insert.text(fit(name, 50))
                .text(m_calendar.stored(m_random.between(m_calendar.first(), 0)))
                .text(m_random.pick(templateDescriptions()).toString());
            insert.run();
        }
    }

    enum class Kind { Deadline, Hearing, Filing };

    // Deadlines and hearings fall within their case's active years and up to
    // a year ahead, hearings on working days; a few of each are pinned on
    // today and the next days. Filings are made up to today.
    std::vector<Child> planChildren(int count, int busyCount, Kind kind)
    {
        std::vector<Child> children;
        children.reserve(count);
        for (int i = 0; i < std::min(busyCount, count); ++i)
            children.push_back({dayOf(m_busyCase, kind), m_busyCase});
        if (kind != Kind::Filing) {
            for (int day = 0; day <= DaysAheadWatched; ++day) {
                for (int i = 0; i < m_tier.perDay; ++i)
                    children.push_back({day, runningCase()});
            }
            if (kind == Kind::Hearing) {
                for (int minute : EveningMinutes)
                    children.push_back({0, runningCase(), minute});
            }
        }
        while (int(children.size()) < count) {
            const int caseIndex = m_random.between(0, int(m_cases.size()) - 1);
            children.push_back({dayOf(caseIndex, kind), caseIndex});
        }
        std::sort(children.begin(), children.end());
        return children;
    }

    // A filing's upper bound is capped at today; std::max keeps the range from inverting. A
    // Saturday hearing moves to Friday, or to Monday at the calendar's start, and a Sunday one
    // moves to Monday, or to Friday at its end.
    int dayOf(int caseIndex, Kind kind)
    {
        const CasePlan &plan = m_cases[caseIndex];
        const int last = kind == Kind::Filing ? std::min(plan.lastActive, 0) : plan.lastActive;
        int day = m_random.between(plan.opened, std::max(plan.opened, last));
        if (kind == Kind::Hearing) {
            const int weekday = m_calendar.date(day).dayOfWeek();
            if (weekday == Qt::Saturday)
                day = day - 1 >= m_calendar.first() ? day - 1 : day + 2;
            else if (weekday == Qt::Sunday)
                day = day + 1 <= m_calendar.last() ? day + 1 : day - 2;
        }
        return day;
    }

    // Gives up after 1000 draws and falls back to the busy case, which planCases keeps running.
    int runningCase()
    {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const int caseIndex = m_random.between(0, int(m_cases.size()) - 1);
            if (!m_cases[caseIndex].finished)
                return caseIndex;
        }
        return m_busyCase;
    }

    sqlite3 *m_db;
    const Tier &m_tier;
    Calendar m_calendar;
    GenDbRandom m_random;
    std::vector<qint64> m_clientIds;
    std::vector<CasePlan> m_cases;
    std::vector<qint64> m_caseIds;
    int m_busyClient = 0;
    int m_busyCase = 0;
};

// Table names come from the fixed list in generate. The result is -1 when prepare or step fails,
// and finalizing a null statement does nothing.
qint64 countRows(sqlite3 *db, const QString &table)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table).toUtf8();
    qint64 count = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

} // namespace

// The name must match exactly, including case; an unknown name gives std::nullopt.
std::optional<Tier> tierNamed(const QString &name)
{
    static const Tier tiers[] = {
        {QStringLiteral("tiny"), 50, 120, 300, 300, 150, 10, 20, 16, 2},
        {QStringLiteral("solo"), 2000, 5000, 15000, 15000, 8000, 100, 150, 100, 3},
        {QStringLiteral("large"), 20000, 60000, 200000, 200000, 100000, 1000, 400, 400, 6},
    };
    for (const Tier &tier : tiers) {
        if (tier.name == name)
            return tier;
    }
    return std::nullopt;
}

// A schema error is returned before anything is opened. Afterwards the connection is closed on
// both paths, and a failed file is deleted.
Result generate(const QString &path, const Tier &tier, const QDate &today)
{
    Result result;
    result.error = Schema::createDatabase(path);
    if (!result.error.isEmpty())
        return result;

    sqlite3 *db = nullptr;
    try {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw GenDbError(db ? sqlite3_errmsg(db) : "out of memory");
        // The file is new and only ours until the end: a crash costs nothing
        // but a rerun, so the journal may stay in memory.
        execSql(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;");
        // All inserts share one transaction, committed only after every table is written.
        execSql(db, "BEGIN");
        OfficeWriter(db, tier, today).write(result);
        execSql(db, "COMMIT");
        // Rows are counted after the commit, in table order, for the caller's report.
        for (const char *table : {"Klijent", "Predmet", "Rok", "Rociste", "Podnesak", "Sablon"})
            result.rows.append({QString::fromLatin1(table), countRows(db, QString::fromLatin1(table))});
    } catch (const GenDbError &error) {
        // Partial ids and counts are discarded so that a failed result carries only the error.
        result = Result();
        result.error =
            QStringLiteral("Popunjavanje baze \"%1\" nije uspelo: %2").arg(path, QString::fromUtf8(error.what()));
    }
    sqlite3_close(db);
    if (!result.error.isEmpty())
        QFile::remove(path);
    return result;
}

} // namespace GenDb
