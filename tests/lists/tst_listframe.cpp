// The list frame: toolbar and menu, which commands are enabled for which
// row, the related-record lookups and the commands that open editors.
#include "ListTestFixture.h"
#include "TestSupport.h"
#include "lists/Frame.h"
#include "lists/ListImages.h"

#include <QAction>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace TestSupport;
using namespace ListTest;

using Opened = QList<QPair<ListViewType, int>>;
// Registering ListViewType lets it serve as a QTest data column and be read back from the spy's
// QVariant arguments in opened().
Q_DECLARE_METATYPE(ListViewType)

class TestListFrame : public QObject
{
    Q_OBJECT

private slots:
    // Every test function runs once for each global row added here, and init hands currentEngine()
    // to the database it builds.
    void initTestCase_data() { addEngineRows(); }
    void init();
    void cleanup();

    void toolbarAndMenuCarryTheirNames();
    void buttonsFollowTheirActions();
    void enablingByKind_data();
    void enablingByKind();
    void addNewRowOrNoSelectionDisablesCommands();
    void disableActionsAlsoDisablesSearch();
    void targetPrimaryKeyFound();
    void targetPrimaryKeyNotFoundTellsOnce();
    void navigation_data();
    void navigation();
    void filingWhoseCaseWasDeleted_data();
    void filingWhoseCaseWasDeleted();
    void doubleClickRunsTheKindsAction_data();
    void doubleClickRunsTheKindsAction();
    void doubleClickOnAddNewRowDoesNothing();
    void doubleClickTellsTheHostWhichRow();
    void deleteCommandDeletesSelectedRow();
    void deleteWithoutARecordRowOnlySaysSo_data();
    void deleteWithoutARecordRowOnlySaysSo();
    void deleteWithoutAConnectionIsSaid();
    void deleteRefusedByDatabaseKeepsRow_data();
    void deleteRefusedByDatabaseKeepsRow();
    void realDoubleClickAndHeaderClick();

    void sortStaysForTheKindAcrossFills();
    void refreshBringsBackSelectionAndRowsInView();
    void firstScreenfulShowsBeforeTheRest_data();
    void firstScreenfulShowsBeforeTheRest();
    void deadlineListOpensAtTodaysFirstDeadline_data();
    void deadlineListOpensAtTodaysFirstDeadline();
    void lastColumnStretchesAndUserWidthsStay();

private:
    // fill forwards to the shared fixture, whose ListSetup gives column widths 120 and 100;
    // headerCounter defaults to 1.
    void fill(ListViewType kind, const QStringList &sql, int headerCounter = 1);
    void fillKind(ListViewType kind);
    // The records the frame asked its host to open, in order.
    Opened opened() const;

    // Each pointer is rebuilt by init and reset by cleanup, so no state passes from one test row
    // to the next.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReadQuery> m_query;
    std::unique_ptr<TDFrame> m_frame;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<QSignalSpy> m_opened;
};

void TestListFrame::init()
{
    // The clock is made first, at 15 March 2024 10:00, the "today" against which the deadline list
    // picks the row it opens at.
    m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    m_db = std::make_unique<TestDatabase>(currentEngine());
    m_query = std::make_unique<ReadQuery>(&m_db->connection());
    m_frame = std::make_unique<TDFrame>();
    m_frame->setConnection(&m_db->connection());
    // The spy exists before any fill, so every open request the frame emits in a test is recorded.
    m_opened = std::make_unique<QSignalSpy>(m_frame.get(), &TDFrame::openRecordRequested);

    // Each test starts from one chain: client 3, case 5 of that client, and deadline 17, hearing
    // 21 and filing 31 under the case, plus template 41; the ids the tests expect come from here.
    addClient(*m_db, {.id = 3, .ime = "Ana", .prezime = "Petrovic"});
    addCase(*m_db, 3, {.id = 5, .poslovniBroj = "P 1/2024", .naziv = "Naknada stete"});
    addDeadline(*m_db, 5, {.id = 17, .datum = QDate(2024, 4, 1), .opis = "Zalba"});
    addHearing(*m_db, 5, {.id = 21, .datum = QDate(2024, 4, 2), .vreme = "1899-12-30 09:00:00", .opis = "Rasprava"});
    addFiling(*m_db, 5, {.id = 31, .imePodneska = "Tuzba", .datumKreiranja = "2024-02-01 00:00:00"});
    addTemplate(*m_db, {.id = 41, .imeSablona = "Punomocje"});
}

// The spy goes before the frame it watches, and the frame and query before the connection they
// use, so nothing is left pointing into a destroyed object.
void TestListFrame::cleanup()
{
    m_opened.reset();
    m_frame.reset();
    m_query.reset();
    m_db.reset();
    m_clock.reset();
    // A message box or frame still shown after the reset would fail here, so a test that shows the
    // frame must close it.
    QCOMPARE(visibleTopLevelCount(), 0);
}

// Each spy entry holds the emitted arguments: index 0 the kind, index 1 the record id.
Opened TestListFrame::opened() const
{
    Opened out;
    for (const QList<QVariant> &request : *m_opened)
        out.append({request.at(0).value<ListViewType>(), request.at(1).toInt()});
    return out;
}

