// Copies of the database: consistent while written to, rotated as promised,
// refused when they are not a sound database of the program.
#include "TestSupport.h"
#include "data/Backup.h"
#include "data/RowSet.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <atomic>
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif
#include <sqlite3.h>
#include <thread>

using namespace TestSupport;

namespace {
qint64 scalarIn(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}
} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void copyWhileAnotherConnectionWritesHoldsEveryCommittedRow()
    {
        TestDatabase db;
        db.exec("INSERT INTO Klijent (ID_Klijenta, Naziv) VALUES (1, 'prvi')");
        std::atomic<int> committed{1};
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            sqlite3 *w = nullptr;
            sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &w, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(w, 2000);
            for (int id = 2; id < 3000 && !stop; ++id) {
                const QByteArray sql = QByteArray("INSERT INTO Klijent (ID_Klijenta, Naziv) VALUES (") +
                                       QByteArray::number(id) + ", 'klijent sa dosta dugim imenom za vise stranica')";
                if (sqlite3_exec(w, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                    committed = id;
            }
            sqlite3_close(w);
        });
        QTest::qWait(20);
        const int before = committed;
        const QString target = QDir(db.folder()).filePath("kopija.mdb");
        const QString error = DBackup::copy(db.connection().handle(), target);
        stop = true;
        writer.join();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(DBackup::check(target), QString());
        const qint64 rows = scalarIn(target, "SELECT count(*) FROM Klijent");
        QVERIFY(rows >= before);
        QCOMPARE(scalarIn(target, "SELECT max(ID_Klijenta) FROM Klijent"), rows); // no gaps: a committed prefix
        QVERIFY(!QFile::exists(target + ".delimicno"));
    }

    void anUnconfirmedChangeIsNotInTheCopy()
    {
        TestDatabase db;
        db.exec("INSERT INTO Klijent (ID_Klijenta, Naziv) VALUES (1, 'staro')");
        DRowSet row(&db.connection());
        row.setSql("SELECT ID_Klijenta, Naziv FROM Klijent WHERE ID_Klijenta=1");
        row.open();
        row.edit();
        row.setValue("Naziv", "novo, nepotvrdjeno");
        const QString target = QDir(db.folder()).filePath("kopija.mdb");
        QCOMPARE(DBackup::copy(db.connection().handle(), target), QString());
        QCOMPARE(scalarIn(target, "SELECT count(*) FROM Klijent WHERE Naziv='staro'"), 1);
    }

    // A copy every day for a month and a half: the newest of each of the last
    // seven days and of each of the four weeks before them remain.
    void rotationKeepsSevenDailyAndFourWeekly()
    {
        QStringList kept;
        const QDateTime start(QDate(2026, 11, 1), QTime(8, 15));
        QDateTime now;
        for (int day = 0; day < 45; ++day) {
            now = start.addDays(day);
            kept << DBackup::copyName(now) << DBackup::copyName(now.addSecs(3600)); // two starts a day
            for (const QString &gone : DBackup::expired(kept, now.addSecs(3600), 7))
                kept.removeAll(gone);
        }
        QCOMPARE(kept.size(), 11);
        QVERIFY(kept.contains(DBackup::copyName(now.addSecs(3600))));
        QVERIFY(!kept.contains(DBackup::copyName(now))); // the older copy of the same day went
        for (int d = 0; d < 7; ++d)
            QVERIFY(kept.contains(DBackup::copyName(now.addDays(-d).addSecs(3600))));
        QVERIFY(!kept.contains(DBackup::copyName(start.addSecs(3600)))); // 44 days old
        // Four calendar weeks before the seven days, one copy each.
        QSet<int> weeks;
        for (const QString &name : kept)
            if (DBackup::momentOf(name).date().daysTo(now.date()) >= 7)
                weeks.insert(DBackup::momentOf(name).date().weekNumber());
        QCOMPARE(weeks.size(), 4);
        QVERIFY(DBackup::expired({"nesto-drugo.mdb"}, now, 7).isEmpty()); // other files are left alone
    }

    void dailyCopyIsDueAfterADay()
    {
        QTemporaryDir dir;
        const QDateTime now(QDate(2026, 12, 15), QTime(9, 0));
        QVERIFY(DBackup::dailyCopyDue(dir.path(), now));
        QFile(QDir(dir.path()).filePath(DBackup::copyName(now.addSecs(-3600)))).open(QIODevice::WriteOnly);
        QVERIFY(!DBackup::dailyCopyDue(dir.path(), now));
        QVERIFY(DBackup::dailyCopyDue(dir.path(), now.addDays(1)));
    }

    void onlyASoundDatabaseOfTheProgramPasses_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("text file") << QByteArray("text") << "nije baza podataka";
        QTest::newRow("empty file") << QByteArray("empty") << "nije baza podataka";
        QTest::newRow("truncated copy") << QByteArray("truncated") << "";
        QTest::newRow("another program's database") << QByteArray("foreign") << "nema kolone";
        QTest::newRow("a good copy") << QByteArray("good") << "";
    }
    void onlyASoundDatabaseOfTheProgramPasses()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, says);
        TestDatabase db;
        db.exec("INSERT INTO Klijent (Naziv) VALUES ('a'); INSERT INTO Predmet (ID_Klijenta, Naziv) VALUES (1, 'b')");
        const QString path = QDir(db.folder()).filePath("proba.mdb");
        QCOMPARE(DBackup::copy(db.connection().handle(), path), QString());
        if (kind == "text" || kind == "empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (kind == "text")
                f.write("ovo je obican tekst\n");
        } else if (kind == "truncated") {
            QFile f(path);
            QVERIFY(f.resize(f.size() / 2 + 100));
        } else if (kind == "foreign") {
            QFile::remove(path);
            sqlite3 *other = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &other);
            sqlite3_exec(other, "CREATE TABLE Klijent (id INTEGER)", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        const QString problem = DBackup::check(path);
        if (kind == "good")
            QCOMPARE(problem, QString());
        else
            QVERIFY2(!problem.isEmpty() && problem.contains(says), qPrintable(problem));
    }

    void aReadOnlyTargetLeavesNothingUnderTheFinalName()
    {
        TestDatabase db;
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath("zakljucano");
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(folder).isWritable())
            QSKIP("this user writes into read-only folders (root)");
        const QString target = QDir(folder).filePath("kopija.mdb");
        const QString error = DBackup::copy(db.connection().handle(), target);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(error.contains("nije napravljena"));
        QVERIFY(!QFile::exists(target));
    }

#ifdef Q_OS_LINUX
    // A disk that fills up during the copy (a file size limit stands in for it).
    void aFullDiskLeavesNothingUnderTheFinalName()
    {
        TestDatabase db;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 2000) "
                "INSERT INTO Klijent (Naziv, Napomena) SELECT 'klijent ' || i, hex(randomblob(100)) FROM n");
        const QString target = QDir(db.folder()).filePath("kopija.mdb");
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        const auto previous = signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        const QString error = DBackup::copy(db.connection().handle(), target);
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, previous);
        QVERIFY2(error.contains("nije napravljena"), qPrintable(error));
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + ".delimicno"));
        QCOMPARE(db.scalar("SELECT count(*) FROM Klijent"), 2000);
    }
#endif

    // A copy that fails part way (here: the target folder is a file) says so and leaves nothing.
    void aFailedCopyLeavesNothing()
    {
        TestDatabase db;
        const QString blocker = QDir(db.folder()).filePath("nije_folder");
        QFile(blocker).open(QIODevice::WriteOnly);
        const QString target = QDir(blocker).filePath("kopija.mdb");
        const QString error = DBackup::copy(db.connection().handle(), target);
        QVERIFY(error.contains("nije napravljena"));
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
