// The announcement of committed changes, whoever wrote them.
#include "Records.h"
#include "TestSupport.h"
#include "data/ReadQuery.h"
#include "data/RowSet.h"

#include <QSignalSpy>
#include <QtTest>

using namespace TestSupport;

class TestTableChanges : public QObject
{
    Q_OBJECT

    // Runs a statement of the program's own kind on the connection.
    static void run(TestDatabase &db, const QString &sql)
    {
        ReadQuery q(&db.connection());
        q.setSql(sql);
        q.exec();
    }

private slots:
    void initTestCase_data() { addEngineRows(); }

    void committedWritesAreAnnouncedOnceLater()
    {
        TestDatabase db(currentEngine());
        addClient(db, {.id = 1, .prezime = "A"});
        addCase(db, 1, {.id = 1});
        QSignalSpy spy(db.connection().changes(), &TableChanges::committed);
        QCoreApplication::processEvents();
        spy.clear();

        // A row set's post (the editors) and a plain statement (the lists'
        // delete) in one turn of the loop come as one announcement, not
        // while the statement runs.
        RowSet rows(&db.connection());
        rows.setSql("SELECT * FROM Rociste;");
        rows.open();
        rows.insert();
        rows.setValue("ID_Predmeta", 1);
        rows.setValue("Datum", QDateTime(QDate(2026, 3, 10), QTime()));
        QVERIFY(rows.post());
        ReadQuery del(&db.connection());
        del.setSql("DELETE ID_Roka FROM Rok WHERE ID_Roka=5;"); // no row: nothing changes
        del.exec();
        run(db, "UPDATE Predmet SET Naziv='x' WHERE ID_Predmeta=1");
        QCOMPARE(spy.size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), (QStringList{"Predmet", "Rociste"}));

        // A rolled-back write is no change.
        for (const char *sql : {"BEGIN", "DELETE FROM Rociste", "ROLLBACK"})
            run(db, sql);
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 1);

        // After the connection is opened again the hooks are still there.
        const QString path = db.path();
        db.connection().close();
        QVERIFY(db.connection().open(path, QString()).isEmpty());
        run(db, "DELETE FROM Rociste");
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).toStringList(), QStringList{"Rociste"});
    }
};

QTEST_GUILESS_MAIN(TestTableChanges)
#include "tst_tablechanges.moc"
