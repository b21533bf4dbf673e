// "Rezervna kopija..." and "Vrati iz rezervne kopije..." through the real program.
// The copies here are of the file (SQLite alone); a server's dumps are tst_serverdump's.
#include "ProgramRun.h"
#include "Records.h"
#include "TestSupport.h"
#include "dashboard/main.h"
#include "data/DatabaseCopies.h"
#include "data/SchemaVersions.h"
#include "lists/Frame.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace TestSupport;

namespace {

// SHA-256 of the file's whole contents, read at once. Tests compare these hashes to show that a
// file was left exactly as it was, or was copied exactly.
QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The parent folders are created first, so nested paths such as dokumenti/1/2.doc can be
    // written into an empty temporary folder. An existing file is truncated and overwritten.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Answers the file (or folder) dialog with `path`.
void choose(ModalDriver &driver, const QString &path)
{
    // The answer applies only to the next modal window. The test fails if that window is not a
    // QFileDialog; otherwise the path is selected and the dialog is accepted, as if the user had
    // confirmed the choice.
    driver.onNextModal([path](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    });
}

// A copy of the database beside it ("kopija.mdb"), changed by `sql`.
QString changedCopy(TestDatabase &db, const char *sql)
{
    // A non-empty string from DatabaseCopies::copy means the copy failed. That stops the whole
    // run, because every later step would restore something that is not there.
    const QString copy = QDir(db.folder()).filePath("kopija.mdb");
    if (!DatabaseCopies::copy(db.connection().handle(), copy).isEmpty())
        qFatal("the copy to restore was not made");
    // The copy is changed through a separate raw SQLite connection, so the test's own database
    // keeps its rows. A restore can then be recognised by the changed rows it brings back.
    sqlite3 *other = nullptr;
    sqlite3_open(QFile::encodeName(copy).constData(), &other);
    sqlite3_exec(other, sql, nullptr, nullptr, nullptr);
    sqlite3_close(other);
    return copy;
}

// The names in the dashboard's client list.
QStringList clientNames(TMainForm *dashboard)
{
    // Triggering the action switches the dashboard to the client view before the list is read.
    // Names are taken from column 2, and only from rows that isRecordRow accepts.
    dashboard->ShowKlijent->trigger();
    const DListView *list = dashboard->Frame->listView();
    QStringList names;
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->isRecordRow(row))
            names << list->cellText(row, 2);
    return names;
}

// Finds a main-window action by its object name. findChild returns null when no child has that
// name.
QAction *command(TMain_BForm *frame, const char *name) { return frame->findChild<QAction *>(QLatin1String(name)); }

} // namespace

