// A write of several statements is stored whole or not at all, and the error
// that stopped it is the one said, even when the rollback fails as well.
#include "Records.h"
#include "TestSupport.h"
#include "data/DbError.h"
#include "data/PgLink.h"
#include "data/ReadQuery.h"
#include "data/RowSet.h"
#include "data/Transaction.h"

#include <QRegularExpression>
#include <QtTest>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace TestSupport;

namespace {

void write(DatabaseConnection &connection, const QString &sql)
{
    ReadQuery statement(&connection);
    statement.setSql(sql);
    statement.exec();
}

QString clientName(const QString &path)
{
    DatabaseConnection fresh;
    if (!fresh.open(path, QString()).isEmpty())
        return QStringLiteral("(not opened)");
    ReadQuery read(&fresh);
    read.setSql("SELECT Naziv FROM Klijent WHERE ID_Klijenta=1");
    read.open();
    return read.fieldByName("Naziv").toString();
}

// Statements of the test server's superuser, for what the program's own
// connection cannot do to itself.
void serverAdmin(const QString &sql)
{
    pg_conn *conn = PQconnectdb(testServerUri().toUtf8().constData());
    pg_result *result = PQexec(conn, sql.toUtf8().constData());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    const QByteArray error = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(conn);
    QVERIFY2(ok, error.constData());
}

// Takes away what a rollback needs: on a file the transaction is ended
// under the guard, on a server its session is ended and no new one let in.
void breakTheRollback(TestDatabase &db)
{
    if (!db.onServer()) {
        QCOMPARE(sqlite3_exec(db.connection().handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        return;
    }
    const QString name = QUrl(db.path()).path().mid(1);
    const int pid = PQbackendPID(db.connection().server()->conn());
    serverAdmin(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(name));
    serverAdmin(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    QTRY_VERIFY([&] {
        pg_conn *conn = PQconnectdb(testServerUri().toUtf8().constData());
        pg_result *result =
            PQexec(conn, QByteArray("SELECT 1 FROM pg_stat_activity WHERE pid=") + QByteArray::number(pid));
        const bool gone = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 0;
        PQclear(result);
        PQfinish(conn);
        return gone;
    }());
}

} // namespace

class TestTransaction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }

    // A row of a case and its client, both changed: the case's table is
    // written first, the client's refuses its name, and the case keeps
    // what it held. The editor hears of the client's refusal.
    void aSaveOfTwoTablesIsWholeOrNothing()
    {
        TestDatabase db(currentEngine());
        addClient(db, {.id = 1, .naziv = "Firma"});
        addCase(db, 1, {.id = 10, .naziv = "Spor"});
        RowSet row(&db.connection());
        row.setSql("SELECT Predmet.ID_Predmeta, Predmet.Naziv AS Predmet, Klijent.ID_Klijenta, Klijent.Naziv "
                   "FROM Predmet INNER JOIN Klijent ON Predmet.ID_Klijenta = Klijent.ID_Klijenta;");
        row.open();
        row.edit();
        row.setValue("Predmet", "Naknada stete");
        row.setValue("Naziv", QString(51, u'x'));
        try {
            row.post();
            QFAIL("a name past the column's length was stored");
        } catch (const DbError &error) {
            QVERIFY2(error.isConstraint(), qPrintable(error.detail()));
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM Predmet WHERE Naziv='Spor'"), 1);
        QCOMPARE(row.state(), RowSet::State::Editing);

        // Corrected, both go in.
        row.setValue("Naziv", "Firma d.o.o.");
        QVERIFY(row.post());
        QCOMPARE(db.scalar("SELECT count(*) FROM Predmet WHERE Naziv='Naknada stete'"), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM Klijent WHERE Naziv='Firma d.o.o.'"), 1);
    }

    // The second statement fails, then the rollback too: the first error
    // is the one that comes out, the rollback's only goes to the log, and
    // nothing of the transaction is stored.
    void aFailedRollbackKeepsTheFirstError()
    {
        TestDatabase db(currentEngine());
        addClient(db, {.id = 1, .naziv = "Firma"});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Transaction: the rollback failed too"));
        try {
            Transaction transaction(db.connection());
            write(db.connection(), "UPDATE Klijent SET Naziv='prvi deo' WHERE ID_Klijenta=1");
            try {
                write(db.connection(),
                      QStringLiteral("UPDATE Klijent SET Naziv='%1' WHERE ID_Klijenta=1").arg(QString(51, u'x')));
            } catch (const DbError &) {
                breakTheRollback(db);
                throw;
            }
            QFAIL("a name past the column's length was stored");
        } catch (const DbError &error) {
            QVERIFY2(error.isConstraint(), qPrintable(error.message() + " / " + error.detail()));
        }
        if (db.onServer())
            serverAdmin(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(QUrl(db.path()).path().mid(1)));
        QCOMPARE(clientName(db.path()), QString("Firma"));
    }

    // Committed, it is stored; left without a commit, it is not.
    void commitStoresAndLeavingWithoutOneDoesNot()
    {
        TestDatabase db(currentEngine());
        addClient(db, {.id = 1, .naziv = "Firma"});
        {
            Transaction transaction(db.connection());
            write(db.connection(), "UPDATE Klijent SET Naziv='bez potvrde' WHERE ID_Klijenta=1");
        }
        QCOMPARE(clientName(db.path()), QString("Firma"));
        {
            Transaction transaction(db.connection());
            write(db.connection(), "UPDATE Klijent SET Naziv='potvrdjeno' WHERE ID_Klijenta=1");
            transaction.commit();
        }
        QCOMPARE(clientName(db.path()), QString("potvrdjeno"));
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
