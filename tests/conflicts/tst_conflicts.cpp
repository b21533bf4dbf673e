// The conflict-of-interest check as the user meets it: the warning after a
// client or a case is saved through the real editors, the list it opens, and
// the check dialog with its printable list.
#include "../editors/EditorFixture.h"
#include "binding/BoundControls.h"
#include "conflicts/ConflictList.h"
#include "conflicts/ConflictWatch.h"
#include "conflicts/ProveraSukobaUnit.h"
#include "conflicts/SukobUnit.h"
#include "editors/KlijentUnit.h"
#include "editors/PredmetUnit.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTimer>

using namespace EditorTest;
using namespace TestSupport;

namespace {

// The editor context as the program makes it, with the conflict check watching the editors.
struct WatchedOffice
{
    // Members are built in the order declared and torn down in reverse. db and area come before
    // watch, which takes their addresses, and watch comes before context, whose editor factory
    // calls it.
    TempSettingsScope settings;
    TestDatabase db{currentEngine()};
    FixedClock clock{Now};
    DOptions options;
    QMdiArea area;
    ConflictWatch watch{&db.connection(), &area};
    // Every editor the context makes is handed to watch.watch before it is returned, so the
    // conflict check sees each client and case editor the test opens. The lambda names context
    // itself, which works because it only runs after the fixture is built.
    EditorContext context{options, db.connection(), area, [this](ListViewType kind, quint8 mode, int id) {
                              return watch.watch(MakeEditor(context, kind, mode, id));
                          }};

    WatchedOffice()
    {
        // Client 3 is already the opposing party of case 10, with the names the other way round
        // ("Djordjevic Jovan"). Case 11's opposing party "Lukić" is close to, but not the same as,
        // client 1's surname "Ljubić".
        addClient(db, {.id = 1, .ime = "Marko", .prezime = "Ljubić"});
        addClient(db, {.id = 2, .ime = "Ana", .prezime = "Perić"});
        addClient(db, {.id = 3, .ime = "Jovan", .prezime = "Djordjevic"});
        addCase(db, 1,
                {.id = 10,
                 .poslovniBroj = "P 10/2020",
                 .naziv = "Dug",
                 .suprotnaStrana = "Djordjevic Jovan",
                 .zavrsen = true});
        addCase(db, 1, {.id = 11, .poslovniBroj = "P 11/2025", .naziv = "Zakup", .suprotnaStrana = "Lukić"});
        addCase(db, 2, {.id = 12, .poslovniBroj = "P 12/2025", .naziv = "Naknada", .suprotnaStrana = "Nikola Nikolić"});
        // A case the watch asks for is opened in the same editor context. The list test below
        // relies on this to find a TPredmetForm with RecordId 10.
        QObject::connect(&watch, &ConflictWatch::caseRequested, &area,
                         [this](int id) { OpenRecordEditor(context, ListViewType::Predmet, id); });
        area.resize(1000, 700);
        area.show();
    }
    // Dialogs a test left open are closed and sub-windows are shut. Posted deferred deletes are
    // then flushed, so widgets scheduled for deletion go before watch, db and area are destroyed.
    // The cleanup check that no top-level window stays visible depends on this.
    ~WatchedOffice()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w))
                w->close();
        area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename Form>
    Form *editor()
    {
        // Returns the first sub-window, in creation order, whose widget is a Form, or nullptr when
        // no such editor is open.
        for (QMdiSubWindow *w : area.subWindowList(QMdiArea::CreationOrder))
            if (auto *f = qobject_cast<Form *>(w->widget()))
                return f;
        return nullptr;
    }
    template <typename Dialog>
    static Dialog *openDialog()
    {
        // Only a visible dialog counts, so a dialog that was closed but not yet deleted is not
        // returned.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<Dialog *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
};

