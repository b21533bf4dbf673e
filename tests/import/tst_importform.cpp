// The transfer window and the offer at start-up: progress, the result, a
// cancel that leaves nothing, a failure that says why; an Access file named
// by the settings is offered for transfer, and declining writes nothing.
#include "OfficeFixture.h"
#include "TestSupport.h"
#include "settings/DOptions.h"
#include "shell/ImportUnit.h"
#include "shell/Startup.h"
#include "shell/VestaraApplication.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QThread>

using namespace TestSupport;
using namespace OfficeFixture;

namespace {

// Lists plain and hidden files but not folders, so any file that a copy leaves beside the target,
// hidden ones included, makes the emptiness checks fail.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Hashes the whole file with SHA-256. A file that cannot be opened gives an empty array, so a
// missing file compares equal only to another missing file.
QByteArray hashOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Turns one shared office in memory into an opener. Each call builds a new MemorySource from the
// shared one, so the test can still reach the shared object, for example to release a hold set
// through its onRow hook. The message pointer is left alone because this opener always returns a
// source.
ImportDialog::SourceOpener memoryOpener(std::shared_ptr<MemorySource> source)
{
    return [source](QString *) -> std::unique_ptr<AccessSource> {
        // The form owns what it opens; hand it a copy of the office.
        auto copy = std::make_unique<MemorySource>(*source);
        return copy;
    };
}

} // namespace

