// The benchmark's data generator: row counts, relations, the calendar around
// today, the busy client and case, repeatability, and refusing existing files.
#include "Generator.h"
#include "TestSupport.h"
#include "dashboard/SearchFilters.h"
#include "data/JetSql.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

using TestSupport::queryPlan;

// A read-only look into a generated file.
class ReadDb
{
public:
    // A file that cannot be opened stops the whole test program through qFatal, since no test
    // could read it.
    explicit ReadDb(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~ReadDb() { sqlite3_close(m_db); }
    sqlite3 *handle() const { return m_db; }

    // Every row of `sql` as text, columns separated by '|'.
    QStringList rows(const QString &sql) const
    {
        sqlite3_stmt *statement = nullptr;
        // A statement that cannot be prepared is fatal, with the engine's message.
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(m_db));
        QStringList result;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
            result << columns.join(u'|');
        }
        sqlite3_finalize(statement);
        return result;
    }

    // Reads the first row; with a single column that is the value. No row gives -1, and text that
    // is not a number gives 0.
    qint64 scalar(const QString &sql) const
    {
        const QStringList result = rows(sql);
        return result.isEmpty() ? -1 : result.first().toLongLong();
    }

private:
    sqlite3 *m_db = nullptr;
};

// Formats a day the way the generator stores it: 2024-03-15 becomes "2024-03-15 00:00:00".
QString stored(const QDate &day) { return day.toString(u"yyyy-MM-dd") + QStringLiteral(" 00:00:00"); }

// Hashes the six tables' rows in the order of their first column. Two files with the same rows
// give the same digest, whatever their physical order.
QByteArray digestOf(const QString &path)
{
    const ReadDb db(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *table : {"Klijent", "Predmet", "Rok", "Rociste", "Podnesak", "Sablon"})
        hash.addData(
            db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table))).join(u'\n').toUtf8());
    return hash.result();
}

} // namespace

