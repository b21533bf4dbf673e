// The editable row set behind the editors and the alarm window.
#include "Records.h"
#include "TestSupport.h"
#include "alarm/DAlarm.h"
#include "data/DbError.h"
#include "data/ReadQuery.h"
#include "data/RowSet.h"

#include <QtTest>

using namespace TestSupport;

namespace {
// Records the row set's events in the order they come.
struct EventLog
{
    // Each entry is either the signal's name or "state:" followed by the State's key, appended in
    // the order the signals fire, so a test compares a whole sequence in one QCOMPARE.
    QStringList events;
    explicit EventLog(RowSet &r)
    {
        QObject::connect(&r, &RowSet::beforePost, [this] { events << "beforePost"; });
        QObject::connect(&r, &RowSet::afterPost, [this] { events << "afterPost"; });
        QObject::connect(&r, &RowSet::afterCancel, [this] { events << "afterCancel"; });
        // Every post error is answered with Abort, so with a log attached a refused post returns
        // false instead of throwing; unhandledPostErrorThrows attaches no log and sees the DbError
        // itself.
        QObject::connect(&r, &RowSet::postError, [this](const DbError &, RowSet::PostErrorAction *action) {
            events << "postError";
            *action = RowSet::PostErrorAction::Abort;
        });
        QObject::connect(&r, &RowSet::stateChanged, [this](RowSet::State s) {
            // valueToKey turns the enum value into its declared name, such as "Browsing";
            // QMetaEnum::fromType works only because RowSet::State is registered with the
            // meta-object system.
            events << QString("state:") + QMetaEnum::fromType<RowSet::State>().valueToKey(int(s));
        });
    }
};
} // namespace

class TestRowSet : public QObject
{
    Q_OBJECT

private slots:
    // Global data rows make every test below run once per engine row; currentEngine() then picks
    // that row's engine for each TestDatabase.
    void initTestCase_data() { addEngineRows(); }