class TstImportForm : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function. Pending deleteLater calls are carried out first, and then no
    // top-level window may still be visible, so a form or message box that a test left open fails
    // here.
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(visibleTopLevelCount(), 0);
    }

    // exec() blocks in the dialog's own event loop, so every check on the running form is made
    // from the ModalDriver callback once the dialog has become modal.
    void successShowsRowsPerTable()
    {
        QTemporaryDir dir;
        OfficeImport::Options options;
        options.target = dir.filePath("vestara.sqlite");
        options.sourceName = dir.filePath("vestara.mdb");
        ImportDialog form(memoryOpener(std::make_shared<MemorySource>(office())), options);
        QString shown;
        ModalDriver driver;
        driver.onNextModal([&](QWidget *) {
            // OK appearing marks the end of the copy, and the test waits up to 20 seconds for it.
            // By then Cancel must be hidden, and the result text is taken before OK closes the
            // form.
            QTRY_VERIFY_WITH_TIMEOUT(form.OKButton->isVisible(), 20000);
            QVERIFY(!form.CancelButton->isVisible());
            shown = form.ResultText->toPlainText();
            form.OKButton->click();
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QVERIFY(driver.handled());
        // The office in memory has three clients. Two are copied and one goes to the report, the
        // same figures the office import test checks.
        QVERIFY2(shown.contains("Klijent: preneto 2 od 3 redova, 1 u izvestaju"), qPrintable(shown));
        QVERIFY2(shown.contains("Podnesak: preneto 2 redova"), qPrintable(shown));
        // The report is written beside the target, and the form shows its path with native
        // separators.
        QVERIFY2(shown.contains("Izvestaj: " + QDir::toNativeSeparators(dir.filePath("vestara-prenos.txt"))),
                 qPrintable(shown));
        QVERIFY(QFileInfo::exists(options.target));
    }

    void cancelLeavesNothing()
    {
        QTemporaryDir dir;
        auto source = std::make_shared<MemorySource>(office());
        // 1900 more deadlines, with ids 100 to 1999, make the copy long enough to be cancelled
        // while it is still running.
        for (int id = 100; id < 2000; ++id)
            source->table("Rok").rows << QVariantList{id, 5, 38000.0, "Rok", 0};
        // The copy holds at row 600 of the deadlines until the test has pressed "Odustani".
        auto pressed = std::make_shared<std::atomic<bool>>(false);
        // The hold spins on an atomic flag because the flag is set from the driver callback while
        // the copy is held.
        source->onRow = [pressed](const QString &table, int row) {
            if (table == QLatin1String("ROK") && row == 600)
                while (!*pressed)
                    QThread::msleep(1);
        };
        OfficeImport::Options options;
        options.target = dir.filePath("vestara.sqlite");
        ImportDialog form(memoryOpener(source), options);
        ModalDriver driver;
        driver.onNextModal([&](QWidget *) {
            // Waiting for progress above zero makes sure Cancel is pressed while the copy runs,
            // not before it starts.
            QTRY_VERIFY_WITH_TIMEOUT(form.ProgressBar->value() > 0, 20000);
            QVERIFY(form.running());
            // Cancel disables itself at once. The form must stay open while the copy is still held
            // at its row, and only then is the hold released, so the copy can stop and clean up.
            form.CancelButton->click();
            QVERIFY(!form.CancelButton->isEnabled());
            QVERIFY(form.isVisible()); // until the copy has cleaned up
            *pressed = true;
        });
        // The cancelled copy ends the dialog as rejected, and the result marks the cancel. Neither
        // the database nor the report may remain in the folder.
        QCOMPARE(form.exec(), int(QDialog::Rejected));
        QVERIFY(driver.handled());
        QVERIFY(form.result().cancelled);
        QCOMPARE(filesIn(dir.path()), QStringList());
    }

    void failureSaysWhy()
    {
        QTemporaryDir dir;
        OfficeImport::Options options;
        options.target = dir.filePath("vestara.sqlite");
        // The opener fails and gives its reason through the message pointer. The form must show
        // exactly that text, offer Close instead of OK, and write no file.
        ImportDialog form(
            [](QString *message) -> std::unique_ptr<AccessSource> {
                *message = QStringLiteral("Datoteka \"x.mdb\" nije Access baza podataka.");
                return nullptr;
            },
            options);
        QString shown;
        ModalDriver driver;
        driver.onNextModal([&](QWidget *) {
            QTRY_VERIFY_WITH_TIMEOUT(form.CloseButton->isVisible(), 20000);
            QVERIFY(!form.OKButton->isVisible());
            shown = form.ResultText->toPlainText();
            form.CloseButton->click();
        });
        QCOMPARE(form.exec(), int(QDialog::Rejected));
        QCOMPARE(shown, QStringLiteral("Datoteka \"x.mdb\" nije Access baza podataka."));
        QCOMPARE(filesIn(dir.path()), QStringList());
    }

    // An Access file that is not the older program's (no table "Klijent"):
    // offered, tried, refused with the reason, nothing written, the program ends.
    void startupOffersTheTransfer_data()
    {
        // Each row runs the test once. One presses the transfer button of the offer, and the other
        // closes the offer.
        QTest::addColumn<bool>("accept");
        QTest::newRow("transfer tried") << true;
        QTest::newRow("declined") << false;
    }

    void startupOffersTheTransfer()
    {
        QFETCH(bool, accept);
        TempSettingsScope scope;
        QTemporaryDir program;
        const QString access = program.filePath("vestara.mdb");
        // The fixture is copied so the test works on its own file. The hash taken before start-up
        // shows later that the Access file was only read.
        QVERIFY(QFile::copy(QStringLiteral(VESTARA_SOURCE_DIR "/tests/import/fixtures/nwind.mdb"), access));
        const QByteArray before = hashOf(access);
        {
            // The settings object lives only in this block, so its values are written out before
            // Startup::run reads them and before the settings file is hashed.
            QSettings key(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0"));
            key.setValue("PUTANJA_PROGRAMA", program.path() + u'/');
            key.setValue("PUTANJA_BAZE", access);
        }
        // Comparing this hash at the end shows that neither a refused transfer nor a declined one
        // changes the stored settings.
        const QByteArray settingsBefore = hashOf(scope.settingsFile());
        ModalDriver driver;
        QString result;
        // Driver steps are taken in the order they are queued: first the message box of the offer,
        // then, when accepted, the transfer form.
        if (accept) {
            driver.pressOnNextModal("Prenesi podatke u novu bazu");
            driver.onNextModal([&](QWidget *w) {
                auto *form = qobject_cast<ImportDialog *>(w);
                QVERIFY(form);
                // The file has no table "Klijent", so the transfer fails and the form ends with
                // Close rather than OK.
                QTRY_VERIFY_WITH_TIMEOUT(form->CloseButton->isVisible(), 20000);
                result = form->ResultText->toPlainText();
                form->CloseButton->click();
            });
        } else {
            driver.pressOnNextModal("Zatvori");
        }
        bool frameMade = false;
        // The static cast holds because main builds a VestaraApplication before running the tests.
        auto *app = static_cast<VestaraApplication *>(QCoreApplication::instance());
        // The frame factory must never be called. After a failed or declined transfer, start-up
        // returns 0 without making the main frame.
        QCOMPARE(Startup::run(*app,
                              [&](TMain_BForm *, DOptions &) -> QWidget * {
                                  frameMade = true;
                                  return nullptr;
                              }),
                 0);
        QVERIFY(driver.handled());
        // The first text the driver saw is the offer. It names the file's format and the path of
        // the new database, which takes the Access file's name with .sqlite in the same folder.
        const QString offer = driver.seenTexts().value(0);
        QVERIFY2(offer.contains("je baza starijeg programa (Jet 3 (Access 97))"), qPrintable(offer));
        QVERIFY2(offer.contains(QDir::toNativeSeparators(program.filePath("vestara.sqlite"))), qPrintable(offer));
        if (accept)
            QVERIFY2(result.contains("U datoteci nema tabele \"Klijent\""), qPrintable(result));
        QVERIFY(!frameMade);
        // The Access file is still the only file in the folder, and the next line shows it is
        // unchanged.
        QCOMPARE(filesIn(program.path()), QStringList("vestara.mdb"));
        QCOMPARE(hashOf(access), before);
        QCOMPARE(hashOf(scope.settingsFile()), settingsBefore);
    }

    // The whole offer on the office in memory: the new database beside the
    // Access file, PUTANJA_BAZE pointed at it and stored at once; settings
    // that cannot be stored are said, and the new database is used still.
    void acceptedTransferPointsTheSettingsAtTheNewDatabase_data()
    {
        QTest::addColumn<bool>("storable");
        QTest::newRow("settings stored") << true;
        QTest::newRow("settings not storable") << false;
    }

    void acceptedTransferPointsTheSettingsAtTheNewDatabase()
    {
        QFETCH(bool, storable);
        TempSettingsScope scope;
        QTemporaryDir program;
        const QString access = program.filePath("vestara.mdb");
        // The copied file puts a real Access file at PUTANJA_BAZE, while the rows that are
        // transferred come from the office in memory through memoryOpener.
        QVERIFY(QFile::copy(QStringLiteral(VESTARA_SOURCE_DIR "/tests/import/fixtures/DateTestDatabase.mdb"), access));
        DOptions options;
        options.PUTANJA_BAZE = access;
        options.PUTANJA_PROGRAMA = program.path() + u'/';
        ModalDriver driver;
        driver.pressOnNextModal("Prenesi podatke u novu bazu");
        driver.onNextModal([](QWidget *w) {
            auto *form = qobject_cast<ImportDialog *>(w);
            QVERIFY(form);
            QTRY_VERIFY_WITH_TIMEOUT(form->OKButton->isVisible(), 20000);
            form->OKButton->click();
        });
        if (!storable) {
            QVERIFY(QDir().mkpath(scope.settingsFile())); // a folder where the file should go
            // When the settings cannot be written, an error box follows the form. Its step is
            // queued after the form's step because it appears after the form.
            driver.pressOnNextModal("OK");
        }
        // offer must return true for the accepted transfer in both rows.
        QVERIFY(AccessImport::offer(options, memoryOpener(std::make_shared<MemorySource>(office()))));
        QVERIFY(driver.handled());
        if (!storable) {
            QCOMPARE(driver.seenTitle(), QStringLiteral("Greska"));
            QCOMPARE(driver.seenText(),
                     QStringLiteral("Podesavanja nije moguce sacuvati. Izmene vaze do izlaska iz programa."));
        }
        const QString target = QDir::toNativeSeparators(program.filePath("vestara.sqlite"));
        // The options in memory point at the new database in both rows. The stored value is
        // checked only when the settings could be written.
        QCOMPARE(options.PUTANJA_BAZE, target);
        if (storable)
            QCOMPARE(
                QSettings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0")).value("PUTANJA_BAZE").toString(),
                target);
        QVERIFY(filesIn(program.path()).contains("vestara.sqlite"));
    }

    void startupRefusesWhenTheNewDatabaseExists()
    {
        TempSettingsScope scope;
        QTemporaryDir program;
        // The new database would take the Access file's name with .sqlite in the same folder, as
        // the offer test also shows. Here an empty stara.sqlite already sits where it would go.
        const QString access = program.filePath("stara.mdb");
        QVERIFY(QFile::copy(QStringLiteral(VESTARA_SOURCE_DIR "/tests/import/fixtures/DateTestDatabase.mdb"), access));
        QFile existing(program.filePath("stara.sqlite"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        {
            QSettings key(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0"));
            key.setValue("PUTANJA_BAZE", access);
        }
        ModalDriver driver;
        // The error box is the only modal window expected, and it is dismissed with OK.
        driver.pressOnNextModal("OK");
        auto *app = static_cast<VestaraApplication *>(QCoreApplication::instance());
        QCOMPARE(Startup::run(*app, [](TMain_BForm *, DOptions &) -> QWidget * { return nullptr; }), 0);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QStringLiteral("Greska"));
        QVERIFY2(driver.seenText().contains("vec postoji"), qPrintable(driver.seenText()));
        // The existing file still has size 0, so it was not written over.
        QCOMPARE(QFileInfo(program.filePath("stara.sqlite")).size(), 0);
    }
};

int main(int argc, char **argv)
{
    // The application object is built before the tests run, because they cast
    // QCoreApplication::instance() to it and show widgets.
    VestaraApplication app(argc, argv);
    TstImportForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_importform.moc"