void TestListFrame::fill(ListViewType kind, const QStringList &sql, int headerCounter)
{
    fillFrame(*m_frame, *m_query, kind, sql, headerCounter);
}

// Picks the dashboard's own statement for each kind, so a changed statement is tested as it
// stands.
void TestListFrame::fillKind(ListViewType kind)
{
    switch (kind) {
    // The client list's Status column is typed as boolean before the query runs, because fill runs
    // it at once.
    case ListViewType::Klijent: m_query->setColumnKind("Status", FieldKind::Boolean); return fill(kind, klijentSql());
    case ListViewType::Predmet: return fill(kind, predmetSql());
    case ListViewType::Rok: return fill(kind, rokSql());
    case ListViewType::Rociste: return fill(kind, rocisteSql());
    case ListViewType::Podnesak: return fill(kind, podnesakSql());
    case ListViewType::Sablon: return fill(kind, sablonSql());
    }
}

void TestListFrame::toolbarAndMenuCarryTheirNames()
{
    struct Button
    {
        const char *name;
        const char *caption;
        const char *hint;
    };
    const Button buttons[] = {
        {"DeleteButton", "&Obrisi", "Obrisi podatak"},      {"KlijentButton", "&Klijent", "Podaci o klijentu"},
        {"PredmetButton", "&Predmet", "Podaci o predmetu"}, {"RokButton", "&Rok", "Podaci o roku"},
        {"RocisteButton", "Ro&ciste", "Podaci o rocistu"},  {"PodnesakButton", "Po&dnesak", "Podaci o podnesku"},
        {"SearchButton", "Pre&traga", "Pronadji podatak"}};
    // A separator is recorded as "|" and any other action by its widget's object name, so the
    // expected list checks grouping and order together.
    QStringList order;
    for (QAction *action : m_frame->toolBar()->actions()) {
        QWidget *w = m_frame->toolBar()->widgetForAction(action);
        order << (action->isSeparator() ? QStringLiteral("|") : w->objectName());
    }
    QCOMPARE(order, (QStringList{"DeleteButton", "|", "KlijentButton", "PredmetButton", "RokButton", "RocisteButton",
                                 "PodnesakButton", "|", "SearchButton"}));
    for (const Button &b : buttons) {
        auto *button = m_frame->findChild<QToolButton *>(QLatin1String(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), QString::fromLatin1(b.caption));
        QCOMPARE(button->statusTip(), QString::fromLatin1(b.hint));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // Grey at rest, colour under the mouse.
        const QImage rest = button->icon().pixmap(16, QIcon::Normal).toImage();
        const QImage hover = button->icon().pixmap(16, QIcon::Active).toImage();
        // The two modes must give different images, or the grey and colour checks below could pass
        // on one image.
        QVERIFY2(!rest.isNull() && rest != hover, b.name);
        QVERIFY(rest.allGray());
        QVERIFY(!hover.allGray());
    }
    QCOMPARE(m_frame->searchButton()->objectName(), QStringLiteral("SearchButton"));

    QStringList menu;
    for (QAction *action : m_frame->popupMenu()->actions())
        menu << action->objectName() + u':' + action->text();
    QCOMPARE(menu, (QStringList{"DeleteAction:Obrisi", "KlijentAction:Klijent", "PredmetAction:Predmet",
                                "RokAction:Rok", "RocisteAction:Rociste", "PodnesakAction:Podnesak"}));
    QCOMPARE(m_frame->popupMenu()->objectName(), QStringLiteral("PopupMenu"));
    QCOMPARE(m_frame->sablonAction()->objectName(), QStringLiteral("SablonAction"));
    QVERIFY(m_frame->sablonAction()->icon().isNull());
    QVERIFY(!m_frame->deleteAction()->icon().isNull());
    QCOMPARE(m_frame->listView()->objectName(), QStringLiteral("ListView"));
    // Every small image, not only those the buttons use, must be 16 by 16.
    for (int i = 0; i < ListImages::SmallImageCount; ++i)
        QCOMPARE(ListImages::smallImage(i).size(), QSize(16, 16));
    QCOMPARE(ListImages::stateImage(ListImages::DueNow).size(), QSize(16, 16));
}

void TestListFrame::buttonsFollowTheirActions()
{
    // Row 0 is the add-new row and row 1 deadline 17, so the Rok button stays disabled until a
    // record row is selected.
    fill(ListViewType::Rok, rokSql());
    auto *rokButton = m_frame->findChild<QToolButton *>("RokButton");
    QVERIFY(!rokButton->isEnabled());
    m_frame->listView()->selectRow(1);
    QVERIFY(m_frame->rokAction()->isEnabled());
    QVERIFY(rokButton->isEnabled());
    rokButton->click();
    QCOMPARE(opened(), (Opened{{ListViewType::Rok, 17}}));
    // A disabled action runs nothing, whoever triggers it.
    m_frame->disableActions();
    // Triggering the action directly skips the button; the count staying at 1 shows the disabled
    // action itself refuses.
    m_frame->rokAction()->trigger();
    QCOMPARE(opened().size(), 1);
}

