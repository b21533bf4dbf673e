/*
 * Checks that a server location made of host, port, database and user becomes a postgresql URI
 * setting and parses back to the same four values. It also checks that file paths and empty text
 * are never taken for a server. roundTrip builds the setting from the four values, requires
 * PgLink::isServerUri to accept it, then reads it back with fromSetting. filesAreNotServers passes
 * file-like settings to both the URI check and fromSetting.
 */
#include "data/PgLink.h"
#include "settings/DatabaseLocation.h"

#include <QTest>

class TstDatabaseLocation : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void filesAreNotServers_data();
    void filesAreNotServers();
};

void TstDatabaseLocation::roundTrip_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("setting");
    QTest::newRow("plain") << "server.kancelarija.rs" << 5432 << "vestara"
                           << "ana"
                           << "postgresql://ana@server.kancelarija.rs:5432/vestara";
    QTest::newRow("other port") << "10.0.0.5" << 6543 << "kancelarija"
                                << "marko"
                                << "postgresql://marko@10.0.0.5:6543/kancelarija";
    // A host that starts with a slash is a socket folder. The authority is left with only the
    // user, the folder moves into a percent-encoded host query parameter, and no port appears.
    QTest::newRow("socket folder") << "/run/postgresql" << 5432 << "vestara"
                                   << "ana"
                                   << "postgresql://ana@/vestara?host=%2Frun%2Fpostgresql";
    // Whatever is typed stays a name: it cannot add a parameter, a host or a password.
    QTest::newRow("hostile names") << "server" << 5432 << "baza?sslmode=disable"
                                   << "ana:lozinka@drugi"
                                   << "postgresql://ana%3Alozinka%40drugi@server:5432/baza%3Fsslmode%3Ddisable";
    // An IPv6 address is put in brackets so that its colons are not read as the port separator.
    QTest::newRow("ipv6") << "::1" << 5432 << "vestara"
                          << "ana"
                          << "postgresql://ana@[::1]:5432/vestara";
}

void TstDatabaseLocation::roundTrip()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, setting);
    // The location must count as complete before it is turned into a setting, because fromSetting
    // on a file path gives an incomplete one.
    DatabaseLocation location{host, port, database, user};
    QVERIFY(location.isComplete());
    QCOMPARE(location.toSetting(), setting);
    QVERIFY(PgLink::isServerUri(setting));
    // Each field must come back exactly, so every escape that toSetting adds has to be undone by
    // fromSetting.
    const DatabaseLocation back = DatabaseLocation::fromSetting(setting);
    QCOMPARE(back.host, host);
    QCOMPARE(back.port, port);
    QCOMPARE(back.database, database);
    QCOMPARE(back.user, user);
}

void TstDatabaseLocation::filesAreNotServers_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("unix path") << "/home/ana/vestara.mdb";
    QTest::newRow("windows path") << "C:\\Kancelarija\\vestara.mdb";
    // Starting with the scheme's name, without the colon and slashes, is not enough to be read as
    // a server.
    QTest::newRow("file named like a scheme") << "postgresql.mdb";
    QTest::newRow("empty") << "";
}

void TstDatabaseLocation::filesAreNotServers()
{
    QFETCH(QString, setting);
    QVERIFY(!PgLink::isServerUri(setting));
    QVERIFY(!DatabaseLocation::fromSetting(setting).isComplete());
}

QTEST_GUILESS_MAIN(TstDatabaseLocation)
#include "tst_databaselocation.moc"