    void insertPostGivesKeyAndEventOrder()
    {
        TestDatabase db(currentEngine());
        addClient(db, {.id = 1, .prezime = "Petrović"});
        addCase(db, 1, {.id = 41});
        RowSet rok(&db.connection());
        rok.setSql("SELECT * from Rok;");
        EventLog log(rok);
        rok.open();
        // A fresh insert row has no key yet: ID_Roka stays null until the database assigns one on
        // post.
        rok.insert();
        QCOMPARE(rok.state(), RowSet::State::Inserting);
        QVERIFY(rok.value("ID_Roka").isNull());
        // Connected after the EventLog, so the log's beforePost entry is recorded first; values
        // set inside beforePost still reach the inserted row, as the check on ID_Predmeta below
        // shows.
        QObject::connect(&rok, &RowSet::beforePost, [&] {
            rok.setValue("ID_Predmeta", 41);
            rok.setValue("Datum", QDate(2026, 3, 1));
        });
        rok.setValue("Opis", "Žalba");
        QVERIFY(rok.post());
        // The first Browsing comes from open() and Inserting from insert(); the state is back at
        // Browsing before afterPost fires.
        QCOMPARE(log.events,
                 (QStringList{"state:Browsing", "state:Inserting", "beforePost", "state:Browsing", "afterPost"}));

        // After the post the row holds the key the database generated, read back without reopening
        // the set.
        const qint64 key = rok.value("ID_Roka").toLongLong();
        QVERIFY(key > 0);
        QCOMPARE(db.scalar(QString("SELECT ID_Predmeta FROM Rok WHERE ID_Roka=%1").arg(key)), 41);
        // The row shows what the table holds: the date as a date, the default of Status.
        QCOMPARE(rok.value("Datum").toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // Status was never set here, so false is the table's default read back into the row.
        QCOMPARE(rok.value("Status"), QVariant(false));
    }

    void rejectedPostKeepsRowAndValues()
    {
        TestDatabase db(currentEngine());
        RowSet sablon(&db.connection());
        sablon.setSql("SELECT * FROM Sablon\nWHERE Id_Sablona=-1;");
        EventLog log(sablon);
        sablon.open();
        sablon.insert();
        // One character longer than Ime_sablona accepts, so the engine refuses the insert.
        const QString tooLong(51, u'x');
        sablon.setValue("Ime_sablona", tooLong);
        QVERIFY(!sablon.post());
        // mid(2) skips the two state changes from open() and insert(); no state change follows
        // postError, because the row stays in Inserting.
        QCOMPARE(log.events.mid(2), (QStringList{"beforePost", "postError"}));
        QCOMPARE(sablon.state(), RowSet::State::Inserting);
        QCOMPARE(sablon.value("Ime_sablona").toString(), tooLong);
        QCOMPARE(db.scalar("SELECT count(*) FROM Sablon"), 0);

        // Corrected, the same row goes in.
        sablon.setValue("Ime_sablona", "Tuzba");
        // The same pending row is posted again after the fix; no new insert() is needed.
        QVERIFY(sablon.post());
        QCOMPARE(db.scalar("SELECT count(*) FROM Sablon"), 1);
    }

    void unhandledPostErrorThrows()
    {
        TestDatabase db(currentEngine());
        RowSet rok(&db.connection());
        rok.setSql("SELECT * from Rok;");
        rok.open();
        rok.insert();
        rok.setValue("ID_Predmeta", 999); // no such case
        // Without an EventLog nobody answers postError with an action, so the database's refusal
        // of the unknown ID_Predmeta escapes post() as a DbError, and the row still stays in
        // Inserting.
        QVERIFY_THROWS_EXCEPTION(DbError, rok.post());
        QCOMPARE(rok.state(), RowSet::State::Inserting);
    }

    void cancelInsertLeavesNoRow()
    {
        TestDatabase db(currentEngine());
        RowSet klijent(&db.connection());
        klijent.setSql("select * from klijent;");
        EventLog log(klijent);
        klijent.open();
        klijent.insert();
        klijent.setValue("Prezime", "Marković");
        klijent.cancel();
        QCOMPARE(log.events, (QStringList{"state:Browsing", "state:Inserting", "state:Browsing", "afterCancel"}));
        // The table was empty and the cancelled row is dropped, so the set is at its end with
        // nothing written.
        QVERIFY(klijent.eof());
        QCOMPARE(db.scalar("SELECT count(*) FROM Klijent"), 0);
    }

    void editCancelAndPost()
    {
        TestDatabase db(currentEngine());
        addClient(db, {.id = 5, .ime = "Ana", .prezime = "Ilić"});
        RowSet klijent(&db.connection());
        klijent.setSql(QStringList{"SELECT Klijent.Id_Klijenta,Klijent.Ime, Klijent.Prezime", "FROM Klijent",
                                   "WHERE Id_Klijenta=:Klijent_id;"});
        // The name is spelled Klijent_Id while the statement says :Klijent_id; the row read back
        // is Ana's, so the parameter was bound despite the differing letter case.
        klijent.setParam("Klijent_Id", 5);
        klijent.open();
        QCOMPARE(klijent.value("Ime").toString(), QString("Ana"));
        klijent.edit();
        klijent.setValue("Ime", "Jana");
        klijent.cancel();
        // cancel() restores the values read, not just the state.
        QCOMPARE(klijent.value("Ime").toString(), QString("Ana"));
        klijent.edit();
        klijent.setValue("Ime", "Jana");
        QVERIFY(klijent.post());
        QCOMPARE(db.scalar("SELECT count(*) FROM Klijent WHERE Ime='Jana' AND Prezime='Ilić'"), 1);
        // After a successful post the set is browsing again, and setValue outside Editing or
        // Inserting throws.
        QVERIFY_THROWS_EXCEPTION(DbError, klijent.setValue("Ime", "x")); // browsing
    }

    void joinedRowPostsItsOneColumn()
    {
        TestDatabase db(currentEngine());
        // With the clock fixed, which hearings the alarm statement returns does not depend on when
        // the test runs.
        FixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(9, 50)));
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Ilić"});
        addCase(db, 1, {.id = 2, .naziv = "Spor"});
        addHearing(db, 2, {.id = 3, .datum = QDate(2026, 5, 4), .vreme = QTime(10, 0), .alarm = 15});
        RowSet alarm(&db.connection());
        alarm.setSql(DAlarm::DefaultSql()); // the alarm's own statement, a join that writes one column
        alarm.open();
        QVERIFY(!alarm.eof());
        // Vreme and Klijent are shown as the statement forms them: the time as hours and minutes,
        // Ime and Prezime joined by a space.
        QCOMPARE(alarm.value("Vreme").toString(), QString("10:00"));
        QCOMPARE(alarm.value("Klijent").toString(), QString("Ana Ilić"));
        alarm.edit();
        alarm.setValue("Alarm", 0);
        QVERIFY(alarm.post());
        // Only Rociste's Alarm column is written back; the joined Predmet row is left exactly as
        // it was.
        QCOMPARE(db.scalar("SELECT Alarm FROM Rociste WHERE ID_Rocista=3"), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM Predmet WHERE Naziv='Spor'"), 1);
    }