void TestListFrame::enablingByKind_data()
{
    QTest::addColumn<ListViewType>("kind");
    QTest::addColumn<QString>("enabled"); // D K P R C N: delete, client, case, deadline, hearing, filing
    // A client row enables only delete and the client command, since it has no case, deadline,
    // hearing or filing of its own.
    QTest::newRow("Klijent") << ListViewType::Klijent << "DK";
    QTest::newRow("Predmet") << ListViewType::Predmet << "DKP";
    QTest::newRow("Rok") << ListViewType::Rok << "DKPR";
    QTest::newRow("Rociste") << ListViewType::Rociste << "DKPC";
    QTest::newRow("Podnesak") << ListViewType::Podnesak << "DKPN";
    QTest::newRow("Sablon") << ListViewType::Sablon << "D";
}

void TestListFrame::enablingByKind()
{
    QFETCH(ListViewType, kind);
    QFETCH(QString, enabled);
    fillKind(kind);
    // Two rows: the add-new row and the one record of that kind from init.
    QCOMPARE(m_frame->listView()->rowCount(), 2);
    m_frame->listView()->selectRow(1);
    const QPair<QChar, QAction *> actions[] = {{u'D', m_frame->deleteAction()},  {u'K', m_frame->klijentAction()},
                                               {u'P', m_frame->predmetAction()}, {u'R', m_frame->rokAction()},
                                               {u'C', m_frame->rocisteAction()}, {u'N', m_frame->podnesakAction()}};
    for (const auto &[letter, action] : actions)
        QVERIFY2(action->isEnabled() == enabled.contains(letter), qPrintable(action->objectName()));
    // The template command stays enabled in every kind, whatever row is selected.
    QVERIFY(m_frame->sablonAction()->isEnabled());
}

void TestListFrame::addNewRowOrNoSelectionDisablesCommands()
{
    fill(ListViewType::Rociste, rocisteSql());
    DListView *list = m_frame->listView();
    list->selectRow(1);
    QVERIFY(m_frame->deleteAction()->isEnabled());
    list->selectRow(0); // the add-new row
    for (QAction *action : {m_frame->deleteAction(), m_frame->klijentAction(), m_frame->predmetAction(),
                            m_frame->rokAction(), m_frame->rocisteAction(), m_frame->podnesakAction()})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    // Row 1 is selected again first, so clearing the selection is a change from a record row to
    // none.
    list->selectRow(1);
    list->selectRow(-1); // nothing selected
    QVERIFY(!m_frame->deleteAction()->isEnabled());
    QVERIFY(!m_frame->klijentAction()->isEnabled());
    // Every popup menu entry is disabled with nothing selected.
    for (QAction *action : m_frame->popupMenu()->actions())
        QVERIFY(!action->isEnabled());
}

void TestListFrame::disableActionsAlsoDisablesSearch()
{
    fill(ListViewType::Podnesak, podnesakSql());
    // The search button is enabled by hand first, so the check below proves disableActions turned
    // it off.
    m_frame->searchButton()->setEnabled(true);
    m_frame->listView()->selectRow(1);
    QVERIFY(m_frame->podnesakAction()->isEnabled());
    m_frame->disableActions();
    QVERIFY(!m_frame->searchButton()->isEnabled());
    QVERIFY(!m_frame->podnesakAction()->isEnabled());
    QVERIFY(!m_frame->deleteAction()->isEnabled());
    // disableActions leaves the template command enabled.
    QVERIFY(m_frame->sablonAction()->isEnabled());
}

void TestListFrame::targetPrimaryKeyFound()
{
    ModalDriver boxes;
    boxes.answerEveryMessageBox();
    // The lookup reads the target kind's key from the source kind's table: case from deadline 17
    // runs the statement checked below and returns 5.
    QCOMPARE(m_frame->targetPrimaryKey(ListViewType::Predmet, ListViewType::Rok, 17), 5);
    QCOMPARE(m_frame->goQuery()->sql(), QStringLiteral("SELECT ID_Predmeta FROM Rok WHERE ID_Roka=17 ;"));
    // The lookup query is closed once the key is read.
    QVERIFY(!m_frame->goQuery()->isOpen());
    // Client from case 5 gives 3; filings and hearings reach their case the same way as deadlines.
    QCOMPARE(m_frame->targetPrimaryKey(ListViewType::Klijent, ListViewType::Predmet, 5), 3);
    QCOMPARE(m_frame->targetPrimaryKey(ListViewType::Predmet, ListViewType::Podnesak, 31), 5);
    QCOMPARE(m_frame->targetPrimaryKey(ListViewType::Predmet, ListViewType::Rociste, 21), 5);
    // No box appeared for any of the found lookups.
    QCOMPARE(boxes.seenTexts(), QStringList());
}

void TestListFrame::targetPrimaryKeyNotFoundTellsOnce()
{
    ModalDriver driver;
    // Only one box is answered, so a second message would be left unanswered.
    driver.pressOnNextModal(QStringLiteral("OK"));
    // Deadline 999 does not exist: -1 comes back after a single error box.
    QCOMPARE(m_frame->targetPrimaryKey(ListViewType::Predmet, ListViewType::Rok, 999), -1);
    QVERIFY(driver.handled());
    QCOMPARE(driver.seenText(), QStringLiteral("Interna greska, nije moguce prikazati podatak!"));
    QCOMPARE(driver.seenTitle(), QStringLiteral("Greska"));
    QCOMPARE(m_frame->goQuery()->sql(), QStringLiteral("SELECT ID_Predmeta FROM Rok WHERE ID_Roka=999 ;"));
    // Even after a failed lookup the query ends closed.
    QVERIFY(!m_frame->goQuery()->isOpen());
}

