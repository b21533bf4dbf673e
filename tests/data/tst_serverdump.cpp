/*
 * Exercises ServerDump's dump, check, daily rotation and restore against a live PostgreSQL server,
 * using the psql client for setup and for reading the results back. initTestCase takes the socket
 * folder and the superuser from the environment URI, then creates a database named per process
 * with six small linked tables, a login role limited to those tables, and a second database whose
 * only table is none of the office tables. cleanupTestCase drops all of them again. Each test
 * writes into its own temporary folder, so files from one test never reach another, and every
 * connection URI is built by uriOf.
 */
#include "data/DatabaseCopies.h"
#include "data/ServerDump.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

// Dumps of a database on a server, against the throwaway cluster the test
// command starts (VESTARA_TEST_PG: a URI of its superuser over the socket).
class TstServerDump : public QObject
{
    Q_OBJECT
private slots:
    // Skips the whole case when the environment gives no server URI; otherwise builds both
    // databases and the dump_desk role that the tests log in as.
    void initTestCase();
    // Drops what initTestCase created; the databases go before the role.
    void cleanupTestCase();
    // A dump is named after its moment to the second, passes check, and a second dump in the same
    // second gets a suffixed name.
    void dumpReadsBackWithTheOfficeTables();
    // A wrong password yields the fixed error and leaves the folder empty.
    void refusedLoginLeavesNothing();
    // check rejects non-archives and missing files, and dump rejects a database that lacks the
    // office tables.
    void checkTellsForeignFilesApart();
    // takeDailyDump writes at most one dump per day and prunes older ones to the days and weeks
    // kept.
    void dailyDumpOncePerDayAndRotated();
    // restore brings back the dumped rows and leaves the data as it was when the login or the file
    // fails.
    void restorePutsTheRowsBackInOneStep();

private:
    // Runs SQL on the server as its superuser, in `database`.
    void admin(const QString &sql, const QString &database = QStringLiteral("postgres"));
    QString uriOf(const QString &database, const QString &user) const;

    // Taken from the host item of the URI's query, so it must be present there for any connection
    // to work.
    QString m_server; // the socket folder
    QString m_adminUser;
    // Empty until initTestCase gets past the skip; cleanupTestCase relies on that to know nothing
    // was created.
    QString m_office;
};

void TstServerDump::initTestCase()
{
    const QString uri = qEnvironmentVariable("VESTARA_TEST_PG");
    if (uri.isEmpty())
        QSKIP("no test server (scripts/test.sh starts one)");
    const QUrlQuery query(QUrl(uri).query());
    m_server = query.queryItemValue(QStringLiteral("host"));
    m_adminUser = query.queryItemValue(QStringLiteral("user"));
    // The process id in the name keeps two runs on one server from sharing a database.
    m_office = QStringLiteral("dump_%1").arg(QCoreApplication::applicationPid());
    admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_office));
    admin(QStringLiteral("CREATE DATABASE %1").arg(m_office));
    // The role name is fixed, so a role left over on the server is dropped before it is created
    // again with the password the tests use.
    admin(QStringLiteral("DROP ROLE IF EXISTS dump_desk; CREATE ROLE dump_desk LOGIN PASSWORD 'tacna-lozinka';"));
    // A client's case points at the client, as in the office's schema.
    for (const char *table : {"Klijent", "Sablon", "Predmet", "Rok", "Rociste", "Podnesak"}) {
        // Predmet points at Klijent, Klijent and Sablon point at nothing, and Rok, Rociste and
        // Podnesak point at Predmet; every parent comes earlier in the loop, so it exists when the
        // reference is created.
        const QString parent = QLatin1String(table) == QLatin1String("Predmet")   ? QStringLiteral("Klijent")
                               : QLatin1String(table) == QLatin1String("Klijent") ? QString()
                               : QLatin1String(table) == QLatin1String("Sablon")  ? QString()
                                                                                  : QStringLiteral("Predmet");
        // For Rok this becomes CREATE TABLE "Rok" (id serial PRIMARY KEY, naziv text, gore integer
        // REFERENCES "Predmet") and INSERT INTO "Rok" (naziv, gore) VALUES ('Ćirić', 1), with row
        // 1 of the parent already inserted; the grants give dump_desk only what the dump and
        // restore tests need.
        admin(QStringLiteral("CREATE TABLE \"%1\" (id serial PRIMARY KEY, naziv text%2); "
                             "INSERT INTO \"%1\" (naziv%3) VALUES ('Ćirić'%4); "
                             "GRANT SELECT, INSERT, DELETE ON \"%1\" TO dump_desk; "
                             "GRANT USAGE, SELECT, UPDATE ON SEQUENCE \"%1_id_seq\" TO dump_desk;")
                  .arg(QLatin1String(table),
                       parent.isEmpty() ? QString() : QStringLiteral(", gore integer REFERENCES \"%1\"").arg(parent),
                       parent.isEmpty() ? QString() : QStringLiteral(", gore"),
                       parent.isEmpty() ? QString() : QStringLiteral(", 1")),
              m_office);
    }
    // The second database, reached by the superuser, is the input for the dump that must be
    // refused as foreign.
    admin(QStringLiteral("CREATE DATABASE %1_strana").arg(m_office));
    admin(QStringLiteral("CREATE TABLE nesto (id integer)"), m_office + QStringLiteral("_strana"));
}

