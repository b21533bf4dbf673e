// The values a filing's fields take: its client, its case, the filing, the
// day, and the case's next hearing by the program's clock.
#include "TestSupport.h"
#include "documents/TemplateFields.h"

#include <QtTest>

using namespace TestSupport;

namespace {

const QDateTime Now(QDate(2026, 12, 15), QTime(10, 30, 15));

// Client 3 with case 60 and its filing 70.
struct Filing
{
    TestDatabase db;
    FixedClock clock{Now};

    Filing()
    {
        db.exec("INSERT INTO Klijent (ID_Klijenta, Ime, Prezime, Naziv, Adresa, Telefon, Broj_licne_karte, "
                "Ziro_racun) VALUES (3, 'Đorđe', 'Šćekić', 'Perić & sinovi', 'Njegoševa 5', '011/123', '00123', "
                "'160-1-45');"
                "INSERT INTO Predmet (ID_Predmeta, ID_Klijenta, Poslovni_broj, Naziv, Datum_formiranja, "
                "Suprotna_strana, Nadlezni_sud, Sudija) VALUES (60, 3, 'P 123/2026', 'Naknada štete', '2026-02-01', "
                "'Džin d.o.o.', 'Osnovni sud u Nišu', 'Žarko Čolić'), (61, 3, NULL, NULL, 'jos nije', NULL, NULL, "
                "NULL);"
                "INSERT INTO Podnesak (ID_Podneska, ID_Predmeta, Ime_podneska, Datum_kreiranja) VALUES"
                " (70, 60, 'Tužba', '2026-11-02 00:00:00'), (71, 61, NULL, NULL);");
    }
};

} // namespace

class TestTemplateFields : public QObject
{
    Q_OBJECT

private slots:
    void theFilingsData()
    {
        Filing f;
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
        QCOMPARE(values, expected);
        // Every field the template editor lists has its value, and no other.
        QStringList listed;
        for (const TemplateFields::Field &field : TemplateFields::all())
            listed << field.name;
        QStringList keys = values.keys();
        keys.sort();
        listed.sort();
        QCOMPARE(keys, listed);
    }

    void missingValuesAreEmpty()
    {
        Filing f;
        QHash<QString, QString> values = TemplateFields::forPodnesak(f.db.connection(), 71);
        QCOMPARE(values.take("Predmet.Datum_formiranja"), QString("jos nije")); // not a date: as typed
        QCOMPARE(values.take("Klijent.Ime"), QString("Đorđe"));
        QCOMPARE(values.take("Danas"), QString("15.12.2026."));
        for (const QString &name : {"Predmet.Poslovni_broj", "Predmet.Naziv", "Podnesak.Ime_podneska",
                                    "Podnesak.Datum_kreiranja", "Sledece_rociste"})
            QCOMPARE(values.value(name, "missing"), QString());
        // A filing that is not stored: every field but the day is empty.
        values = TemplateFields::forPodnesak(f.db.connection(), 999);
        QCOMPARE(values.size(), TemplateFields::all().size());
        QCOMPARE(values.take("Danas"), QString("15.12.2026."));
        for (const QString &value : values)
            QCOMPARE(value, QString());
    }

    void theNextHearing_data()
    {
        QTest::addColumn<QString>("hearings"); // (day, time, held) rows of case 60
        QTest::addColumn<QString>("next");
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("only past ones") << "('2026-12-14', '09:00', 0), ('2026-12-15', '10:00', 0)"
                                        << "";
        QTest::newRow("later today, not the earlier one") << "('2026-12-15', '09:00', 0), ('2026-12-15', '11:00', 0)"
                                                          << "15.12.2026. u 11:00";
        QTest::newRow("the earliest of later days") << "('2026-12-20', '08:00', 0), ('2026-12-18', '13:45', 0)"
                                                    << "18.12.2026. u 13:45";
        QTest::newRow("a held one is passed by") << "('2026-12-15', '11:00', 1), ('2026-12-18', '09:00', 0)"
                                                 << "18.12.2026. u 09:00";
    }

    void theNextHearing()
    {
        QFETCH(QString, hearings);
        QFETCH(QString, next);
        Filing f;
        // Another case's hearing is never this case's.
        f.db.exec("INSERT INTO Rociste (ID_Predmeta, Datum, Vreme, Odrzano) VALUES"
                  " (61, '2026-12-16 00:00:00', '1899-12-30 08:00:00', 0)");
        if (!hearings.isEmpty()) {
            hearings.replace(QRegularExpression("\\('([0-9-]+)', '([0-9:]+)', ([01])\\)"),
                             "(60, '\\1 00:00:00', '1899-12-30 \\2:00', \\3)");
            f.db.exec("INSERT INTO Rociste (ID_Predmeta, Datum, Vreme, Odrzano) VALUES " + hearings);
        }
        QCOMPARE(TemplateFields::forPodnesak(f.db.connection(), 70).value("Sledece_rociste"), next);
    }
};

QTEST_MAIN(TestTemplateFields)
#include "tst_templatefields.moc"
