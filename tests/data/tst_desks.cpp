// Several desks on one office database: two connections stand for two
// desks; and what a server connection refuses at login.
#include "ServerSchema.h"
#include "TestSupport.h"
#include "data/DbError.h"
#include "data/DbNames.h"
#include "data/LinkState.h"
#include "data/PgLink.h"
#include "data/ReadQuery.h"
#include "data/RowSet.h"
#include "data/TableChanges.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace TestSupport;

namespace {

// The test server's URI of `database` as `user`.
QString asUser(const QString &databaseUri, const QString &user)
{
    QUrl url(databaseUri);
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("user"));
    query.addQueryItem(QStringLiteral("user"), user);
    url.setQuery(query);
    return url.toString();
}

} // namespace

class TestDesks : public QObject
{
    Q_OBJECT

private slots:

    // What one desk saves, the other reads; what it deletes is gone for the
    // other; a client with cases stays, whoever deletes it; each desk is
    // told of the other's writes only by its own reads.
    void twoDesksShareOneDatabase_data() { addEngineRows(Engines::Both); }
    void twoDesksShareOneDatabase()
    {
        TestDatabase db(rowEngine());
        DatabaseConnection other;
        QCOMPARE(other.open(db.path(), QString()), QString());

        RowSet klijent(&db.connection());
        klijent.setSql("SELECT * FROM Klijent");
        klijent.open();
        klijent.insert();
        klijent.setValue("Prezime", "Đorđević");
        QVERIFY(klijent.post());
        const qint64 key = klijent.value("ID_Klijenta").toLongLong();
        QVERIFY(key > 0);

        ReadQuery read(&other);
        read.setSql("SELECT Prezime FROM Klijent WHERE ID_Klijenta=:Id");
        read.setParam("Id", key);
        read.open();
        QVERIFY(!read.eof());
        QCOMPARE(read.fieldByName("Prezime").toString(), QStringLiteral("Đorđević"));
        read.close(); // on a file an open read would keep the other desk from saving

        RowSet predmet(&other);
        predmet.setSql("SELECT * FROM Predmet");
        predmet.open();
        predmet.insert();
        predmet.setValue("ID_Klijenta", key);
        predmet.setValue("Naziv", "Spor");
        QVERIFY(predmet.post());

        ReadQuery del(&db.connection());
        del.setSql("DELETE ID_Klijenta FROM Klijent WHERE ID_Klijenta=:Id");
        del.setParam("Id", key);
        try {
            del.exec();
            QFAIL("a client with a case was deleted");
        } catch (const DbError &e) {
            QVERIFY(e.isForeignKey());
        }
        QCOMPARE(db.scalar(QString("SELECT count(*) FROM Klijent WHERE ID_Klijenta=%1").arg(key)), 1);

        // A row the other desk deleted is told as gone, not saved into nothing.
        ReadQuery gone(&other);
        gone.setSql("DELETE ID_Predmeta FROM Predmet");
        gone.exec();
        klijent.edit();
        klijent.setValue("Ime", "Jovan");
        QVERIFY(klijent.post());
        predmet.edit();
        predmet.setValue("Naziv", "Drugi spor");
        try {
            predmet.post();
            QFAIL("a save of a deleted row passed");
        } catch (const DbError &e) {
            QVERIFY2(e.isRowGone(), qPrintable(e.message() + u' ' + e.detail()));
        }
    }

