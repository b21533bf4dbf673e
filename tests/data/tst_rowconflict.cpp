// Two desks on one database: a row set's update must not silently write
// over what another desk saved after the row was read. Two connections on
// one database stand for the two desks, on a file and on a server.
#include "Records.h"
#include "TestSupport.h"
#include "data/DbError.h"
#include "data/DbValue.h"
#include "data/ReadQuery.h"
#include "data/RowSet.h"

#include <QtTest>

using namespace TestSupport;

namespace {

// How a post ended.
enum class Outcome { Saved, Changed, Gone };

Outcome postOutcome(RowSet &rows)
{
    try {
        rows.post();
        return Outcome::Saved;
    } catch (const DbError &error) {
        if (error.isRowChanged())
            return Outcome::Changed;
        if (error.isRowGone())
            return Outcome::Gone;
        throw;
    }
}

// The office both desks share, with the second desk's own connection. The
// second desk writes and reads through the program's statements, as
// another copy of the program would.
struct TwoDesks
{
    TestDatabase db{currentEngine()};
    DatabaseConnection other;

    TwoDesks()
    {
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Perić"});
        addCase(db, 1, {.id = 10, .poslovniBroj = "P 1/2026"});
        addHearing(db, 10,
                   {.id = 30, .datum = QDate(2026, 12, 18), .vreme = QTime(9, 0), .opis = "pripremno", .alarm = 30});
        const QString error = other.open(db.path(), QString());
        if (!error.isEmpty())
            qFatal("second desk: %s", qPrintable(error));
    }
    // Statements of the second desk, each committed at once; the engine's
    // refusal, empty when all went through.
    QString otherDesk(const QStringList &statements)
    {
        try {
            ReadQuery write(&other);
            for (const QString &sql : statements) {
                write.setSql(sql);
                write.exec();
            }
            return QString();
        } catch (const DbError &error) {
            return error.message() + u' ' + error.detail();
        }
    }
    QString otherDesk(const QString &sql) { return otherDesk(QStringList{sql}); }
    // The first row's columns as the database now holds them, read by the
    // second desk and joined by spaces ("<null>" for a null, "<none>"
    // without a row).
    QString stored(const QString &sql)
    {
        ReadQuery read(&other);
        read.setSql(sql);
        read.open();
        if (read.eof())
            return QStringLiteral("<none>");
        QStringList values;
        for (int i = 0; i < read.fieldCount(); ++i) {
            const QVariant value = read.value(i);
            values << (value.isNull() ? QStringLiteral("<null>") : DbValue::toStorage(value).toString());
        }
        return values.join(u' ');
    }
};

} // namespace

