// The dashboard: its views, reload, client status, search panels and today view.
#include "Records.h"
#include "TestSupport.h"
#include "dashboard/NavigationBar.h"
#include "dashboard/SearchPanels.h"
#include "dashboard/SlidePanel.h"
#include "dashboard/TodayView.h"
#include "dashboard/main.h"
#include "data/ReadQuery.h"
#include "lists/Frame.h"
#include "program/OfficeSession.h"
#include "settings/DOptions.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBox>
#include <QToolButton>
#include <QtTest>

using namespace TestSupport;

namespace {

// Record ids of a list, in the order shown (the add-new row left out).
QList<int> ids(DListView *list)
{
    // Skips rows that are not records, such as the add-new row at the top of each list.
    QList<int> out;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->isRecordRow(row))
            out << list->rowId(row);
    }
    return out;
}

// The fixed "now" for every Dashboard, a Tuesday morning. Dates in office() are placed around it:
// 9 March is yesterday, 11 March is tomorrow.
const QDateTime March10(QDate(2026, 3, 10), QTime(9, 30));

// A small office: clients, cases, deadlines and hearings around 10 March 2026.
void office(TestDatabase &db)
{
    // In Serbian order the surnames sort as Cvetić (6), Ćosić (4), O'Brien (5), Perić (2),
    // Petrović (1), Stepić (3). This is the order the client tests expect.
    addClient(db, {.id = 1, .ime = "Petar", .prezime = "Petrović"});
    addClient(db, {.id = 2, .ime = "Ana", .prezime = "Perić", .naziv = "Agencija"});
    addClient(db, {.id = 3, .ime = "Ivan", .prezime = "Stepić"});
    addClient(db, {.id = 4, .ime = "Đorđe", .prezime = "Ćosić"});
    addClient(db, {.id = 5, .ime = "Sean", .prezime = "O'Brien"});
    addClient(db, {.id = 6, .ime = "Maja", .prezime = "Cvetić"});
    // Case 10 is finished but its obligations are not settled, and case 11 is still open. Cases 12
    // and 13 are finished and settled. Clients 5 and 6 have no case.
    addCase(db, 1,
            {.id = 10, .poslovniBroj = "P 100/2025", .naziv = "Naknada stete", .sudija = "Jovanović", .zavrsen = true});
    addCase(db, 2, {.id = 11, .poslovniBroj = "P 200/2025", .naziv = "Razvod", .sudija = "Ilić"});
    addCase(db, 3,
            {.id = 12,
             .poslovniBroj = "K 5/2024",
             .naziv = "Kradja",
             .sudija = "Ilić",
             .zavrsen = true,
             .izmireneObaveze = true});
    addCase(db, 4,
            {.id = 13,
             .poslovniBroj = "I 7/2026",
             .naziv = "Izvrsenje",
             .sudija = "Lazić",
             .zavrsen = true,
             .izmireneObaveze = true});
    // By date the deadlines run 25 (2024), 20 (yesterday), 21 (today), 26 (+1), 22 (+3), 23 (+4),
    // 24 (+5).
    addDeadline(db, 10, {.id = 20, .datum = QDate(2026, 3, 9), .opis = "juce"});
    addDeadline(db, 10, {.id = 21, .datum = QDate(2026, 3, 10), .opis = "danas"});
    addDeadline(db, 11, {.id = 22, .datum = QDate(2026, 3, 13), .opis = "plus tri"});
    addDeadline(db, 11, {.id = 23, .datum = QDate(2026, 3, 14), .opis = "plus cetiri"});
    addDeadline(db, 12, {.id = 24, .datum = QDate(2026, 3, 15), .opis = "plus pet"});
    addDeadline(db, 12, {.id = 25, .datum = QDate(2024, 1, 5), .opis = "davno"});
    addDeadline(db, 10, {.id = 26, .datum = QDate(2026, 3, 11), .opis = "sutra"});
    // By date and time the hearings run 32 (yesterday), 31 (today at 8:30), 30 (today at 13:00),
    // 33 (tomorrow), 34 (April).
    addHearing(db, 10, {.id = 30, .datum = QDate(2026, 3, 10), .vreme = QTime(13, 0), .opis = "popodne", .alarm = 15});
    addHearing(db, 11, {.id = 31, .datum = QDate(2026, 3, 10), .vreme = QTime(8, 30), .opis = "jutro", .alarm = 15});
    addHearing(db, 11, {.id = 32, .datum = QDate(2026, 3, 9), .vreme = QTime(10, 0), .opis = "juce", .alarm = 15});
    addHearing(db, 12, {.id = 33, .datum = QDate(2026, 3, 11), .vreme = QTime(9, 0), .opis = "sutra", .alarm = 15});
    addHearing(db, 12, {.id = 34, .datum = QDate(2026, 4, 1), .vreme = QTime(8, 0), .opis = "april", .alarm = 15});
}

