// The values a filing's fields take: its client, its case, the filing, the
// day, and the case's next hearing by the program's clock.
#include "Records.h"
#include "TestSupport.h"
#include "documents/TemplateFields.h"

#include <QtTest>

using namespace TestSupport;

namespace {

// FixedClock reads this moment, so "Danas" is 15.12.2026. and, for hearings on that day, 10:00 is
// past while 11:00 is later.
const QDateTime Now(QDate(2026, 12, 15), QTime(10, 30, 15));

// Client 3 with case 60 and its filing 70.
struct FilingOffice
{
    // The database is made for the engine of the current global data row; it is declared before
    // clock and so built first.
    TestDatabase db{currentEngine()};
    FixedClock clock{Now};

    // Client 3 has every field set, with non-ASCII letters and an ampersand; case 60 is fully
    // filled, case 61 has only a Datum_formiranja that is not a date; filing 70 belongs to case 60
    // and filing 71, with nothing set, to case 61.
    FilingOffice()
    {
        addClient(db, {.id = 3,
                       .ime = "Đorđe",
                       .prezime = "Šćekić",
                       .naziv = "Perić & sinovi",
                       .brojLicneKarte = "00123",
                       .adresa = "Njegoševa 5",
                       .telefon = "011/123",
                       .ziroRacun = "160-1-45"});
        addCase(db, 3,
                {.id = 60,
                 .poslovniBroj = "P 123/2026",
                 .naziv = "Naknada štete",
                 .datumFormiranja = "2026-02-01",
                 .suprotnaStrana = "Džin d.o.o.",
                 .nadlezniSud = "Osnovni sud u Nišu",
                 .sudija = "Žarko Čolić"});
        addCase(db, 3, {.id = 61, .datumFormiranja = "jos nije"});
        addFiling(db, 60, {.id = 70, .imePodneska = "Tužba", .datumKreiranja = QDate(2026, 11, 2)});
        addFiling(db, 61, {.id = 71});
    }
};

} // namespace

class TestTemplateFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Dates come out as dd.MM.yyyy. with a trailing dot: "2026-02-01" becomes "01.02.2026." and
    // QDate(2026, 11, 2) "02.11.2026."; Sledece_rociste is empty because this fixture gives case
    // 60 no hearing.
    void theFilingsData()
    {
        FilingOffice f;
        const QHash<QString, QString> values = TemplateFields::forPodnesak(f.db.connection(), 70);
        const QHash<QString, QString> expected{
            {"Klijent.Ime", "Đorđe"},
            {"Klijent.Prezime", "Šćekić"},
            {"Klijent.Naziv", "Perić & sinovi"},
            {"Klijent.Adresa", "Njegoševa 5"},
            {"Klijent.Telefon", "011/123"},
            {"Klijent.Broj_licne_karte", "00123"},
            {"Klijent.Ziro_racun", "160-1-45"},
            {"Predmet.Poslovni_broj", "P 123/2026"},
            {"Predmet.Naziv", "Naknada štete"},
            {"Predmet.Nadlezni_sud", "Osnovni sud u Nišu"},
            {"Predmet.Sudija", "Žarko Čolić"},
            {"Predmet.Suprotna_strana", "Džin d.o.o."},
            {"Predmet.Datum_formiranja", "01.02.2026."},
            {"Podnesak.Ime_podneska", "Tužba"},
            {"Podnesak.Datum_kreiranja", "02.11.2026."},
            {"Danas", "15.12.2026."},
            {"Sledece_rociste", ""},
        };
        // QHash equality ignores order but needs the same keys, so an extra or a missing field
        // fails here too.
        QCOMPARE(values, expected);
        // Every field the template editor lists has its value, and no other.
        QStringList listed;
        for (const TemplateFields::Field &field : TemplateFields::all())
            listed << field.name;
        QStringList keys = values.keys();
        // Both lists are sorted so only the names, not their order, are compared.
        keys.sort();
        listed.sort();
        QCOMPARE(keys, listed);
    }

    void missingValuesAreEmpty()
    {
        FilingOffice f;
        QHash<QString, QString> values = TemplateFields::forPodnesak(f.db.connection(), 71);
        // take removes each checked entry; the client is still reached through case 61 to client
        // 3.
        QCOMPARE(values.take("Predmet.Datum_formiranja"), QString("jos nije")); // not a date: as typed
        QCOMPARE(values.take("Klijent.Ime"), QString("Đorđe"));
        QCOMPARE(values.take("Danas"), QString("15.12.2026."));
        // value(name, "missing") returns "missing" for an absent key, so comparing with an empty
        // string also proves the key is present.
        for (const QString &name : {"Predmet.Poslovni_broj", "Predmet.Naziv", "Podnesak.Ime_podneska",
                                    "Podnesak.Datum_kreiranja", "Sledece_rociste"})
            QCOMPARE(values.value(name, "missing"), QString());
        // A filing that is not stored: every field but the day is empty.
        values = TemplateFields::forPodnesak(f.db.connection(), 999);
        // An unknown filing still yields one entry for each field of TemplateFields::all().
        QCOMPARE(values.size(), TemplateFields::all().size());
        QCOMPARE(values.take("Danas"), QString("15.12.2026."));
        for (const QString &value : values)
            QCOMPARE(value, QString());
    }

    void theNextHearing_data()
    {
        // Each row lists hearings as (day, time, held) tuples in SQL form; theNextHearing rewrites
        // them into an INSERT for case 60.
        QTest::addColumn<QString>("hearings"); // (day, time, held) rows of case 60
        QTest::addColumn<QString>("next");
        QTest::newRow("none") << ""
                              << "";
        // 09:00 on the 14th and 10:00 on the 15th both lie before 10:30:15, so there is no next
        // hearing.
        QTest::newRow("only past ones") << "('2026-12-14', '09:00', 0), ('2026-12-15', '10:00', 0)"
                                        << "";
        QTest::newRow("later today, not the earlier one") << "('2026-12-15', '09:00', 0), ('2026-12-15', '11:00', 0)"
                                                          << "15.12.2026. u 11:00";
        // Listed out of order; the earlier day wins over the row listed first.
        QTest::newRow("the earliest of later days") << "('2026-12-20', '08:00', 0), ('2026-12-18', '13:45', 0)"
                                                    << "18.12.2026. u 13:45";
        // The 11:00 hearing is later today but held, so the next unheld one, on the 18th, is
        // shown.
        QTest::newRow("a held one is passed by") << "('2026-12-15', '11:00', 1), ('2026-12-18', '09:00', 0)"
                                                 << "18.12.2026. u 09:00";
    }

    void theNextHearing()
    {
        QFETCH(QString, hearings);
        QFETCH(QString, next);
        FilingOffice f;
        // Another case's hearing is never this case's.
        addHearing(f.db, 61, {.datum = QDate(2026, 12, 16), .vreme = QTime(8, 0)});
        if (!hearings.isEmpty()) {
            // For example "('2026-12-15', '09:00', 0)" becomes "(60, '2026-12-15 00:00:00',
            // '1899-12-30 09:00:00', 0 = 1)": the day at midnight, the time on a fixed day, and
            // held as a comparison the engine evaluates to a boolean.
            hearings.replace(QRegularExpression("\\('([0-9-]+)', '([0-9:]+)', ([01])\\)"),
                             "(60, '\\1 00:00:00', '1899-12-30 \\2:00', \\3 = 1)");
            // All rows go in one multi-row INSERT; the "none" row inserts nothing.
            f.db.exec("INSERT INTO Rociste (ID_Predmeta, Datum, Vreme, Odrzano) VALUES " + hearings);
        }
        QCOMPARE(TemplateFields::forPodnesak(f.db.connection(), 70).value("Sledece_rociste"), next);
    }
};

QTEST_MAIN(TestTemplateFields)
#include "tst_templatefields.moc"
