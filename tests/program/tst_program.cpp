// The program's windows as start-up connects them: on a database it opens onto
// the today view; the new-record commands lead to the editors (through the
// chooser where a parent is needed); on a file it cannot open, one message
// and the run ends.
#include "ProgramRun.h"
#include "Records.h"
#include "TestSupport.h"
#include "binding/BoundControls.h"
#include "binding/RecordBar.h"
#include "chooser/ChooseUnit.h"
#include "conflicts/ConflictList.h"
#include "conflicts/ProveraSukobaUnit.h"
#include "dashboard/TodayView.h"
#include "dashboard/main.h"
#include "editors/RocisteUnit.h"
#include "lists/Frame.h"
#include "program/Program.h"
#include "shell/Startup.h"
#include "shell/VestaraApplication.h"
#include "shell/main_B.h"
#include "ui/SoundPlayer.h"

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace TestSupport;

// Each test runs the whole program on a temporary database with temporary settings. It drives the
// windows from a callback that gets the main frame, then checks the captured values once the run
// has returned its exit code.
class TestProgram : public QObject
{
    Q_OBJECT

    static int start(const QString &database, std::function<void(TMain_BForm *)> whenUp = {})
    {
        // Forwards to runProgram and returns the run's exit code. The tests expect 0 after a
        // normal run and 1 when the database cannot be opened.
        return runProgram(database, std::move(whenUp));
    }