// form is declared last, so it is destroyed first, while area and db still exist.
struct Dashboard
{
    TempSettingsScope settings;
    TestDatabase db{currentEngine()};
    FixedClock clock{March10};
    DOptions options;
    QMdiArea area;
    std::unique_ptr<TMainForm> form;

    // The options are filled in before TMainForm is built, and FormCreate runs only after
    // construction. The stored size and state go through MAIN_WIDTH, MAIN_HEIGHT and WINDOW_STATE.
    explicit Dashboard(const QString &windowState = QStringLiteral("NORMAL"), int daysToWatch = 3,
                       QSize storedSize = QSize(640, 400))
    {
        office(db);
        options.PUTANJA_BAZE = db.path();
        options.WINDOW_STATE = windowState;
        options.MAIN_WIDTH = storedSize.width();
        options.MAIN_HEIGHT = storedSize.height();
        options.DAYS_TO_WATCH = daysToWatch;
        area.resize(1000, 800);
        area.show();
        form = std::make_unique<TMainForm>(options, db.connection(), &area);
        form->FormCreate();
    }
    // The one list view of the frame, which every data view refills.
    DListView *list() { return form->Frame->listView(); }
};

} // namespace

class TestDashboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    // Unlike the conflict tests, this checks at once, without waiting, that no visible top-level
    // window is left.
    void cleanup() { QCOMPARE(visibleTopLevelCount(), 0); }

    void startsOnTodayWithStoredWindowState()
    {
        {
            // The inner block destroys the first dashboard before the maximized one is built.
            Dashboard d;
            QCOMPARE(d.form->CurrentView, d.form->ShowToday);
            QCOMPARE(d.form->FEGXOutlookBar1->currentIndex(), 0);
            QCOMPARE(d.form->FEGXOutlookBar1->itemText(0), QString("Obaveze"));
            QCOMPARE(d.form->subWindow()->size(), QSize(640, 400));
            QVERIFY(!d.form->subWindow()->isMaximized());
            QCOMPARE(d.form->subWindow()->windowTitle(), QString("Glavna forma"));
        }
        Dashboard maximized(QStringLiteral("MAXIMIZED"));
        QVERIFY(maximized.form->subWindow()->isMaximized());
    }

    // A stored size that would hide the window or outgrow the screen is
    // fitted, and the fitted size is what a later save keeps.
    void storedSizeFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("stored");
        // The rows are a zero size, a negative size and the largest int for both sides.
        QTest::newRow("zero") << QSize(0, 0);
        QTest::newRow("negative") << QSize(-5, -480);
        QTest::newRow("largest integer") << QSize(2147483647, 2147483647);
    }

    void storedSizeFitsTheScreen()
    {
        QFETCH(QSize, stored);
        Dashboard d(QStringLiteral("NORMAL"), 3, stored);
        const QSize screen = d.form->subWindow()->screen()->availableGeometry().size();
        const QSize shown = d.form->subWindow()->size();
        // However odd the stored size, the window shown is at least 200×150 and no larger than the
        // screen's available area. The options then hold the size actually shown.
        QVERIFY2(shown.width() >= 200 && shown.height() >= 150,
                 qPrintable(QString("%1x%2").arg(shown.width()).arg(shown.height())));
        QVERIFY(shown.width() <= screen.width() && shown.height() <= screen.height());
        QCOMPARE(QSize(d.options.MAIN_WIDTH, d.options.MAIN_HEIGHT), shown);
    }

    void closingOnlyMinimises()
    {
        Dashboard d;
        // Closing the main sub-window does not remove it: it stays in the area, minimized.
        d.form->subWindow()->close();
        QVERIFY(d.form->subWindow()->isMinimized());
        QVERIFY(d.area.subWindowList().contains(d.form->subWindow()));
    }

    void connectionFailureIsReportedOnce()
    {
        TempSettingsScope settings;
        DOptions options;
        // The path points into the temp folder at a file that is not created here, so opening the
        // session fails.
        options.PUTANJA_BAZE = QDir::temp().filePath("nema-takve-baze.mdb");
        OfficeSession session(options);
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        QVERIFY(!session.open(nullptr));
        QVERIFY(driver.handled());
        // A failed open shows exactly one message, containing "ne postoji", and leaves the
        // connection closed.
        QCOMPARE(driver.seenCount(), 1);
        QVERIFY(driver.seenText().contains("ne postoji"));
        QVERIFY(!session.connection().isOpen());
    }

    void viewsListWhatTheirStatementsSay()
    {
        Dashboard d;
        d.form->ShowRociste->trigger();
        // Row 0 of every data view is the add-new row, which ids() leaves out.
        QCOMPARE(d.list()->isRecordRow(0), false);
        QCOMPARE(ids(d.list()), (QList<int>{31, 30, 33, 34})); // from today on, by date and time

        d.form->ShowRok->trigger();
        QCOMPARE(ids(d.list()), (QList<int>{25, 20, 21, 26, 22, 23, 24})); // past ones included, by date

        d.form->ShowKlijent->trigger();
        QCOMPARE(ids(d.list()), (QList<int>{6, 4, 5, 2, 1, 3})); // by surname, Serbian order

        d.form->ShowPredmet->trigger();
        // The case view lists all four cases, finished ones included.
        QCOMPARE(ids(d.list()).size(), 4);
        d.form->ShowPodnesak->trigger();
        // No Podnesak or Sablon rows are seeded, so only the add-new row is left.
        QCOMPARE(d.list()->rowCount(), 1); // the add-new row alone
        d.form->ShowSablon->trigger();
        QCOMPARE(d.list()->rowCount(), 1);
        // In the Sablon view the search button is disabled.
        QVERIFY(!d.form->Frame->searchButton()->isEnabled());
    }

    void reloadRebuildsTheViewShown()
    {
        Dashboard d;
        d.form->ShowRok->trigger();
        // A row written to the database after the view is built does not show until reload()
        // rebuilds the list.
        addDeadline(d.db, 11, {.id = 40, .datum = QDate(2026, 5, 1), .opis = "novi"});
        QVERIFY(!ids(d.list()).contains(40));
        d.form->reload();
        QVERIFY(ids(d.list()).contains(40));
    }

    void clientStatusFollowsTheCases()
    {
        Dashboard d;
        d.form->ShowKlijent->trigger();
        // Returns the row's state image, or -2 when the id is not listed.
        auto stateOf = [&](int id) {
            for (int row = 0; row < d.list()->rowCount(); ++row)
                if (d.list()->isRecordRow(row) && d.list()->rowId(row) == id)
                    return d.list()->stateImage(row);
            return -2;
        };
        QCOMPARE(stateOf(1), 0);  // finished, obligations not settled
        QCOMPARE(stateOf(2), -1); // not finished
        QCOMPARE(stateOf(3), -1); // finished and settled
        // Settling case 10 leaves client 1 with no finished, unsettled case, so after a reload the
        // client's state becomes -1.
        d.db.exec("UPDATE Predmet SET Izmirene_obaveze=true WHERE ID_Predmeta=10");
        d.form->reload();
        QCOMPARE(stateOf(1), -1);
    }

    void clientSearch_data()
    {
        QTest::addColumn<QString>("ime");
        QTest::addColumn<QString>("prezime");
        QTest::addColumn<bool>("uRadu");
        QTest::addColumn<QList<int>>("expected");
        // In the list's order: by surname, then first name, in Serbian order.
        QTest::newRow("all fields empty") << ""
                                          << "" << false << QList<int>{6, 4, 5, 2, 1, 3};
        // The prefix "pe" matches Perić and Petrović regardless of case.
        QTest::newRow("surname prefix, other case") << ""
                                                    << "pe" << false << QList<int>{2, 1};
        QTest::newRow("c-acute in lower case") << ""
                                               << "ćo" << false << QList<int>{4};
        // Only client 2 has a case that is not finished (case 11). Petrović's only case, case 10,
        // is finished.
        QTest::newRow("only clients in work") << ""
                                              << "Pe" << true << QList<int>{2};
        QTest::newRow("two conditions") << "ana"
                                        << "pe" << false << QList<int>{2};
        QTest::newRow("typed without Serbian letters") << ""
                                                       << "cosic" << false << QList<int>{4};
        // The "dj" typed in the first-name field matches the đ of Đorđe.
        QTest::newRow("dj typed finds đ") << "dj"
                                          << "" << false << QList<int>{4};
        QTest::newRow("a quote in the text") << ""
                                             << "O'" << false << QList<int>{5};
        // The text is not trimmed, so " pe" matches no surname.
        QTest::newRow("a leading blank counts") << ""
                                                << " pe" << false << QList<int>{};
    }

    void clientSearch()
    {
        QFETCH(QString, ime);
        QFETCH(QString, prezime);
        QFETCH(bool, uRadu);
        QFETCH(QList<int>, expected);
        Dashboard d;
        d.form->ShowKlijent->trigger();
        d.form->Frame->searchButton()->click();
        QVERIFY(d.form->KlijentSearchOpen);
        // QTRY waits until the panel has reached its open height before the fields are filled.
        QTRY_COMPARE(d.form->Search.KlijentSearchPanel->height(), SearchPanels::KlijentOpenHeight);
        d.form->Search.KlijentImeEdit->setText(ime);
        d.form->Search.KlijentPrezimeEdit->setText(prezime);
        d.form->Search.AktivanKlijent->setChecked(uRadu);
        d.form->Search.SearchKlijentButton->click();
        QCOMPARE(ids(d.list()), expected);
    }

    // A sort by a column survives a search and the closing of the panel,
    // and the status bar's count follows every fill and delete.
    void searchKeepsTheSortAndTheCountFollows()
    {
        Dashboard d;
        QStringList said;
        // Every count message is collected, so said.last() is always the newest one.
        connect(d.form.get(), &TMainForm::listCountChanged, this, [&](const QString &text) { said << text; });
        d.form->ShowKlijent->trigger();
        QCOMPARE(said.last(), QStringLiteral("Prikazano redova: 6"));
        // The first click on column 0 sorts it descending. The resulting order is Sean, Petar,
        // Maja, Ivan, Đorđe, Ana.
        d.form->Frame->listViewColumnClick(0);                   // "Ime", descending
        QCOMPARE(ids(d.list()), (QList<int>{5, 1, 6, 3, 4, 2})); // Sean, Petar, Maja, Ivan, Đorđe, Ana

        d.form->Frame->searchButton()->click();
        d.form->Search.KlijentPrezimeEdit->setText("p");
        d.form->Search.SearchKlijentButton->click();
        // The filter "p" leaves Petrović and Perić, still in descending first-name order: Petar
        // before Ana.
        QCOMPARE(ids(d.list()), (QList<int>{1, 2}));
        QCOMPARE(said.last(), QStringLiteral("Prikazano redova: 2"));
        d.form->reload();
        QCOMPARE(ids(d.list()), (QList<int>{1, 2}));

        d.form->ShowToday->trigger();
        // With DAYS_TO_WATCH at 3, the today view shows hearings 31 and 30 and deadlines 21, 26,
        // 22 and 23.
        QCOMPARE(said.last(), QStringLiteral("Prikazano rocista: 2, rokova: 4"));
        d.form->ShowRok->trigger();
        QCOMPARE(said.last(), QStringLiteral("Prikazano redova: 7"));
        d.list()->selectRow(d.list()->rowOfId(25));
        ModalDriver driver;
        // The delete confirmation is answered with Yes, so deadline 25 is removed and the count
        // drops from 7 to 6.
        driver.onNextModal([](QWidget *w) { qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click(); });
        d.form->Frame->deleteAction()->trigger();
        QVERIFY(driver.handled());
        QCOMPARE(said.last(), QStringLiteral("Prikazano redova: 6"));
    }

    // The rebuild that follows closing an editor keeps the selected row; choosing a view anew does not.
    void reloadKeepsTheSelectedRow()
    {
        Dashboard d;
        d.form->ShowPredmet->trigger();
        d.list()->selectRow(d.list()->rowOfId(12));
        d.form->reload();
        QCOMPARE(d.list()->rowId(d.list()->selectedRow()), 12);
        // The case action is enabled because the row kept selected is a record row.
        QVERIFY(d.form->Frame->predmetAction()->isEnabled());

        d.form->Today->RokFrame->listView()->selectRow(1);
        // Row 1 of the today deadlines is remembered, so it can be compared after the later
        // reload.
        const int rok = d.form->Today->RokFrame->listView()->rowId(1);
        d.form->ShowToday->trigger(); // chosen: nothing comes back in the list just left
        d.form->ShowPredmet->trigger();
        // Choosing the case view again starts with no row selected.
        QCOMPARE(d.list()->selectedRow(), -1);
        d.form->ShowToday->trigger();
        d.form->Today->RokFrame->listView()->selectRow(1);
        d.form->reload();
        QCOMPARE(d.form->Today->RokFrame->listView()->rowId(d.form->Today->RokFrame->listView()->selectedRow()), rok);
    }

    void deadlineViewOpensAtTodaysFirstDeadline()
    {
        Dashboard d;
        // A recursive query adds 500 deadlines for case 10, ids 1000 to 1499, one day apart from 1
        // January 2024. All of them fall before 10 March 2026. daysAfter gives the date expression
        // for the engine in use.
        d.db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499) "
                                 "INSERT INTO Rok (ID_Roka, ID_Predmeta, Datum, Opis) SELECT 1000 + i, 10, %1, "
                                 "'stari' FROM n")
                      .arg(d.db.daysAfter("'2024-01-01'", "i")));
        d.form->ShowRok->trigger();
        DListView *list = d.list();
        const QModelIndex current = list->currentIndex();
        QCOMPARE(list->rowId(current.row()), 21); // 10 March 2026, "danas"
        // In view, near the end of the list; the years-old deadlines above it are not.
        QVERIFY(list->viewport()->rect().contains(list->visualRect(current)));
        // indexAt takes viewport coordinates, so (0, 0) is the top row in view. A row past 400
        // shows that the list has scrolled down to today.
        QVERIFY(list->indexAt(QPoint(0, 0)).row() > 400);
    }

    // The two panes of the today view share the height as the setting says,
    // keep their shares when the window grows, and a moved splitter is kept.
    void todaySplitterSharesTheHeight()
    {
        TempSettingsScope settings;
        Dashboard d;
        TodayView *today = d.form->Today;
        // The share is in thousandths of the height: 500 gives the first pane half, and 250 gives
        // it a quarter.
        QCOMPARE(today->splitShare(), 500);
        // The hearing pane's minimum height is either unset or below 100 px, so the splitter can
        // shrink it.
        QVERIFY(!today->RocisteFrame->minimumHeight() || today->RocisteFrame->minimumHeight() < 100);
        auto share = [today] {
            const QList<int> sizes = today->Splitter->sizes();
            return double(sizes[0]) / (sizes[0] + sizes[1]);
        };
        // QTRY waits for the layout to settle after the window is shown. A deviation of 0.02
        // allows for the handle's width and for rounding.
        QTRY_VERIFY(qAbs(share() - 0.5) < 0.02);

        today->setSplitShare(250);
        d.form->subWindow()->resize(900, 760);
        QTRY_VERIFY(qAbs(share() - 0.25) < 0.02);
        // After the resize to 760 px, a share of 250 still leaves the second pane more than 400
        // px.
        QVERIFY(today->Splitter->sizes()[1] > 400);

        // The user drags the handle: the setting follows and is what Save writes.
        QSplitterHandle *handle = today->Splitter->handle(1);
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // Dragging the handle 120 px down moves the setting from 250 to above 300.
        QTest::mouseMove(handle, grip + QPoint(0, 120));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 120));
        QTRY_VERIFY(d.options.TODAY_SPLIT > 300);
        QVERIFY(d.options.Save());
        // A fresh DOptions reads back the value Save wrote.
        QCOMPARE(DOptions().TODAY_SPLIT, d.options.TODAY_SPLIT);
    }

    // A letter typed without its marks finds both. The clients keep their
    // list's order; the cases, which have none, show the rows that match as
    // typed first.
    void searchIgnoresMarks_casesExactFirst()
    {
        Dashboard d;
        // Case 14, "Krađa", is added for client 6, next to case 12, "Kradja".
        addCase(d.db, 6, {.id = 14, .poslovniBroj = "K 9/2026", .naziv = "Krađa"});
        d.form->ShowKlijent->trigger();
        d.form->Frame->searchButton()->click();
        for (const QString typed : {QStringLiteral("c"), QStringLiteral("Ć")}) {
            d.form->Search.KlijentPrezimeEdit->setText(typed);
            d.form->Search.SearchKlijentButton->click();
            // Both "c" and "Ć" find Cvetić and Ćosić, in the list's own order.
            QCOMPARE(ids(d.list()), (QList<int>{6, 4}));
        }
        d.form->ShowPredmet->trigger();
        d.form->Frame->searchButton()->click();
        d.form->Search.PredmetNazivEdit->setText(QStringLiteral("kra"));
        d.form->Search.SearchPredmetButton->click();
        // "kra" matches both names as typed, so the cases come in the order 12, 14.
        QCOMPARE(ids(d.list()), (QList<int>{12, 14}));
        d.form->Search.PredmetNazivEdit->setText(QStringLiteral("krađ"));
        d.form->Search.SearchPredmetButton->click();
        // "krađ" matches "Krađa" as typed, but matches "Kradja" only when marks are ignored, so
        // case 14 comes first.
        QCOMPARE(ids(d.list()), (QList<int>{14, 12}));
    }

    void searchSurvivesViewChangeAndActivation_closingRestores()
    {
        Dashboard d;
        d.form->ShowPredmet->trigger();
        d.form->Frame->searchButton()->click();
        d.form->Search.PredmetPosBrojEdit->setText("p");
        d.form->Search.SearchPredmetButton->click();
        // Only the two cases whose number starts with "P" remain.
        QCOMPARE(ids(d.list()).size(), 2);

        d.form->ShowRok->trigger();
        // Leaving the view collapses its panel to zero height and hides it. The search itself is
        // kept.
        QCOMPARE(d.form->Search.PredmetSearchPanel->height(), 0);
        QVERIFY(d.form->Search.PredmetSearchPanel->isHidden());
        d.form->ShowPredmet->trigger();
        // Coming back reopens the panel at its full height with the search button checked, and
        // reload keeps the filter.
        QCOMPARE(d.form->Search.PredmetSearchPanel->height(), SearchPanels::PredmetOpenHeight);
        QVERIFY(d.form->Frame->searchButton()->isChecked());
        d.form->reload();
        QCOMPARE(ids(d.list()).size(), 2);

        d.form->Frame->searchButton()->click(); // close
        QTRY_COMPARE(d.form->Search.PredmetSearchPanel->height(), 0);
        QTRY_VERIFY(d.form->Search.PredmetSearchPanel->isHidden()); // 0 px may come a frame before the end
        // Closing the panel clears its field and lists all four cases again.
        QVERIFY(d.form->Search.PredmetPosBrojEdit->text().isEmpty());
        QCOMPARE(ids(d.list()).size(), 4);
    }

    void hearingCalendar()
    {
        Dashboard d;
        d.form->ShowRociste->trigger();
        d.form->Frame->searchButton()->click();
        // Opening the search on hearings narrows the list to today's hearings at once.
        QCOMPARE(ids(d.list()), (QList<int>{31, 30})); // today's, at once, by time
        d.form->Search.MonthCalendar->setSelectedDate(QDate(2026, 3, 9));
        // MonthCalendarClick is called directly after the date is set, in place of a click on the
        // calendar.
        d.form->MonthCalendarClick();
        QCOMPARE(ids(d.list()), (QList<int>{32})); // a past day
        d.form->Frame->searchButton()->click();
        // Closing the search brings back the full list from today on.
        QCOMPARE(ids(d.list()), (QList<int>{31, 30, 33, 34}));
    }

    void todayView_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QList<int>>("listed");
        QTest::addColumn<QList<int>>("marked");
        // The days after today are listed up to DAYS_TO_WATCH + 1, and marked up to DAYS_TO_WATCH.
        // With 3, deadline 23 (+4) is listed but not marked. With 0, tomorrow's 26 is listed and
        // only 21 is marked.
        QTest::newRow("DAYS_TO_WATCH 3") << 3 << QList<int>{21, 26, 22, 23} << QList<int>{21, 26, 22};
        QTest::newRow("DAYS_TO_WATCH 0") << 0 << QList<int>{21, 26} << QList<int>{21};
        // The largest value lists and marks every deadline from today on, through 24 (+5). The
        // smallest value lists none. The past deadlines 20 and 25 are never listed.
        QTest::newRow("DAYS_TO_WATCH largest")
            << 2147483647 << QList<int>{21, 26, 22, 23, 24} << QList<int>{21, 26, 22, 23, 24};
        QTest::newRow("DAYS_TO_WATCH smallest") << int(-2147483648LL) << QList<int>{} << QList<int>{};
    }

    void todayView()
    {
        QFETCH(int, days);
        QFETCH(QList<int>, listed);
        QFETCH(QList<int>, marked);
        Dashboard d(QStringLiteral("NORMAL"), days);
        DListView *rokovi = d.form->Today->RokFrame->listView();
        QCOMPARE(ids(rokovi), listed);
        QList<int> red;
        for (int row = 0; row < rokovi->rowCount(); ++row)
            if (rokovi->stateImage(row) == 1)
                red << rokovi->rowId(row);
        QCOMPARE(red, marked);

        DListView *rocista = d.form->Today->RocisteFrame->listView();
        QCOMPARE(ids(rocista), (QList<int>{31, 30}));
        // Hearing 31, today's first, is shown with state image 1.
        QCOMPARE(rocista->stateImage(0), 1);
    }

    void doubleClickOpensRecordOrAsksForANewOne()
    {
        Dashboard d;
        QList<QPair<ListViewType, int>> opened;
        connect(d.form->Frame, &TDFrame::openRecordRequested, this, [&](ListViewType kind, int id) {
            opened.append({kind, id});
        });
        QList<ListViewType> requested;
        connect(d.form.get(), &TMainForm::newRecordRequested, this, [&](ListViewType kind) { requested << kind; });

        d.form->ShowRok->trigger();
        d.list()->selectRow(0); // "Dodaj novi rok"
        // Double-clicking the add-new row asks for a new record of the view's type and opens
        // nothing.
        d.form->Frame->listViewDblClick();
        QCOMPARE(requested, QList<ListViewType>{ListViewType::Rok});
        QVERIFY(opened.isEmpty());

        d.list()->selectRow(1);
        d.form->Frame->listViewDblClick();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first, ListViewType::Rok);
        // A record row opens that row's deadline, by the view's type and the row's id.
        QCOMPARE(opened.first().second, d.list()->rowId(1));

        // Enter does the same from the keyboard.
        d.list()->setFocus();
        d.list()->selectRow(2);
        QTest::keyClick(d.list(), Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.last().second, d.list()->rowId(2));
        d.list()->selectRow(0);
        // Key_Enter does the same as Key_Return: on the add-new row it asks for a second new
        // record.
        QTest::keyClick(d.list(), Qt::Key_Enter);
        QCOMPARE(requested.size(), 2);
        // A current row without a selection (the list entered by Tab) is the one Enter opens.
        d.list()->selectionModel()->clearSelection();
        // NoUpdate makes row 3 current while leaving the selection empty. selectedRow() is -1, yet
        // Return still opens row 3.
        d.list()->selectionModel()->setCurrentIndex(d.list()->model()->index(3, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(d.list()->selectedRow(), -1);
        QTest::keyClick(d.list(), Qt::Key_Return);
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened.last().second, d.list()->rowId(3));
    }

    // The slide lets the event loop run, ends exactly at its target, and a
    // closed panel is hidden: its fields take no Tab focus.
    void slidePanelMovesWithoutBlockingAndHidesWhenClosed()
    {
        // The other tests set heights at once (TestSupport); this one watches the slide.
        SetSlidesAnimated(true);
        // The guard turns animation back off even when a check returns early from the test.
        const QScopeGuard instant([] { SetSlidesAnimated(false); });
        QWidget window;
        auto *panel = new QWidget(&window);
        auto *field = new QLineEdit(panel);
        window.show();
        QElapsedTimer clock;
        clock.start();
        SlidePanel(panel, 0, 88);
        // SlidePanel returns within 100 ms, and the height changes only while the event loop runs.
        QVERIFY2(clock.elapsed() < 100, "the slide must not hold the event loop");
        QVERIFY(panel->isVisible());
        // A height strictly between 0 and 88 shows an in-between frame of the slide.
        QTRY_VERIFY(panel->height() > 0 && panel->height() < 88);
        QTRY_COMPARE(panel->height(), 88);
        SlidePanel(panel, 88, 0);
        QTRY_COMPARE(panel->height(), 0);
        QTRY_VERIFY(panel->isHidden());
        // Once the panel is hidden at height 0, its child field is not visible either.
        QVERIFY(!field->isVisible());
        // SetPanelHeight sets the height at once and shows the panel again.
        SetPanelHeight(panel, 88);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->height(), 88);
    }

    void closedSearchPanelsAreHiddenFromTheStart()
    {
        Dashboard d;
        d.form->ShowKlijent->trigger();
        for (QWidget *panel :
             {d.form->Search.KlijentSearchPanel, d.form->Search.PredmetSearchPanel, d.form->Search.RocisteSearchPanel})
            QVERIFY(panel->isHidden());
    }

    // A search field takes no more characters than the column it searches holds
    // (the limit read from the database's own CHECK), so a pasted text stays short.
    void searchFieldsHoldNoMoreThanTheirColumns()
    {
        Dashboard d;
        // Reads a column's length limit. On a server it comes from information_schema, matched on
        // lower-cased names. Otherwise it comes from the "length(column) <= N" CHECK in
        // sqlite_master's table text. When no limit is found it returns -1, which fails the
        // QVERIFY2 with the column's name.
        auto limitOf = [&](const char *table, const char *column) {
            // The column's length as the schema tool made it: the server's
            // catalogue, or the file's CHECK in the table's text.
            if (d.db.onServer())
                return int(d.db.scalar(QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                                      "WHERE table_name = lower('%1') AND column_name = lower('%2')")
                                           .arg(QLatin1String(table), QLatin1String(column))));
            ReadQuery q(&d.db.connection());
            q.setSql("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = :t");
            q.setParam("t", QString::fromLatin1(table));
            q.open();
            const QRegularExpression check(QStringLiteral("length\\(%1\\)\\s*<=\\s*(\\d+)").arg(column));
            const QRegularExpressionMatch m = check.match(q.value(0).toString());
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        const struct
        {
            QLineEdit *field;
            const char *table;
            const char *column;
        } fields[] = {
            {d.form->Search.KlijentImeEdit, "Klijent", "Ime"},
            {d.form->Search.KlijentPrezimeEdit, "Klijent", "Prezime"},
            {d.form->Search.KlijentNazivEdit, "Klijent", "Naziv"},
            {d.form->Search.PredmetPosBrojEdit, "Predmet", "Poslovni_broj"},
            {d.form->Search.PredmetNazivEdit, "Predmet", "Naziv"},
        };
        for (const auto &f : fields) {
            const int limit = limitOf(f.table, f.column);
            QVERIFY2(limit > 0, f.column);
            // A text 20 characters longer than the column is set, and the field keeps only the
            // first limit characters.
            f.field->setText(QString(limit + 20, u'%'));
            QCOMPARE(f.field->text().size(), limit);
        }
    }

    // A view is chosen with the arrow keys and Enter or Space.
    void navigationBarAnswersTheKeyboard()
    {
        Dashboard d;
        // In group 1, Down from row 0 followed by Return chooses the case view. A second Down
        // followed by Space chooses the deadline view.
        d.form->FEGXOutlookBar1->setCurrentIndex(1);
        QListWidget *podaci = d.form->FEGXOutlookBar1->group(1);
        podaci->setFocus();
        podaci->setCurrentRow(0);
        QTest::keyClick(podaci, Qt::Key_Down);
        QTest::keyClick(podaci, Qt::Key_Return);
        QCOMPARE(d.form->CurrentView, d.form->ShowPredmet);
        QTest::keyClick(podaci, Qt::Key_Down);
        QTest::keyClick(podaci, Qt::Key_Space);
        QCOMPARE(d.form->CurrentView, d.form->ShowRok);
    }

    // A view whose list cannot be loaded does not become the current one,
    // so a reload rebuilds the last good view instead of failing again.
    void failedViewIsNotTheCurrentOne()
    {
        Dashboard d;
        d.form->ShowRok->trigger();
        // The Podnesak query is given a column that does not exist, so loading that view fails
        // with an error box titled "Greska".
        d.form->PodnesakQuery.setSql(QStringLiteral("SELECT nema_kolone FROM Podnesak"));
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        d.form->ShowPodnesak->trigger();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        // The failed view does not become current, so CurrentView stays on the deadline view.
        QCOMPARE(d.form->CurrentView, d.form->ShowRok);
        d.form->reload(); // no second message
        // The reload rebuilds the deadline view, and deadline 20 is back in the list.
        QVERIFY(ids(d.list()).contains(20));
    }
};

// QTEST_MAIN creates the application and runs every slot of TestDashboard.
QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