class TestRowConflict : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }

    // This desk edits one field of a row it read; the other desk has done
    // something to the row since. Then what the database holds.
    void otherDeskMeanwhile_data()
    {
        QTest::addColumn<QString>("rowSql");
        QTest::addColumn<QStringList>("otherSql");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("mine");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("checkSql");
        QTest::addColumn<QString>("expected");

        const QString client = "SELECT * FROM Klijent WHERE ID_Klijenta=1";
        const QString hearing = "SELECT * FROM Rociste WHERE ID_Rocista=30";
        const QStringList nobody;
        const QStringList deleteAll{"DELETE * FROM Rociste", "DELETE * FROM Predmet", "DELETE * FROM Klijent"};
        QTest::newRow("nobody else") << client << nobody << "Ime" << QVariant("Jovana") << int(Outcome::Saved)
                                     << "SELECT Ime FROM Klijent"
                                     << "Jovana";
        QTest::newRow("the same field") << client << QStringList{"UPDATE Klijent SET Ime=\"Vera\""} << "Ime"
                                        << QVariant("Jovana") << int(Outcome::Changed) << "SELECT Ime FROM Klijent"
                                        << "Vera";
        QTest::newRow("only its letter case")
            << client << QStringList{"UPDATE Klijent SET Ime=\"ANA\""} << "Ime" << QVariant("Jovana")
            << int(Outcome::Changed) << "SELECT Ime FROM Klijent"
            << "ANA";
        QTest::newRow("an empty field filled")
            << client << QStringList{"UPDATE Klijent SET Telefon=\"011 123\""} << "Telefon" << QVariant("021 456")
            << int(Outcome::Changed) << "SELECT Telefon FROM Klijent"
            << "011 123";
        QTest::newRow("a field emptied") << client << QStringList{"UPDATE Klijent SET Ime=Null"} << "Ime"
                                         << QVariant("Jovana") << int(Outcome::Changed) << "SELECT Ime FROM Klijent"
                                         << "<null>";
        QTest::newRow("another field: both stay")
            << client << QStringList{"UPDATE Klijent SET Prezime=\"Marić\""} << "Ime" << QVariant("Jovana")
            << int(Outcome::Saved) << "SELECT Ime, Prezime FROM Klijent"
            << "Jovana Marić";
        QTest::newRow("set to what it held: nothing written")
            << client << QStringList{"UPDATE Klijent SET Ime=\"Vera\""} << "Ime" << QVariant("Ana")
            << int(Outcome::Saved) << "SELECT Ime FROM Klijent"
            << "Vera";
        QTest::newRow("deleted") << client << deleteAll << "Ime" << QVariant("Jovana") << int(Outcome::Gone)
                                 << "SELECT count(*) FROM Klijent"
                                 << "0";
        QTest::newRow("deleted, nothing changed here")
            << client << deleteAll << "Ime" << QVariant("Ana") << int(Outcome::Gone) << "SELECT count(*) FROM Klijent"
            << "0";
        // Dates, times and booleans are compared as the database holds them.
        QTest::newRow("a date, nobody else") << hearing << nobody << "Datum" << QVariant(QDate(2026, 12, 19))
                                             << int(Outcome::Saved) << "SELECT Datum FROM Rociste"
                                             << "2026-12-19 00:00:00";
        QTest::newRow("a date moved there")
            << hearing << QStringList{"UPDATE Rociste SET Datum=\"2026-12-21 00:00:00\""} << "Datum"
            << QVariant(QDate(2026, 12, 19)) << int(Outcome::Changed) << "SELECT Datum FROM Rociste"
            << "2026-12-21 00:00:00";
        QTest::newRow("a time, the date moved there")
            << hearing << QStringList{"UPDATE Rociste SET Datum=\"2026-12-21 00:00:00\""} << "Vreme"
            << QVariant(QTime(11, 0)) << int(Outcome::Saved) << "SELECT Datum, Vreme FROM Rociste"
            << "2026-12-21 00:00:00 1899-12-30 11:00:00";
        QTest::newRow("held, held there too")
            << hearing << QStringList{"UPDATE Rociste SET Odrzano=True"} << "Odrzano" << QVariant(true)
            << int(Outcome::Changed) << "SELECT Odrzano FROM Rociste"
            << "1";
        QTest::newRow("held, nobody else")
            << hearing << nobody << "Odrzano" << QVariant(true) << int(Outcome::Saved) << "SELECT Odrzano FROM Rociste"
            << "1";
    }
    void otherDeskMeanwhile()
    {
        QFETCH(QString, rowSql);
        QFETCH(QStringList, otherSql);
        QFETCH(QString, field);
        QFETCH(QVariant, mine);
        QFETCH(int, outcome);
        QFETCH(QString, checkSql);
        QFETCH(QString, expected);

        TwoDesks desks;
        RowSet rows(&desks.db.connection());
        rows.setSql(rowSql);
        rows.open();
        rows.edit();
        QCOMPARE(desks.otherDesk(otherSql), QString());
        rows.setValue(field, mine);
        QCOMPARE(int(postOutcome(rows)), outcome);
        QCOMPARE(desks.stored(checkSql), expected);
        // A refused post keeps the row being edited, with what was entered.
        if (outcome != int(Outcome::Saved)) {
            QCOMPARE(rows.state(), RowSet::State::Editing);
            QCOMPARE(DbValue::toStorage(rows.value(field)), DbValue::toStorage(mine));
        }
    }

    // Keeping one's own values: the row read anew is the one the next post
    // checks, the fields not changed here show its values, and the post then
    // writes over it; a change made there after that is again a conflict.
    void keepMineOverTheNewerRow()
    {
        TwoDesks desks;
        RowSet rows(&desks.db.connection());
        rows.setSql("SELECT Klijent.*, Predmet.Poslovni_broj FROM Klijent INNER JOIN Predmet"
                    " ON Predmet.ID_Klijenta = Klijent.ID_Klijenta WHERE Klijent.ID_Klijenta=1");
        rows.open();
        rows.edit();
        rows.setValue("Ime", "Jovana");
        QCOMPARE(desks.otherDesk("UPDATE Klijent SET Ime=\"Vera\", Telefon=\"011 123\""), QString());
        QCOMPARE(int(postOutcome(rows)), int(Outcome::Changed));

        int rebased = 0;
        connect(&rows, &RowSet::afterRebase, this, [&] { ++rebased; });
        rows.rebaseOnNewerRow();
        QCOMPARE(rebased, 1);
        QCOMPARE(rows.state(), RowSet::State::Editing);
        QCOMPARE(rows.value("Ime").toString(), "Jovana");
        QCOMPARE(rows.value("Telefon").toString(), "011 123");
        QCOMPARE(rows.value("Poslovni_broj").toString(), "P 1/2026"); // another table's field, as read

        QCOMPARE(desks.otherDesk("UPDATE Klijent SET Prezime=\"Marić\""), QString());
        rows.setValue("Prezime", "Jović");
        QCOMPARE(int(postOutcome(rows)), int(Outcome::Changed));
        rows.rebaseOnNewerRow();
        QCOMPARE(int(postOutcome(rows)), int(Outcome::Saved));
        QCOMPARE(desks.stored("SELECT Ime, Prezime, Telefon FROM Klijent"), "Jovana Jović 011 123");

        // Nothing to rebase on once the post went through.
        rows.edit();
        rows.rebaseOnNewerRow();
        QCOMPARE(rebased, 2);
    }

    // Both desks through their own row sets: the first save wins, the second
    // is told and loses nothing.
    void twoRowSetsOnOneRow()
    {
        TwoDesks desks;
        RowSet mine(&desks.db.connection());
        RowSet theirs(&desks.other);
        for (RowSet *rows : {&mine, &theirs}) {
            rows->setSql("SELECT * FROM Rociste WHERE ID_Rocista=30");
            rows->open();
            rows->edit();
        }
        theirs.setValue("Alarm", 5);
        QVERIFY(theirs.post());
        mine.setValue("Alarm", 0);
        mine.setValue("Opis", "glavna");
        QCOMPARE(int(postOutcome(mine)), int(Outcome::Changed));
        QCOMPARE(desks.stored("SELECT Alarm, Opis FROM Rociste"), "5 pripremno");
        QCOMPARE(mine.value("Opis").toString(), "glavna");
    }
};

QTEST_GUILESS_MAIN(TestRowConflict)
#include "tst_rowconflict.moc"