// initTestCase generates one "solo" file and most tests read it. The tests that generate again
// write their own files into the same folder.
class TestGenDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tier = *GenDb::tierNamed(QStringLiteral("solo"));
        m_path = m_dir.filePath(QStringLiteral("solo.db"));
        // m_today is taken once, so every check uses the day the generator was given, even if the
        // clock passes midnight during the run.
        m_result = GenDb::generate(m_path, m_tier, m_today);
        QVERIFY2(m_result.error.isEmpty(), qPrintable(m_result.error));
    }

    void rowCounts()
    {
        const ReadDb db(m_path);
        const QList<QPair<QString, int>> expected = {
            {QStringLiteral("Klijent"), m_tier.clients},  {QStringLiteral("Predmet"), m_tier.cases},
            {QStringLiteral("Rok"), m_tier.deadlines},    {QStringLiteral("Rociste"), m_tier.hearings},
            {QStringLiteral("Podnesak"), m_tier.filings}, {QStringLiteral("Sablon"), m_tier.templates},
        };
        // Pins the solo tier's sizes, so a change to the tier fails here and not in a count below.
        QCOMPARE(m_tier.clients, 2000);
        QCOMPARE(m_tier.deadlines, 15000);
        for (const auto &[table, count] : expected)
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), qint64(count));
        // The result reports its row counts in the same table order as `expected`.
        QCOMPARE(m_result.rows.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(m_result.rows.at(i).first, expected.at(i).first);
            QCOMPARE(m_result.rows.at(i).second, qint64(expected.at(i).second));
        }
    }

    void relationsHold()
    {
        const ReadDb db(m_path);
        QCOMPARE(db.rows(QStringLiteral("PRAGMA foreign_key_check")), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Klijent k WHERE NOT EXISTS "
                                          "(SELECT 1 FROM Predmet p WHERE p.ID_Klijenta = k.ID_Klijenta)")),
                 qint64(0));
        // Finished cases with unsettled obligations carry the list's status mark.
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Predmet WHERE Zavrsen = 1 AND Izmirene_obaveze = 0")) >
                m_tier.cases / 50);
    }

    // Any SQLite tool reads the office (no index needs the program's own
    // functions or collation), and the client list's status mark is decided
    // by all three columns of the cases' index, not by case rows.
    void plainSqliteReadsTheIndexes()
    {
        const ReadDb db(m_path);
        QCOMPARE(db.rows(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        // The handle has none of the program's functions or collation registered. If the plan
        // needed them, prepare would fail, and the error text would not contain the index line.
        const QString plan =
            queryPlan(db.handle(),
                      JetSql::translate(SearchFilters::withClientStatus(QString::fromUtf8(SearchFilters::KlijentSql))));
        QVERIFY2(plan.contains(QStringLiteral(
                     "INDEX Predmet_Klijent_Status (ID_Klijenta=? AND Zavrsen=? AND Izmirene_obaveze=?)")),
                 qPrintable(plan));
    }

    void busyClientAndCase()
    {
        const ReadDb db(m_path);
        // The client with the most cases must be the one the generator reported as busy.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ID_Klijenta FROM Predmet GROUP BY ID_Klijenta "
                                          "ORDER BY COUNT(*) DESC LIMIT 1")),
                 m_result.busyClientId);
        QVERIFY(db.scalar(
                    QStringLiteral("SELECT COUNT(*) FROM Predmet WHERE ID_Klijenta = %1").arg(m_result.busyClientId)) >=
                m_tier.busyClientCases);
        const auto ofBusyCase = [&](const char *sql) {
            return db.scalar(QString::fromLatin1(sql).arg(m_result.busyCaseId));
        };
        QVERIFY(ofBusyCase("SELECT COUNT(*) FROM Rok WHERE ID_Predmeta = %1") >= m_tier.busyCaseChildren);
        QVERIFY(ofBusyCase("SELECT COUNT(*) FROM Rociste WHERE ID_Predmeta = %1") >= m_tier.busyCaseChildren);
        // The busy case needs only half as many filings as deadlines and hearings.
        QVERIFY(ofBusyCase("SELECT COUNT(*) FROM Podnesak WHERE ID_Predmeta = %1") >= m_tier.busyCaseChildren / 2);
        QCOMPARE(ofBusyCase("SELECT ID_Klijenta FROM Predmet WHERE ID_Predmeta = %1"), m_result.busyClientId);
    }

    void calendarAroundToday()
    {
        const ReadDb db(m_path);
        const QString today = stored(m_today);
        // Some of today's hearings are still ahead late in the day.
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Rociste WHERE Datum = '%1' "
                                         "AND Vreme >= '1899-12-30 16:00:00'")
                              .arg(today)) >= 3);
        // Covers today through seven days ahead, eight days in all, for both deadlines and
        // hearings.
        for (int day = 0; day <= 7; ++day) {
            const QString date = stored(m_today.addDays(day));
            for (const QString &table : {QStringLiteral("Rok"), QStringLiteral("Rociste")}) {
                QVERIFY2(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Datum = '%2'").arg(table, date)) >=
                             m_tier.perDay,
                         qPrintable(table + u' ' + date));
            }
        }

        // The dates are compared as text, which works because the stored form is fixed-width. Each
        // table's dates must lie between ten years back and one year ahead, and must reach past
        // six months ahead.
        const QString first = stored(m_today.addYears(-10));
        const QString last = stored(m_today.addYears(1));
        for (const QString &table : {QStringLiteral("Rok"), QStringLiteral("Rociste")}) {
            const QStringList range = db.rows(QStringLiteral("SELECT MIN(Datum), MAX(Datum) FROM %1").arg(table));
            QVERIFY2(range.first().section(u'|', 0, 0) >= first, qPrintable(range.first()));
            QVERIFY2(range.first().section(u'|', 1, 1) <= last, qPrintable(range.first()));
            QVERIFY2(range.first().section(u'|', 1, 1) > stored(m_today.addMonths(6)), qPrintable(range.first()));
        }
        // No filing is created after today.
        QVERIFY(db.rows(QStringLiteral("SELECT MAX(Datum_kreiranja) FROM Podnesak")).first() <= today);
    }

    // Stored forms: dates as "yyyy-MM-dd 00:00:00", times of day on
    // 1899-12-30 at a quarter hour, the case's opening as "dd.MM.yyyy".
    void storedForms()
    {
        const ReadDb db(m_path);
        // A GLOB pattern for the stored day form. Each check below names the rows that break a
        // rule, and every count must be zero.
        const QString day = QStringLiteral("[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] 00:00:00");
        // substr(Vreme, 15, 2) takes the minutes ("1899-12-30 16:45:00" gives 45, and 45 % 15 =
        // 0). Only today's hearings may lie outside 08:00–15:30.
        const QList<QPair<QString, QString>> checks = {
            {QStringLiteral("Rok"), QStringLiteral("Datum NOT GLOB '%1'").arg(day)},
            {QStringLiteral("Rociste"), QStringLiteral("Datum NOT GLOB '%1'").arg(day)},
            {QStringLiteral("Rociste"), QStringLiteral("Vreme NOT GLOB '1899-12-30 [0-2][0-9]:[0-5][0-9]:00' "
                                                       "OR CAST(substr(Vreme, 15, 2) AS INTEGER) % 15 <> 0")},
            {QStringLiteral("Rociste"),
             QStringLiteral("Datum <> '%1' AND (Vreme < '1899-12-30 08:00:00' OR Vreme > '1899-12-30 15:30:00')")
                 .arg(stored(m_today))},
            {QStringLiteral("Rociste"), QStringLiteral("Alarm NOT IN (0, 15, 30)")},
            {QStringLiteral("Podnesak"), QStringLiteral("Datum_kreiranja NOT GLOB '%1'").arg(day)},
            {QStringLiteral("Sablon"), QStringLiteral("Datum_kreiranja NOT GLOB '%1'").arg(day)},
            {QStringLiteral("Predmet"),
             QStringLiteral("Datum_formiranja NOT GLOB '[0-3][0-9].[01][0-9].[12][0-9][0-9][0-9]'")},
            {QStringLiteral("Predmet"), QStringLiteral("Poslovni_broj NOT GLOB '?* [1-9]*/[12][0-9][0-9][0-9]'")},
        };
        for (const auto &[table, badRow] : checks)
            QVERIFY2(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, badRow)) == 0,
                     qPrintable(table + QStringLiteral(": ") + badRow));
        // All three alarm values 0, 15 and 30 actually occur.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT Alarm) FROM Rociste")), qint64(3));
    }

    void serbianLetters()
    {
        const ReadDb db(m_path);
        // A name with a NULL Ime concatenates to NULL and is not counted; only Naziv is wrapped in
        // ifnull.
        for (const char *letter : {"č", "ć", "š", "ž", "đ", "Đ", "Ž"}) {
            QVERIFY2(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Klijent WHERE instr(Ime || Prezime || "
                                              "ifnull(Naziv, ''), '%1') > 0")
                                   .arg(QString::fromUtf8(letter))) > 0,
                     letter);
        }
        // The busy client is the firm with the Serbian letters in its name.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Klijent WHERE ID_Klijenta = %1 "
                                          "AND Naziv = 'Đorđević i sinovi d.o.o.'")
                               .arg(m_result.busyClientId)),
                 qint64(1));
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Predmet WHERE Nadlezni_sud = 'Osnovni sud u Nišu'")) >
                0);
    }

    // The same tier and the same day must give identical table contents and the same busy case.
    void sameDaySameData()
    {
        const QString again = m_dir.filePath(QStringLiteral("again.db"));
        const GenDb::Result result = GenDb::generate(again, m_tier, m_today);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(digestOf(again), digestOf(m_path));
        QCOMPARE(result.busyCaseId, m_result.busyCaseId);
    }

    // Both the library call and the command line refuse a file that already exists, and the file's
    // bytes stay as they were.
    void refusesExistingFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("existing.db"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        const GenDb::Result result = GenDb::generate(path, *GenDb::tierNamed(QStringLiteral("tiny")), m_today);
        QVERIFY(result.error.contains(u"vec postoji"));

        QProcess tool;
        tool.start(QStringLiteral(VESTARA_GENDB), {path, QStringLiteral("--tier"), QStringLiteral("tiny")});
        QVERIFY(tool.waitForFinished(30000));
        // The tool reports the refusal with exit code 1, not the usage code 2.
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(QString::fromUtf8(tool.readAllStandardError()).contains(u"vec postoji"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }

    // An unknown tier is a usage error (2) and creates no file. The "--tier=tiny" form works,
    // prints a summary on standard output and makes 50 clients.
    void commandLine()
    {
        const QString path = m_dir.filePath(QStringLiteral("tiny.db"));
        QProcess tool;
        tool.start(QStringLiteral(VESTARA_GENDB), {path, QStringLiteral("--tier"), QStringLiteral("huge")});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 2);
        QVERIFY(QString::fromUtf8(tool.readAllStandardError()).contains(u"Upotreba"));
        QVERIFY(!QFile::exists(path));

        tool.start(QStringLiteral(VESTARA_GENDB), {path, QStringLiteral("--tier=tiny")});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        const QString summary = QString::fromUtf8(tool.readAllStandardOutput());
        QVERIFY2(summary.contains(u"Rociste") && summary.contains(u"ID_Klijenta = ") && summary.contains(u"Trajanje"),
                 qPrintable(summary));
        QCOMPARE(ReadDb(path).scalar(QStringLiteral("SELECT COUNT(*) FROM Klijent")), qint64(50));
    }

private:
    // Holds every generated file; by default QTemporaryDir removes the folder when the test object
    // ends.
    QTemporaryDir m_dir;
    QDate m_today = QDate::currentDate();
    GenDb::Tier m_tier{};
    QString m_path;
    GenDb::Result m_result;
};

// The tests need no GUI, so the main runs without a widget application.
QTEST_GUILESS_MAIN(TestGenDb)
#include "tst_gendb.moc"
