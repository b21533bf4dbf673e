// Copies of the database: consistent while written to, rotated as promised,
// refused when they are not a sound database of the program. Copies of the
// file (SQLite alone); a server's dumps are tst_serverdump's.
#include "Records.h"
#include "TestSupport.h"
#include "backup/DailyBackup.h"
#include "data/DatabaseConnection.h"
#include "data/DatabaseCopies.h"
#include "data/RowSet.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <cstring>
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
        addClient(db, {.id = 1, .naziv = "prvi"});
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
        const QString error = DatabaseCopies::copy(db.connection().handle(), target);
        stop = true;
        writer.join();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(DatabaseCopies::check(target), QString());
        const qint64 rows = scalarIn(target, "SELECT count(*) FROM Klijent");
        QVERIFY(rows >= before);
        QCOMPARE(scalarIn(target, "SELECT max(ID_Klijenta) FROM Klijent"), rows); // no gaps: a committed prefix
        QVERIFY(!QFile::exists(target + ".delimicno"));
    }

    void anUnconfirmedChangeIsNotInTheCopy()
    {
        TestDatabase db;
        addClient(db, {.id = 1, .naziv = "staro"});
        RowSet row(&db.connection());
        row.setSql("SELECT ID_Klijenta, Naziv FROM Klijent WHERE ID_Klijenta=1");
        row.open();
        row.edit();
        row.setValue("Naziv", "novo, nepotvrdjeno");
        const QString target = QDir(db.folder()).filePath("kopija.mdb");
        QCOMPARE(DatabaseCopies::copy(db.connection().handle(), target), QString());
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
            kept << DatabaseCopies::copyName(now) << DatabaseCopies::copyName(now.addSecs(3600)); // two starts a day
            for (const QString &gone : DatabaseCopies::expired(kept, now.addSecs(3600), 7))
                kept.removeAll(gone);
        }
        QCOMPARE(kept.size(), 11);
        QVERIFY(kept.contains(DatabaseCopies::copyName(now.addSecs(3600))));
        QVERIFY(!kept.contains(DatabaseCopies::copyName(now))); // the older copy of the same day went
        for (int d = 0; d < 7; ++d)
            QVERIFY(kept.contains(DatabaseCopies::copyName(now.addDays(-d).addSecs(3600))));
        QVERIFY(!kept.contains(DatabaseCopies::copyName(start.addSecs(3600)))); // 44 days old
        // Four calendar weeks before the seven days, one copy each.
        QSet<int> weeks;
        for (const QString &name : kept)
            if (DatabaseCopies::momentOf(name).date().daysTo(now.date()) >= 7)
                weeks.insert(DatabaseCopies::momentOf(name).date().weekNumber());
        QCOMPARE(weeks.size(), 4);
        QVERIFY(DatabaseCopies::expired({"nesto-drugo.mdb"}, now, 7).isEmpty()); // other files are left alone
    }

    // Only a sound copy taken within the day before now makes the daily copy wait.
    void whatCountsAsARecentCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("hoursAgo");
        QTest::addColumn<bool>("due");
        QTest::newRow("no copy") << "" << 0 << true;
        QTest::newRow("a copy an hour old") << "good" << 1 << false;
        QTest::newRow("a copy a day old") << "good" << 24 << true;
        QTest::newRow("a copy dated a year ahead") << "good" << -24 * 365 << true;
        QTest::newRow("an empty file named as an hour-old copy") << "empty" << 1 << true;
    }
    void whatCountsAsARecentCopy()
    {
        QFETCH(QString, kind);
        QFETCH(int, hoursAgo);
        QFETCH(bool, due);
        TestDatabase db;
        const QDateTime now(QDate(2026, 12, 15), QTime(9, 0));
        const QString folder = DatabaseCopies::folderFor(db.path());
        QDir().mkpath(folder);
        const QString name = QDir(folder).filePath(DatabaseCopies::copyName(now.addSecs(-3600 * hoursAgo)));
        if (kind == "good")
            QCOMPARE(DatabaseCopies::copy(db.connection().handle(), name), QString());
        else if (kind == "empty")
            QFile(name).open(QIODevice::WriteOnly);
        QCOMPARE(DatabaseCopies::dailyCopyDue(folder, now), due);
    }

    // Through the daily copy as the program starts it, with the program's
    // clock: a start with the clock a year ahead, a copy named far in the
    // future, then the clock right again.
    void aClockThatJumpsKeepsTheCopiesAndTheDailyCopyGoesOn()
    {
        TestDatabase db;
        const QString folder = DatabaseCopies::folderFor(db.path());
        const QDateTime today(QDate(2026, 12, 15), QTime(9, 0));
        // The copies a year of daily starts leaves: seven days and four weeks.
        const QString one = QDir(db.folder()).filePath("jedna.mdb");
        QCOMPARE(DatabaseCopies::copy(db.connection().handle(), one), QString());
        QDir().mkpath(folder);
        QStringList before;
        for (int day = 0; day < 60; ++day) {
            const QString name = DatabaseCopies::copyName(today.addDays(-day - 1));
            QVERIFY(QFile::copy(one, QDir(folder).filePath(name)));
            before << name;
        }
        for (const QString &gone : DatabaseCopies::expired(before, today.addDays(-1), 7)) {
            QFile::remove(QDir(folder).filePath(gone));
            before.removeAll(gone);
        }
        QCOMPARE(before.size(), 11);
        QVERIFY(QFile::copy(one, QDir(folder).filePath("vestara-2099-01-01-000000.mdb")));

        const auto startAt = [&](const QDateTime &moment) {
            FixedClock clock(moment);
            DailyBackup daily(db.path(), 7);
            QSignalSpy finished(&daily, &DailyBackup::finished);
            daily.start();
            QVERIFY(finished.wait(20000));
            QCOMPARE(finished.first().first().toString(), QString());
        };
        startAt(today.addYears(1));
        const QStringList afterJump = QDir(folder).entryList({"vestara-*.mdb"}, QDir::Files);
        QVERIFY(afterJump.contains(DatabaseCopies::copyName(today.addYears(1))));
        // One copy goes, as on any next day, and the recent days all stay
        // (without the fix, six of the eleven went).
        QCOMPARE(afterJump.size(), 11 + 2 - 1);
        for (int i = 0; i < 7; ++i)
            QVERIFY2(afterJump.contains(before[i]), qPrintable(before[i]));

        startAt(today); // the clock is right again: the copies from the future do not stop today's
        QVERIFY(QFile::exists(QDir(folder).filePath(DatabaseCopies::copyName(today))));
        QVERIFY(QFile::exists(QDir(folder).filePath("vestara-2099-01-01-000000.mdb")));
    }

    // Two copies of the same second into one folder: both are kept, each under
    // its own name, and each says the name it was written to.
    void twoCopiesInOneSecondKeepBoth()
    {
        TestDatabase db;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 3000) "
                "INSERT INTO Klijent (Naziv, Napomena) SELECT 'klijent ' || i, hex(randomblob(100)) FROM n");
        const QString target = QDir(DatabaseCopies::folderFor(db.path()))
                                   .filePath(DatabaseCopies::copyName(QDateTime(QDate(2026, 12, 15), QTime(9, 0))));
        QString errors[2];
        DatabaseCopies::Outcome outcomes[2];
        std::thread first([&] { errors[0] = DatabaseCopies::copyFile(db.path(), target, nullptr, &outcomes[0]); });
        std::thread second([&] { errors[1] = DatabaseCopies::copyFile(db.path(), target, nullptr, &outcomes[1]); });
        first.join();
        second.join();
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        QVERIFY(outcomes[0].written != outcomes[1].written);
        for (const DatabaseCopies::Outcome &outcome : outcomes) {
            QCOMPARE(DatabaseCopies::check(outcome.written), QString());
            QVERIFY(DatabaseCopies::momentOf(QFileInfo(outcome.written).fileName()).isValid());
        }
        QCOMPARE(QDir(DatabaseCopies::folderFor(db.path())).entryList(QDir::Files).size(), 2);
    }

    // vestara-backup killed at many moments: no unsound file ever has a
    // copy's name, and the next copy removes what the killed ones left
    // (only their own kind of names).
    void killedCopiesAreCleanedUpByTheNextOne()
    {
        TestDatabase db;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 30000) "
                "INSERT INTO Klijent (Naziv, Napomena) SELECT 'klijent ' || i, hex(randomblob(120)) FROM n");
        QTemporaryDir target;
        const QString foreign = QDir(target.path()).filePath("nesto.delimicno");
        QFile(foreign).open(QIODevice::WriteOnly);
        int leftBehind = 0;
        for (int round = 0; round < 10; ++round) {
            QProcess child;
            child.start(VESTARA_BACKUP, {db.path(), target.path()});
            QVERIFY(child.waitForStarted());
            QTest::qWait(30 + 25 * round);
            child.kill();
            child.waitForFinished();
            const QStringList partial = QDir(target.path()).entryList({"vestara-*delimicno*"}, QDir::Files);
            leftBehind = std::max(leftBehind, int(partial.size()));
            for (const QString &name : QDir(target.path()).entryList({"vestara-*.mdb"}, QDir::Files))
                QCOMPARE(DatabaseCopies::check(QDir(target.path()).filePath(name)), QString());
        }
        QVERIFY2(leftBehind > 0, "no kill fell inside a copy");
        QProcess last;
        last.start(VESTARA_BACKUP, {db.path(), target.path()});
        QVERIFY(last.waitForFinished(60000));
        QCOMPARE(last.exitCode(), 0);
        QCOMPARE(QDir(target.path()).entryList({"*delimicno*"}, QDir::Files), QStringList{"nesto.delimicno"});
    }

    // The same check at every door: the program's connection and the check of
    // a copy refuse a file whose schema is not the schema tool's, with the same words.
    void aSchemaNotTheToolsIsRefusedEverywhere_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("says");
        const QStringList says{"okidac Rociste_alarm", "pogled Pregled", "tabela Klijent je napravljena kao pogled",
                               "tabelu Racun"};
        for (int i = 0; i < hostileKinds().size(); ++i)
            QTest::newRow(hostileKinds()[i].constData()) << hostileKinds()[i] << says[i];
    }
    void aSchemaNotTheToolsIsRefusedEverywhere()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("tudja.mdb");
        makeHostileDatabase(path, kind);
        const QString problem = DatabaseCopies::check(path);
        QVERIFY2(problem.contains(says), qPrintable(problem));
        DatabaseConnection connection;
        QCOMPARE(connection.open(path, QString()), problem);
        QVERIFY(DatabaseCopies::copyFile(path, dir.filePath("kopija.mdb")).contains(says));
        QVERIFY(!QFile::exists(dir.filePath("kopija.mdb")));
    }

    // What a file's own SQL could do to a connection of the program is switched off.
    void connectionsAreDefensive()
    {
        TestDatabase db;
        sqlite3 *h = db.connection().handle();
        QCOMPARE(db.scalar("PRAGMA trusted_schema"), 0);
        sqlite3_exec(h, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        QVERIFY(sqlite3_exec(h, "UPDATE sqlite_master SET sql='x' WHERE name='Klijent'", nullptr, nullptr, nullptr) !=
                SQLITE_OK);
    }

    // A damaged database: one sentence, the engine's many lines apart.
    void aDamagedDatabaseIsSaidInOneSentence()
    {
        TestDatabase db;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 300) "
                "INSERT INTO Klijent (Naziv) SELECT 'klijent ' || i FROM n");
        const QString path = QDir(db.folder()).filePath("ostecena.mdb");
        QCOMPARE(DatabaseCopies::copy(db.connection().handle(), path), QString());
        // An index built with an order the engine's own comparison does not have.
        sqlite3 *raw = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        sqlite3_create_collation(raw, "NOCASE", SQLITE_UTF8, nullptr,
                                 [](void *, int na, const void *a, int nb, const void *b) {
                                     return -std::memcmp(a, b, size_t(std::min(na, nb)));
                                 });
        QCOMPARE(sqlite3_exec(raw, "CREATE INDEX Klijent_Naziv ON Klijent (Naziv)", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(raw);
        QString detail;
        const QString problem = DatabaseCopies::check(path, true, &detail);
        QVERIFY2(problem.contains("ostecena") && !problem.contains('\n'), qPrintable(problem));
        QVERIFY2(detail.count('\n') > 10, qPrintable(detail));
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
        addClient(db, {.naziv = "a"});
        addCase(db, 1, {.naziv = "b"});
        const QString path = QDir(db.folder()).filePath("proba.mdb");
        QCOMPARE(DatabaseCopies::copy(db.connection().handle(), path), QString());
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
        const QString problem = DatabaseCopies::check(path);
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
        const QString error = DatabaseCopies::copy(db.connection().handle(), target);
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
        const QString error = DatabaseCopies::copy(db.connection().handle(), target);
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
        const QString error = DatabaseCopies::copy(db.connection().handle(), target);
        QVERIFY(error.contains("nije napravljena"));
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