void TestListFrame::navigation_data()
{
    QTest::addColumn<ListViewType>("kind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<ListViewType>("opens");
    QTest::addColumn<int>("id");
    QTest::newRow("client from client") << ListViewType::Klijent << "KlijentAction" << ListViewType::Klijent << 3;
    QTest::newRow("client from case") << ListViewType::Predmet << "KlijentAction" << ListViewType::Klijent << 3;
    QTest::newRow("client from deadline") << ListViewType::Rok << "KlijentAction" << ListViewType::Klijent << 3;
    QTest::newRow("client from hearing") << ListViewType::Rociste << "KlijentAction" << ListViewType::Klijent << 3;
    QTest::newRow("client from filing") << ListViewType::Podnesak << "KlijentAction" << ListViewType::Klijent << 3;
    QTest::newRow("case from case") << ListViewType::Predmet << "PredmetAction" << ListViewType::Predmet << 5;
    QTest::newRow("case from deadline") << ListViewType::Rok << "PredmetAction" << ListViewType::Predmet << 5;
    QTest::newRow("case from hearing") << ListViewType::Rociste << "PredmetAction" << ListViewType::Predmet << 5;
    QTest::newRow("case from filing") << ListViewType::Podnesak << "PredmetAction" << ListViewType::Predmet << 5;
    QTest::newRow("deadline") << ListViewType::Rok << "RokAction" << ListViewType::Rok << 17;
    QTest::newRow("hearing") << ListViewType::Rociste << "RocisteAction" << ListViewType::Rociste << 21;
    QTest::newRow("filing") << ListViewType::Podnesak << "PodnesakAction" << ListViewType::Podnesak << 31;
    // The template command opens template 41 from the template list.
    QTest::newRow("template") << ListViewType::Sablon << "SablonAction" << ListViewType::Sablon << 41;
}

void TestListFrame::navigation()
{
    QFETCH(ListViewType, kind);
    QFETCH(QString, action);
    QFETCH(ListViewType, opens);
    QFETCH(int, id);
    fillKind(kind);
    m_frame->listView()->selectRow(1);
    ModalDriver boxes;
    boxes.answerEveryMessageBox();
    // The command is found by object name, so the data rows name the actions as
    // toolbarAndMenuCarryTheirNames checks them.
    m_frame->findChild<QAction *>(action)->trigger();
    QCOMPARE(opened(), (Opened{{opens, id}}));
    QCOMPARE(boxes.seenTexts(), QStringList());
}

void TestListFrame::filingWhoseCaseWasDeleted_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("case") << "PredmetAction";
    QTest::newRow("client") << "KlijentAction";
}

void TestListFrame::filingWhoseCaseWasDeleted()
{
    QFETCH(QString, action);
    // The filing list joins through the case, so this list names the filing alone.
    fill(ListViewType::Podnesak, {"SELECT ID_Podneska, Ime_podneska FROM Podnesak"});
    m_frame->listView()->selectRow(1);
    // A dangling key, as an older database may hold.
    m_db->execWithoutForeignKeys("DELETE FROM Predmet WHERE ID_Predmeta = 5");
    ModalDriver boxes;
    boxes.answerEveryMessageBox();
    // Both the case and the client command go through the case key, so each fails with the
    // internal error and opens nothing.
    m_frame->findChild<QAction *>(action)->trigger();
    QCOMPARE(boxes.seenTexts(), QStringList{"Interna greska, nije moguce prikazati podatak!"});
    QCOMPARE(boxes.seenTitles(), QStringList{"Greska"});
    QVERIFY(opened().isEmpty());
}

void TestListFrame::doubleClickRunsTheKindsAction_data()
{
    QTest::addColumn<ListViewType>("kind");
    QTest::addColumn<int>("id");
    QTest::newRow("Klijent") << ListViewType::Klijent << 3;
    QTest::newRow("Predmet") << ListViewType::Predmet << 5;
    QTest::newRow("Rok") << ListViewType::Rok << 17;
    QTest::newRow("Rociste") << ListViewType::Rociste << 21;
    QTest::newRow("Podnesak") << ListViewType::Podnesak << 31;
    QTest::newRow("Sablon") << ListViewType::Sablon << 41;
}

void TestListFrame::doubleClickRunsTheKindsAction()
{
    QFETCH(ListViewType, kind);
    QFETCH(int, id);
    fillKind(kind);
    m_frame->listView()->selectRow(1);
    // The handler is called directly, with row 1 selected, and opens that row's record as its
    // kind's own command would.
    m_frame->listViewDblClick();
    QCOMPARE(opened(), (Opened{{kind, id}}));
}

void TestListFrame::doubleClickOnAddNewRowDoesNothing()
{
    for (ListViewType kind : {ListViewType::Rok, ListViewType::Sablon}) {
        fillKind(kind);
        m_frame->listView()->selectRow(0);
        m_frame->listViewDblClick();
        // Filling again without a refresh clears the selection, so the next double click has no
        // row at all.
        fillKind(kind);
        m_frame->listViewDblClick(); // nothing selected
    }
    QVERIFY(opened().isEmpty());
}