    // A date column holds one form only: what the row set writes, and what the database accepts.
    void dateColumnsHoldOneForm_data()
    {
        QTest::addColumn<QVariant>("written");
        // Each row is either the text the Datum column holds after the post, or empty when the
        // post must be refused.
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("QDate") << QVariant(QDate(2026, 12, 15)) << "2026-12-15 00:00:00";
        QTest::newRow("QDateTime") << QVariant(QDateTime(QDate(2026, 12, 15), QTime(9, 30))) << "2026-12-15 09:30:00";
        QTest::newRow("bare date text") << QVariant("2026-12-15") << "2026-12-15 00:00:00";
        QTest::newRow("full text") << QVariant("2026-12-15 10:00:00") << "2026-12-15 10:00:00";
        // A local date form and a plain number are neither converted nor accepted, so nothing is
        // inserted.
        QTest::newRow("local date text") << QVariant("15.12.2026") << "";
        QTest::newRow("a number") << QVariant(46000) << "";
    }
    void dateColumnsHoldOneForm()
    {
        QFETCH(QVariant, written);
        QFETCH(QString, stored);
        TestDatabase db(currentEngine());
        addClient(db, {.id = 1});
        addCase(db, 1, {.id = 2});
        RowSet r(&db.connection());
        // The log answers postError with Abort, which is why a refused row makes post() return
        // false here instead of throwing.
        EventLog log(r);
        r.setSql("SELECT * from Rok;");
        r.open();
        r.insert();
        r.setValue("ID_Predmeta", 2);
        r.setValue("Datum", written);
        QCOMPARE(r.post(), !stored.isEmpty());
        QCOMPARE(db.scalar("SELECT count(*) FROM Rok"), stored.isEmpty() ? 0 : 1);
        if (!stored.isEmpty()) {
            ReadQuery q(&db.connection());
            q.setSql("SELECT Datum FROM Rok");
            q.open();
            // The stored value is formatted back to text so it compares with the expected column
            // whatever type the engine returns.
            QCOMPARE(q.value(0).toDateTime().toString("yyyy-MM-dd hh:mm:ss"), stored);
        }
    }

    void databaseRefusesABareDate()
    {
        TestDatabase db(currentEngine());
        addClient(db, {.id = 1});
        addCase(db, 1, {.id = 2});
        // A plain ReadQuery passes the text unchanged, so these checks reach the database's own
        // rules rather than the row set's conversion.
        auto run = [&](const char *sql) {
            ReadQuery q(&db.connection());
            q.setSql(QString::fromUtf8(sql));
            q.exec();
        };
        // Four near-miss forms: a bare date, a bare time, a T separator and a time without
        // seconds; each must be refused by a constraint.
        for (const char *sql : {"INSERT INTO Rociste (ID_Predmeta, Datum) VALUES (2, '2026-12-15')",
                                "INSERT INTO Rociste (ID_Predmeta, Vreme) VALUES (2, '10:00:00')",
                                "INSERT INTO Podnesak (ID_Predmeta, Datum_kreiranja) VALUES (2, '2026-12-15T10:00:00')",
                                "INSERT INTO Sablon (Datum_kreiranja) VALUES ('2026-12-15 10:00')"}) {
            try {
                run(sql);
                QFAIL(sql);
            } catch (const DbError &e) {
                // The error must be a constraint refusal, not some other failure; its detail is
                // printed if it is not.
                QVERIFY2(e.isConstraint(), qPrintable(e.detail()));
            }
        }
        // The accepted form for a time alone carries the date 1899-12-30, and a null Datum passes
        // the same rules.
        run("INSERT INTO Rociste (ID_Predmeta, Datum, Vreme) VALUES (2, NULL, '1899-12-30 10:00:00')");
        QCOMPARE(db.scalar("SELECT count(*) FROM Rociste"), 1);
    }
};

QTEST_GUILESS_MAIN(TestRowSet)
#include "tst_rowset.moc"
