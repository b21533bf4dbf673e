// The client editor: its caption, the case tab, and the case list kept fresh.
#include "EditorFixture.h"
#include "binding/BoundControls.h"
#include "editors/KlijentUnit.h"
#include "lists/Frame.h"

#include <QLineEdit>
#include <QTabWidget>

using namespace EditorTest;
using namespace TestSupport;

// Each test runs once for each row that addEngineRows adds to the global test data, and builds its
// own Office on currentEngine(), so every test starts from the same fixture records on each
// engine.
class TestKlijentForm : public QObject
{
    Q_OBJECT

    static QList<int> caseIds(TKlijentForm *f)
    {
        // Collects the keys of record rows only, skipping rows the list does not mark as records,
        // such as the "Dodaj novi predmet" row that a client without cases still shows; client 1
        // thus gives {10}.
        QList<int> ids;
        DListView *list = f->Frame->listView();
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->isRecordRow(row))
                ids << list->rowId(row);
        return ids;
    }

private slots:
    void initTestCase_data() { addEngineRows(); }
    // Polls until no visible top-level window remains, so a window a test leaves open fails that
    // test rather than the next one.
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    void newClientThenTheCaseTab()
    {
        Office o(currentEngine());
        TKlijentForm *f = o.openNew<TKlijentForm>(ListViewType::Klijent, 0);
        QCOMPARE(f->windowTitle(), QString("Dodavanje novog klijenta"));
        QVERIFY(f->KlijentEdit->text().isEmpty());
        // The case tab stays disabled until the first save gives the client a key; after the post
        // below it is enabled.
        QVERIFY(!f->PageControl->isTabEnabled(1));
        QCOMPARE(baseOf(f->NapomenaEdit), Aqua);
        type(f->NazivEdit, "Zadruga");
        post(f->DBNavigator1);
        // Only Naziv: one blank and two blanks around the empty first name and surname.
        QCOMPARE(f->windowTitle(), QString("Klijent:    Zadruga"));
        QVERIFY(f->PageControl->isTabEnabled(1));
        QCOMPARE(f->PageControl->currentIndex(), 0);
        QCOMPARE(f->Frame->listView()->rowCount(), 1);
        QCOMPARE(f->Frame->listView()->captionText(0), QString("Dodaj novi predmet"));
        // The untouched first name is stored as NULL rather than as an empty string, which the Ime
        // IS NULL condition checks.
        QCOMPARE(
            o.count(QString("SELECT count(*) FROM Klijent WHERE ID_Klijenta=%1 AND Naziv='Zadruga' AND Ime IS NULL")
                        .arg(f->RecordId)),
            1);

        // The add-new row opens a new case under this client.
        f->Frame->listView()->selectRow(0);
        // The double click arrives as the view's own signal on row 0; the newest editor is taken
        // as the last one o.editors returns, and it must not be the client's own.
        emit f->Frame->listView()->doubleClicked(f->Frame->listView()->model()->index(0, 0));
        const QList<DForm *> forms = o.editors<DForm>();
        DForm *opened = forms.last();
        QVERIFY(opened != f);
        QCOMPARE(opened->editorKind(), ListViewType::Predmet);
        // ParentId equals the RecordId the post above gave the client, which puts the new case
        // under it.
        QCOMPARE(opened->ParentId, f->RecordId);
        QCOMPARE(opened->Mode, quint8(0));
        QCOMPARE(opened->windowTitle(), QString("Dodavanje novog predmeta"));
    }

    void storedClientAndDiscardMessage()
    {
        Office o(currentEngine());
        TKlijentForm *f = o.open<TKlijentForm>(ListViewType::Klijent, 1);
        QCOMPARE(f->windowTitle(), QString("Klijent: Ana Perić  Agencija"));
        QCOMPARE(caseIds(f), QList<int>{10});
        QCOMPARE(f->Frame->listView()->columnCount(), 3); // Poslovni broj, Naziv predmeta, Zavrsen

        TKlijentForm *fresh = o.openNew<TKlijentForm>(ListViewType::Klijent, 0);
        type(fresh->ImeEdit, "Neko");
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        discard(fresh->DBNavigator1);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenText(), QString("Odustali ste od unosenja novog klijenta. Podaci nisu promenjeni!"));
        // Polled, because the discarded editor's window may close only after pending events run;
        // the Klijent count staying at the fixture's 2 shows the discard inserted nothing.
        QTRY_COMPARE(o.editors<TKlijentForm>().size(), 1);
        QCOMPARE(o.count("SELECT count(*) FROM Klijent"), 2);
    }

    // A case stored elsewhere meanwhile is listed; what is being typed stays.
    void aChangeKeepsTheEditAndRefreshesTheList()
    {
        Office o(currentEngine());
        TKlijentForm *f = o.open<TKlijentForm>(ListViewType::Klijent, 1);
        type(f->TelefonEdit, "011 123");
        // The case is written straight into the database while the phone number is typed but not
        // saved; the editor's list must pick it up without losing the edit.
        addCase(o.db, 1, {.id = 12, .naziv = "Ostavina"});
        QTRY_COMPARE(caseIds(f).size(), 2);
        QCOMPARE(f->TelefonEdit->text(), QString("011 123"));
        QVERIFY(barEnabled(f->DBNavigator1));
        post(f->DBNavigator1);
        QCOMPARE(o.count("SELECT count(*) FROM Klijent WHERE ID_Klijenta=1 AND Telefon='011 123'"), 1);
    }

    // Saving a client deleted meanwhile says it is gone, keeps what was
    // typed on screen, and offers no save that cannot succeed.
    void savingADeletedClientSaysItIsGone()
    {
        Office o(currentEngine());
        addClient(o.db, {.id = 3, .ime = "Mila", .prezime = "Ilić"});
        TKlijentForm *f = o.open<TKlijentForm>(ListViewType::Klijent, 3);
        type(f->TelefonEdit, "064 555");
        // The row is deleted behind the open editor, so the post below finds no record to update.
        o.db.exec("DELETE FROM Klijent WHERE ID_Klijenta=3");
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        post(f->DBNavigator1);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTexts().size(), 1);
        QVERIFY(driver.seenText().contains("vise ne postoji"));
        // No retry is offered because the record is gone; for the same reason the navigator is
        // disabled and no unconfirmed change remains, so closing asks nothing.
        QVERIFY(!driver.seenText().contains("ponovi"));
        QCOMPARE(f->TelefonEdit->text(), QString("064 555"));
        QCOMPARE(f->ImeEdit->text(), QString("Mila"));
        QVERIFY(!f->DBNavigator1->isEnabled());
        QVERIFY(!f->hasUnconfirmedChanges());
        QTest::keyClick(f->TelefonEdit, Qt::Key_S, Qt::ControlModifier); // nothing to answer
        QPointer<QMdiSubWindow> window = f->subWindow();
        window->close();
        // The QPointer turns null once the subwindow is deleted, which the poll waits for; closing
        // must not bring the row back.
        QTRY_VERIFY(window.isNull());
        QCOMPARE(o.count("SELECT count(*) FROM Klijent WHERE ID_Klijenta=3"), 0);
    }

    void fieldsAreNamedAndInOrder()
    {
        Office o(currentEngine());
        TKlijentForm *f = o.open<TKlijentForm>(ListViewType::Klijent, 1);
        // The list is in tab order: each field's accessible name is checked, and so is each pair
        // of neighbours in the focus chain, eight pairs for the nine fields.
        const QList<QPair<BoundEdit *, QString>> expected{
            {f->ImeEdit, "Ime"},           {f->PrezimeEdit, "Prezime"},      {f->NazivEdit, "Naziv"},
            {f->TelefonEdit, "Telefon"},   {f->AdresaEdit, "Adresa"},        {f->LicnaKartaEdit, "Broj licne karte"},
            {f->PasosEdit, "Broj pasosa"}, {f->ZiroRacunEdit, "Ziro racun"}, {f->NapomenaEdit, "Napomena"}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(expected[i].first->accessibleName(), expected[i].second);
            if (i > 0)
                QCOMPARE(expected[i - 1].first->nextInFocusChain(), expected[i].first);
        }
    }
};

QTEST_MAIN(TestKlijentForm)
#include "tst_klijentform.moc"