void TestListFrame::doubleClickTellsTheHostWhichRow()
{
    fill(ListViewType::Rok, rokSql());
    QSignalSpy addNewClicks(m_frame.get(), &TDFrame::addNewRowActivated);
    DListView *list = m_frame->listView();
    list->selectRow(0);
    // The view's own signal is emitted, the path a real double click takes to the frame.
    emit list->doubleClicked(list->model()->index(0, 0));
    list->selectRow(1);
    emit list->doubleClicked(list->model()->index(1, 0));
    // Only the double click on row 0 told the host of the add-new row; the one on row 1 opened
    // deadline 17.
    QCOMPARE(addNewClicks.count(), 1);
    QCOMPARE(opened(), (Opened{{ListViewType::Rok, 17}}));

    // A repeated double click on the same record opens it again rather than being ignored.
    emit list->doubleClicked(list->model()->index(1, 0));
    QCOMPARE(opened().size(), 2);
    QCOMPARE(addNewClicks.count(), 1);
}

void TestListFrame::deleteCommandDeletesSelectedRow()
{
    // A second deadline, 5 April, sorts after deadline 17 (1 April), so one record remains once 17
    // is gone.
    addDeadline(*m_db, 5, {.id = 18, .datum = QDate(2024, 4, 5), .opis = "Odgovor"});
    fill(ListViewType::Rok, rokSql());
    DListView *list = m_frame->listView();
    list->selectRow(1);
    QCOMPARE(list->rowId(1), 17);
    QSignalSpy deleted(m_frame.get(), &TDFrame::recordDeleted);
    ModalDriver boxes;
    // Yes confirms the delete question.
    boxes.answerEveryMessageBox({QMessageBox::Yes});
    m_frame->findChild<QToolButton *>("DeleteButton")->click();
    QCOMPARE(boxes.seenCount(), 1);
    QVERIFY2(boxes.seenText().contains("(Zalba)"), qPrintable(boxes.seenText())); // the question names the row
    QCOMPARE(deleted.count(), 1);
    // Deadline 17 is gone from the database and deadline 18 remains.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Rok WHERE ID_Roka=17"), 0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Rok"), 1);
    // Only that row went; the add-new row and the next one stay where they were.
    QCOMPARE(list->rowCount(), 2);
    QVERIFY(!list->isRecordRow(0));
    QCOMPARE(list->rowId(1), 18);
    // The deleted row took the selection with it; no other row got selected.
    QCOMPARE(list->selectedRow(), -1);
    // With no row selected, delete is disabled again.
    QVERIFY(!m_frame->deleteAction()->isEnabled());

    // A declined delete keeps the row, in the list and in the database, and the host hears of none.
    list->selectRow(1);
    boxes.answerEveryMessageBox({QMessageBox::No});
    m_frame->deleteAction()->trigger();
    // The declined question still counts as the second box seen.
    QCOMPARE(boxes.seenCount(), 2);
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Rok"), 1);
    QCOMPARE(deleted.count(), 1);
}

void TestListFrame::deleteWithoutARecordRowOnlySaysSo_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("nothing selected") << -1;
    QTest::newRow("the add-new row") << 0;
}

// No question could name a record: only the notice comes, nothing is deleted.
void TestListFrame::deleteWithoutARecordRowOnlySaysSo()
{
    QFETCH(int, row);
    fill(ListViewType::Rok, rokSql());
    m_frame->listView()->selectRow(row);
    QSignalSpy deleted(m_frame.get(), &TDFrame::recordDeleted);
    ModalDriver boxes;
    boxes.answerEveryMessageBox();
    // Called directly because the delete action is disabled without a record row, and a disabled
    // action runs nothing.
    m_frame->deleteActionExecute();
    QCOMPARE(boxes.seenTexts(), QStringList{"Niste selektovali nijedan podatak!"});
    QCOMPARE(m_frame->listView()->rowCount(), 2);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Rok"), 1);
    QCOMPARE(deleted.count(), 0);
}

// A frame its host gave no connection cannot delete: it says so, never quietly.
void TestListFrame::deleteWithoutAConnectionIsSaid()
{
    // A frame with no connection of its own, filled through the test's query, which has one; so
    // the list shows rows but the frame cannot delete.
    TDFrame frame;
    fillFrame(frame, *m_query, ListViewType::Rok, rokSql(), 1);
    frame.listView()->selectRow(1);
    ModalDriver boxes;
    // Answers in order: Yes to the question, Ok to the error.
    boxes.answerEveryMessageBox({QMessageBox::Yes, QMessageBox::Ok});
    frame.deleteAction()->trigger();
    // The question is still asked, and the error follows it.
    QCOMPARE(boxes.seenTitles(), (QStringList{"Potvrda", "Greska"}));
    QCOMPARE(boxes.seenText(), QStringLiteral("Veza sa bazom podataka nije otvorena."));
    QCOMPARE(frame.listView()->rowCount(), 2);
    // The deadline remains in the database.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Rok"), 1);
}

void TestListFrame::deleteRefusedByDatabaseKeepsRow_data()
{
    QTest::addColumn<ListViewType>("kind");
    QTest::addColumn<QString>("child"); // the one kind of record the case keeps
    QTest::newRow("client with a case") << ListViewType::Klijent << QString();
    QTest::newRow("case with a deadline") << ListViewType::Predmet << "Rok";
    QTest::newRow("case with a hearing") << ListViewType::Predmet << "Rociste";
    QTest::newRow("case with a filing") << ListViewType::Predmet << "Podnesak";
}

