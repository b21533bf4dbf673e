// vestara-initdb on a server: the schema, its rules, and the move of an
// office's file onto it, run as an office runs the tool.
#include "TestSupport.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/RowSet.h"
#include "data/TextCollation.h"

#include <QProcess>
#include <QUrl>
#include <QUuid>
#include <QtTest>
#include <libpq-fe.h>

using namespace TestSupport;

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString error;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(VESTARA_INITDB, arguments);
    tool.waitForFinished(60000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

QString freshServerDatabase()
{
    QUrl url(testServerUri());
    url.setPath("/vestara_k_" + QUuid::createUuid().toString(QUuid::Id128));
    return url.toString();
}

// Drops a database the test made through the tool.
struct Dropped
{
    QString uri;
    ~Dropped()
    {
        QUrl admin(uri);
        const QString name = admin.path().mid(1);
        admin.setPath("/postgres");
        pg_conn *c = PQconnectdb(admin.toString().toUtf8().constData());
        PQsetNoticeProcessor(
            c, [](void *, const char *) {}, nullptr); // "does not exist, skipping"
        PQclear(PQexec(c, QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name).toUtf8().constData()));
        PQfinish(c);
    }
};

QVariant one(DatabaseConnection &c, const QString &jet)
{
    ReadQuery q(&c);
    q.setSql(jet);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

} // namespace

class TestServerInitDb : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (testServerUri().isEmpty())
            QSKIP("no test server (VESTARA_TEST_PG): scripts/test.sh starts one");
    }

    // The tool makes the database; the program opens it; the file's rules
    // hold there too; a second run leaves it alone.
    void makesTheSchemaOnce()
    {
        const Dropped database{freshServerDatabase()};
        const ToolRun made = runTool({database.uri});
        QVERIFY2(made.exitCode == 0, qPrintable(made.error));
        DatabaseConnection c;
        QCOMPARE(c.open(database.uri, QString()), QString());

        for (const char *refused :
             {"INSERT INTO Klijent (Ime) VALUES ('123456789012345678901234567890123456789012345678901')",
              "INSERT INTO Rok (Datum) VALUES ('2026-12-15')", "INSERT INTO Predmet (ID_Klijenta) VALUES (99)"}) {
            ReadQuery q(&c);
            q.setSql(QString::fromUtf8(refused));
            QVERIFY_THROWS_EXCEPTION(DbError, q.exec());
        }

        // The server's folding for Like is the program's own.
        const QStringList names{"Ćirić", "ĐORĐEVIĆ", "Ǉubić", "Šćepanović", "Žarko",
                                "Tóth",  "Љубица",   "Ђорђе", "Müller"};
        for (const QString &name : names) {
            ReadQuery q(&c);
            q.setSql("SELECT vestara_fold(:t) AS f");
            q.setParam("t", name);
            q.open();
            QCOMPARE(q.fieldByName("f").toString(), TextCollation::fold(name));
        }

        const ToolRun again = runTool({database.uri});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.error.contains("vec sadrzi"), qPrintable(again.error));
    }

    // Every row of the file, ids kept, the counters past them; the program
    // then adds rows after them.
    void copiesAnOfficeFile()
    {
        TestDatabase file;
        file.exec(
            "INSERT INTO Klijent (ID_Klijenta, Ime, Prezime) VALUES (3, 'Ana', 'Đurić'), (7, NULL, 'Tab\tNovi\nred');"
            "INSERT INTO Predmet (ID_Predmeta, ID_Klijenta, Naziv, Zavrsen) VALUES (40, 7, 'Spor \\ kosa', 1);"
            "INSERT INTO Rok (ID_Roka, ID_Predmeta, Datum, Opis) VALUES (5, 40, '2026-03-01 10:00:00', NULL);"
            "INSERT INTO Sablon (ID_Sablona, Ime_sablona) VALUES (90, 'Obrisan'); DELETE FROM Sablon;");
        file.connection().close();
        const Dropped database{freshServerDatabase()};
        const ToolRun copied = runTool({"--copy-from", file.path(), database.uri});
        QVERIFY2(copied.exitCode == 0, qPrintable(copied.error));

        DatabaseConnection c;
        QCOMPARE(c.open(database.uri, QString()), QString());
        QCOMPARE(one(c, "SELECT Prezime FROM Klijent WHERE ID_Klijenta=7").toString(), QString("Tab\tNovi\nred"));
        QVERIFY(one(c, "SELECT Ime FROM Klijent WHERE ID_Klijenta=7").isNull());
        QCOMPARE(one(c, "SELECT Naziv FROM Predmet WHERE ID_Predmeta=40 AND Zavrsen=Yes").toString(),
                 QString("Spor \\ kosa"));
        QCOMPARE(one(c, "SELECT Datum FROM Rok WHERE ID_Roka=5").toDateTime(),
                 QDateTime(QDate(2026, 3, 1), QTime(10, 0)));

        // New rows come after the copied ids, and after the file's deleted ones.
        for (const auto &[table, key, floor] :
             {std::tuple{"Klijent", "ID_Klijenta", 7}, {"Sablon", "ID_Sablona", 90}, {"Rociste", "ID_Rocista", 0}}) {
            RowSet rows(&c);
            rows.setSql(QString("SELECT * FROM %1").arg(table));
            rows.open();
            rows.insert();
            QVERIFY(rows.post());
            QVERIFY2(rows.value(key).toLongLong() > floor, table);
        }

        // Into a database that has rows: refused, nothing written.
        const ToolRun again = runTool({"--copy-from", file.path(), database.uri});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.error.contains("nije prazna"), qPrintable(again.error));
        QCOMPARE(one(c, "SELECT count(*) FROM Klijent").toLongLong(), 3);
    }

    void refusesAFileThatIsNotAnOffice()
    {
        QTemporaryDir dir;
        QFile foreign(dir.filePath("strana.db"));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("nije baza");
        foreign.close();
        const Dropped database{freshServerDatabase()};
        const ToolRun run = runTool({"--copy-from", foreign.fileName(), database.uri});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!run.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestServerInitDb)
#include "tst_serverinitdb.moc"
