// The chooser: from a client (and one of its cases) to the new-record
// editor of its target, the lists kept fresh, the client search.
#include "../editors/EditorFixture.h"
#include "chooser/ChooseUnit.h"
#include "lists/Frame.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace EditorTest;
using namespace TestSupport;

namespace {

// The base colour of a choice field with nothing chosen; a chosen value shows on Navy with white
// text.
const QColor Grey(180, 180, 180);
const QColor Navy(0, 0, 128);

// The office of the editor tests and three more clients: one without cases,
// one whose finished case still has obligations open, one with a quote.
void addClients(Office &o)
{
    addClient(o.db, {.id = 3, .ime = "Petar", .prezime = "Perović", .naziv = "Zadruga"});
    addClient(o.db, {.id = 4, .ime = "Ana", .prezime = "Petrović"});
    addClient(o.db, {.id = 5, .ime = "Marko", .prezime = "O'Brajen"});
    addCase(o.db, 4, {.id = 12, .naziv = "Ostavina", .zavrsen = true});
    addCase(o.db, 5, {.id = 13, .naziv = "Zakup", .zavrsen = true, .izmireneObaveze = true});
}

// Rows below headerCounter are the add-new row, so only record rows count. Sorting makes the
// comparisons ignore display order; stagesAreSorted reads the order with its own helper.
QList<int> recordIds(const TChooseForm *c)
{
    QList<int> ids;
    const DListView *list = c->Frame->listView();
    for (int row = list->headerCounter(); row < list->rowCount(); ++row)
        ids << list->rowId(row);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Returns -1 when the id is not listed, for example after a reload has dropped it.
int rowOf(const TChooseForm *c, int id)
{
    const DListView *list = c->Frame->listView();
    for (int row = list->headerCounter(); row < list->rowCount(); ++row)
        if (list->rowId(row) == id)
            return row;
    return -1;
}

// A missing row fails the test; QVERIFY2 returns only from this helper, and the caller continues.
void choose(TChooseForm *c, int id)
{
    const int row = rowOf(c, id);
    QVERIFY2(row >= 0, qPrintable(QString("no row for %1").arg(id)));
    c->Frame->listView()->selectRow(row);
}

// Emits the list's doubleClicked signal for column 0 of the row instead of sending mouse events,
// so the result does not depend on geometry or timing.
void doubleClick(TChooseForm *c, int row)
{
    DListView *list = c->Frame->listView();
    list->selectRow(row);
    emit list->doubleClicked(list->model()->index(row, 0));
}

// The captions of the current stage's list, in column order.
QStringList columns(const TChooseForm *c)
{
    QStringList captions;
    for (int column = 0; column < c->Frame->listView()->columnCount(); ++column)
        captions << c->Frame->listView()->columnCaption(column);
    return captions;
}

// The editors opened besides the chooser, in order.
QList<DForm *> editorsBesides(const Office &o)
{
    QList<DForm *> forms;
    for (DForm *f : o.editors<DForm>())
        if (!qobject_cast<TChooseForm *>(f))
            forms << f;
    return forms;
}

// An empty choice needs all three: no text, a disabled field and the grey base.
bool isEmptyChoice(QLineEdit *field) { return field->text().isEmpty() && !field->isEnabled() && baseOf(field) == Grey; }

} // namespace

// Each slot runs once per database engine row from initTestCase_data.
class TestChoose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    // Each test must leave no visible top-level window; the check is polled because windows close
    // asynchronously.
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    // A new case needs only the client: the case list is never shown.
    void caseTargetOpensTheNewCaseUnderTheClient()
    {
        Office o(currentEngine());
        addClients(o);
        TChooseForm *c = OpenChooser(o.context, ListViewType::Predmet);
        QCOMPARE(c->subWindow()->windowTitle(), QString("Izbor klijenta"));
        QCOMPARE(c->stage(), 1);
        QVERIFY(!c->NextButton->isEnabled());
        QVERIFY(!c->PreviusButton->isEnabled());
        QVERIFY(isEmptyChoice(c->KlijentEdit));
        QVERIFY(isEmptyChoice(c->PredmetEdit));
        QVERIFY(c->Search.KlijentSearchPanel->isHidden());
        QVERIFY(c->Frame->searchButton()->isEnabled());
        QCOMPARE(columns(c), (QStringList{"Ime", "Prezime", "Naziv"}));
        QCOMPARE(c->Frame->listView()->captionText(0), QString("Dodaj novog klijenta"));
        QCOMPARE(recordIds(c), (QList<int>{1, 2, 3, 4, 5}));
        // Only the client with a finished case and obligations open carries the mark.
        for (int id : {1, 2, 3, 4, 5})
            QCOMPARE(c->Frame->listView()->stateImage(rowOf(c, id)) >= 0, id == 4);

        choose(c, 1);
        QCOMPARE(c->chosenClient(), 1);
        // The field shows first name, surname and company name together.
        QCOMPARE(c->KlijentEdit->text(), QString("Ana Perić Agencija"));
        QVERIFY(c->KlijentEdit->isEnabled());
        QCOMPARE(baseOf(c->KlijentEdit), Navy);
        QCOMPARE(c->KlijentEdit->palette().color(QPalette::Text), QColor(Qt::white));
        QVERIFY(c->NextButton->isEnabled());

        // The add-new row changes nothing that was chosen.
        c->Frame->listView()->selectRow(0);
        QCOMPARE(c->chosenClient(), 1);
        QVERIFY(c->NextButton->isEnabled());

        // With a case as the target, Next at stage 1 opens the editor at once; the list never
        // switches to cases and the chooser closes.
        c->NextButton->click();
        QCOMPARE(c->Frame->listView()->listType(), ListViewType::Klijent);
        QTRY_VERIFY(o.editors<TChooseForm>().isEmpty());
        const QList<DForm *> opened = editorsBesides(o);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0]->editorKind(), ListViewType::Predmet);
        // Mode 0 is a new record; its ParentId is the chosen client.
        QCOMPARE(opened[0]->Mode, quint8(0));
        QCOMPARE(opened[0]->ParentId, 1);
    }

    void lastStageOpensTheTargetUnderTheCase_data()
    {
        // The three targets that need a case under them, each run through both stages.
        QTest::addColumn<ListViewType>("target");
        QTest::newRow("deadline") << ListViewType::Rok;
        QTest::newRow("hearing") << ListViewType::Rociste;
        QTest::newRow("filing") << ListViewType::Podnesak;
    }

    // Client, then case, then the target's new-record editor; "<<Nazad" on the way.
    void lastStageOpensTheTargetUnderTheCase()
    {
        QFETCH(ListViewType, target);
        Office o(currentEngine());
        TChooseForm *c = OpenChooser(o.context, target);
        choose(c, 1);
        c->NextButton->click();
        QCOMPARE(c->stage(), 2);
        QCOMPARE(c->subWindow()->windowTitle(), QString("Izbor predmeta"));
        QCOMPARE(c->KlijentEdit->text(), QString("Ana Perić Agencija"));
        QVERIFY(isEmptyChoice(c->PredmetEdit));
        QVERIFY(!c->NextButton->isEnabled());
        QVERIFY(c->PreviusButton->isEnabled());
        QVERIFY(!c->Frame->searchButton()->isEnabled());
        QCOMPARE(columns(c), (QStringList{"Poslovni broj", "Naziv predmeta", "Zavrsen"}));
        QCOMPARE(c->Frame->listView()->captionText(0), QString("Dodaj novi predmet"));
        // Client 1 has only case 10.
        QCOMPARE(recordIds(c), QList<int>{10});

        choose(c, 10);
        QCOMPARE(c->PredmetEdit->text(), QString("Razvod"));
        QCOMPARE(baseOf(c->PredmetEdit), Navy);
        QVERIFY(c->NextButton->isEnabled());

        // Going back clears both the client and the case choices.
        c->PreviusButton->click();
        QCOMPARE(c->stage(), 1);
        QCOMPARE(c->subWindow()->windowTitle(), QString("Izbor klijenta"));
        QVERIFY(isEmptyChoice(c->KlijentEdit));
        QVERIFY(isEmptyChoice(c->PredmetEdit));
        QVERIFY(!c->NextButton->isEnabled());
        QVERIFY(!c->PreviusButton->isEnabled());
        QCOMPARE(c->Frame->listView()->listType(), ListViewType::Klijent);

        choose(c, 2);
        c->NextButton->click();
        // Client 2's only case is 11.
        QCOMPARE(recordIds(c), QList<int>{11});
        choose(c, 11);
        c->NextButton->click();
        QTRY_VERIFY(o.editors<TChooseForm>().isEmpty());
        const QList<DForm *> opened = editorsBesides(o);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first()->editorKind(), target);
        QCOMPARE(opened.first()->Mode, quint8(0));
        // Here the new record's parent is the chosen case, not the client.
        QCOMPARE(opened.first()->ParentId, 11);
    }

    // Coming back from another window (an editor closed) reloads the stage's
    // list; the row chosen stays selected and chosen.
    void activationReloadsTheListAndKeepsTheChoice()
    {
        Office o(currentEngine());
        TChooseForm *c = OpenChooser(o.context, ListViewType::Rok);
        choose(c, 1);
        addClient(o.db, {.id = 6, .naziv = "Novi"});
        // The reload happens on reactivation, so client 6 appears and client 1 stays selected.
        o.switchAwayAndBack(c);
        QCOMPARE(recordIds(c), (QList<int>{1, 2, 6}));
        QCOMPARE(c->Frame->listView()->selectedRow(), rowOf(c, 1));
        QCOMPARE(c->KlijentEdit->text(), QString("Ana Perić Agencija"));
        QVERIFY(c->NextButton->isEnabled());

        c->NextButton->click();
        choose(c, 10);
        addCase(o.db, 1, {.id = 14, .naziv = "Nasledje"});
        o.switchAwayAndBack(c);
        QCOMPARE(c->stage(), 2);
        // Case 14 appears and case 10 stays chosen, at its new row.
        QCOMPARE(recordIds(c), (QList<int>{10, 14}));
        QCOMPARE(c->Frame->listView()->selectedRow(), rowOf(c, 10));
        QCOMPARE(c->PredmetEdit->text(), QString("Razvod"));
        QCOMPARE(c->chosenCase(), 10);
        QVERIFY(c->NextButton->isEnabled());

        // A client deleted meanwhile is no longer there to choose.
        c->PreviusButton->click();
        choose(c, 6);
        o.db.exec("DELETE FROM Klijent WHERE ID_Klijenta = 6");
        o.switchAwayAndBack(c);
        // The chosen client's row is gone after the reload, so nothing is selected and the choice
        // is cleared.
        QCOMPARE(c->Frame->listView()->selectedRow(), -1);
        QVERIFY(isEmptyChoice(c->KlijentEdit));
        QVERIFY(!c->NextButton->isEnabled());
    }

    // Both stages in the dashboard's order: clients by surname and first
    // name (Serbian order), a client's cases by number.
    void stagesAreSorted()
    {
        Office o(currentEngine());
        addClients(o);
        addClient(o.db, {.id = 6, .ime = "Zoran", .prezime = "Čolić"});
        addClient(o.db, {.id = 7, .ime = "Ana", .prezime = "Čolić"});
        addCase(o.db, 1, {.id = 15, .poslovniBroj = "P 3/2026", .naziv = "Treci"});
        addCase(o.db, 1, {.id = 16, .poslovniBroj = "I 9/2025", .naziv = "Izvrsenje"});
        TChooseForm *c = OpenChooser(o.context, ListViewType::Rok);
        const DListView *list = c->Frame->listView();
        // Starts at row 1, past the add-new row, and keeps the display order, unlike recordIds.
        auto shown = [list] {
            QList<int> ids;
            for (int row = 1; row < list->rowCount(); ++row)
                ids << list->rowId(row);
            return ids;
        };
        // Firma (no surname) first; Čolić Ana, Čolić Zoran; O'Brajen; Perić; Perović; Petrović.
        QCOMPARE(shown(), (QList<int>{2, 7, 6, 5, 1, 3, 4}));
        c->Frame->searchButton()->click();
        c->Search.KlijentPrezimeEdit->setText(QString::fromUtf8("č"));
        c->Search.SearchKlijentButton->click();
        QCOMPARE(shown(), (QList<int>{7, 6})); // a search keeps the order
        c->Frame->searchButton()->click();     // closed: all clients again
        QTRY_VERIFY(c->Search.KlijentSearchPanel->isHidden());
        QCOMPARE(shown(), (QList<int>{2, 7, 6, 5, 1, 3, 4}));
        choose(c, 1);
        c->NextButton->click();
        // Client 1's cases: 16, then the fixture's 10, then 15, in the order of their numbers.
        QCOMPARE(shown(), (QList<int>{16, 10, 15}));
    }

    // Double-click (or Enter): a record opens its editor, an add-new row a new
    // client or a new case under the chosen client; the chooser stays.
    void doubleClicksOpenEditorsAndKeepTheChooser()
    {
        Office o(currentEngine());
        addClients(o);
        TChooseForm *c = OpenChooser(o.context, ListViewType::Rociste);
        c->Frame->listView()->selectRow(-1);
        c->Frame->listViewDblClick();
        // With no row selected, a double-click opens nothing.
        QVERIFY(editorsBesides(o).isEmpty());

        doubleClick(c, rowOf(c, 1));
        // Row 1's double-click opens client 1's editor in Mode 1; the add-new row opens a new
        // client in Mode 0.
        doubleClick(c, 0);
        choose(c, 3);
        c->NextButton->click();
        // Client 3 has no cases.
        QCOMPARE(c->Frame->listView()->rowCount(), 1); // a client without cases: only the add-new row
        QCOMPARE(c->Frame->listView()->captionText(0), QString("Dodaj novi predmet"));
        // Back in the chooser (its activation reloads the list), Enter on the add-new row.
        o.area.setActiveSubWindow(c->subWindow());
        c->Frame->listView()->setFocus();
        c->Frame->listView()->selectRow(0);
        QTest::keyClick(c->Frame->listView(), Qt::Key_Return);

        QList<std::tuple<ListViewType, quint8, int>> opened;
        for (DForm *f : editorsBesides(o))
            opened << std::make_tuple(f->editorKind(), f->Mode, f->Mode == 1 ? f->RecordId : f->ParentId);
        QCOMPARE(opened,
                 (QList<std::tuple<ListViewType, quint8, int>>{
                     {ListViewType::Klijent, 1, 1}, {ListViewType::Klijent, 0, 0}, {ListViewType::Predmet, 0, 3}}));
        // The chooser is still open, and it is the only one.
        QCOMPARE(o.editors<TChooseForm>(), QList<TChooseForm *>{c});
    }

    void aSecondChooserReplacesTheFirst()
    {
        Office o(currentEngine());
        OpenChooser(o.context, ListViewType::Rok);
        TChooseForm *second = OpenChooser(o.context, ListViewType::Predmet);
        // The first chooser closes asynchronously, so the check is polled.
        QTRY_COMPARE(o.editors<TChooseForm>(), QList<TChooseForm *>{second});
        QCOMPARE(second->target(), ListViewType::Predmet);
        QCOMPARE(o.area.activeSubWindow(), second->subWindow());
    }

    void searchListsTheMatchingClients_data()
    {
        QTest::addColumn<QString>("ime");
        QTest::addColumn<QString>("prezime");
        QTest::addColumn<QString>("naziv");
        QTest::addColumn<bool>("aktivan");
        QTest::addColumn<QList<int>>("expected");
        // With nothing typed and the box unchecked, the search lists all five clients.
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "" << false << QList<int>{1, 2, 3, 4, 5};
        // Only clients 1 and 2 have an unfinished case: 3 has none, and the cases of 4 and 5 are
        // finished.
        QTest::newRow("only clients with an unfinished case") << ""
                                                              << ""
                                                              << "" << true << QList<int>{1, 2};
        QTest::newRow("first name and surname together") << "Ana"
                                                         << "Per"
                                                         << "" << false << QList<int>{1};
        // "pe" matches Perić, Perović and Petrović regardless of letter case.
        QTest::newRow("surname in any letter case") << ""
                                                    << "pe"
                                                    << "" << false << QList<int>{1, 3, 4};
        QTest::newRow("surname and unfinished case") << ""
                                                     << "Pe"
                                                     << "" << true << QList<int>{1};
        QTest::newRow("company name") << ""
                                      << ""
                                      << "zad" << false << QList<int>{3};
        // The apostrophe must survive into the query and still match O'Brajen.
        QTest::newRow("a quote") << ""
                                 << "O'B"
                                 << "" << false << QList<int>{5};
        // % works as a wildcard here, so "%vić" matches Perović and Petrović.
        QTest::newRow("a percent keeps its meaning") << "" << QString("%vić") << "" << false << QList<int>{3, 4};
        // The trailing space is not trimmed, so "Ana " matches no one.
        QTest::newRow("a blank counts") << "Ana "
                                        << ""
                                        << "" << false << QList<int>{};
    }

    void searchListsTheMatchingClients()
    {
        QFETCH(QString, ime);
        QFETCH(QString, prezime);
        QFETCH(QString, naziv);
        QFETCH(bool, aktivan);
        QFETCH(QList<int>, expected);
        Office o(currentEngine());
        addClients(o);
        TChooseForm *c = OpenChooser(o.context, ListViewType::Rok);
        c->Frame->searchButton()->click();
        // Opening the search sets the chooser's flag, checks the button and shows the panel.
        QVERIFY(c->searchOpen());
        QVERIFY(c->Frame->searchButton()->isChecked());
        QVERIFY(c->Search.KlijentSearchPanel->isVisible());
        c->Search.KlijentImeEdit->setText(ime);
        c->Search.KlijentPrezimeEdit->setText(prezime);
        c->Search.KlijentNazivEdit->setText(naziv);
        c->Search.AktivanKlijent->setChecked(aktivan);
        c->Search.SearchKlijentButton->click();
        QCOMPARE(recordIds(c), expected);
        QCOMPARE(c->Frame->listView()->captionText(0), QString("Dodaj novog klijenta"));
    }

    // The search holds across the stages and activations until its panel closes.
    void searchPanelOpensAndCloses()
    {
        Office o(currentEngine());
        addClients(o);
        TChooseForm *c = OpenChooser(o.context, ListViewType::Rociste);
        QCOMPARE(c->Search.AktivanKlijent->text(), QString("Samo aktivni klijenti"));
        c->Frame->searchButton()->click();
        QCOMPARE(recordIds(c), (QList<int>{1, 2, 3, 4, 5})); // opening leaves the list alone
        // The panel reaches its full 88-pixel height only after a while, so the height is polled.
        QTRY_COMPARE(c->Search.KlijentSearchPanel->height(), 88);
        type(c->Search.KlijentPrezimeEdit, "Pe");
        c->Search.SearchKlijentButton->click();
        QCOMPARE(recordIds(c), (QList<int>{1, 3, 4}));

        choose(c, 1);
        c->NextButton->click();
        QVERIFY(c->Search.KlijentSearchPanel->isHidden());
        // The button is disabled at stage 2, so the click does nothing and the search stays open.
        c->Frame->searchButton()->click(); // disabled in stage 2
        QVERIFY(c->searchOpen());
        c->PreviusButton->click();
        // Back at stage 1, the panel shows again at full height and the filtered list is kept.
        QVERIFY(c->Search.KlijentSearchPanel->isVisible());
        QCOMPARE(c->Search.KlijentSearchPanel->height(), 88);
        QCOMPARE(recordIds(c), (QList<int>{1, 3, 4}));
        o.switchAwayAndBack(c);
        // Reactivation reloads the list but keeps the search filter.
        QCOMPARE(recordIds(c), (QList<int>{1, 3, 4}));

        c->Search.AktivanKlijent->setChecked(true);
        c->Frame->searchButton()->click();
        // Closing the panel clears the fields and the box, even the one checked just before, and
        // lists every client again.
        QVERIFY(!c->searchOpen());
        QVERIFY(!c->Frame->searchButton()->isChecked());
        QCOMPARE(recordIds(c), (QList<int>{1, 2, 3, 4, 5}));
        QVERIFY(c->Search.KlijentPrezimeEdit->text().isEmpty());
        QVERIFY(!c->Search.AktivanKlijent->isChecked());
        QTRY_VERIFY(c->Search.KlijentSearchPanel->isHidden());
    }

    // A delete is followed by the stage refresh: the choice is gone with the row.
    // A declined one changes nothing.
    void deleteRefreshesTheStage()
    {
        Office o(currentEngine());
        addClients(o);
        TChooseForm *c = OpenChooser(o.context, ListViewType::Rok);
        choose(c, 3);
        ModalDriver driver;
        // The driver answers the confirmation box with Yes before the delete action runs.
        driver.pressOnNextModal("Yes");
        c->Frame->deleteAction()->trigger();
        QVERIFY(driver.handled());
        QCOMPARE(o.count("SELECT count(*) FROM Klijent WHERE ID_Klijenta=3"), 0);
        // Client 3 is deleted and gone from the list, and the choice goes with it.
        QCOMPARE(recordIds(c), (QList<int>{1, 2, 4, 5}));
        QVERIFY(isEmptyChoice(c->KlijentEdit));
        QVERIFY(!c->NextButton->isEnabled());

        // A declined delete deletes nothing, so the choice stays.
        choose(c, 4);
        ModalDriver declined;
        // This time the confirmation is answered No.
        declined.pressOnNextModal("No");
        c->Frame->deleteAction()->trigger();
        QVERIFY(declined.handled());
        QCOMPARE(recordIds(c), (QList<int>{1, 2, 4, 5}));
        QCOMPARE(c->chosenClient(), 4);
        QVERIFY(!isEmptyChoice(c->KlijentEdit));
        QVERIFY(c->NextButton->isEnabled());
    }

    void controlsAreNamedAndReachable()
    {
        Office o(currentEngine());
        TChooseForm *c = OpenChooser(o.context, ListViewType::Rok);
        // The chooser's subwindow opens at a fixed 587 by 504 size.
        QCOMPARE(c->subWindow()->size(), QSize(587, 504));
        QCOMPARE(c->KlijentLabel->buddy(), c->KlijentEdit);
        QCOMPARE(c->PredmetLabel->buddy(), c->PredmetEdit);
        // Removing & drops the mnemonic marker before comparing the captions.
        QCOMPARE(c->PreviusButton->text().remove('&'), QString("<<Nazad"));
        QCOMPARE(c->NextButton->text().remove('&'), QString("Dalje>>"));
        QVERIFY(c->NextButton->font().bold() && c->NextButton->isFlat());
        for (const char *name :
             {"KlijentEdit", "PredmetEdit", "PreviusButton", "NextButton", "KlijentSearchPanel", "KlijentImeEdit",
              "KlijentPrezimeEdit", "KlijentNazivEdit", "AktivanKlijent", "SearchKlijentButton", "Frame"})
            QVERIFY2(c->findChild<QWidget *>(name), name);
        // Each search control needs either an accessible name or visible text.
        for (QWidget *field : std::initializer_list<QWidget *>{c->Search.KlijentImeEdit, c->Search.KlijentPrezimeEdit,
                                                               c->Search.KlijentNazivEdit, c->Search.AktivanKlijent,
                                                               c->Search.SearchKlijentButton})
            QVERIFY(!field->accessibleName().isEmpty() || !field->property("text").toString().isEmpty());
        // Tab goes from the stage buttons to the search fields, then to the list's toolbar.
        QWidgetList tabStops;
        // Follows the focus chain from the Next button and keeps only widgets that accept Tab,
        // until seven are found.
        for (QWidget *w = c->NextButton; tabStops.size() < 7; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                tabStops << w;
        QCOMPARE(tabStops,
                 (QWidgetList{c->NextButton, c->Search.KlijentImeEdit, c->Search.KlijentPrezimeEdit,
                              c->Search.KlijentNazivEdit, c->Search.AktivanKlijent, c->Search.SearchKlijentButton,
                              c->Frame->findChild<QWidget *>("DeleteButton")}));
    }

    // By keyboard: the focus starts in the list and goes back there at each
    // stage, opening the search puts it in the first field, Enter there
    // searches, Esc leaves; the add-new row's caption shows whole.
    void keyboardUse()
    {
        Office o(currentEngine());
        addClients(o);
        TChooseForm *c = OpenChooser(o.context, ListViewType::Rok);
        DListView *list = c->Frame->listView();
        // The list is the focus proxy, so focus given to the chooser lands in the list.
        QCOMPARE(c->focusProxy(), list);
        // The first column is wide enough for the whole add-new caption plus 16 pixels.
        QVERIFY(list->columnWidth(0) >= list->fontMetrics().horizontalAdvance("Dodaj novog klijenta") + 16);
        c->Frame->searchButton()->click();
        QCOMPARE(c->focusWidget(), c->Search.KlijentImeEdit);
        c->Search.KlijentPrezimeEdit->setText("Petrov");
        // Enter in a search field runs the search; only Petrović matches "Petrov".
        QTest::keyClick(c->Search.KlijentPrezimeEdit, Qt::Key_Return);
        QCOMPARE(recordIds(c), QList<int>{4});
        choose(c, 4);
        c->NextButton->click();
        QCOMPARE(c->focusWidget(), list);
        QPointer<QMdiSubWindow> window = c->subWindow();
        QTest::keyClick(list, Qt::Key_Escape);
        // Escape in the list closes the chooser's subwindow, which clears the QPointer; the check
        // is polled until that happens.
        QTRY_VERIFY(!window);
    }
};

QTEST_MAIN(TestChoose)
#include "tst_choose.moc"
