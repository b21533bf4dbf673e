// "Rezervna kopija..." and "Vrati iz rezervne kopije..." through the real program.
#include "ProgramRun.h"
#include "TestSupport.h"
#include "dashboard/main.h"
#include "data/Backup.h"
#include "lists/Frame.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>
#include <sqlite3.h>

using namespace TestSupport;

namespace {

QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Answers the file (or folder) dialog with `path`.
void choose(ModalDriver &driver, const QString &path)
{
    driver.onNextModal([path](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    });
}

QAction *command(TMain_BForm *frame, const char *name) { return frame->findChild<QAction *>(QLatin1String(name)); }

} // namespace

class TestBackupCommands : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(visibleTopLevelCount(), 0);
    }

    void backupWritesDatabaseAndDocumentsUnderOneName()
    {
        TempSettingsScope settings;
        TestDatabase db;
        TempProgramFolder program;
        writeFile(QDir(program.path()).filePath("dokumenti/1/2.doc"), "podnesak");
        writeFile(QDir(program.path()).filePath("sabloni/0.doc"), "prazan");
        QTemporaryDir target;
        ModalDriver driver;
        choose(driver, target.path());
        driver.pressOnNextModal("OK");
        QCOMPARE(runProgram(
                     db.path(), [](TMain_BForm *frame) { command(frame, "RezervnaKopija")->trigger(); },
                     program.path() + u'/'),
                 0);
        QVERIFY(driver.handled());
        QVERIFY2(driver.seenText().startsWith("Rezervna kopija je napravljena"), qPrintable(driver.seenText()));
        const QStringList made = QDir(target.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(made.size(), 1);
        QVERIFY(made.first().startsWith("vestara-kopija-") && !made.first().endsWith(".delimicno"));
        const QDir copy(QDir(target.path()).filePath(made.first()));
        QCOMPARE(DBackup::check(copy.filePath(QFileInfo(db.path()).fileName())), QString());
        QCOMPARE(digest(copy.filePath("dokumenti/1/2.doc")),
                 digest(QDir(program.path()).filePath("dokumenti/1/2.doc")));
        QVERIFY(QFile::exists(copy.filePath("sabloni/0.doc")));
    }

    // Cancelled while the database is copied: nothing is left in the chosen folder.
    void aCancelledBackupLeavesNothing()
    {
        TempSettingsScope settings;
        TestDatabase db;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 60000) "
                "INSERT INTO Klijent (Naziv, Napomena) SELECT 'klijent ' || i, hex(randomblob(120)) FROM n");
        QTemporaryDir target;
        ModalDriver driver;
        choose(driver, target.path());
        QTimer canceller;
        bool cancelled = false;
        connect(&canceller, &QTimer::timeout, this, [&] {
            if (auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) {
                progress->cancel();
                cancelled = true;
            }
        });
        canceller.start(1);
        QCOMPARE(runProgram(db.path(), [](TMain_BForm *frame) { command(frame, "RezervnaKopija")->trigger(); }), 0);
        canceller.stop();
        QVERIFY(driver.handled());
        QVERIFY(cancelled);
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void restoreReplacesTheDatabaseAndKeepsTheOldOne()
    {
        TempSettingsScope settings;
        TestDatabase db;
        db.exec("INSERT INTO Klijent (ID_Klijenta, Naziv) VALUES (1, 'stari')");
        // The copy to restore holds another client.
        const QString copy = QDir(db.folder()).filePath("kopija.mdb");
        QCOMPARE(DBackup::copy(db.connection().handle(), copy), QString());
        sqlite3 *other = nullptr;
        sqlite3_open(QFile::encodeName(copy).constData(), &other);
        sqlite3_exec(other, "UPDATE Klijent SET Naziv='iz kopije'", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        ModalDriver driver;
        choose(driver, copy);
        driver.pressOnNextModal("Da");
        driver.pressOnNextModal("OK");
        QStringList listed;
        QCOMPARE(runProgram(db.path(),
                            [&](TMain_BForm *frame) {
                                QCOMPARE(db.connection().handle() != nullptr, true);
                                db.connection().close(); // the test's own connection lets go, as another program would
                                frame->FileNew1->trigger(); // an editor open while restoring is closed
                                command(frame, "VratiKopiju")->trigger();
                                QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
                                auto *dashboard = qobject_cast<TMainForm *>(frame->dashboardWindow()->widget());
                                QCOMPARE(dashboard->CurrentView, dashboard->ShowToday);
                                dashboard->ShowKlijent->trigger();
                                DListView *list = dashboard->Frame->listView();
                                for (int row = 0; row < list->rowCount(); ++row)
                                    if (list->isRecordRow(row))
                                        listed << list->cellText(row, 2);
                            }),
                 0);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles(), (QStringList{"Izaberite rezervnu kopiju baze", "Potvrda", "Informacija"}));
        QCOMPARE(listed, QStringList{"iz kopije"});
        const QStringList kept = QDir(DBackup::folderFor(db.path())).entryList({"vestara-*.mdb"}, QDir::Files);
        QVERIFY(!kept.isEmpty());
    }

    void restoreRefusesWhatIsNotASoundCopy_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("text file") << QByteArray("text");
        QTest::newRow("empty file") << QByteArray("empty");
        QTest::newRow("truncated copy") << QByteArray("truncated");
        QTest::newRow("another program's database") << QByteArray("foreign");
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
            QCOMPARE(DBackup::copy(db.connection().handle(), bad), QString());
            QFile f(bad);
            f.resize(f.size() / 2);
        } else {
            sqlite3 *other = nullptr;
            sqlite3_open(QFile::encodeName(bad).constData(), &other);
            sqlite3_exec(other, "CREATE TABLE Racun (id INTEGER)", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        db.connection().close();
        const QByteArray before = digest(db.path());
        ModalDriver driver;
        choose(driver, bad);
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
    TVestaraApplication app(argc, argv); // the program's own application object, as start-up expects
    TestBackupCommands test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_backupcommands.moc"