// Each slot drives the real program through runProgram, answering its dialogs in advance through
// ModalDriver. It then checks the files on disk and the texts and titles the dialogs showed.
class TestBackupCommands : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Widgets queued for deletion are destroyed first. The count then reflects only windows a
        // test really left open, and that count must be zero.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(visibleTopLevelCount(), 0);
    }

    // A backup with a program folder puts the database and the dokumenti and sabloni folders
    // together in one new folder under the chosen target.
    void backupWritesDatabaseAndDocumentsUnderOneName()
    {
        TempSettingsScope settings;
        TestDatabase db;
        TempProgramFolder program;
        // The program folder, passed to runProgram with a trailing slash, is where the backup
        // looks for dokumenti and sabloni.
        writeFile(QDir(program.path()).filePath("dokumenti/1/2.doc"), "podnesak");
        writeFile(QDir(program.path()).filePath("sabloni/0.doc"), "prazan");
        QTemporaryDir target;
        ModalDriver driver;
        // Dialog answers are queued in the order the program shows the dialogs: the folder chooser
        // first, then OK on the result message.
        choose(driver, target.path());
        driver.pressOnNextModal("OK");
        // runProgram returns the program's exit code. Here 0 means the lambda ran on the main
        // window and the program closed normally.
        QCOMPARE(runProgram(
                     db.path(), [](TMain_BForm *frame) { command(frame, "RezervnaKopija")->trigger(); },
                     program.path() + u'/'),
                 0);
        QVERIFY(driver.handled());
        QVERIFY2(driver.seenText().startsWith("Rezervna kopija je napravljena"), qPrintable(driver.seenText()));
        // Exactly one folder must appear. It must carry the vestara-kopija- prefix and must not
        // end in .delimicno, the suffix this test file treats as an unfinished copy.
        const QStringList made = QDir(target.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(made.size(), 1);
        QVERIFY(made.first().startsWith("vestara-kopija-") && !made.first().endsWith(".delimicno"));
        const QDir copy(QDir(target.path()).filePath(made.first()));
        // check returns an empty string for a sound database. The copied file keeps the live
        // database's file name inside the new folder.
        QCOMPARE(DatabaseCopies::check(copy.filePath(QFileInfo(db.path()).fileName())), QString());
        // Documents are compared byte for byte through their hashes; the template file only has to
        // exist.
        QCOMPARE(digest(copy.filePath("dokumenti/1/2.doc")),
                 digest(QDir(program.path()).filePath("dokumenti/1/2.doc")));
        QVERIFY(QFile::exists(copy.filePath("sabloni/0.doc")));
    }

    // What a killed "Rezervna kopija..." left in the folder goes with the next
    // copy there; what only looks alike, or belongs to a copy still running, stays.
    void theNextBackupRemovesWhatAKilledOneLeft()
    {
        TempSettingsScope settings;
        TestDatabase db;
        QTemporaryDir target;
        QProcess gone; // a process that has ended: its pid names no running copy
        // The process is started and then allowed to finish. Its pid is therefore one that no
        // running copy can hold, which marks the leftover below as orphaned.
        gone.start("sleep", {"0.1"});
        QVERIFY(gone.waitForStarted());
        const QString pid = QString::number(gone.processId());
        QVERIFY(gone.waitForFinished());
        const QDir dir(target.path());
        // The pid inside a .delimicno name ties a partial copy to the process that made it. This
        // leftover names the finished process. The running one names this test's own live process,
        // so it must survive.
        const QString leftover =
            dir.filePath(QString("vestara-kopija-2026-12-01-080000.%1-00000000000000ab.delimicno").arg(pid));
        const QString running = dir.filePath(QString("vestara-kopija-2026-12-01-080000.%1-00000000000000cd.delimicno")
                                                 .arg(QCoreApplication::applicationPid()));
        writeFile(leftover + "/vestara.mdb", "pola kopije");
        // A stray journal carrying the finished process's pid is also expected to be removed by
        // the next backup.
        writeFile(dir.filePath(QString("vestara.mdb.%1-00000000000000ef.delimicno-journal").arg(pid)), "dnevnik");
        writeFile(running + "/vestara.mdb", "kopija u toku");
        // A folder that only ends in .delimicno, without the pid-and-hex part, must be left alone.
        writeFile(dir.filePath("moje.delimicno/beleska.txt"), "nije kopija");
        ModalDriver driver;
        choose(driver, target.path());
        driver.pressOnNextModal("OK");
        QCOMPARE(runProgram(db.path(), [](TMain_BForm *frame) { command(frame, "RezervnaKopija")->trigger(); }), 0);
        QVERIFY(driver.handled());
        QVERIFY(!QFileInfo::exists(leftover));
        QVERIFY(QFileInfo::exists(running + "/vestara.mdb"));
        QVERIFY(
            !QFileInfo::exists(dir.filePath(QString("vestara.mdb.%1-00000000000000ef.delimicno-journal").arg(pid))));
        QVERIFY(QFileInfo::exists(dir.filePath("moje.delimicno/beleska.txt")));
    }

    // Cancelled while the database is copied: nothing is left in the chosen folder.
    void aCancelledBackupLeavesNothing()
    {
        TempSettingsScope settings;
        TestDatabase db;
        // 60000 rows, each carrying 120 random bytes as 240 hex characters, make the copy slow
        // enough for the progress dialog to be seen and cancelled midway.
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 60000) "
                "INSERT INTO Klijent (Naziv, Napomena) SELECT 'klijent ' || i, hex(randomblob(120)) FROM n");
        QTemporaryDir target;
        ModalDriver driver;
        choose(driver, target.path());
        QTimer canceller;
        bool cancelled = false;
        // Every millisecond, the handler checks whether the active modal widget is a progress
        // dialog and cancels it. The cancelled flag proves this happened; without it, an empty
        // target would prove nothing.
        connect(&canceller, &QTimer::timeout, this, [&] {
            if (auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) {
                progress->cancel();
                cancelled = true;
            }
        });
        // The timer is started before runProgram, so it fires inside the program's own event
        // loops.
        canceller.start(1);
        QCOMPARE(runProgram(db.path(), [](TMain_BForm *frame) { command(frame, "RezervnaKopija")->trigger(); }), 0);
        canceller.stop();
        QVERIFY(driver.handled());
        QVERIFY(cancelled);
        // Neither the partial copy nor any other entry may remain in the chosen folder.
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A restore replaces the current database with the copy's rows. It leaves the dashboard as the
    // only subwindow, on its today view, and keeps the replaced database in the copies folder.
    void restoreReplacesTheDatabaseAndKeepsTheOldOne()
    {
        TempSettingsScope settings;
        TestDatabase db;
        addClient(db, {.id = 1, .naziv = "stari"});
        // The copy to restore holds another client.
        const QString copy = changedCopy(db, "UPDATE Klijent SET Naziv='iz kopije'");

        ModalDriver driver;
        choose(driver, copy);
        // Expected dialog order: the file chooser, "Da" on the confirmation, then "OK" on the
        // information message. seenTitles checks this order after the run.
        driver.pressOnNextModal("Da");
        driver.pressOnNextModal("OK");
        QStringList listed;
        QCOMPARE(runProgram(db.path(),
                            [&](TMain_BForm *frame) {
                                QCOMPARE(db.connection().handle() != nullptr, true);
                                db.connection().close(); // the test's own connection lets go, as another program would
                                frame->FileNew1->trigger(); // an editor open while restoring is closed
                                command(frame, "VratiKopiju")->trigger();
                                // After the restore only the dashboard subwindow is left, so the
                                // editor opened by FileNew1 has been closed.
                                QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
                                auto *dashboard = qobject_cast<TMainForm *>(frame->dashboardWindow()->widget());
                                QCOMPARE(dashboard->CurrentView, dashboard->ShowToday);
                                // The names are read inside the lambda, while the program's
                                // windows still exist.
                                listed = clientNames(dashboard);
                            }),
                 0);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles(), (QStringList{"Izaberite rezervnu kopiju baze", "Potvrda", "Informacija"}));
        QCOMPARE(listed, QStringList{"iz kopije"});
        // The replaced database is kept as a vestara-*.mdb file in the folder that folderFor
        // derives from the database path.
        const QStringList kept = QDir(DatabaseCopies::folderFor(db.path())).entryList({"vestara-*.mdb"}, QDir::Files);
        QVERIFY(!kept.isEmpty());
    }

    // A copy of an older version is restored, then upgraded as an opened
    // file is: the user is told, a copy aside is taken, the rows are there.
    void restoreOfAnOlderCopyUpgradesIt()
    {
        TempSettingsScope settings;
        TestDatabase db;
        addClient(db, {.id = 1, .naziv = "stari"});
        // In the copy, user_version 0 stands for an older schema, which leads the restore to ask
        // about upgrading before it opens the copy.
        const QString copy = changedCopy(db, "UPDATE Klijent SET Naziv='iz starije kopije'; PRAGMA user_version = 0");

        ModalDriver driver;
        choose(driver, copy);
        driver.pressOnNextModal("Da"); // replace the database
        // The second "Da" answers the upgrade question, which comes as a second Potvrda dialog
        // after the replace confirmation.
        driver.pressOnNextModal("Da"); // upgrade the older copy
        driver.pressOnNextModal("OK");
        QStringList listed;
        int version = 0;
        QCOMPARE(runProgram(db.path(),
                            [&](TMain_BForm *frame) {
                                db.connection().close();
                                command(frame, "VratiKopiju")->trigger();
                                auto *dashboard = qobject_cast<TMainForm *>(frame->dashboardWindow()->widget());
                                // The schema version is read from the connection in use after the
                                // restore; it must equal SchemaVersions::newest.
                                version = dashboard->Connection()->schemaVersion();
                                listed = clientNames(dashboard);
                            }),
                 0);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles(),
                 (QStringList{"Izaberite rezervnu kopiju baze", "Potvrda", "Potvrda", "Informacija"}));
        // Index 2 is the second Potvrda dialog, the one whose text mentions the older program
        // version.
        QVERIFY2(driver.seenTexts().at(2).contains("starijom verzijom programa"), qPrintable(driver.seenTexts().at(2)));
        QCOMPARE(listed, QStringList{"iz starije kopije"});
        QCOMPARE(version, SchemaVersions::newest());
        // Exactly one vestara-pre-nadogradnje-*.mdb copy is taken aside before the upgrade changes
        // the restored file.
        QCOMPARE(QDir(DatabaseCopies::folderFor(db.path())).entryList({"vestara-pre-nadogradnje-*.mdb"}).size(), 1);
    }

    // At start-up an older file is upgraded once the user agrees; declined, nothing changes.
    void startUpUpgradesAnOlderFile()
    {
        TempSettingsScope settings;
        TestDatabase db;
        addClient(db, {.id = 1, .naziv = "stari"});
        // The connection is closed before hashing, so the hash covers the settled file that the
        // program will then open.
        db.exec("PRAGMA user_version = 0");
        db.connection().close();
        const QByteArray before = digest(db.path());

        {
            ModalDriver driver;
            // When the upgrade is declined, the program exits with 1 after that single question.
            // The file stays byte for byte the same, and no copies folder is created.
            driver.pressOnNextModal("Ne");
            QCOMPARE(runProgram(db.path()), 1);
            QVERIFY(driver.handled());
            QCOMPARE(driver.seenCount(), 1); // the question alone, no error after it
            QCOMPARE(digest(db.path()), before);
            QVERIFY(!QFileInfo::exists(DatabaseCopies::folderFor(db.path())));
        }
        ModalDriver driver;
        // In the second run the user agrees. The file is upgraded to the newest version, and one
        // sound copy of the old file is kept aside.
        driver.pressOnNextModal("Da");
        int version = 0;
        QCOMPARE(runProgram(db.path(),
                            [&](TMain_BForm *frame) {
                                auto *dashboard = qobject_cast<TMainForm *>(frame->dashboardWindow()->widget());
                                version = dashboard->Connection()->schemaVersion();
                            }),
                 0);
        QVERIFY(driver.handled());
        QCOMPARE(version, SchemaVersions::newest());
        const QStringList aside =
            QDir(DatabaseCopies::folderFor(db.path())).entryList({"vestara-pre-nadogradnje-*.mdb"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(DatabaseCopies::check(QDir(DatabaseCopies::folderFor(db.path())).filePath(aside.first())), QString());
    }

    // A copy whose last changes are in the -wal beside it: the restore brings
    // back what the check read (every client), not the main file alone.
    void restoreBringsBackWhatTheCheckSaw()
    {
        TempSettingsScope settings;
        TestDatabase db;
        QTemporaryDir source;
        // live is a separate database, made from the test one, written through its own raw
        // connection.
        const QString live = QDir(source.path()).filePath("ziva.mdb");
        QCOMPARE(DatabaseCopies::copy(db.connection().handle(), live), QString());
        sqlite3 *writer = nullptr;
        sqlite3_open(QFile::encodeName(live).constData(), &writer);
        // Automatic checkpoints are off. The explicit checkpoint moves the first row into the main
        // file, and the 2000 rows inserted after it exist only in the -wal file.
        sqlite3_exec(writer,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                     "INSERT INTO Klijent (Naziv) VALUES ('u glavnoj datoteci'); PRAGMA wal_checkpoint;"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 2000) "
                     "INSERT INTO Klijent (Naziv) SELECT 'klijent ' || i FROM n",
                     nullptr, nullptr, nullptr);
        const QString copy = QDir(db.folder()).filePath("kopija.mdb");
        QVERIFY(QFile::copy(live, copy));
        QVERIFY(QFile::copy(live + "-wal", copy + "-wal")); // taken while the writer still had it open
        // Both files were copied while the writer still held them. The copied -wal therefore keeps
        // the 2000 rows that closing the writer might have folded into live.
        sqlite3_close(writer);

        db.connection().close();
        ModalDriver driver;
        choose(driver, copy);
        driver.pressOnNextModal("Da");
        driver.pressOnNextModal("OK");
        QCOMPARE(runProgram(db.path(), [](TMain_BForm *frame) { command(frame, "VratiKopiju")->trigger(); }), 0);
        QVERIFY(driver.handled());
        QVERIFY2(driver.seenText().startsWith("Podaci su vraceni"), qPrintable(driver.seenText()));
        QCOMPARE(DatabaseCopies::check(db.path()), QString());
        sqlite3 *restored = nullptr;
        sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &restored, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(restored, "SELECT count(*) FROM Klijent", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        // The count must be 2001: the one row in the main file plus 2000 from the -wal. Restoring
        // the main file alone would give 1.
        QCOMPARE(sqlite3_column_int(stmt, 0), 2001);
        sqlite3_finalize(stmt);
        sqlite3_close(restored);
        QVERIFY(!QFile::exists(db.path() + "-wal")); // one file, as the program keeps it
        // No leftover of an unfinished restore may remain beside the database.
        QVERIFY(DatabaseCopies::leftoverRestores(db.path()).isEmpty());
    }

    // An older copy restored while the documents of newer records stay: new
    // records are numbered past every document, the restore says how many
    // documents it does not know, and the copy of the current database it
    // names is there, also when a copy of the same second already was.
    void restoreNumbersNewRecordsPastTheDocumentsLeft()
    {
        TempSettingsScope settings;
        TestDatabase db;
        TempProgramFolder program;
        const QDateTime moment(QDate(2026, 12, 15), QTime(10, 0));
        // FixedClock pins the program's time to moment. The name of the copy the restore takes is
        // then predictable and collides with daily below.
        FixedClock clock(moment);
        addClient(db, {.id = 1, .naziv = "stari"});
        const QString copy = QDir(db.folder()).filePath("kopija.mdb");
        // The copy holds client 1 only. Client 7, case 3, filing 40 and template 12 are added
        // after it, so the copy does not know them.
        QCOMPARE(DatabaseCopies::copy(db.connection().handle(), copy), QString());
        // After the copy: client 7 with filing 40 and template 12, with their documents.
        addClient(db, {.id = 7, .naziv = "novi"});
        addCase(db, 7, {.id = 3, .naziv = "p"});
        addFiling(db, 3, {.id = 40, .imePodneska = "poverljivo"});
        addTemplate(db, {.id = 12, .imeSablona = "s"});
        // The documents of filing 40 and template 12 are the two the message must count as
        // unknown. The expected count is 2, so sabloni/0.doc is not among them.
        writeFile(QDir(program.path()).filePath("dokumenti/7/40.doc"), "poverljiv podnesak");
        writeFile(QDir(program.path()).filePath("sabloni/12.doc"), "sablon");
        writeFile(QDir(program.path()).filePath("sabloni/0.doc"), "prazan");
        // The daily copy of this very second is already there.
        const QString daily = QDir(DatabaseCopies::folderFor(db.path())).filePath(DatabaseCopies::copyName(moment));
        QCOMPARE(DatabaseCopies::copy(db.connection().handle(), daily), QString());
        db.connection().close();

        ModalDriver driver;
        choose(driver, copy);
        driver.pressOnNextModal("Da");
        driver.pressOnNextModal("OK");
        QCOMPARE(
            runProgram(
                db.path(), [](TMain_BForm *frame) { command(frame, "VratiKopiju")->trigger(); }, program.path() + u'/'),
            0);
        QVERIFY(driver.handled());
        const QString said = driver.seenText();
        QVERIFY2(said.contains("za koje vracena baza ne zna: 2;"), qPrintable(said));
        // The kept copy's path is taken from the message, between its first pair of double quotes.
        // It must differ from daily, exist and pass check, and daily must still pass check too.
        const QString kept = said.section('"', 1, 1);
        QVERIFY2(kept != QDir::toNativeSeparators(daily) && QFile::exists(kept), qPrintable(said));
        QCOMPARE(DatabaseCopies::check(kept), QString());
        QCOMPARE(DatabaseCopies::check(daily), QString());

        DatabaseConnection restored;
        // The restored file is opened through the program's own connection class, whose open
        // returns an empty string on success.
        QCOMPARE(restored.open(db.path(), QString()), QString());
        sqlite3 *h = restored.handle();
        // Each insert links to the row made just before it through last_insert_rowid, giving a new
        // client, case, filing and template without given ids.
        QCOMPARE(sqlite3_exec(h,
                              "INSERT INTO Klijent (Naziv) VALUES ('sledeci'); "
                              "INSERT INTO Predmet (ID_Klijenta, Naziv) VALUES (last_insert_rowid(), 'p'); "
                              "INSERT INTO Podnesak (ID_Predmeta, Ime_podneska) VALUES (last_insert_rowid(), 'n'); "
                              "INSERT INTO Sablon (Ime_sablona) VALUES ('n')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Reads the first column of the first result row as a 64-bit integer.
        const auto maxOf = [h](const char *sql) {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(h, sql, -1, &stmt, nullptr);
            sqlite3_step(stmt);
            const qint64 value = sqlite3_column_int64(stmt, 0);
            sqlite3_finalize(stmt);
            return value;
        };
        // New ids must exceed 7, 40 and 12, the ids whose documents stayed on disk, so no new
        // record takes over an old record's document.
        QVERIFY(maxOf("SELECT max(ID_Klijenta) FROM Klijent") > 7);
        QVERIFY(maxOf("SELECT max(ID_Podneska) FROM Podnesak") > 40);
        QVERIFY(maxOf("SELECT max(ID_Sablona) FROM Sablon") > 12);
        // 18 is the byte length of "poverljiv podnesak", so that document was left untouched by
        // the restore.
        QCOMPARE(QFile(QDir(program.path()).filePath("dokumenti/7/40.doc")).size(), qint64(18));
    }

    // A copy made by "Rezervna kopija...": its documents come back too when
    // the user says so, and the current ones are kept aside.
    void restoreFromABackupFolderBringsBackItsDocuments()
    {
        TempSettingsScope settings;
        TestDatabase db;
        TempProgramFolder program;
        // The folder has the form "Rezervna kopija..." produces: the database as vestara.mdb, with
        // its own dokumenti and sabloni beside it.
        const QString folder = QDir(db.folder()).filePath("vestara-kopija-2026-12-01-080000");
        QCOMPARE(DatabaseCopies::copy(db.connection().handle(), QDir(folder).filePath("vestara.mdb")), QString());
        writeFile(QDir(folder).filePath("dokumenti/1/2.doc"), "iz kopije");
        writeFile(QDir(folder).filePath("sabloni/0.doc"), "prazan iz kopije");
        writeFile(QDir(program.path()).filePath("dokumenti/1/2.doc"), "trenutni");
        writeFile(QDir(program.path()).filePath("sabloni/0.doc"), "prazan");
        db.connection().close();

        ModalDriver driver;
        choose(driver, QDir(folder).filePath("vestara.mdb"));
        // Answers in order: "Da" to bringing back the documents, "Da" to the confirmation, then
        // "OK".
        driver.pressOnNextModal("Da"); // the documents too
        driver.pressOnNextModal("Da");
        driver.pressOnNextModal("OK");
        QCOMPARE(
            runProgram(
                db.path(), [](TMain_BForm *frame) { command(frame, "VratiKopiju")->trigger(); }, program.path() + u'/'),
            0);
        QVERIFY(driver.handled());
        // value(2) returns an empty string when fewer than three dialogs were seen, so a missing
        // dialog fails the check instead of crashing.
        QVERIFY2(driver.seenTexts().value(2).contains("Folderi dokumenti i sabloni bice zamenjeni"),
                 qPrintable(driver.seenTexts().value(2)));
        QVERIFY2(driver.seenText().contains("Dokumenti su vraceni"), qPrintable(driver.seenText()));
        const auto read = [](const QString &path) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        const QDir programDir(program.path());
        QCOMPARE(read(programDir.filePath("dokumenti/1/2.doc")), QByteArray("iz kopije"));
        // The current documents are moved into one dokumenti-pre-vracanja-* folder that still
        // holds their old contents. No entry with delimicno may remain in the program folder.
        const QStringList aside = programDir.entryList({"dokumenti-pre-vracanja-*"}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(read(programDir.filePath(aside.first() + "/1/2.doc")), QByteArray("trenutni"));
        QVERIFY(programDir.entryList({"*delimicno*"}, QDir::AllEntries).isEmpty());
    }

    // A restore that was stopped before its end is named at the next start,
    // whether the database is there or not.
    void aLeftoverOfAStoppedRestoreIsNamedAtStartUp_data()
    {
        // The same leftover is tested beside an existing database and beside none.
        QTest::addColumn<bool>("databaseThere");
        QTest::newRow("database there") << true;
        QTest::newRow("database missing") << false;
    }
    void aLeftoverOfAStoppedRestoreIsNamedAtStartUp()
    {
        QFETCH(bool, databaseThere);
        TempSettingsScope settings;
        TestDatabase db;
        db.connection().close();
        // The name has the form of a restore leftover: the database path, a pid-and-hex part, then
        // the .vracanje suffix.
        const QString leftover = db.path() + ".4242-00000000000000ab.vracanje";
        QVERIFY(QFile::copy(db.path(), leftover));
        if (!databaseThere)
            QVERIFY(QFile::remove(db.path()));
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        if (!databaseThere)
            driver.onNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); }); // no other database chosen
        QCOMPARE(runProgram(db.path()), 0);
        QVERIFY(driver.handled());
        const QString said = driver.seenTexts().value(0);
        QVERIFY2(said.contains(QDir::toNativeSeparators(leftover)), qPrintable(said));
        // The advice containing "preimenujte" appears only when the database is missing.
        QCOMPARE(said.contains("preimenujte"), !databaseThere);
    }

    // "Rezervna kopija..." into a folder beneath what it copies would copy into itself.
    void aBackupIntoTheDocumentsIsRefused()
    {
        TempSettingsScope settings;
        TestDatabase db;
        TempProgramFolder program;
        writeFile(QDir(program.path()).filePath("dokumenti/1/2.doc"), "podnesak");
        // The target lies inside dokumenti, which the backup itself copies.
        const QString inside = QDir(program.path()).filePath("dokumenti/1");
        ModalDriver driver;
        choose(driver, inside);
        driver.pressOnNextModal("OK");
        QCOMPARE(runProgram(
                     db.path(), [](TMain_BForm *frame) { command(frame, "RezervnaKopija")->trigger(); },
                     program.path() + u'/'),
                 0);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        QVERIFY2(driver.seenText().contains("unutar foldera"), qPrintable(driver.seenText()));
        // The refused backup writes nothing, so the folder still holds 2.doc alone.
        QCOMPARE(QDir(inside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"2.doc"});
    }

    // A damaged database: the copy's failure in one sentence, the engine's
    // lines behind "Show Details...".
    void aBackupOfADamagedDatabaseSaysSoInOneSentence()
    {
        TempSettingsScope settings;
        TestDatabase db;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 300) "
                "INSERT INTO Klijent (Naziv) SELECT 'klijent ' || i FROM n");
        db.connection().close();
        sqlite3 *raw = nullptr;
        sqlite3_open(QFile::encodeName(db.path()).constData(), &raw);
        // An index in an order the engine's own comparison does not have.
        sqlite3_create_collation(raw, "NOCASE", SQLITE_UTF8, nullptr,
                                 [](void *, int na, const void *a, int nb, const void *b) {
                                     return -std::memcmp(a, b, size_t(std::min(na, nb)));
                                 });
        sqlite3_exec(raw, "CREATE INDEX Klijent_Naziv ON Klijent (Naziv)", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        // A value of 0 is used so the daily copy does not run and report the damage before the
        // backup command does.
        QSettings("Kalvora", "Vestara 1.0").setValue("BACKUP_DAYS", "0"); // the daily copy would say it first
        QTemporaryDir target;
        ModalDriver driver;
        choose(driver, target.path());
        QString details;
        // The message box is handled by hand so its detailed text can be captured before OK is
        // pressed.
        driver.onNextModal([&details](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            details = box->detailedText();
            pressButton(box, "OK");
        });
        QCOMPARE(runProgram(db.path(), [](TMain_BForm *frame) { command(frame, "RezervnaKopija")->trigger(); }), 0);
        QVERIFY(driver.handled());
        // The main text must be a single line, while the engine's report behind it runs to more
        // than ten lines. The target must stay empty.
        QVERIFY2(driver.seenText().contains("nije napravljena") && !driver.seenText().contains('\n'),
                 qPrintable(driver.seenText()));
        QVERIFY2(details.count('\n') > 10, qPrintable(details));
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void restoreRefusesWhatIsNotASoundCopy_data()
    {
        // Each row names how the file offered for restore is spoiled. Kinds not built inline go to
        // makeHostileDatabase.
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("text file") << QByteArray("text");
        QTest::newRow("empty file") << QByteArray("empty");
        QTest::newRow("truncated copy") << QByteArray("truncated");
        QTest::newRow("another program's database") << QByteArray("foreign");
        QTest::newRow("a trigger of its own") << QByteArray("trigger");
        QTest::newRow("Klijent made as a view") << QByteArray("table as view");
        QTest::newRow("a pipe named as a copy") << QByteArray("pipe");
    }
    void restoreRefusesWhatIsNotASoundCopy()
    {
        QFETCH(QByteArray, kind);
        TempSettingsScope settings;
        TestDatabase db;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 500) "
                "INSERT INTO Klijent (Naziv) SELECT 'klijent ' || i FROM n");
        const QString bad = QDir(db.folder()).filePath("losa.mdb");
        if (kind == "text") {
            writeFile(bad, "ovo nije baza");
        } else if (kind == "empty") {
            writeFile(bad, "");
        } else if (kind == "truncated") {
            QCOMPARE(DatabaseCopies::copy(db.connection().handle(), bad), QString());
            QFile f(bad);
            // Halving a sound copy cuts off part of its pages while its header stays whole.
            f.resize(f.size() / 2);
        } else if (kind == "foreign") {
            sqlite3 *other = nullptr;
            sqlite3_open(QFile::encodeName(bad).constData(), &other);
            // A readable SQLite file that holds one table, none of the program's own.
            sqlite3_exec(other, "CREATE TABLE Racun (id INTEGER)", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        } else if (kind == "pipe") {
            QCOMPARE(mkfifo(QFile::encodeName(bad).constData(), 0600), 0); // reading it would wait for good
        } else {
            makeHostileDatabase(bad, kind);
        }
        db.connection().close();
        // The hash before the restore is compared after it, proving the current database was not
        // touched.
        const QByteArray before = digest(db.path());
        ModalDriver driver;
        choose(driver, bad);
        // After the file chooser, every kind must end in one "Greska" message, answered with OK.
        driver.pressOnNextModal("OK");
        QCOMPARE(runProgram(db.path(), [](TMain_BForm *frame) { command(frame, "VratiKopiju")->trigger(); }), 0);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        QVERIFY2(driver.seenText().contains("Trenutna baza nije promenjena"), qPrintable(driver.seenText()));
        QCOMPARE(digest(db.path()), before);
    }
};

int main(int argc, char **argv)
{
    VestaraApplication app(argc, argv); // the program's own application object, as start-up expects
    TestBackupCommands test;
    // qExec runs each private slot in turn, with cleanup after each, and returns the number of
    // failed tests.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_backupcommands.moc"
