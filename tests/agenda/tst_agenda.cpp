// The office's calendar outside the program, through the real windows: the
// "Kalendar za telefon..." command and the file kept current, and the
// printed agenda of the today view and of the hearing list as PDF, read
// back with pdftotext.
#include "ProgramRun.h"
#include "Records.h"
#include "TestSupport.h"
#include "agenda/AgendaPrint.h"
#include "calendar/CalendarFeed.h"
#include "dashboard/TodayView.h"
#include "dashboard/main.h"
#include "lists/Frame.h"
#include "shell/VestaraApplication.h"
#include "ui/DisplayFormat.h"

#include <QFileDialog>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QtTest>

using namespace TestSupport;

namespace {

// The clock's date and the hearing dates, so the "today" views show the hearings from fillOffice.
const QDate Day(2026, 3, 10);

// Casts the dashboard sub-window's widget to TMainForm; the result is null when that widget is
// another type.
TMainForm *dashboardOf(TMain_BForm *frame) { return qobject_cast<TMainForm *>(frame->dashboardWindow()->widget()); }

QAction *command(QObject *owner, const char *name) { return owner->findChild<QAction *>(QLatin1String(name)); }

// Answers the print preview with "Sacuvaj kao PDF" into `path`, then closes it.
void savePdfFromPreview(ModalDriver &driver, const QString &path, QString *previewTitle)
{
    // Two modal handlers are queued in order: the preview first, then the file dialog. The save
    // action is fired on a zero timer so that this handler returns before the file dialog opens
    // modally from it.
    driver.onNextModal([previewTitle](QWidget *w) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(w);
        QVERIFY(preview);
        *previewTitle = preview->windowTitle();
        QAction *save = command(preview, "SacuvajPdf");
        QVERIFY(save);
        QTimer::singleShot(0, save, &QAction::trigger);
    });
    driver.onNextModal([path](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        dialog->selectFile(path);
        // The preview is taken from the dialog's parent before accept. Its closing is posted on a
        // zero timer, so it runs after the save, back in the preview's event loop.
        auto *preview = qobject_cast<QWidget *>(dialog->parent());
        static_cast<QDialog *>(dialog)->accept();
        // Back in the preview once the PDF is written: close it.
        QTimer::singleShot(0, preview, [preview] { static_cast<QDialog *>(preview)->reject(); });
    });
}

