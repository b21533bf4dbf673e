// The statements' dialect, run against SQLite: each construct by its meaning.
#include "Records.h"
#include "TestSupport.h"
#include "alarm/DAlarm.h"
#include "dashboard/SearchFilters.h"
#include "data/DbError.h"
#include "data/JetSql.h"
#include "data/ReadQuery.h"
#include "data/TextCollation.h"

#include <QtTest>

using namespace TestSupport;

// Qt Test suite that runs statements written in the program's Jet dialect through ReadQuery on
// each engine and checks their results and, on the file engine, their query plans. Data slots add
// one row per engine, and each test builds a fresh TestDatabase for that row.
class TestDialect : public QObject
{
    Q_OBJECT

private:
    // Opens the statement and returns the first column of the first row, or an invalid QVariant
    // when no row comes back. On a DbError it logs the detail next to the untranslated statement
    // and rethrows, so the test fails with the exception.
    QVariant scalar(DatabaseConnection &c, const QString &jet, const QVariantMap &params = {})
    {
        ReadQuery q(&c);
        q.setSql(jet);
        q.setParams(params);
        try {
            q.open();
        } catch (const DbError &e) {
            qWarning("%s in %s", qPrintable(e.detail()), qPrintable(jet));
            throw;
        }
        return q.eof() ? QVariant() : q.value(0);
    }

    // Clients with Serbian surnames in mixed case and with diacritics, for the Like, collation and
    // comparison checks. Client 1 has only a finished case (10), and client 2 has an open one
    // (11), so the Exists check counts 1. Case 10 gets two deadlines on either side of the month
    // end.
    static void fixture(TestDatabase &db)
    {
        // Stored in capitals so that comparing with "ćosić" shows that case is ignored.
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "ĆOSIĆ"});
        // No first name is given, so the join test sees a null Ime and expects " Čolić".
        addClient(db, {.id = 2, .prezime = "Čolić", .naziv = "Firma"});
        addClient(db, {.id = 3, .ime = "Đorđe", .prezime = "Cvetković"});
        addClient(db, {.id = 4, .ime = "Sava", .prezime = "Šarić"});
        addClient(db, {.id = 5, .ime = "Sima", .prezime = "Savić"});
        addClient(db, {.id = 6, .ime = "Dara", .prezime = "Davidović"});
        addClient(db, {.id = 7, .ime = "Zoran", .prezime = "Žikić"});
        addClient(db, {.id = 8, .ime = "Đura", .prezime = "Đurić"});
        addCase(db, 1, {.id = 10, .naziv = "Spor", .zavrsen = true});
        addCase(db, 2, {.id = 11, .naziv = "Ugovor"});
        // Deadlines 17 and 18 sit on 2026-01-31 and 2026-02-01, so with the clock on the 31st the
        // window size decides whether one or both are counted.
        addDeadline(db, 10, {.id = 17, .datum = QDate(2026, 1, 31), .opis = "a"});
        addDeadline(db, 10, {.id = 18, .datum = QDate(2026, 2, 1), .opis = "b"});
    }

    // The rows of constructs() whose answer is the server's own.
    static QVariant serverAnswer(const QByteArray &row, const QVariant &fileAnswer)
    {
        // The server's calendar ends in the year 294276.
        if (row == "DateAdd d of the largest 32-bit number")
            return QVariant();
        // Every other row expects the same answer on the server as on the file.
        return fileAnswer;
    }

