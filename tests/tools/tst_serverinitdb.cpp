// vestara-initdb on a server: the schema, its rules, and the move of an
// office's file onto it, run as an office runs the tool.
#include "TestSupport.h"
#include "dashboard/SearchFilters.h"
#include "data/DbError.h"
#include "data/JetSql.h"
#include "data/PgLink.h"
#include "data/ReadQuery.h"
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

// The server's plan of a search as the program sends it, with the scans of
// a whole table or a whole index ruled out (on a table this small they cost
// least): a plan that still has no search index means none can serve the
// statement at all.
QString serverPlan(DatabaseConnection &c, const SearchFilters::Statement &statement)
{
    const JetSql::Translation t = JetSql::translate(statement.sql, JetSql::Target::PostgreSQL);
    QVector<QVariant> values;
    for (const QString &name : t.parameters) {
        QVariant value;
        for (auto it = statement.params.begin(); it != statement.params.end(); ++it)
            if (JetSql::parameterName(it.key()) == name)
                value = it.value();
        values << value;
    }
    pg_conn *conn = c.server()->conn();
    PQclear(PQexec(conn, "SET enable_seqscan = off; SET enable_indexscan = off"));
    const PgLink::Values v = PgLink::textValues(values);
    pg_result *r = PQexecParams(conn, ("EXPLAIN " + t.sql).toUtf8().constData(), int(v.pointers.size()), nullptr,
                                v.pointers.constData(), nullptr, nullptr, 0);
    QString plan = QString::fromUtf8(PQresultErrorMessage(r));
    for (int row = 0; row < PQntuples(r); ++row)
        plan += QString::fromUtf8(PQgetvalue(r, row, 0)) + u'\n';
    PQclear(r);
    PQclear(PQexec(conn, "RESET enable_seqscan; RESET enable_indexscan"));
    return plan;
}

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

        const ToolRun again = runTool({database.uri});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.error.contains("vec sadrzi"), qPrintable(again.error));
    }

    // The server's folding for Like, and its letter case for exact_like, are
    // the program's own, character by character: every letter of the scripts
    // folded (the common ones take a short way on the server), texts of ASCII
    // alone, texts that mix both, and null.
    void foldsAsTheProgram()
    {
        const Dropped database{freshServerDatabase()};
        const ToolRun made = runTool({database.uri});
        QVERIFY2(made.exitCode == 0, qPrintable(made.error));
        DatabaseConnection c;
        QCOMPARE(c.open(database.uri, QString()), QString());

        QStringList texts{"Ćirić", "ĐORĐEVIĆ", "Ǉubić",       "Šćepanović", "Tóth",          "Љубица",
                          "Ђорђе", "Müller",   "P 1234/2016", "Gž 85/2020", "NAKNADA STETE", ""};
        for (const auto &[first, last] :
             {std::pair<char32_t, char32_t>{0x20, 0x2FFF}, {0xA640, 0xA7FF}, {0xFF00, 0xFFEF}}) {
            for (char32_t ch = first; ch <= last; ++ch) {
                if (ch == '%' || ch == '_' || ch == '\\' || (QChar::isMark(ch) && (ch < 0x300 || ch > 0x36F)))
                    continue; // Like's own signs; marks the server keeps, which fold() drops when alone
                texts << QString::fromUcs4(&ch, 1);
            }
        }
        // A statement reads a hundred texts, each beside its upper case.
        for (qsizetype from = 0; from < texts.size(); from += 100) {
            const QStringList batch = texts.mid(from, 100);
            QStringList columns;
            ReadQuery q(&c);
            for (qsizetype i = 0; i < batch.size(); ++i)
                columns << QString("vestara_fold(:t%1) AS f%1, exact_like(:t%1, :u%1) AS s%1").arg(i);
            q.setSql("SELECT " + columns.join(", "));
            for (qsizetype i = 0; i < batch.size(); ++i) {
                q.setParam(QString("t%1").arg(i), batch[i]);
                q.setParam(QString("u%1").arg(i), batch[i].toUpper());
            }
            q.open();
            for (qsizetype i = 0; i < batch.size(); ++i) {
                const QString &text = batch[i];
                QCOMPARE(q.fieldByName(QString("f%1").arg(i)).toString(), TextCollation::fold(text));
                // (An upper case written with a combining mark, as J̌ of ǰ, is
                // one letter on the file alone: the server does not compose.)
                const TextCollation::LikePattern exact(text, 0, TextCollation::Marks::Matched);
                if (text.toUpper().size() == text.size())
                    QVERIFY2(q.fieldByName(QString("s%1").arg(i)).toBool() == exact.matches(text.toUpper()),
                             qPrintable(text));
            }
        }
        ReadQuery null(&c);
        null.setSql("SELECT vestara_fold(:t) AS f, exact_like(:t, 'x') AS s");
        null.setParam("t", QVariant());
        null.open();
        QVERIFY(null.fieldByName("f").isNull());
        QVERIFY(null.fieldByName("s").isNull());
    }

    // Each search field's statement, as the program sends it, can read its
    // rows through a trigram index of its folded column, whatever the
    // letters typed and wherever a % stands.
    void searchesUseTheirIndexes()
    {
        using namespace SearchFilters;
        const Dropped database{freshServerDatabase()};
        const ToolRun made = runTool({database.uri});
        QVERIFY2(made.exitCode == 0, qPrintable(made.error));
        DatabaseConnection c;
        QCOMPARE(c.open(database.uri, QString()), QString());
        const std::tuple<const char *, Statement, const char *> searches[] = {
            {"case number", BuildPredmetFilter("P 1", QString()), "predmet_poslovni_broj_pretraga"},
            {"case number inside", BuildPredmetFilter("%/2016", QString()), "predmet_poslovni_broj_pretraga"},
            {"case title", BuildPredmetFilter(QString(), "Naknada štete"), "predmet_naziv_pretraga"},
            {"surname", BuildKlijentFilter(QString(), "Ćir", QString(), false), "klijent_prezime_pretraga"},
            {"first name", BuildKlijentFilter("Đorđe", QString(), QString(), true), "klijent_ime_pretraga"},
            {"client name", BuildKlijentFilter(QString(), QString(), "Preduzeće", false), "klijent_naziv_pretraga"},
        };
        for (const auto &[what, statement, index] : searches) {
            const QString plan = serverPlan(c, statement);
            QVERIFY2(plan.contains(QLatin1String(index)), qPrintable(QString("%1:\n%2").arg(what, plan)));
        }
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