void TestListFrame::deleteRefusedByDatabaseKeepsRow()
{
    QFETCH(ListViewType, kind);
    QFETCH(QString, child);
    // With an empty child (the client row) all three tables keep their rows; for a case row the
    // two other kinds are deleted, so exactly one kind of child record still holds case 5.
    for (const QString table : {"Rok", "Rociste", "Podnesak"})
        if (!child.isEmpty() && table != child)
            m_db->exec("DELETE FROM " + table);
    fillKind(kind);
    m_frame->listView()->selectRow(1);
    QSignalSpy deleted(m_frame.get(), &TDFrame::recordDeleted);
    ModalDriver boxes;
    boxes.answerEveryMessageBox({QMessageBox::Yes, QMessageBox::Ok});
    // The database refuses the delete while a child remains; the frame shows the confirmation and
    // then the refusal.
    m_frame->deleteAction()->trigger();
    QCOMPARE(boxes.seenCount(), 2);
    QCOMPARE(boxes.seenTitles().last(), QStringLiteral("Greska"));
    QVERIFY2(boxes.seenTexts().last().contains(QStringLiteral("ne moze da se obrise")),
             qPrintable(boxes.seenTexts().last()));
    // The row stays in the list and no recordDeleted is emitted.
    QCOMPARE(m_frame->listView()->rowCount(), 2);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Klijent"), 1);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Predmet"), 1);
    QCOMPARE(deleted.count(), 0);
}

void TestListFrame::realDoubleClickAndHeaderClick()
{
    fill(ListViewType::Rok, rokSql());
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    DListView *list = m_frame->listView();
    const QRect rect = list->visualRect(list->model()->index(1, 1));
    // The click lands inside row 1, column 1, through the viewport, as a user's mouse would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(list->selectedRow(), 1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(opened(), (Opened{{ListViewType::Rok, 17}}));

    QHeaderView *header = list->header();
    // The point lies 5 pixels into section 1, at half the header's height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    // A first click on a column sorts it descending: direction -1 and the descending arrow in that
    // header.
    QCOMPARE(m_frame->sortColumn(), 1);
    QCOMPARE(m_frame->sortDirection(), -1);
    QCOMPARE(list->headerImage(1), int(ListImages::SortDescending));
    // Closing the shown frame lets cleanup find no visible window.
    m_frame->close();
}

// Deadlines 100.. on the days from `first`, one a day, in the frame's case.
static void addDeadlineDays(TestDatabase &db, const QDate &first, int count)
{
    // The recursive query yields i from 0 to count-1, giving deadline 100+i dated first plus i
    // days; count 400 gives ids 100 to 499. The date sum comes from the database helper daysAfter.
    db.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO Rok (ID_Roka, ID_Predmeta, Datum, Opis) SELECT 100 + i, 5, %2, 'Rok ' || i FROM n")
            .arg(count - 1)
            .arg(db.daysAfter(u'\'' + first.toString(Qt::ISODate) + u'\'', "i")));
}

void TestListFrame::sortStaysForTheKindAcrossFills()
{
    // With deadline 17 ("Zalba", 1 April) the list holds three descriptions, Zalba, Beta and Alfa.
    addDeadline(*m_db, 5, {.id = 18, .datum = QDate(2024, 4, 3), .opis = "Alfa"});
    addDeadline(*m_db, 5, {.id = 19, .datum = QDate(2024, 4, 2), .opis = "Beta"});
    fill(ListViewType::Rok, rokSql());
    DListView *list = m_frame->listView();
    m_frame->listViewColumnClick(1); // "Opis", descending
    // Descending by description: Zalba 17, Beta 19, Alfa 18.
    const QList<int> sorted{17, 19, 18};
    // Row 0, the add-new row, is skipped; the list gives the record ids in shown order.
    auto ids = [list] {
        QList<int> out;
        for (int row = 1; row < list->rowCount(); ++row)
            out << list->rowId(row);
        return out;
    };
    QCOMPARE(ids(), sorted);

    // Filled again, and filled with a narrower statement (a search): the same sort, arrow and direction.
    fill(ListViewType::Rok, rokSql());
    QCOMPARE(ids(), sorted);
    fill(ListViewType::Rok, {"SELECT [Rok].[ID_Roka], [Rok].[Datum], [Rok].[Opis], [Rok].[Status] FROM Rok "
                             "WHERE ID_Roka <> 19"});
    // The narrower statement drops 19, and the rest keep the descending order.
    QCOMPARE(ids(), (QList<int>{17, 18}));
    QCOMPARE(m_frame->sortColumn(), 1);
    QCOMPARE(list->headerImage(1), int(ListImages::SortDescending));
    m_frame->listViewColumnClick(1); // the next click turns it, as before
    // The next click makes it ascending: Alfa 18, then Zalba 17.
    QCOMPARE(ids(), (QList<int>{18, 17}));

    // Another kind has its own order; coming back finds the deadlines' sort again.
    fill(ListViewType::Sablon, sablonSql());
    // Templates open at column 0 with no arrow (-1), not the deadlines' sort.
    QCOMPARE(m_frame->sortColumn(), 0);
    QCOMPARE(list->headerImage(0), -1);
    fill(ListViewType::Rok, rokSql());
    // Back on deadlines the ascending sort returns: Alfa 18, Beta 19, Zalba 17.
    QCOMPARE(ids(), (QList<int>{18, 19, 17}));
}