private slots:
    // A null expected value means the result must be null; any other value is compared as text.
    void constructs_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QVariant>("expected");
        // 23:30:15 lets a 45-minute add cross midnight to 00:15:15, and 00:05 tests the leading
        // zeros of Format.
        const QDateTime eve(QDate(2026, 1, 31), QTime(23, 30, 15));
        const QDateTime early(QDate(2026, 1, 31), QTime(0, 5));
        const QDateTime late(QDate(2026, 1, 31), QTime(23, 59));
        // Each tag starts with the engine name, and constructs() cuts a prefix the length of
        // "postgresql: " on the server before asking serverAnswer.
        for (const auto engine : enginesOf(Engines::Both)) {
            const char *tag = engineName(engine);
            QTest::addRow("%s: Date() is today at midnight", tag)
                << int(engine) << eve << "SELECT Date()" << QVariant("2026-01-31 00:00:00");
            QTest::addRow("%s: Now()", tag) << int(engine) << eve << "SELECT Now()" << QVariant("2026-01-31 23:30:15");
            QTest::addRow("%s: DateAdd d across month end", tag)
                << int(engine) << eve << "SELECT DateAdd(\"d\", 1, Date())" << QVariant("2026-02-01 00:00:00");
            QTest::addRow("%s: DateAdd n across midnight", tag)
                << int(engine) << eve << "SELECT DateAdd(\"n\",45,Now())" << QVariant("2026-02-01 00:15:15");
            // A number of minutes this large leaves the date range, so the result is null and not
            // an error.
            QTest::addRow("%s: DateAdd n of the largest stored number is null", tag)
                << int(engine) << eve << "SELECT DateAdd(\"n\",9223372036854775807,Now())" << QVariant();
            QTest::addRow("%s: DateAdd q of the smallest stored number is null", tag)
                << int(engine) << eve << "SELECT DateAdd(\"q\",-9223372036854775808,Now())" << QVariant();
            // 2147483647 days after 2026-01-31 falls in the year 5881636 on the file engine;
            // serverAnswer turns the server's expectation into null.
            QTest::addRow("%s: DateAdd d of the largest 32-bit number", tag)
                << int(engine) << eve << "SELECT DateAdd(\"d\",2147483647,Date())"
                << QVariant("5881636-08-10 00:00:00");
            QTest::addRow("%s: DatePart d", tag)
                << int(engine) << eve << "SELECT DatePart(\"d\",Date())" << QVariant(31);
            QTest::addRow("%s: DatePart m", tag)
                << int(engine) << eve << "SELECT DatePart(\"m\",Date())" << QVariant(1);
            QTest::addRow("%s: DatePart yyyy", tag)
                << int(engine) << eve << "SELECT DatePart(\"yyyy\",Date())" << QVariant(2026);
            // DateDiff "d" counts crossed calendar midnights, not 24-hour spans: two minutes apart
            // across midnight give 1.
            QTest::addRow("%s: DateDiff across midnight", tag)
                << int(engine) << eve << "SELECT DateDiff(\"d\", \"2026-01-31 23:59:00\", \"2026-02-01 00:01:00\")"
                << QVariant(1);
            QTest::addRow("%s: DateDiff same day", tag)
                << int(engine) << eve << "SELECT DateDiff(\"d\",Date(),Now())" << QVariant(0);
            // A second date earlier than the first gives a negative count: from Jan 31 23:30 back
            // to Jan 30 12:00 is -1.
            QTest::addRow("%s: DateDiff backwards", tag)
                << int(engine) << eve << "SELECT DateDiff(\"d\",Now(),\"2026-01-30 12:00:00\")" << QVariant(-1);
            QTest::addRow("%s: Format hhnn at 00:05", tag)
                << int(engine) << early << "SELECT Format(Now(),\"hhnn\")" << QVariant("0005");
            QTest::addRow("%s: Format hhnn at 23:59", tag)
                << int(engine) << late << "SELECT Format(Now(),\"hhnn\")" << QVariant("2359");
            // Upper-case HH must read as hours, the same as hh.
            QTest::addRow("%s: Format HH:nn", tag)
                << int(engine) << early << "SELECT Format(Now(), \"HH:nn\")" << QVariant("00:05");
            QTest::addRow("%s: Format of a null", tag)
                << int(engine) << eve << "SELECT Format(NULL,\"hhnn\")" << QVariant();
            // & treats null as empty text, so the result is "x" and not null.
            QTest::addRow("%s: & with a null", tag)
                << int(engine) << eve << "SELECT NULL & \"x\" & NULL" << QVariant("x");
            // Parsed as ("a" & "b") = "ab", which is true and reads back as 1.
            QTest::addRow("%s: & binds tighter than comparison", tag)
                << int(engine) << eve << "SELECT \"a\" & \"b\" = \"ab\"" << QVariant(1);
            // Parsed as "a" & (1 + 2), giving "a3".
            QTest::addRow("%s: & looser than +", tag) << int(engine) << eve << "SELECT \"a\" & 1 + 2" << QVariant("a3");
            QTest::addRow("%s: & looser than + on its left", tag)
                << int(engine) << eve << "SELECT 1 + 2 & \"b\"" << QVariant("3b");
            // The arithmetic is done first: "x" & (2*3-1) & "y" gives "x5y".
            QTest::addRow("%s: & around * and -", tag)
                << int(engine) << eve << "SELECT \"x\" & 2 * 3 - 1 & \"y\"" << QVariant("x5y");
            QTest::addRow("%s: & before a signed number", tag)
                << int(engine) << eve << "SELECT \"a\" & -1" << QVariant("a-1");
            // Parsed as ("n" & (7-2)) = "n5", true.
            QTest::addRow("%s: & with arithmetic under =", tag)
                << int(engine) << eve << "SELECT \"n\" & 7 - 2 = \"n5\"" << QVariant(1);
            // At 23:30:15 the call gives "2330", wrapped in brackets by the two & operators.
            QTest::addRow("%s: & of a function call", tag)
                << int(engine) << eve << "SELECT \"[\" & Format(Now(),\"hhnn\") & \"]\"" << QVariant("[2330]");
            // The server's booleans take no arithmetic; the statements only compare them.
            if (engine == DatabaseConnection::Engine::SQLite)
                QTest::addRow("%s: Yes/No/True/False", tag)
                    << int(engine) << eve << "SELECT Yes + 2*True + 4*No + 8*False" << QVariant(3);
            // Like ignores letter case, and % matches any tail.
            QTest::addRow("%s: Like prefix, other case", tag)
                << int(engine) << eve << "SELECT \"Petrović\" Like \"pet%\"" << QVariant(1);
            QTest::addRow("%s: Like prefix with c-acute", tag)
                << int(engine) << eve << "SELECT \"Ćosić\" Like \"ćo%\"" << QVariant(1);
            // Like also ignores the marks on letters, so "co%" finds Ćosić. exact_like takes the
            // pattern first and keeps the marks.
            QTest::addRow("%s: Like finds c-acute typed as c", tag)
                << int(engine) << eve << "SELECT \"Ćosić\" Like \"co%\"" << QVariant(1);
            QTest::addRow("%s: exact_like tells c from c-acute", tag)
                << int(engine) << eve << "SELECT exact_like(\"co%\", \"Ćosić\")" << QVariant(0);
            // The dialect's Like knows no escape character: a backslash is a letter.
            QTest::addRow("%s: Like with a backslash before %%", tag)
                << int(engine) << eve << "SELECT \"a\\b\" Like \"a\\%\"" << QVariant(1);
            // In C++ this is SELECT "P 12\" Like "p 12\": a backslash just before a closing quote
            // must not escape it.
            QTest::addRow("%s: Like ending in a backslash", tag)
                << int(engine) << eve << "SELECT \"P 12\\\" Like \"p 12\\\"" << QVariant(1);
            QTest::addRow("%s: exact_like with a backslash", tag)
                << int(engine) << eve << "SELECT exact_like(\"a\\%\", \"a\\b\")" << QVariant(1);
            // The expected 1 needs Š and Ć folded too, not only the ASCII letters.
            QTest::addRow("%s: = ignores case for every letter", tag)
                << int(engine) << eve << "SELECT \"ŠARIĆ\" = \"šarić\" COLLATE NOCASE" << QVariant(1);
            // A doubled quote inside a literal stands for one quote, so """" is a single double
            // quote, while the apostrophe in O'Brien is an ordinary letter.
            QTest::addRow("%s: quote inside a literal", tag)
                << int(engine) << eve << "SELECT \"O'Brien\" & \"\"\"\"" << QVariant("O'Brien\"");
            // A trailing semicolon followed by blank lines must still prepare and return 7.
            QTest::addRow("%s: trailing ; and blank lines", tag) << int(engine) << eve << "SELECT 7 ; \n\n  \n"
                                                                 << QVariant(7);
        }
    }

    // FixedClock pins what Date() and Now() return while it lives. Results are compared as text,
    // so an engine that returns 1 as a number or as a boolean passes either way.
    void constructs()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, jet);
        QFETCH(QVariant, expected);
        TestDatabase db(rowEngine());
        if (db.onServer())
            expected = serverAnswer(QByteArray(QTest::currentDataTag()).mid(sizeof("postgresql: ") - 1), expected);
        FixedClock clock(now);
        const QVariant actual = scalar(db.connection(), jet);
        // A null is checked with isNull(), since toString() of a null is empty and would also
        // match an empty string. On failure the translated statement is printed.
        if (expected.isNull())
            QVERIFY2(actual.isNull(), qPrintable(JetSql::translate(jet)));
        else
            QCOMPARE(actual.toString(), expected.toString());
    }

    // addEngineRows(Engines::Both) gives this test one row per engine.
    void tableConstructs_data() { addEngineRows(Engines::Both); }
    void tableConstructs()
    {
        TestDatabase db(rowEngine());
        fixture(db);
        // 09:00 on 2026-01-31, so Date() is the 31st for the deadline window below.
        FixedClock clock(QDateTime(QDate(2026, 1, 31), QTime(9, 0)));
        DatabaseConnection &c = db.connection();

        // Column comparison and Like ignore case, stored value in capitals; Like
        // also the marks of letters (ĆOSIĆ, Čolić, Cvetković), exact_like not.
        QCOMPARE(scalar(c, "SELECT ID_Klijenta FROM Klijent WHERE Prezime = \"ćosić\";"), QVariant(1));
        // With Like, "ćo%" matches ĆOSIĆ and also Čolić once the marks are dropped: 2. The
        // parameter is passed as "P" and still binds :p.
        QCOMPARE(scalar(c, "SELECT count(*) FROM klijent WHERE prezime Like :p;", {{"P", "ćo%"}}), QVariant(2));
        // "C%" matches ĆOSIĆ, Čolić and Cvetković: 3.
        QCOMPARE(scalar(c, "SELECT count(*) FROM klijent WHERE prezime Like :p;", {{"P", "C%"}}), QVariant(3));
        // exact_like keeps the marks but ignores case, so "ćo%" finds only ĆOSIĆ: 1.
        QCOMPARE(scalar(c, "SELECT count(*) FROM klijent WHERE exact_like(:p, prezime);", {{"P", "ćo%"}}), QVariant(1));
        // With the marks kept, "C%" finds only Cvetković: 1.
        QCOMPARE(scalar(c, "SELECT count(*) FROM klijent WHERE exact_like(:p, prezime);", {{"P", "C%"}}), QVariant(1));

        // A null first name joins as empty text.
        QCOMPARE(scalar(c, "SELECT [Ime] & \" \" & [Prezime] AS Klijent FROM Klijent WHERE ID_Klijenta=2"),
                 QVariant(" Čolić"));

        // Exists compared with <>False.
        QCOMPARE(scalar(c, "SELECT count(*) FROM Klijent WHERE Exists (SELECT * FROM Predmet WHERE "
                           "Predmet.ID_Klijenta=Klijent.ID_Klijenta AND Zavrsen=False)<>False"),
                 QVariant(1));

        // A parameter inside arithmetic, named in another letter case.
        QCOMPARE(scalar(c,
                        "SELECT count(*) FROM Rok WHERE [Rok].[Datum]>= Date() AND [Rok].[Datum]<= "
                        "DateAdd(\"d\",1+:daysToWatch, Date())",
                        {{"DAYSTOWATCH", 0}}),
                 QVariant(2));
        // With daysToWatch 0 the window runs from Jan 31 to DateAdd d of 1, Feb 1, and holds both
        // deadlines (2). With -1 it ends on Jan 31, so only deadline 17 is counted (1).
        QCOMPARE(scalar(c,
                        "SELECT count(*) FROM Rok WHERE [Rok].[Datum]>= Date() AND [Rok].[Datum]<= "
                        "DateAdd(\"d\",1+:daysToWatch, Date())",
                        {{"daysToWatch", -1}}),
                 QVariant(1));

        // Names sort as a Serbian reader expects.
        ReadQuery q(&c);
        // setSql also takes the statement as a list of lines.
        q.setSql(QStringList{"SELECT Id_klijenta, Ime,Prezime,Naziv", "FROM klijent", "ORDER BY Prezime;"});
        QStringList order;
        for (q.open(); !q.eof(); q.next())
            order << q.fieldByName("Prezime").toString();
        // Each letter with a mark sorts right after its base letter: C, Č, Ć, D, Đ, S, Š, Z, Ž.
        QCOMPARE(order, (QStringList{"Cvetković", "Čolić", "ĆOSIĆ", "Davidović", "Đurić", "Savić", "Šarić", "Žikić"}));
    }

    // An empty value first in an ascending order, last in a descending one,
    // on both engines (the server's default is the opposite); in a subquery too.
    void emptyValuesSortFirst_data() { addEngineRows(Engines::Both); }
    // Client 2 has no names, client 3 no first name, and deadline 21 no date; these empties must
    // sort first.
    void emptyValuesSortFirst()
    {
        TestDatabase db(rowEngine());
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Čolić"});
        addClient(db, {.id = 2, .naziv = "Firma"});
        addClient(db, {.id = 3, .prezime = "Bajić"});
        addClient(db, {.id = 4, .ime = "Zoran", .prezime = "Čolić"});
        addCase(db, 1, {.id = 10});
        addDeadline(db, 10, {.id = 20, .datum = QDate(2026, 2, 1)});
        addDeadline(db, 10, {.id = 21});
        // Collects the first column of every row as an int, in the order the engine returns them.
        const auto ids = [&db](const QString &sql) {
            ReadQuery q(&db.connection());
            q.setSql(sql);
            QList<int> out;
            for (q.open(); !q.eof(); q.next())
                out << q.value(0).toInt();
            return out;
        };
        // Client 2's null surname comes first, then Bajić (3), then the two Čolić rows by first
        // name, Ana (1) before Zoran (4).
        QCOMPARE(ids("SELECT ID_Klijenta FROM Klijent ORDER BY Prezime, Ime;"), (QList<int>{2, 3, 1, 4}));
        // Descending surnames put Čolić first, still ordered Ana then Zoran by the ascending Ime,
        // and the null surname last.
        QCOMPARE(ids("SELECT ID_Klijenta FROM Klijent ORDER BY Prezime DESC, [Ime] ASC"), (QList<int>{1, 4, 3, 2}));
        // The deadline without a date (21) comes before the one dated Feb 1 (20).
        QCOMPARE(ids("SELECT ID_Roka FROM Rok ORDER BY [Rok].[Datum]"), (QList<int>{21, 20}));
        // The order inside the subquery decides which two rows LIMIT keeps; with null first names
        // first, these are clients 2 and 3.
        QCOMPARE(ids("SELECT ID_Klijenta FROM Klijent WHERE ID_Klijenta IN (SELECT ID_Klijenta FROM Klijent "
                     "ORDER BY Ime LIMIT 2) ORDER BY ID_Klijenta"),
                 (QList<int>{2, 3}));
    }

    // Checks TextCollation::compare on its own, without a database: every neighbour pair in the
    // list must compare below zero.
    void serbianOrder()
    {
        // "cvet" before "Čolić" before "čvor" shows that Č sorts after every c word whatever
        // letters follow, with case mixed in.
        const QStringList sorted{"cvet", "Čolić", "čvor", "Ćosić", "Dara", "Đurić", "Sava", "Šarić", "zec", "Žikić"};
        for (int i = 0; i + 1 < sorted.size(); ++i)
            QVERIFY2(TextCollation::compare(sorted[i], sorted[i + 1]) < 0,
                     qPrintable(sorted[i] + " < " + sorted[i + 1]));
        // Case alone makes no difference, even for Ć.
        QCOMPARE(TextCollation::compare(u"ĆOSIĆ", u"ćosić"), 0);
        // A string that is a prefix of another sorts first.
        QVERIFY(TextCollation::compare(u"Ana", u"Ana Marija") < 0);
    }

    // Jet's form DELETE column FROM table must run on both engines.
    void deleteStatement_data() { addEngineRows(Engines::Both); }
    void deleteStatement()
    {
        TestDatabase db(rowEngine());
        fixture(db);
        ReadQuery q(&db.connection());
        q.setSql("DELETE ID_Roka FROM Rok WHERE ID_Roka=17");
        // exec() and not open(), since a delete returns no rows.
        q.exec();
        QCOMPARE(db.scalar("SELECT count(*) FROM Rok WHERE ID_Roka=17"), 0);
        // The fixture held deadlines 17 and 18; only 18 is left.
        QCOMPARE(db.scalar("SELECT count(*) FROM Rok"), 1);

        // A parent with children is refused and stays.
        q.setSql("DELETE ID_Klijenta FROM Klijent WHERE ID_Klijenta=1");
        // Client 1 still owns case 10, so the delete must fail with a foreign-key error carrying a
        // message.
        try {
            q.exec();
            QFAIL("a client with cases was deleted");
        } catch (const DbError &e) {
            QVERIFY(e.isForeignKey());
            QVERIFY(!e.message().isEmpty());
        }
        // The failed delete leaves the client in place.
        QCOMPARE(db.scalar("SELECT count(*) FROM Klijent WHERE ID_Klijenta=1"), 1);
    }

    // "Today" written with DateDiff or DatePart is served by the date index,
    // and still means the calendar day only.
    void todayConditionsUseTheDateIndex()
    {
        TestDatabase db; // the file's engine: its plans are what is checked
        fixture(db);
        addHearing(db, 10, {.id = 1, .datum = QDate(2026, 1, 30), .vreme = QTime(10, 0)});
        addHearing(db, 10, {.id = 2, .datum = QDate(2026, 1, 31), .vreme = QTime(10, 0)});
        // A date stored with a time of 23:00 must still count as Jan 31, so hearings 2 and 3 are
        // today's, while 5 (a year earlier) and 1 and 4 are not.
        addHearing(db, 10, {.id = 3, .datum = "2026-01-31 23:00:00", .vreme = QTime(10, 0)});
        addHearing(db, 10, {.id = 4, .datum = QDate(2026, 2, 1), .vreme = QTime(10, 0)});
        addHearing(db, 10, {.id = 5, .datum = QDate(2025, 1, 31), .vreme = QTime(10, 0)});
        FixedClock clock(QDateTime(QDate(2026, 1, 31), QTime(9, 0)));
        // Both spellings of "today" must count 2 and use the Rociste_Datum index in their plan.
        const QStringList statements{
            "SELECT count(*) FROM Rociste WHERE (((DateDiff(\"d\",Date(),[Rociste].[Datum]))=0) AND 1=1)",
            "SELECT count(*) FROM Rociste WHERE 1=1 \nAND DatePart(\"d\",[Rociste].[Datum])=DatePart(\"d\",Date())\n"
            "AND DatePart(\"m\",[Rociste].[Datum])=DatePart(\"m\",Date())\nAND DatePart(\"yyyy\",[Rociste].[Datum])="
            "DatePart(\"yyyy\",Date())"};
        for (const QString &jet : statements) {
            QCOMPARE(scalar(db.connection(), jet), QVariant(2));
            // jetQueryPlan returns the engine's plan text for the statement, searched for the
            // index name.
            const QString details = jetQueryPlan(db.connection(), jet);
            QVERIFY2(details.contains("INDEX Rociste_Datum"), qPrintable(details));
        }
    }

    // A calendar day given as three DatePart comparisons (the hearings
    // calendar) is served by the date index and finds what it found before;
    // where brackets would change the meaning, the condition is left alone.
    void calendarDayConditionUsesTheDateIndex_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<bool>("indexed");
        // The filter built for Jan 31 finds hearings 2 and 3, including the one stored with a
        // time.
        QTest::newRow("calendar click") << SearchFilters::BuildRocisteDateFilter(QDate(2026, 1, 31)) << QList<int>{2, 3}
                                        << true;
        // Dec 31 2026 finds only 6; 7 on Jan 1 2027 is the next day and year.
        QTest::newRow("last day of a year")
            << SearchFilters::BuildRocisteDateFilter(QDate(2026, 12, 31)) << QList<int>{6} << true;
        const QString rociste = QStringLiteral("SELECT ID_Rocista FROM Rociste WHERE ");
        // The three parts are recognised in any order, with the function name and the "D" code in
        // another case and with blanks inside the call.
        QTest::newRow("other order, other case, blanks")
            << rociste + "datepart(\"m\", [Rociste].[Datum]) = 1 AND DatePart( \"D\",[Rociste].[Datum])=31 AND "
                         "DatePart(\"yyyy\",[Rociste].[Datum])=2026 ORDER BY Vreme"
            << QList<int>{2, 3} << true;
        // AND binds tighter than OR, so this is ID 7 OR the day; the rows are found but no index
        // use is required.
        QTest::newRow("in an OR chain")
            << rociste + "ID_Rocista = 7 OR DatePart(\"yyyy\",Datum)=2026 AND DatePart(\"d\",Datum)=31 AND "
                         "DatePart(\"m\",Datum)=1"
            << QList<int>{2, 3, 7} << false;
        // With the day turned to 32 no date matches, and no index use is expected.
        QTest::newRow("no such day")
            << SearchFilters::BuildRocisteDateFilter(QDate(2026, 1, 31)).replace("= 31", "= 32") << QList<int>{}
            << false;
        // Read as (NOT year=2026) AND day=31 AND month=1, which leaves only 5, dated 2025-01-31.
        QTest::newRow("NOT binds to the first part only")
            << rociste + "NOT DatePart(\"yyyy\",Datum)=2026 AND DatePart(\"d\",Datum)=31 AND DatePart(\"m\",Datum)=1"
            << QList<int>{5} << false;
        // With no month part the year and day alone match 2, 3 and 6 (Dec 31).
        QTest::newRow("a part twice is not a day")
            << rociste + "DatePart(\"yyyy\",Datum)=2026 AND DatePart(\"d\",Datum)=31 AND DatePart(\"d\",Datum)=31"
            << QList<int>{2, 3, 6} << false;
    }

    // Hearings 1 to 7 surround the tested days: the day before, the day at two times, the day
    // after, the same day a year earlier, the year's last day and the next year's first.
    void calendarDayConditionUsesTheDateIndex()
    {
        QFETCH(QString, jet);
        QFETCH(QList<int>, expected);
        QFETCH(bool, indexed);
        TestDatabase db; // the file's engine: its plans are what is checked
        fixture(db);
        addHearing(db, 10, {.id = 1, .datum = QDate(2026, 1, 30), .vreme = QTime(10, 0)});
        addHearing(db, 10, {.id = 2, .datum = QDate(2026, 1, 31), .vreme = QTime(9, 0)});
        addHearing(db, 10, {.id = 3, .datum = "2026-01-31 23:00:00", .vreme = QTime(10, 0)});
        addHearing(db, 10, {.id = 4, .datum = QDate(2026, 2, 1), .vreme = QTime(10, 0)});
        addHearing(db, 10, {.id = 5, .datum = QDate(2025, 1, 31), .vreme = QTime(10, 0)});
        addHearing(db, 10, {.id = 6, .datum = "2026-12-31 10:00:00", .vreme = QTime(10, 0)});
        addHearing(db, 10, {.id = 7, .datum = QDate(2027, 1, 1), .vreme = QTime(10, 0)});
        ReadQuery q(&db.connection());
        q.setSql(jet);
        QList<int> found;
        for (q.open(); !q.eof(); q.next())
            found << q.value(0).toInt();
        // Sorted because the test checks only which rows are found, not their order.
        std::sort(found.begin(), found.end());
        QCOMPARE(found, expected);
        // Only rows marked indexed have their plan checked.
        if (!indexed)
            return;
        const QString details = jetQueryPlan(db.connection(), jet);
        QVERIFY2(details.contains("INDEX Rociste_Datum"), qPrintable(details));
    }

    // The statements the dashboard and the alarm are written with must
    // translate and prepare; those the windows hold are checked with the
    // windows (tst_windowstatements).
    void everyStatementPrepares_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("jet");
        using namespace SearchFilters;
        // Statements from SearchFilters and DAlarm, built with sample arguments; the alarm's lines
        // are joined into one statement.
        const QStringList statements{
            KlijentSql,
            PredmetSql,
            RokSql,
            RocisteSql,
            PodnesakSql,
            SablonSql,
            withClientStatus(KlijentSql),
            BuildKlijentFilter("Ana", "Peric", "Firma", true).sql,
            BuildPredmetFilter("P 1/2026", "Spor").sql,
            BuildRocisteDateFilter(QDate(2026, 1, 5)),
            QString::fromUtf8(RocisteBaseSql),
            DAlarm::DefaultSql().join(u'\n'),
        };
        // The row tag carries the engine and the first 60 characters of the statement.
        for (const auto engine : enginesOf(Engines::Both))
            for (const QString &s : statements)
                QTest::addRow("%s: %s", engineName(engine), qPrintable(s.left(60).simplified())) << int(engine) << s;
    }

    void everyStatementPrepares()
    {
        QFETCH(QString, jet);
        // The database has no fixture rows: only translating and preparing are tested, not
        // results.
        TestDatabase db(rowEngine());
        ReadQuery q(&db.connection());
        q.setSql(jet);
        try {
            // Deletes return no result set, so they go through exec(); all others are opened.
            if (jet.startsWith("DELETE"))
                q.exec();
            else
                q.open();
        } catch (const DbError &e) {
            // On failure the translated statement is printed.
            QFAIL(qPrintable(e.detail() + " in: " + JetSql::translate(jet)));
        }
        // A statement that returns rows must yield at least one column.
        QVERIFY(q.columnCount() > 0 || jet.startsWith("DELETE"));
    }
};

// Builds a main() that runs the suite without a GUI application.
QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
