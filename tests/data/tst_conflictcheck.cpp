// The conflict-of-interest check: when two names are the same name, and the
// check's statements on a small office.

#include "Records.h"
#include "TestSupport.h"
#include "data/ConflictCheck.h"
#include "data/NameMatch.h"

#include <QtTest>

using namespace TestSupport;
using NameMatch::Rank;

// Registering Rank as a metatype is what lets it be a QTest column type and be read back with
// QFETCH in names().
Q_DECLARE_METATYPE(NameMatch::Rank)

namespace {

// id, source, rank, case: one row of a check, in a form QCOMPARE can print.
QStringList rows(const QList<ConflictMatch> &matches)
{
    QStringList out;
    // Each match becomes one line of source, rank, name and case number, with a trailing marker
    // only for finished cases, so a list mismatch prints readably.
    for (const ConflictMatch &m : matches)
        out << QStringLiteral("%1 %2 %3 %4%5")
                   .arg(m.source == ConflictMatch::Source::Client ? QStringLiteral("klijent")
                                                                  : QStringLiteral("strana"))
                   .arg(m.rank == Rank::Same ? QStringLiteral("isto") : QStringLiteral("moguce"))
                   .arg(m.name)
                   .arg(m.caseNumber)
                   .arg(m.finished ? QStringLiteral(" zavrsen") : QString());
    return out;
}

} // namespace

class TestConflictCheck : public QObject
{
    Q_OBJECT
private slots:
    // The global rows added here make QtTest run every test below once per engine row.
    void initTestCase_data() { addEngineRows(); }