void TestListFrame::refreshBringsBackSelectionAndRowsInView()
{
    // 400 deadlines, ids 100 to 499, one a day from 1 January 2020, make a list longer than the
    // 300-pixel frame.
    addDeadlineDays(*m_db, QDate(2020, 1, 1), 400);
    m_frame->resize(500, 300);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    ListSetup setup{ListViewType::Rok, m_query.get(), 1, {}, 120, 100, 3};
    m_query->setSql(rokSql());
    m_frame->showList(setup);
    DListView *list = m_frame->listView();
    list->scrollTo(list->model()->index(list->rowOfId(300), 0), QAbstractItemView::PositionAtTop);
    list->selectRow(list->rowOfId(305));
    // The first click sorts descending, the second ascending, as the comment below says.
    m_frame->listViewColumnClick(0);
    m_frame->listViewColumnClick(0); // by date, ascending
    // Sorting moved the rows, so the view is scrolled again to put record 300 on top.
    list->scrollTo(list->model()->index(list->rowOfId(300), 0), QAbstractItemView::PositionAtTop);

    // A refresh asks the frame to bring back the selected record and the top row after refilling.
    setup.refresh = true;
    m_frame->showList(setup);
    QCOMPARE(list->rowId(list->selectedRow()), 305);
    // The row at the viewport's top left is the first one in view.
    QCOMPARE(list->rowId(list->indexAt(QPoint(0, 0)).row()), 300);
    QVERIFY(m_frame->deleteAction()->isEnabled()); // the commands follow the selection again

    // Not a refresh (another view was chosen): the selection starts empty.
    setup.refresh = false;
    // A fill that is not a refresh starts with nothing selected and delete disabled.
    m_frame->showList(setup);
    QCOMPARE(list->selectedRow(), -1);
    QVERIFY(!m_frame->deleteAction()->isEnabled());
    m_frame->close();
}

// What the list's viewport held each time it was painted: its rows and the
// record selected then.
class PaintedRows : public QObject
{
public:
    // Watching the viewport catches each paint of the list's rows.
    explicit PaintedRows(DListView *list) : m_list(list) { list->viewport()->installEventFilter(this); }
    QList<int> rows;
    QList<qint64> selected;

protected:
    // Each paint records the row count and the selected record's id, -1 with none; returning false
    // lets the paint go on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            rows << m_list->rowCount();
            selected << (m_list->selectedRow() >= 0 ? m_list->rowId(m_list->selectedRow()) : -1);
        }
        return false;
    }

private:
    DListView *m_list;
};

void TestListFrame::firstScreenfulShowsBeforeTheRest_data()
{
    QTest::addColumn<bool>("deadlines"); // else templates
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("sortedBefore");
    QTest::addColumn<int>("keptScroll"); // -1: opened; else shown again, scrolled to that row
    QTest::addColumn<bool>("early");
    // The screenful shows as soon as it is read (no time allowed before it),
    // unless the list ends within the 1,000 rows read after it.
    QTest::newRow("opened") << false << 3000 << false << -1 << true;
    QTest::newRow("shown again at the top, selection kept") << false << 3000 << false << 0 << true;
    QTest::newRow("shown again scrolled down") << false << 3000 << false << 200 << false;
    // Sorting before the fill means the rows must be reordered, so the list waits for all of them.
    QTest::newRow("sorted by a column") << false << 3000 << true << -1 << false;
    QTest::newRow("deadlines, opened at today") << true << 3000 << false << -1 << false;
    // 900 rows end within the 1,000 read after the screenful, so the whole list shows at once.
    QTest::newRow("a short list") << false << 900 << false << -1 << false;
}