// Types text with letters beyond Latin-1 as a keyboard's input method hands them over.
void typeText(QWidget *field, const QString &text)
{
    field->setFocus();
    // One commit string inserts the whole text at once. Key clicks would have to send each
    // non-Latin-1 letter as a key event.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// The texts of the message boxes that came up within `ms` (each one answered, so the test fails instead of hanging).
QStringList messagesWithin(int ms)
{
    // An empty result means no message box came up within the wait. A box that comes later is not
    // counted.
    ModalDriver driver;
    driver.answerEveryMessageBox();
    QTest::qWait(ms);
    return driver.seenTexts();
}

// Each top-level row becomes its cells joined by '|'. An empty cell shows as two bars side by
// side, as in "Jovan Djordjevic|||Jovan Djordjevic".
QStringList rowTexts(ConflictList *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

// initTestCase_data supplies global rows, so every test below runs once for each engine row from
// addEngineRows.
class TestConflicts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { addEngineRows(); }
    // QTRY_COMPARE waits until every visible top-level widget has gone, so a dialog a test leaves
    // open fails the test.
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    // A new client who is the opposing party of a case: saved, then warned; the list opens the case.
    void newClientWarnsAfterTheSaveAndListsTheCases()
    {
        WatchedOffice o;
        o.area.show();
        OpenNewRecordEditor(o.context, ListViewType::Klijent, 0);
        auto *form = o.editor<TKlijentForm>();
        QVERIFY(form);
        type(form->ImeEdit, QStringLiteral("Jovan"));
        // The surname contains Đ and ć, letters outside Latin-1, so it goes through typeText
        // rather than type.
        typeText(form->PrezimeEdit, QStringLiteral("Đorđević"));
        ModalDriver modal;
        // The answer is armed before the save, because the warning comes up as a modal box.
        modal.pressOnNextModal(QStringLiteral("Prikazi listu"));
        post(form->DBNavigator1);
        // The save is not held up: the row is there before anyone answers.
        QCOMPARE(o.db.scalar("SELECT count(*) FROM Klijent WHERE Prezime='Đorđević'"), 1);
        QTRY_VERIFY(modal.handled());
        QCOMPARE(modal.seenTitle(), QStringLiteral("Sukob interesa"));
        QVERIFY2(modal.seenText().contains(QStringLiteral("klijent \"Jovan Đorđević\" je suprotna strana")),
                 qPrintable(modal.seenText()));
        // The stored "Djordjevic Jovan" is matched to the typed "Jovan Đorđević" even though the
        // name order and the spelling of Đ/đ differ.
        QVERIFY(modal.seenText().contains(QStringLiteral("P 10/2020 Dug (klijent Marko Ljubić, suprotna strana "
                                                         "Djordjevic Jovan), zavrsen")));
        QCOMPARE(form->Mode, 1);

        ConflictCasesDialog *list = nullptr;
        // QTRY_VERIFY polls, because the list dialog appears only after the warning's button has
        // been pressed.
        QTRY_VERIFY((list = WatchedOffice::openDialog<ConflictCasesDialog>()));
        QCOMPARE(rowTexts(list->Lista),
                 QStringList{"isto ime|suprotna strana|Djordjevic Jovan|P 10/2020|Dug|Marko Ljubić|zavrsen"});
        QVERIFY(!list->PorukaLabel->text().isEmpty());
        // Emitting itemActivated directly stands in for a double click on the first row. The case
        // editor that then appears is for case 10, the case named in that row.
        emit list->Lista->itemActivated(list->Lista->topLevelItem(0), 0);
        auto *opened = o.editor<TPredmetForm>();
        QVERIFY(opened);
        QCOMPARE(opened->RecordId, 10);
        // Closing through the button leaves no visible dialog for cleanup to find.
        list->ZatvoriButton->click();
    }

    // A stored client who matches: saving other fields says nothing; a new name is checked again.
    void storedClientIsCheckedOnlyWhenRenamed()
    {
        WatchedOffice o;
        // Client 3 already matches case 10. Saving this client without a change of name must stay
        // silent.
        OpenRecordEditor(o.context, ListViewType::Klijent, 3);
        auto *form = o.editor<TKlijentForm>();
        QVERIFY(form);
        type(form->TelefonEdit, QStringLiteral("011 123"));
        post(form->DBNavigator1);
        // A save that changes only the phone number shows no message box within 100 ms, and the
        // row is still written.
        QCOMPARE(messagesWithin(100), QStringList());
        QCOMPARE(o.db.scalar("SELECT count(*) FROM Klijent WHERE Telefon='011 123'"), 1);

        form->ImeEdit->setFocus();
        form->ImeEdit->selectAll();
        // The first name is emptied, so the warning names the client by surname alone, "LUKIC",
        // with no leading blank.
        QTest::keyClick(form->ImeEdit, Qt::Key_Backspace);
        form->PrezimeEdit->selectAll();
        // "LUKIC" has no mark and is in capitals, yet it still matches the opposing party "Lukić"
        // of case 11.
        type(form->PrezimeEdit, QStringLiteral("LUKIC"));
        ModalDriver modal;
        modal.pressOnNextModal(QStringLiteral("Zatvori"));
        post(form->DBNavigator1);
        QTRY_VERIFY(modal.handled());
        QVERIFY2(modal.seenText().contains(QStringLiteral("klijent \"LUKIC\" je suprotna strana u predmetima:\n"
                                                          "- P 11/2025 Zakup (klijent Marko Ljubić, suprotna strana "
                                                          "Lukić)\n")),
                 qPrintable(modal.seenText()));
        QVERIFY(!WatchedOffice::openDialog<ConflictCasesDialog>());
        QCOMPARE(o.db.scalar("SELECT count(*) FROM Klijent WHERE Prezime='LUKIC'"), 1);
    }

    // A case whose opposing party is a client of the office; Lukić is not Ljubić.
    void caseWithAClientAsOpposingPartyWarns()
    {
        WatchedOffice o;
        OpenRecordEditor(o.context, ListViewType::Predmet, 11);
        auto *form = o.editor<TPredmetForm>();
        QVERIFY(form);
        type(form->DBEdit5, QStringLiteral("Osnovni sud")); // Lukić stays: no client of that name
        post(form->DBNavigator);
        QCOMPARE(messagesWithin(100), QStringList());

        form->DBEdit4->selectAll();
        // The opposing party is replaced with a text that names client 2 surname first. typeText
        // is used because of the ć.
        typeText(form->DBEdit4, QStringLiteral("Perić Ana"));
        ModalDriver modal;
        modal.pressOnNextModal(QStringLiteral("Prikazi listu"));
        post(form->DBNavigator);
        QTRY_VERIFY(modal.handled());
        QVERIFY2(modal.seenText().contains(QStringLiteral("suprotna strana \"Perić Ana\" je klijent kancelarije:\n"
                                                          "- Ana Perić: P 12/2025 Naknada")),
                 qPrintable(modal.seenText()));
        ConflictCasesDialog *list = nullptr;
        QTRY_VERIFY((list = WatchedOffice::openDialog<ConflictCasesDialog>()));
        // The row's kind is "klijent" and its status is "u radu", because case 12 was seeded
        // without zavrsen.
        QCOMPARE(rowTexts(list->Lista), QStringList{"isto ime|klijent|Ana Perić|P 12/2025|Naknada|Ana Perić|u radu"});
        list->close();
    }

    // The check dialog: a prospective client's name against clients and opposing parties.
    void checkDialogFindsAndPrints()
    {
        WatchedOffice o;
        o.watch.openCheck();
        auto *check = WatchedOffice::openDialog<ConflictCheckDialog>();
        QVERIFY(check);
        // A second openCheck while the dialog is open brings back the same dialog instead of
        // opening another.
        o.watch.openCheck(); // one dialog only
        QCOMPARE(WatchedOffice::openDialog<ConflictCheckDialog>(), check);

        check->ProveriButton->click();
        // Checking with an empty name only shows this prompt, and printing stays disabled.
        QCOMPARE(check->RezultatLabel->text(), QStringLiteral("Upisite ime i prezime ili naziv."));
        QVERIFY(!check->StampaButton->isEnabled());

        type(check->ImeEdit, QStringLiteral("ljubic"));
        QTest::keyClick(check->ImeEdit, Qt::Key_Return); // Enter checks
        // The lower-case "ljubic" without its mark finds client 1 once for each of the client's
        // two cases. Both rows are marked "moguce isto ime", which the summary counts as 0 and 2.
        QCOMPARE(rowTexts(check->Lista),
                 (QStringList{"moguce isto ime|klijent|Marko Ljubić|P 10/2020|Dug|Marko Ljubić|zavrsen",
                              "moguce isto ime|klijent|Marko Ljubić|P 11/2025|Zakup|Marko Ljubić|u radu"}));
        QCOMPARE(check->RezultatLabel->text(), QStringLiteral("Podudaranja: 2 (isto ime: 0, moguce isto ime: 2)."));

        // "Dordevic" is matched as "isto ime" both to client 3 and to case 10's opposing party.
        // The client has no case, so the case cells are empty and the status is "bez predmeta".
        check->ImeEdit->setText(QStringLiteral("Jovan Dordevic"));
        check->ProveriButton->click();
        QCOMPARE(rowTexts(check->Lista),
                 (QStringList{"isto ime|klijent|Jovan Djordjevic|||Jovan Djordjevic|bez predmeta",
                              "isto ime|suprotna strana|Djordjevic Jovan|P 10/2020|Dug|Marko Ljubić|zavrsen"}));
        // The printable page is built from the same rows, with the list's cells laid out as table
        // cells.
        const QString page = check->Lista->html(QStringLiteral("Provera"));
        QVERIFY(page.contains(QStringLiteral("<td>Djordjevic Jovan</td><td>P 10/2020</td>")));

        // Print preview: the modal preview comes up and is closed.
        ModalDriver modal;
        // The handler checks that the modal is a print preview and closes it. The QVERIFY inside
        // the lambda only returns from the lambda.
        modal.onNextModal([](QWidget *w) {
            QVERIFY(qobject_cast<QPrintPreviewDialog *>(w));
            w->close();
        });
        check->StampaButton->click();
        QTRY_VERIFY(modal.handled());

        check->ImeEdit->setText(QStringLiteral("Neko Drugi"));
        check->ProveriButton->click();
        // A name that matches nothing gives this message and empties the list left from the
        // previous check.
        QCOMPARE(check->RezultatLabel->text(), QStringLiteral("Nema klijenta ni suprotne strane sa tim imenom."));
        QCOMPARE(check->Lista->topLevelItemCount(), 0);
        check->ZatvoriButton->click();
    }
};

QTEST_MAIN(TestConflicts)
#include "tst_conflicts.moc"