    // A list read row by row, while another statement of the same desk
    // runs in between, keeps every row (the server's connection runs one
    // statement at a time: the rest of the list is read aside first). A list
    // read aside that the server ends with an error (a division by zero at
    // its third row; a server stopped in the middle alike) is not taken for
    // a whole list: its reader gets the error after the rows that came.
    void aListReadAsideKeepsItsRowsAndItsError_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<qint64>>("rows");        // on a file, where 12/0 is null
        QTest::addColumn<int>("rowsBeforeServerError"); // -1: the server reads all
        for (const auto engine : enginesOf(Engines::Both)) {
            QTest::addRow("%s: whole list", engineName(engine))
                << int(engine) << "SELECT ID_Klijenta AS q FROM Klijent ORDER BY ID_Klijenta"
                << QList<qint64>{1, 2, 3, 4, 5} << -1;
            QTest::addRow("%s: ended by an error", engineName(engine))
                << int(engine) << "SELECT 12/(ID_Klijenta-3) AS q FROM Klijent" << QList<qint64>{-6, -12, 0, 12, 6}
                << 2;
        }
    }

    void aListReadAsideKeepsItsRowsAndItsError()
    {
        QFETCH(QString, sql);
        QFETCH(QList<qint64>, rows);
        QFETCH(int, rowsBeforeServerError);
        TestDatabase db(rowEngine());
        for (int i = 1; i <= 5; ++i)
            db.exec(QString("INSERT INTO Klijent (ID_Klijenta, Prezime) VALUES (%1, 'K%1')").arg(i));
        ReadQuery list(&db.connection());
        list.setSql(sql);
        ReadQuery single(&db.connection());
        single.setSql("SELECT count(*) AS n FROM Klijent");
        const bool errorDue = db.onServer() && rowsBeforeServerError >= 0;
        QList<qint64> seen;
        try {
            for (list.open(); !list.eof(); list.next()) {
                seen << list.fieldByName("q").toLongLong();
                single.open();
                QCOMPARE(single.fieldByName("n").toLongLong(), 5);
                single.close();
            }
            QVERIFY2(!errorDue, "the list ended without its error");
        } catch (const DbError &e) {
            QVERIFY2(errorDue, qPrintable(e.message()));
        }
        QCOMPARE(seen, errorDue ? rows.mid(0, rowsBeforeServerError) : rows);
    }

    // Login to a server: the role's password, its membership of the group,
    // and the password kept out of every text.
    void serverLoginRefusals_data() { addEngineRows(Engines::Server); }
    void serverLoginRefusals()
    {
        TestDatabase db(rowEngine());
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        const QString desk = "desk_" + suffix, outsider = "outsider_" + suffix;
        db.exec(QString("CREATE ROLE %1 LOGIN PASSWORD 'tajna-1' IN ROLE %3;"
                        "CREATE ROLE %2 LOGIN PASSWORD 'tajna-2';")
                    .arg(desk, outsider, QLatin1String(ServerSchema::UserRole)));

        DatabaseConnection c;
        QCOMPARE(c.open(asUser(db.path(), desk), "tajna-1"), QString());
        RowSet sablon(&c);
        sablon.setSql("SELECT * FROM Sablon");
        sablon.open();
        sablon.insert();
        sablon.setValue("Ime_sablona", "Tuzba");
        QVERIFY(sablon.post()); // a member reads and writes
        // ...searches and reckons dates with the schema's functions...
        ReadQuery search(&c);
        search.setSql("SELECT count(*) AS n FROM Sablon WHERE Ime_sablona Like :p AND "
                      "DateDiff(\"d\", Date(), DateAdd(\"d\", 1, Now())) = 1 AND exact_like(:p, Ime_sablona)");
        search.setParam("p", "tuz%");
        search.open();
        QCOMPARE(search.fieldByName("n").toLongLong(), 1);
        search.close();
        // ...and makes no tables.
        ReadQuery ddl(&c);
        ddl.setSql("CREATE TABLE Racun (id integer)");
        QVERIFY_THROWS_EXCEPTION(DbError, ddl.exec());
        c.close();

        QString message = c.open(asUser(db.path(), desk), "pogresna");
        QVERIFY2(message.contains("lozinka") && message.contains("nisu ispravni"), qPrintable(message));
        QVERIFY(!c.errorDetail().contains("pogresna"));
        QVERIFY(c.loginRefused()); // the login may ask again
        QVERIFY(c.open(asUser(db.path(), desk), QString()).contains("nisu ispravni"));
        QVERIFY(c.loginRefused());

        message = c.open(asUser(db.path(), outsider), "tajna-2");
        QVERIFY2(message.contains("vestara_korisnik"), qPrintable(message));
        QVERIFY(!c.loginRefused()); // another password would not help

        // A password in the URI reaches libpq, never a text of the program.
        QUrl withPassword(asUser(db.path(), desk));
        withPassword.setUserName(desk);
        withPassword.setPassword("tajna-1");
        QCOMPARE(c.open(withPassword.toString(), QString()), QString());
        QVERIFY(!c.path().contains("tajna"));
        QVERIFY(!c.connectionString().contains("tajna"));
        c.close();
        db.exec(QString("DROP OWNED BY %1; DROP ROLE %1; DROP ROLE %2;").arg(desk, outsider));
    }

    // The server ends the desk's session (restarted, the network dropped).
    // While a statement runs: that statement is told in Serbian, nothing is
    // taken for saved, and the next statement connects again. While the
    // session sits idle: the end is seen before the next statement, which
    // goes to a new session and is done once.
    void serverDroppedSessionIsMadeAgain_data() { addEngineRows(Engines::Server); }
    void serverDroppedSessionIsMadeAgain()
    {
        TestDatabase db(rowEngine());
        ReadQuery cut(&db.connection());
        cut.setSql("SELECT pg_terminate_backend(pg_backend_pid()), pg_sleep(5)"); // ended while it waits
        try {
            cut.open();
            QFAIL("a statement on a dropped session passed");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains("prekinuta"), qPrintable(e.message()));
            QVERIFY(e.isLinkLost());
        }
        QCOMPARE(db.scalar("SELECT count(*) FROM Klijent"), 0); // on a session made again: nothing written

        pg_conn *session = db.connection().server()->conn();
        TestDatabase admin(DatabaseConnection::Engine::PostgreSQL);
        admin.exec(QString("SELECT pg_terminate_backend(%1)").arg(PQbackendPID(session)));
        QTRY_VERIFY(db.connection().linkState()->isLost()); // the server's last message has arrived
        ReadQuery insert(&db.connection());
        insert.setSql("INSERT INTO Klijent (Prezime) VALUES ('Ilić')");
        insert.exec();
        ReadQuery count(&db.connection());
        count.setSql("SELECT count(*) AS n FROM Klijent");
        count.open();
        QCOMPARE(count.fieldByName("n").toLongLong(), 1);
    }

    // A desk hears which tables another desk's committed writes changed,
    // once the server's message arrives; its own writes it announces as its
    // own, and a write rolled back is heard by nobody.
    void otherDesksWritesAreHeard_data() { addEngineRows(Engines::Server); }
    void otherDesksWritesAreHeard()
    {
        TestDatabase db(rowEngine());
        DatabaseConnection other;
        QCOMPARE(other.open(db.path(), QString()), QString());
        QSignalSpy heardHere(db.connection().changes(), &TableChanges::changedElsewhere);
        QSignalSpy heardThere(other.changes(), &TableChanges::changedElsewhere);
        QSignalSpy ownThere(other.changes(), &TableChanges::committed);

        ReadQuery write(&other);
        write.setSql("INSERT INTO Klijent (Prezime) VALUES ('Ilić')");
        write.exec();
        QVERIFY(heardHere.wait(5000));
        QCOMPARE(heardHere.takeFirst().at(0).toStringList(), QStringList{"Klijent"});
        QTRY_COMPARE(ownThere.count(), 1);
        QCOMPARE(heardThere.count(), 0);

        // Two tables in one transaction: heard together, after the commit.
        other.server()->execute("BEGIN", {}, other.changes());
        other.server()->execute("INSERT INTO Predmet (ID_Klijenta) SELECT max(ID_Klijenta) FROM Klijent", {},
                                other.changes());
        other.server()->execute("UPDATE Klijent SET Ime = 'Ana'", {}, other.changes());
        QTest::qWait(300);
        QCOMPARE(heardHere.count(), 0); // nothing is committed yet
        other.server()->execute("COMMIT", {}, other.changes());
        QTRY_COMPARE(heardHere.count(), 1);
        QCOMPARE(heardHere.takeFirst().at(0).toStringList(), (QStringList{"Klijent", "Predmet"}));

        other.server()->execute("BEGIN", {}, other.changes());
        other.server()->execute("DELETE FROM Predmet", {}, other.changes());
        other.server()->execute("ROLLBACK", {}, other.changes());
        QTest::qWait(300);
        QCOMPARE(heardHere.count(), 0);

        // A session made again after the server dropped it listens again. The
        // drop is seen before the next statement is sent, so that statement
        // goes to the new session; what other desks wrote in between was told
        // to no one, so every table is announced as changed elsewhere.
        TestDatabase admin(DatabaseConnection::Engine::PostgreSQL);
        admin.exec(QString("SELECT pg_terminate_backend(%1)").arg(PQbackendPID(db.connection().server()->conn())));
        QTest::qWait(200);
        ReadQuery count(&db.connection());
        count.setSql("SELECT count(*) AS n FROM Klijent");
        for (count.open(); !count.eof(); count.next()) {
        }
        QTRY_COMPARE(heardHere.count(), 1);
        QCOMPARE(heardHere.takeFirst().at(0).toStringList().size(), DbNames::TableCount);
        write.setSql("INSERT INTO Sablon (Ime_sablona) VALUES ('Punomocje')");
        write.exec();
        QTRY_COMPARE(heardHere.count(), 1);
        QCOMPARE(heardHere.takeFirst().at(0).toStringList(), QStringList{"Sablon"});
    }

    // TLS by where the server is: a socket may go without; a host on the
    // network gets verify-full with a root certificate, else require, and a
    // weaker mode asked for in the URI is raised.
    void serverTlsMode_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("mode"); // empty: left to libpq
        QTest::newRow("socket") << "postgresql:///vestara?host=/run/postgresql"
                                << "";
        QTest::newRow("socket, disable asked") << "postgresql:///vestara?host=/run/postgresql&sslmode=disable"
                                               << "";
        QTest::newRow("host") << "postgresql://server.kancelarija/vestara"
                              << "require";
        QTest::newRow("host, disable asked") << "postgresql://server/vestara?sslmode=disable"
                                             << "require";
        QTest::newRow("host, root certificate") << "postgresql://server/vestara?sslrootcert=/etc/k/root.crt"
                                                << "verify-full";
        QTest::newRow("address") << "postgresql://10.0.0.5:5432/vestara"
                                 << "require";
    }
    void serverTlsMode()
    {
        QFETCH(QString, uri);
        QFETCH(QString, mode);
        qunsetenv("PGSSLROOTCERT");
        qputenv("HOME", QDir::tempPath().toUtf8()); // no ~/.postgresql/root.crt
        QString given;
        for (const auto &p : PgLink::parameters(uri, "x"))
            if (p.first == "sslmode")
                given = QString::fromUtf8(p.second);
        QCOMPARE(given, mode);
    }

    // A server on the network that offers no TLS is refused before anything
    // is sent: a listener that answers the client's TLS request with "N", as
    // a server without TLS does.
    void serverWithoutTlsIsRefused()
    {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QCOMPARE(bind(listener, reinterpret_cast<sockaddr *>(&address), length), 0);
        QCOMPARE(listen(listener, 1), 0);
        getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
        std::thread server([listener] {
            const int client = accept(listener, nullptr, nullptr);
            char request[8];
            if (client >= 0 && recv(client, request, sizeof request, MSG_WAITALL) == sizeof request)
                send(client, "N", 1, 0);
            if (client >= 0)
                close(client);
        });
        DatabaseConnection c;
        const QString message =
            c.open(QString("postgresql://127.0.0.1:%1/vestara?sslmode=disable").arg(ntohs(address.sin_port)), "x");
        server.join();
        close(listener);
        QVERIFY2(message.contains("TLS"), qPrintable(message + " / " + c.errorDetail()));
        QVERIFY(!c.isOpen());
    }

    // A server that does not answer is named as such.
    void serverUnreachable()
    {
        QTemporaryDir nowhere;
        DatabaseConnection c;
        const QString message = c.open("postgresql:///vestara?host=" + nowhere.path(), "x");
        QVERIFY2(message.contains("nije dostupan"), qPrintable(message));
        QVERIFY(!c.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestDesks)
#include "tst_desks.moc"