// A long list that opens at its top in the order read paints its first
// screenful before it reads the rest; a list that would then be sorted or
// scrolled elsewhere waits for every row, so nothing jumps.
void TestListFrame::firstScreenfulShowsBeforeTheRest()
{
    QFETCH(bool, deadlines);
    QFETCH(int, records);
    QFETCH(bool, sortedBefore);
    QFETCH(int, keptScroll);
    QFETCH(bool, early);
    // Both tables are filled on every row; the deadlines flag picks which list is shown.
    m_db->exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO Sablon (ID_Sablona, Ime_sablona, Datum_kreiranja) "
                       "SELECT 100 + i, 'Sablon ' || i, '2024-01-01 00:00:00' FROM n")
                   .arg(records - 1));
    addDeadlineDays(*m_db, QDate(2023, 6, 1), records);
    const ListViewType kind = deadlines ? ListViewType::Rok : ListViewType::Sablon;
    m_frame->resize(500, 300);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    DListView *list = m_frame->listView();
    // Zero removes the time allowance, so only the kind of list decides whether an early paint
    // happens.
    list->setEarlyPaintAfterMs(0);
    ListSetup setup{kind, m_query.get(), 1, {}, 120, 100, 3};
    m_query->setSql(deadlines ? rokSql() : sablonSql());
    m_frame->showList(setup);
    const int allRows = list->rowCount();
    // The count adds the add-new row and the one record of that kind from init: 3000 records give
    // 3002 rows.
    QCOMPARE(allRows, records + 2);
    if (sortedBefore) {
        // A header click followed by another fill puts the sort in place before the fill that is
        // measured.
        m_frame->listViewColumnClick(0);
        m_frame->showList(setup);
    }
    if (keptScroll >= 0) {
        list->scrollTo(list->model()->index(keptScroll, 0), QAbstractItemView::PositionAtTop);
        // The row two below the top is the one selected, so it is in view when the list is shown
        // again.
        list->selectRow(keptScroll + 2);
        setup.refresh = true;
    }
    // The selected id and first record are read now, to be matched after the measured fill.
    const qint64 selectedId = keptScroll >= 0 ? list->rowId(keptScroll + 2) : -1;
    const qint64 firstId = list->rowId(1);

    // Installed only now, so only the paints of the measured fill are recorded.
    PaintedRows painted(list);
    m_frame->showList(setup);
    QCOMPARE(list->rowCount(), allRows);
    // Posted updates are delivered and a paint forced, so the last recorded paint shows the
    // finished list.
    QCoreApplication::sendPostedEvents();
    list->viewport()->repaint();
    QVERIFY(!painted.rows.isEmpty());
    if (early) {
        // A screenful (the view holds a dozen rows), not the list; then the whole list.
        QVERIFY2(painted.rows.first() > 12 && painted.rows.first() < 100,
                 qPrintable(QString::number(painted.rows.first())));
        QCOMPARE(painted.selected.first(), selectedId);
    } else {
        QCOMPARE(painted.rows.first(), allRows);
    }
    QCOMPARE(painted.rows.last(), allRows);
    // The order is the same after the fill, so nothing moved once the early screenful was painted.
    QCOMPARE(list->rowId(1), firstId);
    QCOMPARE(list->selectedRow() >= 0 ? list->rowId(list->selectedRow()) : -1, selectedId);
    m_frame->close();
}

void TestListFrame::deadlineListOpensAtTodaysFirstDeadline_data()
{
    QTest::addColumn<int>("clickDateColumn"); // header clicks on "Datum" before the fill
    QTest::newRow("in date order") << 0;
    QTest::newRow("newest first") << 1;
}

void TestListFrame::deadlineListOpensAtTodaysFirstDeadline()
{
    QFETCH(int, clickDateColumn);
    // Deadline 100+i falls on 1 June 2023 plus i days; 388 (i = 288) is 15 March 2024, the clock's
    // today, as is deadline 18.
    addDeadlineDays(*m_db, QDate(2023, 6, 1), 400);
    addDeadline(*m_db, 5, {.id = 18, .datum = QDate(2024, 3, 15), .opis = "Danas, drugi"});
    m_frame->resize(500, 300);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    fill(ListViewType::Rok, rokSql());
    // One click sorts the date column descending, newest first; no click keeps date order.
    for (int i = 0; i < clickDateColumn; ++i)
        m_frame->listViewColumnClick(0);
    // The list is filled a second time, so the opening position is judged with the chosen sort
    // already in place.
    fill(ListViewType::Rok, rokSql());
    DListView *list = m_frame->listView();
    const int row = list->currentIndex().row();
    // The first of today's two deadlines in the order shown.
    const QString today = list->captionText(list->rowOfId(388));
    QVERIFY(!today.isEmpty());
    QCOMPARE(list->captionText(row), today);
    QVERIFY(list->captionText(row - 1) != today);
    QCOMPARE(list->indexAt(QPoint(0, 0)).row(), row); // at the top of the view
    // The list opens at that row by making it current, not selected, so delete stays disabled.
    QCOMPARE(list->selectedRow(), -1);                // current, not selected
    QVERIFY(!m_frame->deleteAction()->isEnabled());
    m_frame->close();
}

void TestListFrame::lastColumnStretchesAndUserWidthsStay()
{
    m_frame->resize(900, 300);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    fill(ListViewType::Rok, rokSql());
    DListView *list = m_frame->listView();
    QHeaderView *header = list->header();
    const int last = header->count() - 1;
    // The first two columns take the widths that fillFrame passes, 120 and 100.
    QCOMPARE(header->sectionSize(0), 120);
    QCOMPARE(header->sectionSize(1), 100);
    // The last column reaches the right edge of the list.
    QTRY_COMPARE(header->sectionViewportPosition(last) + header->sectionSize(last), list->viewport()->width());

    // Resizing the section directly stands for the user's drag.
    header->resizeSection(1, 260); // as a drag of the header's divider does
    fill(ListViewType::Rok, rokSql());
    // The user's 260 survives a refill of the same kind, and the next column keeps its 100.
    QCOMPARE(header->sectionSize(1), 260);
    QCOMPARE(header->sectionSize(2), 100);
    // Another kind's column of the same caption keeps the default.
    fill(ListViewType::Rociste, rocisteSql());
    QCOMPARE(list->columnCaption(2), QStringLiteral("Opis"));
    QCOMPARE(header->sectionSize(2), 100);
    m_frame->close();
}

// QTEST_MAIN creates a full application, which the frame's widgets and the shown windows need.
QTEST_MAIN(TestListFrame)
#include "tst_listframe.moc"