    template <typename Form>
    static QList<Form *> children(TMain_BForm *frame)
    {
        // Collects MDI sub-window widgets of type Form in creation order and skips every other
        // type. Callers use value(0), which is null when no such window exists.
        QList<Form *> found;
        for (QMdiSubWindow *w : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (auto *form = qobject_cast<Form *>(w->widget()))
                found << form;
        return found;
    }
    static void selectId(DListView *list, int id)
    {
        // The scan skips header rows and does not stop at the first match. If several rows carry
        // the id, selectRow is called on each of them in turn.
        for (int row = list->headerCounter(); row < list->rowCount(); ++row)
            if (list->rowId(row) == id)
                list->selectRow(row);
    }
    static bool lists(DListView *list, int id)
    {
        // Returns true at the first data row with the id. Header rows are never checked.
        for (int row = list->headerCounter(); row < list->rowCount(); ++row)
            if (list->rowId(row) == id)
                return true;
        return false;
    }
    static QStringList chooserCommands(QMenu *menu)
    {
        QStringList names;
        // Keeps the menu's order. NoviKlijent and NoviSablon are left out because those two open
        // their editors directly instead of the chooser.
        for (QAction *a : menu->actions())
            if (a->objectName() != "NoviKlijent" && a->objectName() != "NoviSablon")
                names << a->objectName();
        return names;
    }

private slots:
    // Every test runs once for each engine row, and currentEngine() names that row's engine.
    void initTestCase_data() { addEngineRows(); }
    void cleanup()
    {
        // Windows closed with deleteLater are destroyed here before counting. Any visible
        // top-level window left over fails the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(visibleTopLevelCount(), 0);
    }

    void opensOntoTheTodayView()
    {
        TempSettingsScope settings;
        TestDatabase db(currentEngine());
        addClient(db, {.id = 7, .ime = "Ana", .prezime = "Perić"});
        bool today = false;
        QStringList counts;
        QCOMPARE(start(db.path(),
                       [&](TMain_BForm *frame) {
                           auto *dashboard = qobject_cast<TMainForm *>(frame->dashboardWindow()->widget());
                           // today is true only when the dashboard exists and its current view is
                           // ShowToday.
                           today = dashboard && dashboard->CurrentView == dashboard->ShowToday;
                           // The status bar says how many rows the view shown lists.
                           counts << frame->ListCountLabel->text();
                           dashboard->ShowKlijent->trigger();
                           counts << frame->ListCountLabel->text();
                       }),
                 0);
        QVERIFY(today);
        // The first label counts hearings and deadlines, which are 0 here because the database has
        // none. After ShowKlijent, the label counts list rows: the one client.
        QCOMPARE(counts, (QStringList{"Prikazano rocista: 0, rokova: 0", "Prikazano redova: 1"}));
    }

    // The windows are connected: a double-click on a listed record opens its
    // editor, and the frame's new-client command opens a new client's editor.
    void listsAndCommandsOpenEditors()
    {
        TempSettingsScope settings;
        TestDatabase db(currentEngine());
        addClient(db, {.id = 7, .ime = "Ana", .prezime = "Perić"});
        QStringList captions;
        QCOMPARE(start(db.path(),
                       [&](TMain_BForm *frame) {
                           auto *dashboard = qobject_cast<TMainForm *>(frame->dashboardWindow()->widget());
                           dashboard->ShowKlijent->trigger();
                           // Row 1 is Ana's row. In these lists row 0 is the add-new row, as the
                           // template test shows.
                           dashboard->Frame->listView()->selectRow(1);
                           dashboard->Frame->listViewDblClick();
                           frame->FileNew1->trigger();
                           // The dashboard's own window is skipped. Creation order makes the
                           // captions follow the order in which the editors were opened.
                           for (QMdiSubWindow *w : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
                               if (w != frame->dashboardWindow())
                                   captions << w->widget()->windowTitle();
                       }),
                 0);
        // The client caption is compared exactly, including its two trailing spaces.
        QCOMPARE(captions, (QStringList{"Klijent: Ana Perić  ", "Dodavanje novog klijenta"}));
    }

    // "Provera sukoba interesa..." in the "&Dokument" menu opens the check; a case in its list opens the case.
    void conflictCheckCommandLeadsToTheCase()
    {
        TempSettingsScope settings;
        TestDatabase db(currentEngine());
        addClient(db, {.id = 7, .ime = "Ana", .prezime = "Perić"});
        addCase(db, 7,
                {.id = 70, .poslovniBroj = "P 70/2026", .naziv = "Zakup", .suprotnaStrana = "Ćirić Jovan d.o.o."});
        QString caption, command;
        QCOMPARE(start(db.path(),
                       [&](TMain_BForm *frame) {
                           QAction *check = nullptr;
                           for (QAction *a : frame->DokumentMenu->actions())
                               if (a->objectName() == "ProveraSukoba")
                                   check = a;
                           // If the command or the dialog is missing, the callback returns early
                           // and leaves command and caption empty. The comparisons after the run
                           // then fail instead of the callback crashing.
                           if (!check)
                               return;
                           command = check->text();
                           check->trigger();
                           auto *dialog = frame->findChild<ConflictCheckDialog *>();
                           if (!dialog)
                               return;
                           // The search text has the name words reversed, in lower case and
                           // without diacritics, yet it must find exactly the one case whose
                           // opposing party is "Ćirić Jovan d.o.o.".
                           dialog->ImeEdit->setText("jovan ciric");
                           dialog->ProveriButton->click();
                           if (dialog->Lista->topLevelItemCount() == 1)
                               emit dialog->Lista->itemActivated(dialog->Lista->topLevelItem(0), 0);
                           for (QMdiSubWindow *w : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
                               if (w != frame->dashboardWindow())
                                   caption = w->widget()->windowTitle();
                           dialog->close();
                       }),
                 0);
        // Mnemonic ampersands are removed before the menu text is compared.
        QCOMPARE(command.remove(u'&'), QStringLiteral("Provera sukoba interesa..."));
        QCOMPARE(caption, QStringLiteral("Predmet: Zakup"));
    }

    // The daily copy of the database is taken beside it at start-up, while the program runs.
    void startUpTakesTheDailyCopy()
    {
        TempSettingsScope settings;
        TestDatabase db(currentEngine());
        addClient(db, {.id = 1, .naziv = "Zadruga"});
        // A file's copies lie beside it; a server's dumps in the desk's program folder.
        TempProgramFolder program;
        // With a file database the copies folder is rezervne_kopije beside the file. With a server
        // database it is rezervne_kopije in the temporary program folder.
        const QDir copies(QDir(db.onServer() ? program.path() : db.folder()).filePath("rezervne_kopije"));
        QStringList found;
        // runProgram is called directly because a server run needs the program folder as a third
        // argument. A file run passes an empty string.
        QCOMPARE(runProgram(
                     db.path(),
                     [&](TMain_BForm *) {
                         // The copy is taken while the program runs, so the callback waits up to
                         // 15 seconds for exactly one file before it records the names.
                         QTRY_COMPARE_WITH_TIMEOUT(copies.entryList(QDir::Files).size(), 1, 15000);
                         found = copies.entryList(QDir::Files);
                     },
                     db.onServer() ? program.path() : QString()),
                 0);
        QCOMPARE(found.size(), 1);
        QVERIFY(found.first().startsWith("vestara-"));
    }

    // Templates and filings: the template list's add-new row and the frame's
    // NoviSablon open a new template's editor; listed ones open their editors.
    void templatesAndFilingsOpenTheirEditors()
    {
        TempSettingsScope settings;
        TestDatabase db(currentEngine());
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Perić"});
        addCase(db, 1, {.id = 2, .naziv = "Razvod"});
        addFiling(db, 2, {.id = 3, .imePodneska = "Zalba"});
        addTemplate(db, {.id = 4, .imeSablona = "Tuzba"});
        QStringList captions;
        QCOMPARE(start(db.path(),
                       [&](TMain_BForm *frame) {
                           auto *dashboard = qobject_cast<TMainForm *>(frame->dashboardWindow()->widget());
                           dashboard->ShowSablon->trigger();
                           // In the template list, row 0 is the add-new row, which opens a new
                           // template's editor, and row 1 is Tuzba.
                           dashboard->Frame->listView()->selectRow(0);
                           dashboard->Frame->listViewDblClick();
                           dashboard->Frame->listView()->selectRow(1);
                           dashboard->Frame->listViewDblClick();
                           dashboard->ShowPodnesak->trigger();
                           // In the filing list, row 1 opens Zalba. NoviSablon then opens a second
                           // new template's editor, which gives the four expected captions in this
                           // order.
                           dashboard->Frame->listView()->selectRow(1);
                           dashboard->Frame->listViewDblClick();
                           frame->findChild<QAction *>(QStringLiteral("NoviSablon"))->trigger();
                           for (QMdiSubWindow *w : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
                               if (w != frame->dashboardWindow())
                                   captions << w->widget()->windowTitle();
                       }),
                 0);
        QCOMPARE(captions, (QStringList{"Dodavanje novog sablona", "Sablon: Tuzba", "Podnesak: Zalba",
                                        "Dodavanje novog sablona"}));
    }

    // The new case, hearing, deadline and filing commands, in both menus in
    // their own orders, and the dashboard's add-new rows open the chooser;
    // a second one replaces the first.
    void newRecordCommandsOpenTheChooser()
    {
        TempSettingsScope settings;
        TestDatabase db(currentEngine());
        QStringList submenu, dropDown;
        QList<ListViewType> targets;
        int choosers = 0;
        QCOMPARE(start(db.path(),
                       [&](TMain_BForm *frame) {
                           submenu = chooserCommands(frame->NoviSubMenu);
                           dropDown = chooserCommands(frame->NoviMenu);
                           // Deferred deletes are flushed after each command, so a replaced
                           // chooser is already gone when the choosers are counted. choosers keeps
                           // the largest count seen, and it must stay 1.
                           for (const char *name : {"NoviPredmet", "NovoRociste", "NoviRok", "NoviPodnesak"}) {
                               frame->findChild<QAction *>(name)->trigger();
                               QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                               // value(0) is null when no chooser opened, and target() on it would
                               // crash the run.
                               targets << children<TChooseForm>(frame).value(0)->target();
                               choosers = qMax(choosers, int(children<TChooseForm>(frame).size()));
                           }
                           auto *dashboard = qobject_cast<TMainForm *>(frame->dashboardWindow()->widget());
                           dashboard->ShowRok->trigger();
                           // Row 0 of the deadline list is its add-new row. It opens the chooser
                           // with target Rok, the fifth target expected.
                           dashboard->Frame->listView()->selectRow(0);
                           dashboard->Frame->listViewDblClick();
                           QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                           targets << children<TChooseForm>(frame).value(0)->target();
                           choosers = qMax(choosers, int(children<TChooseForm>(frame).size()));
                       }),
                 0);
        QCOMPARE(submenu, (QStringList{"NoviPredmet", "NovoRociste", "NoviRok", "NoviPodnesak"}));
        // Both menus hold the same four chooser commands. In the drop-down, the deadline command
        // comes before the hearing command.
        QCOMPARE(dropDown, (QStringList{"NoviPredmet", "NoviRok", "NovoRociste", "NoviPodnesak"}));
        QCOMPARE(targets, (QList<ListViewType>{ListViewType::Predmet, ListViewType::Rociste, ListViewType::Rok,
                                               ListViewType::Podnesak, ListViewType::Rok}));
        QCOMPARE(choosers, 1);
    }

    // Recording a new hearing: the command, the chooser's two stages, the
    // hearing editor, its save, and the hearing in the dashboard's today view.
    void aNewHearingFromTheCommandToTheDashboard()
    {
        TempSettingsScope settings;
        TestDatabase db(currentEngine());
        // The editor's date is never set in this test, so the saved Datum of 2026-12-15 comes from
        // this fixed clock.
        FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Perić"});
        addClient(db, {.id = 2, .ime = "Marko", .prezime = "Ilić"});
        addCase(db, 1, {.id = 3, .poslovniBroj = "P 1/2026", .naziv = "Razvod"});
        addCase(db, 2, {.id = 4, .poslovniBroj = "P 2/2026", .naziv = "Naplata"});
        // The saved hearing's Alarm must be 45, so the new hearing takes its alarm from this
        // setting.
        QSettings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0")).setValue("MINUTES_TO_WATCH", "45");
        int hearing = 0;
        QString caption;
        bool choosersLeft = true, listedToday = false;
        QCOMPARE(start(db.path(),
                       [&](TMain_BForm *frame) {
                           // The frame must be active before focus and the active sub-window are
                           // driven and checked.
                           QVERIFY(QTest::qWaitForWindowActive(frame));
                           frame->findChild<QAction *>("NovoRociste")->trigger();
                           TChooseForm *chooser = children<TChooseForm>(frame).value(0);
                           QVERIFY(chooser);
                           // Stage one lists clients. Client 1 and Next lead to the case stage
                           // ("Izbor predmeta"), where case 3 (Razvod) and Next open the hearing
                           // editor with ParentId 3.
                           selectId(chooser->Frame->listView(), 1);
                           chooser->NextButton->click();
                           QCOMPARE(chooser->windowTitle(), QString("Izbor predmeta"));
                           selectId(chooser->Frame->listView(), 3);
                           chooser->NextButton->click();
                           // The chooser closes itself with a deferred delete, so the deletes are
                           // flushed before checking that no chooser remains.
                           QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                           choosersLeft = !children<TChooseForm>(frame).isEmpty();

                           TRocisteForm *editor = children<TRocisteForm>(frame).value(0);
                           QVERIFY(editor);
                           QCOMPARE(editor->ParentId, 3);
                           QCOMPARE(frame->mdiArea()->activeSubWindow(), editor->subWindow());
                           editor->TimePicker->setTime(QTime(14, 0));
                           editor->DBEdit3->setFocus();
                           QTest::keyClicks(editor->DBEdit3, "glavna rasprava");
                           // The post button saves the record. RecordId is read afterwards to get
                           // the new hearing's id.
                           editor->DBNavigator1->postButton()->click();
                           hearing = editor->RecordId;
                           caption = editor->windowTitle();

                           // The today view lists it once the save is announced, before the user looks.
                           auto *dashboard = qobject_cast<TMainForm *>(frame->dashboardWindow()->widget());
                           // The today list fills in after the save is announced, so this check
                           // polls. The check is repeated after the dashboard is made active.
                           QTRY_VERIFY(lists(dashboard->Today->RocisteFrame->listView(), hearing));
                           frame->mdiArea()->setActiveSubWindow(frame->dashboardWindow());
                           QCOMPARE(dashboard->CurrentView, dashboard->ShowToday);
                           listedToday = lists(dashboard->Today->RocisteFrame->listView(), hearing);
                       }),
                 0);
        QVERIFY(!choosersLeft);
        QVERIFY(hearing > 0);
        QVERIFY2(caption.startsWith("Rociste: ") && caption.contains("Razvod"), qPrintable(caption));
        // The date is stored at midnight and the 14:00 time on the 1899-12-30 base date. Odrzano
        // is false and Alarm is 45, taken from MINUTES_TO_WATCH.
        QCOMPARE(
            db.scalar(QString("SELECT count(*) FROM Rociste WHERE ID_Rocista=%1 AND ID_Predmeta=3 AND Odrzano=false"
                              " AND Datum='2026-12-15 00:00:00' AND Vreme='1899-12-30 14:00:00'"
                              " AND Opis='glavna rasprava' AND Alarm=45")
                          .arg(hearing)),
            1);
        QVERIFY(listedToday);
    }

    // A hearing due at start-up raises its alarm once the main window and
    // its today view are up (the alarm's first check comes after them).
    void hearingDueAtStartUpIsRaisedOverTheTodayView()
    {
        TempSettingsScope settings;
        TestDatabase db(currentEngine());
        // At 9:45 the 10:00 hearing is 15 minutes away, which is inside its alarm of 30. The alarm
        // is therefore due as soon as the program starts.
        FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 45)));
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Perić"});
        addCase(db, 1, {.id = 2, .naziv = "Razvod"});
        addHearing(
            db, 2,
            {.id = 3, .datum = QDate(2026, 12, 15), .vreme = QTime(10, 0), .opis = "glavna rasprava", .alarm = 30});
        QStringList sounds;
        // Sounds are recorded instead of played. The player is cleared again once the run has
        // returned.
        SoundPlayer::setPlayer([&](const QString &file) { sounds << file; });
        bool todayShownFirst = false;
        ModalDriver driver;
        // When the alarm opens, this checks that the dashboard already has a current view. It then
        // presses "Zatvori i opozovi", which leaves the hearing's Alarm at 0 and produces exactly
        // one sound.
        driver.onNextModal([&](QWidget *alarm) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *frame = qobject_cast<TMain_BForm *>(w))
                    if (auto *dashboard = frame->findChild<TMainForm *>())
                        todayShownFirst = dashboard->CurrentView != nullptr;
            pressButton(alarm, "Zatvori i opozovi");
        });
        QCOMPARE(start(db.path()), 0);
        SoundPlayer::setPlayer({});
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Alarm"));
        QVERIFY(todayShownFirst);
        QCOMPARE(sounds.size(), 1);
        QCOMPARE(db.scalar("SELECT Alarm FROM Rociste WHERE ID_Rocista=3"), 0);
    }

    void aFileThatIsNoDatabaseEndsTheRunAfterOneMessage()
    {
        TempSettingsScope settings;
        QTemporaryDir dir;
        // The file has a database's name but holds plain text.
        const QString path = dir.filePath("vestara.mdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ovo nije baza");
        file.close();

        // Every modal window that shows up during the run is counted and answered.
        ModalDriver driver;
        driver.answerEveryMessageBox();
        // The run ends with exit code 1 after exactly one message, which must say the file is no
        // database.
        QCOMPARE(start(path), 1);
        QCOMPARE(driver.seenCount(), 1);
        QVERIFY2(driver.seenText().contains("nije baza podataka"), qPrintable(driver.seenText()));
    }
};

// The program's own VestaraApplication is built here in place of QTEST_MAIN, so each runProgram
// call works inside it.
int main(int argc, char **argv)
{
    VestaraApplication app(argc, argv);
    TestProgram test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_program.moc"