QString pdfText(const QString &path)
{
    QProcess process;
    // -layout keeps table columns on one line, and "-" sends the text to standard output. A
    // failure or a 30-second timeout gives empty text, so the checks fail and print it.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void setSetting(const QString &name, const QString &value)
{
    QSettings settings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0"));
    settings.setValue(name, value);
}

QString setting(const QString &name)
{
    return QSettings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0")).value(name).toString();
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes, so contains() checks fail rather than
    // erroring.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void fillOffice(TestDatabase &db)
{
    addClient(db, {.id = 1, .ime = "Đorđe", .prezime = "Šćepanović"});
    addCase(db, 1,
            {.id = 7,
             .poslovniBroj = "P 12/2026",
             .naziv = "Zakup stana",
             .nadlezniSud = "Osnovni sud u Šapcu",
             .sudija = "Čedomir Žarić"});
    // Three hearings on Day, added out of time order (9:30, 8:00, 13:15); the third is already
    // held and has no alarm. The deadline falls two days later, inside the four-day range the
    // today print states.
    addHearing(db, 7,
               {.id = 1, .datum = QDate(2026, 3, 10), .vreme = QTime(9, 30), .opis = "Pripremno ročište", .alarm = 30});
    addHearing(db, 7,
               {.id = 2, .datum = QDate(2026, 3, 10), .vreme = QTime(8, 0), .opis = "Glavna rasprava", .alarm = 30});
    addHearing(db, 7,
               {.id = 3,
                .datum = QDate(2026, 3, 10),
                .vreme = QTime(13, 15),
                .opis = "Izricanje presude",
                .odrzano = true,
                .alarm = 0});
    addDeadline(db, 7, {.id = 1, .datum = QDate(2026, 3, 12), .opis = "Žalba na rešenje"});
}

} // namespace

class TestAgenda : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void cleanup()
    {
        // Flushing deferred deletes removes windows already scheduled for deletion, so any window
        // a test left open makes the count non-zero.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(visibleTopLevelCount(), 0);
    }

    // Chosen once, the file follows every save; at the next start it is
    // written again; "Iskljuci" turns it off.
    void calendarCommandKeepsTheFileCurrent()
    {
        TempSettingsScope settings;
        FixedClock clock(QDateTime(Day, QTime(7, 0)));
        TestDatabase db(currentEngine());
        fillOffice(db);
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(CalendarFeed::fileName());

        ModalDriver driver;
        QCOMPARE(runProgram(db.path(),
                            [&](TMain_BForm *frame) {
                                // The folder dialog is answered with the temporary folder and the
                                // following message with OK. That message must name the file with
                                // native separators.
                                driver.onNextModal([&](QWidget *w) {
                                    auto *dialog = qobject_cast<QFileDialog *>(w);
                                    QVERIFY(dialog);
                                    dialog->selectFile(folder.path());
                                    static_cast<QDialog *>(dialog)->accept();
                                });
                                driver.pressOnNextModal("OK");
                                command(frame, "KalendarZaTelefon")->trigger();
                                QVERIFY(driver.handled());
                                QVERIFY(driver.seenText().contains(QDir::toNativeSeparators(file)));
                                // The 9:30 hearing on 10 March 2026, written in the
                                // Europe/Belgrade zone.
                                QVERIFY(fileContent(file).contains("DTSTART;TZID=Europe/Belgrade:20260310T093000"));

                                // A hearing moved, through the program's connection.
                                DatabaseConnection *connection = dashboardOf(frame)->Connection();
                                ReadQuery move(connection);
                                // Vreme is stored as 1899-12-30 plus the time of day. QTRY_VERIFY
                                // polls until the file holds 10:45 or its timeout ends.
                                move.setSql("UPDATE Rociste SET Vreme='1899-12-30 10:45:00' WHERE ID_Rocista=1;");
                                move.exec();
                                QTRY_VERIFY(fileContent(file).contains("20260310T104500"));
                            }),
                 0);
        QCOMPARE(QDir::fromNativeSeparators(setting("KALENDAR_FOLDER")), QDir(folder.path()).absolutePath());
        const QString officeId = setting("KALENDAR_ID");
        // The office id has 32 characters, and each UID is the kind, the record id, '@' and that
        // id.
        QCOMPARE(officeId.size(), 32);
        QVERIFY(fileContent(file).contains(("UID:rociste-1@" + officeId).toLatin1()));

        // At start-up the file is written again, with the same office id.
        QVERIFY(QFile::remove(file));
        QCOMPARE(runProgram(db.path(),
                            [&](TMain_BForm *frame) {
                                QVERIFY(fileContent(file).contains(("UID:rok-1@" + officeId).toLatin1()));
                                // Turning the feed off clears the folder setting but keeps the
                                // office id.
                                driver.pressOnNextModal("Iskljuci");
                                driver.pressOnNextModal("OK");
                                command(frame, "KalendarZaTelefon")->trigger();
                                QVERIFY(driver.handled());
                            }),
                 0);
        QCOMPARE(setting("KALENDAR_FOLDER"), QString());
        QCOMPARE(setting("KALENDAR_ID"), officeId);
    }

    // An office id the settings cannot keep is said: made again at the next
    // start, it would show every event to the phones as a new one.
    void officeIdThatCannotBeSavedIsSaid()
    {
        TempSettingsScope settings;
        FixedClock clock(QDateTime(Day, QTime(7, 0)));
        TestDatabase db(currentEngine());
        QTemporaryDir folder;
        setSetting("KALENDAR_FOLDER", folder.path());
        ModalDriver driver;
        driver.answerEveryMessageBox();
        // This hook replaces the settings file with a folder after it has been read, so saving
        // fails; the first message box must be that error.
        QCOMPARE(runProgram(db.path(), {}, QString(),
                            [&] {
                                // A folder where the settings file should go, once it has been read.
                                QVERIFY(QFile::remove(settings.settingsFile()));
                                QVERIFY(QDir().mkpath(settings.settingsFile()));
                            }),
                 0);
        QCOMPARE(driver.seenTitles().value(0), QStringLiteral("Greska"));
        QCOMPARE(driver.seenTexts().value(0),
                 QStringLiteral("Podesavanja nije moguce sacuvati. Izmene vaze do izlaska iz programa."));
    }

    // "Stampaj..." on the today view: the office, the day, both lists as
    // shown (here sorted by the description), the page number.
    void todayAgendaAsPdf()
    {
        TempSettingsScope settings;
        setSetting("NAZIV_KANCELARIJE", "Advokatska kancelarija Jovanović");
        FixedClock clock(QDateTime(Day, QTime(7, 0)));
        TestDatabase db(currentEngine());
        fillOffice(db);
        QTemporaryDir folder;
        const QString pdf = QDir(folder.path()).filePath("danas.pdf");
        ModalDriver driver;
        QString previewTitle;
        QStringList shown;
        QCOMPARE(runProgram(db.path(),
                            [&](TMain_BForm *frame) {
                                TodayView *today = dashboardOf(frame)->Today;
                                TDFrame *hearings = today->RocisteFrame;
                                // Column 2 is sorted, then the rows are recorded in the order
                                // shown. The check below proves this differs from time order
                                // (8:00, 9:30, 13:15).
                                hearings->listViewColumnClick(2); // "Opis"
                                for (int row = 0; row < hearings->listView()->rowCount(); ++row)
                                    shown << hearings->listView()->cellText(row, 2);
                                savePdfFromPreview(driver, pdf, &previewTitle);
                                command(today, "StampajDanas")->trigger();
                                QVERIFY(driver.handled());
                            }),
                 0);
        QCOMPARE(previewTitle, QStringLiteral("Stampa: Danas"));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Advokatska kancelarija Jovanović"), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Danas: %1 (rokovi do %2)")
                                   .arg(DisplayFormat::dateText(Day), DisplayFormat::dateText(Day.addDays(4)))),
                 qPrintable(text));
        QVERIFY(text.contains("Rocista"));
        QVERIFY(text.contains("Rokovi"));
        // The rows in the order the list shows them (the first word of each description).
        QCOMPARE(shown.size(), 3);
        QVERIFY(shown != (QStringList{"Glavna rasprava", QStringLiteral("Pripremno ročište"), "Izricanje presude"}));
        // Each description's first word must come after the previous one, for example "Glavna"
        // before "Izricanje" before "Pripremno", so the PDF keeps the list's order.
        qsizetype at = 0;
        for (const QString &description : shown) {
            const qsizetype next = text.indexOf(description.section(u' ', 0, 0), at);
            QVERIFY2(next > at, qPrintable(text));
            at = next;
        }
        QVERIFY(text.contains(QStringLiteral("Žalba na rešenje")));
        QVERIFY(text.contains("Strana 1 od 1"));
    }

    // The hearing list runs over several pages: each has its number and the
    // column captions again; the command is there only for deadlines and hearings.
    void longHearingListBreaksPages()
    {
        TempSettingsScope settings;
        FixedClock clock(QDateTime(Day, QTime(7, 0)));
        TestDatabase db(currentEngine());
        fillOffice(db);
        // 150 hearings over 1 to 28 April (i % 28), so the latest is 28 April, the end of the
        // printed range.
        for (int i = 0; i < 150; ++i)
            addHearing(db, 7,
                       {.datum = QDate(2026, 4, 1 + i % 28),
                        .vreme = QTime(9, 0),
                        .opis = QStringLiteral("Rociste br. %1").arg(i),
                        .alarm = 0});
        QTemporaryDir folder;
        const QString pdf = QDir(folder.path()).filePath("rocista.pdf");
        ModalDriver driver;
        QString previewTitle;
        QCOMPARE(runProgram(db.path(),
                            [&](TMain_BForm *frame) {
                                TMainForm *dashboard = dashboardOf(frame);
                                QAction *print = command(dashboard->Frame, "StampajListu");
                                dashboard->ShowKlijent->trigger();
                                // The print command is hidden on the client list and shown on the
                                // hearing list.
                                QVERIFY(!print->isVisible());
                                dashboard->ShowRociste->trigger();
                                QVERIFY(print->isVisible());
                                savePdfFromPreview(driver, pdf, &previewTitle);
                                print->trigger();
                                QVERIFY(driver.handled());
                            }),
                 0);
        const QString text = pdfText(pdf);
        // Pages are counted by "Strana ". The last page reads "Strana N od N", and the captions
        // appear once on every page.
        const int pages = int(text.count(QStringLiteral("Strana ")));
        QVERIFY2(pages >= 3, qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Strana %1 od %1").arg(pages)));
        QCOMPARE(int(text.count(QStringLiteral("Poslovni broj"))), pages);
        QVERIFY(text.contains("Rociste br. 149"));
        // Without an office name the title leads and the range stands beneath it.
        const QString range = DisplayFormat::dateText(Day) + " - " + DisplayFormat::dateText(QDate(2026, 4, 28));
        QVERIFY2(text.contains("Rocista\n" + range), qPrintable(text.left(400)));
    }

    // A PDF replaces the file of that name whole; where it cannot be written
    // the reason comes back and nothing is left; an empty list says so.
    void pdfReplacesOrFailsWhole()
    {
        QTemporaryDir folder;
        AgendaPrint::Agenda agenda;
        agenda.title = QStringLiteral("Rokovi");
        AgendaPrint::Section empty;
        empty.captions = QStringList{"Datum", "Opis"};
        // A section with no rows prints "Nema zapisa.", and the old file content must be gone.
        empty.widths = {120, 100};
        agenda.sections << empty;
        const QString pdf = QDir(folder.path()).filePath("rokovi.pdf");
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("stari sadrzaj");
        old.close();
        QCOMPARE(AgendaPrint::savePdf(agenda, pdf), QString());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Nema zapisa.") && text.contains("Strana 1 od 1"), qPrintable(text));

        // The subfolder does not exist: an error text comes back, no file is made, and no hidden
        // or temporary file remains beside rokovi.pdf.
        const QString missing = QDir(folder.path()).filePath("nema/rokovi.pdf");
        QVERIFY(AgendaPrint::savePdf(agenda, missing).contains("ne moze da se sacuva"));
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rokovi.pdf"});
    }
};

int main(int argc, char **argv)
{
    VestaraApplication app(argc, argv);
    TestAgenda test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_agenda.moc"