void TstServerDump::cleanupTestCase()
{
    if (m_office.isEmpty())
        return;
    admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_office));
    // PostgreSQL will not drop a role that still holds privileges, so the databases carrying its
    // grants must be dropped first.
    admin(QStringLiteral("DROP DATABASE IF EXISTS %1_strana").arg(m_office));
    admin(QStringLiteral("DROP ROLE IF EXISTS dump_desk"));
}

void TstServerDump::admin(const QString &sql, const QString &database)
{
    // ON_ERROR_STOP makes psql exit non-zero on the first failing statement of a multi-statement
    // string, and -q keeps its notices off the output.
    QProcess psql;
    psql.start(QStringLiteral("psql"), {QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-q"),
                                        QStringLiteral("-c"), sql, uriOf(database, m_adminUser)});
    QVERIFY(psql.waitForFinished());
    // On failure psql's error text becomes the test message.
    QVERIFY2(psql.exitCode() == 0, psql.readAllStandardError().constData());
}

QString TstServerDump::uriOf(const QString &database, const QString &user) const
{
    return QStringLiteral("postgresql:///%1?host=%2&user=%3").arg(database, m_server, user);
}

void TstServerDump::dumpReadsBackWithTheOfficeTables()
{
    QTemporaryDir folder;
    const QDateTime moment(QDate(2026, 12, 15), QTime(9, 30, 5));
    QString written, detail;
    // An empty return means success; the path of the new file comes back through written.
    QCOMPARE(ServerDump::dump(uriOf(m_office, QStringLiteral("dump_desk")), QStringLiteral("tacna-lozinka"),
                              folder.path(), moment, &written, &detail),
             QString());
    // The time 09:30:05 becomes 093005 after the date in the file name.
    QCOMPARE(written, QDir(folder.path()).filePath(QStringLiteral("vestara-2026-12-15-093005.dump")));
    QCOMPARE(ServerDump::check(written), QString());
    // A second dump of the same second takes the next name; the first stays.
    QCOMPARE(ServerDump::dump(uriOf(m_office, QStringLiteral("dump_desk")), QStringLiteral("tacna-lozinka"),
                              folder.path(), moment, &written),
             QString());
    // The first file already holds the plain name, so the second takes -2 before the extension.
    QCOMPARE(QFileInfo(written).fileName(), QStringLiteral("vestara-2026-12-15-093005-2.dump"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

void TstServerDump::refusedLoginLeavesNothing()
{
    QTemporaryDir folder;
    QString written, detail;
    const QString error =
        ServerDump::dump(uriOf(m_office, QStringLiteral("dump_desk")), QStringLiteral("pogresna"), folder.path(),
                         QDateTime(QDate(2026, 12, 15), QTime(9, 0)), &written, &detail);
    // The fixed message is for the user, while detail carries the server's own refusal, which
    // mentions the password.
    QCOMPARE(error, QStringLiteral("Kopija baze sa servera nije napravljena."));
    QVERIFY(detail.contains(QStringLiteral("password")));
    QVERIFY(written.isEmpty());
    // Neither a partial file nor a working folder may be left behind.
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void TstServerDump::checkTellsForeignFilesApart()
{
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("tekst.dump"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("nije arhiva");
    file.close();
    // A file that is not an archive is reported by check rather than read as a dump.
    QVERIFY(ServerDump::check(text).contains(QStringLiteral("nije kopija baze sa servera")));

    QString foreign;
    // The superuser logs in without a password, so the dump itself succeeds; the fixed error comes
    // from the dump lacking the office tables.
    QCOMPARE(ServerDump::dump(uriOf(m_office + QStringLiteral("_strana"), m_adminUser), QString(), folder.path(),
                              QDateTime(QDate(2026, 1, 1), QTime(0, 0)), &foreign),
             QStringLiteral("Kopija baze sa servera nije ispravna, pa je obrisana."));
    // The rejected file's path is not handed back.
    QVERIFY(foreign.isEmpty());
    QVERIFY(ServerDump::check(folder.filePath(QStringLiteral("nema.dump"))).contains(QStringLiteral("ne postoji")));
}

void TstServerDump::dailyDumpOncePerDayAndRotated()
{
    QTemporaryDir folder;
    const QDateTime now(QDate(2026, 12, 15), QTime(8, 0));
    // A dump on each of the forty days before.
    for (int day = 1; day <= 40; ++day)
        QFile(folder.filePath(ServerDump::dumpName(now.addDays(-day)))).open(QIODevice::WriteOnly);
    // The day-40 file is the oldest and must be pruned.
    const QString old = folder.filePath(ServerDump::dumpName(now.addDays(-40)));
    const QString office = uriOf(m_office, QStringLiteral("dump_desk"));
    QCOMPARE(ServerDump::takeDailyDump(office, QStringLiteral("tacna-lozinka"), folder.path(), now, 7), QString());
    QVERIFY(QFile::exists(folder.filePath(ServerDump::dumpName(now))));
    QVERIFY(!QFile::exists(old));
    // 40 old files plus today's make 41; keeping 7 days and 4 weeks leaves 11, and the day-40 file
    // is gone.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 7 + 4); // seven days, four weeks
    // Later the same day: nothing new.
    QCOMPARE(ServerDump::takeDailyDump(office, QStringLiteral("tacna-lozinka"), folder.path(), now.addSecs(3600), 7),
             QString());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 7 + 4);
    // No days kept: no dump at all.
    QTemporaryDir none;
    // Zero days kept means no dump is taken, and the call still reports success.
    QCOMPARE(ServerDump::takeDailyDump(office, QStringLiteral("tacna-lozinka"), none.path(), now, 0), QString());
    QVERIFY(QDir(none.path()).entryList(QDir::Files).isEmpty());
}

void TstServerDump::restorePutsTheRowsBackInOneStep()
{
    QTemporaryDir folder;
    const QString office = uriOf(m_office, QStringLiteral("dump_desk"));
    QString dumped;
    QCOMPARE(ServerDump::dump(office, QStringLiteral("tacna-lozinka"), folder.path(),
                              QDateTime(QDate(2026, 12, 15), QTime(10, 0)), &dumped),
             QString());
    // After the dump: one more client and case, and a name changed.
    admin(QStringLiteral("INSERT INTO \"Klijent\" (naziv) VALUES ('Novi'); "
                         "INSERT INTO \"Predmet\" (naziv, gore) VALUES ('Novi predmet', 2); "
                         "UPDATE \"Sablon\" SET naziv = 'Izmenjen'"),
          m_office);
    QString detail;
    // detail is printed only when restore reports an error.
    QVERIFY2(ServerDump::restore(office, QStringLiteral("tacna-lozinka"), dumped, &detail).isEmpty(),
             qPrintable(detail));
    QProcess psql;
    // -A and -t give unaligned output without headers, so the one value comes back bare.
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-At"), QStringLiteral("-c"),
                QStringLiteral("SELECT (SELECT count(*) FROM \"Klijent\") || ' ' || (SELECT count(*) FROM \"Predmet\") "
                               "|| ' ' || (SELECT naziv FROM \"Sablon\")"),
                uriOf(m_office, m_adminUser)});
    QVERIFY(psql.waitForFinished());
    // One client, one case and Sablon's name back to 'Ćirić' show the insertions and the update
    // were all undone by the restore.
    QCOMPARE(QString::fromUtf8(psql.readAllStandardOutput()).trimmed(), QStringLiteral("1 1 Ćirić"));

    // A refused login, or a file that is no dump, changes nothing.
    admin(QStringLiteral("INSERT INTO \"Klijent\" (naziv) VALUES ('Ostaje')"), m_office);
    // A refused login returns the fixed message that nothing on the server was changed.
    QCOMPARE(ServerDump::restore(office, QStringLiteral("pogresna"), dumped),
             QStringLiteral("Podaci iz kopije nisu vraceni; podaci na serveru su ostali kakvi su bili."));
    // A missing dump file also makes restore fail.
    QVERIFY(!ServerDump::restore(office, QStringLiteral("tacna-lozinka"), folder.filePath(QStringLiteral("nema.dump")))
                 .isEmpty());
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-At"), QStringLiteral("-c"), QStringLiteral("SELECT count(*) FROM \"Klijent\""),
                uriOf(m_office, m_adminUser)});
    QVERIFY(psql.waitForFinished());
    QCOMPARE(QString::fromUtf8(psql.readAllStandardOutput()).trimmed(), QStringLiteral("2"));
}

QTEST_GUILESS_MAIN(TstServerDump)
#include "tst_serverdump.moc"