    void names_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<Rank>("rank");
        // Each row is named "a / b", and both names are read as UTF-8 so diacritics and Cyrillic
        // reach the matcher intact.
        const auto row = [](const char *a, const char *b, Rank rank) {
            QTest::addRow("%s / %s", a, b) << QString::fromUtf8(a) << QString::fromUtf8(b) << rank;
        };
        row("Petrović", "Petrovic", Rank::Same);
        row("Petrović", "PETROVIĆ", Rank::Same);
        row("PETROVIĆ Ana", "Ana Petrović", Rank::Same);
        // Case, doubled or edge spaces and a trailing comma are all ignored in matching.
        row("Ana  Petrović,", "  ana petrovic ", Rank::Same);
        row("Đorđević", "Djordjevic", Rank::Same);
        row("Đorđević", "Dordevic", Rank::Same);
        // Both spellings of Đ (Dj and D) match each other, not only the original letter.
        row("Djordjevic", "Dordevic", Rank::Same);
        row("Cirić", "Ćirić", Rank::Same);
        row("Žarko Šarić", "Zarko Saric", Rank::Same);
        row("Петровић Ана", "Ana Petrović", Rank::Same);
        // Legal-form endings and quotes are dropped before comparing, so a company matches its
        // bare name.
        row("Perić i sinovi d.o.o.", "Perić i sinovi", Rank::Same);
        row("\"Perić i sinovi\" DOO", "Peric i sinovi", Rank::Same);
        row("Telekom Srbija a.d.", "Telekom Srbija", Rank::Same);
        // When one name's words are all in the other but the other has more, the rank is Possible,
        // not Same.
        row("Marković", "Marković-Ilić", Rank::Possible);
        row("Ana Marković", "Ana Marković Ilić", Rank::Possible);
        row("Telekom", "Telekom Srbija a.d.", Rank::Possible);
        // Spellings a letter apart stay None, so the match is not a fuzzy one.
        row("Ljubić", "Lukić", Rank::None);
        row("Njegoš", "Negoš", Rank::None);
        row("Ana Petrović", "Marko Petrović", Rank::None);
        // A name that is only a prefix of a longer word does not match.
        row("Petrović", "Petrovići", Rank::None);
        // A name that is nothing but a legal form, once stripped, matches nothing, even itself.
        row("d.o.o.", "d.o.o.", Rank::None);
        row("", "", Rank::None);
    }
    void names()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(Rank, rank);
        // The rank is checked in both argument orders, so the match must be symmetric.
        QCOMPARE(NameMatch::match(a, b), rank);
        QCOMPARE(NameMatch::match(b, a), rank);
        // The NameKey route, built once from UTF-8 bytes, must rank exactly as match() does.
        QCOMPARE(NameMatch::NameKey::fromUtf8({a.toUtf8()}).compare(NameMatch::NameKey(b)), rank);
    }

    void checksAnOfficeBothWays()
    {
        TestDatabase db(currentEngine());
        // Client 4 gets no case below, and case 14 gets no opposing party, to cover both empty
        // sides.
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Petrović"});
        addClient(db, {.id = 2, .naziv = "Perić i sinovi d.o.o."});
        addClient(db, {.id = 3, .ime = "Marko", .prezime = "Ljubić"});
        addClient(db, {.id = 4, .ime = "Jovan", .prezime = "Đorđević"});
        addCase(db, 1, {.id = 10, .poslovniBroj = "P 10/2025", .naziv = "Naknada", .suprotnaStrana = "Peric i sinovi"});
        addCase(
            db, 3,
            {.id = 11, .poslovniBroj = "P 11/2020", .naziv = "Dug", .suprotnaStrana = "PETROVIC ANA", .zavrsen = true});
        addCase(db, 3, {.id = 12, .poslovniBroj = "P 12/2025", .naziv = "Zakup", .suprotnaStrana = "Lukić Marko"});
        addCase(db, 2, {.id = 13, .poslovniBroj = "P 13/2025", .naziv = "Ugovor", .suprotnaStrana = "Dordevic"});
        addCase(db, 2, {.id = 14, .poslovniBroj = "P 14/2025", .naziv = "Prodaja"});
        ConflictCheck check(&db.connection());

        // A client: the cases whose opposing party is that client, finished ones included.
        QCOMPARE(rows(check.forClient(1)), QStringList{"strana isto PETROVIC ANA P 11/2020 zavrsen"});
        QCOMPARE(rows(check.forClient(2)), QStringList{"strana isto Peric i sinovi P 10/2025"});
        QCOMPARE(rows(check.forClient(3)), QStringList{}); // Lukić is not Ljubić
        // An unknown client id yields an empty list.
        QVERIFY(check.forClient(99).isEmpty());

        // A case: the clients that its opposing party names, with each of their cases.
        const QList<ConflictMatch> client = check.forCase(13);
        // "Dordevic" alone ranks Same with "Đorđević", yet here it is Possible: the client's full
        // name "Jovan Đorđević" has an extra word. The trailing space comes from the empty case
        // number.
        QCOMPARE(rows(client), QStringList{"klijent moguce Jovan Đorđević "});
        QCOMPARE(client.first().caseId, 0); // a client who has no case
        // The matched client is listed with its own case, P 10/2025.
        QCOMPARE(rows(check.forCase(11)), QStringList{"klijent isto Ana Petrović P 10/2025"});
        QCOMPARE(rows(check.forCase(14)), QStringList{}); // no opposing party

        // A prospective client: clients and opposing parties, the same names first.
        QCOMPARE(rows(check.findName("petrović")), (QStringList{"klijent moguce Ana Petrović P 10/2025",
                                                                "strana moguce PETROVIC ANA P 11/2020 zavrsen"}));
        // A client with two cases gives one row per case, and client rows come before the
        // opposing-party row.
        QCOMPARE(rows(check.findName("Perić i sinovi")),
                 (QStringList{"klijent isto Perić i sinovi d.o.o. P 13/2025",
                              "klijent isto Perić i sinovi d.o.o. P 14/2025", "strana isto Peric i sinovi P 10/2025"}));
        const QList<ConflictMatch> found = check.findName("Marko Lukić");
        QCOMPARE(rows(found), QStringList{"strana isto Lukić Marko P 12/2025"});
        // The row names the opposing party as written, while clientName and caseId point to the
        // client whose case it is.
        QCOMPARE(found.first().clientName, QStringLiteral("Marko Ljubić"));
        QCOMPARE(found.first().caseId, 12);
        // Input that is only punctuation normalizes to no name and finds nothing.
        QVERIFY(check.findName(" - ").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestConflictCheck)
#include "tst_conflictcheck.moc"
