// The template editor: a new template, its document buttons by state, and
// "Dokument..." and "Povezi..." on real files and modal windows.
#include "DocumentOffice.h"
#include "binding/BoundControls.h"
#include "documents/SablonUnit.h"

#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

using namespace DocumentTest;
using namespace EditorTest;
using namespace TestSupport;

namespace {

// "on" or "off" when both document buttons agree, else "on/off".
QString documentButtons(TSablonForm *f)
{
    // Each button adds "on" or "off" in the order TextButton, AttachButton; removeDuplicates then
    // folds two equal states into one, so the result is "on" or "off" when they agree, "on/off"
    // when only TextButton is enabled and "off/on" when only AttachButton is.
    QStringList states;
    for (QToolButton *b : {f->TextButton, f->AttachButton})
        states << (b->isEnabled() ? "on" : "off");
    states.removeDuplicates();
    return states.join(u'/');
}

} // namespace

// Each test builds its own DocumentOffice and drives TSablonForm through its buttons, navigator
// and modal windows; those windows are answered by a ModalDriver whose handlers are set before the
// click that raises them.
class TestSablonForm : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs every test function once for each row added here, so each test is repeated for
    // each row of addEngineRows().
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Runs after each test function; QTRY_COMPARE polls until visibleTopLevelCount() is zero, so a
    // window a test leaves open fails that test rather than the one after it.
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    void newTemplateThenStored()
    {
        DocumentOffice o;
        // Id 0 opens the form on a record that is not stored yet; the checks that follow cover its
        // defaults: the title for a new template, the date of Now, both document buttons off and
        // the name field's base colour.
        auto *f = o.openNew<TSablonForm>(ListViewType::Sablon, 0);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Dodavanje novog sablona"));
        QCOMPARE(f->DateTimePicker->date(), Now.date());
        // Both are off before the first post; once the record is posted they turn on, as checked
        // after the post.
        QCOMPARE(documentButtons(f), QString("off"));
        QCOMPARE(baseOf(f->DBEdit2), Aqua);

        type(f->DBEdit2, "Punomocje");
        post(f->DBNavigator1);
        const int key = f->RecordId;
        // RecordId holds the key the post gave the new row; the office starts with templates 7 and
        // 8 (the discard test counts two rows), so a key above 8 shows the row came after them.
        QVERIFY(key > 8);
        // Exactly one row must match the typed name, the picker's default date stored at midnight,
        // and a NULL Opis, since no description was typed.
        QCOMPARE(o.count(QString("SELECT count(*) FROM Sablon WHERE ID_Sablona=%1 AND Ime_sablona='Punomocje' AND "
                                 "Datum_kreiranja='2026-12-15 00:00:00' AND Opis IS NULL")
                             .arg(key)),
                 1);
        // After the post the title switches from the new-template text to "Sablon: " plus the
        // stored name.
        QCOMPARE(f->windowTitle(), QString("Sablon: Punomocje"));
        QCOMPARE(documentButtons(f), QString("on"));
        QVERIFY(!o.folder.exists(QString("sabloni/%1.doc").arg(key))); // saving makes no file
    }

    void discardingANewTemplateSaysSoInItsOwnWords()
    {
        DocumentOffice o;
        auto *f = o.openNew<TSablonForm>(ListViewType::Sablon, 0);
        // A QPointer turns null when the sub-window is deleted, which is how its closing is
        // observed after discard.
        QPointer<QMdiSubWindow> window = f->subWindow();
        ModalDriver driver;
        // Armed before discard, because the notice appears during discard and has to be answered
        // there.
        driver.pressOnNextModal("OK");
        discard(f->DBNavigator1);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Informacija"));
        QCOMPARE(driver.seenText(), QString("Odustali ste od unosenja novog sablona. Podaci nisu promenjeni!"));
        // QTRY_VERIFY keeps processing events and retries until the window is gone.
        QTRY_VERIFY(window.isNull());
        // Still the two fixture rows: discarding inserted nothing.
        QCOMPARE(o.count("SELECT count(*) FROM Sablon"), 2);
    }

    // Both document buttons follow the record's editing state: off from the first change until a
    // post or a discard ends it.
    void documentButtonsOnlyWhileNotEdited()
    {
        DocumentOffice o;
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 8);
        QCOMPARE(f->windowTitle(), QString("Sablon: Zalba"));
        QCOMPARE(f->DateTimePicker->date(), QDate(2026, 1, 11));
        QCOMPARE(documentButtons(f), QString("on"));
        // Changing only the date, with no typing, is enough to put the record into editing and
        // turn both buttons off.
        f->DateTimePicker->setDate(QDate(2026, 2, 1));
        QCOMPARE(documentButtons(f), QString("off"));
        post(f->DBNavigator1);
        // The new date is stored at midnight; the post ends editing, so the buttons come back on.
        QCOMPARE(o.count("SELECT count(*) FROM Sablon WHERE ID_Sablona=8 AND Datum_kreiranja='2026-02-01 00:00:00'"),
                 1);
        QCOMPARE(documentButtons(f), QString("on"));
        type(f->DBEdit2, "x");
        QCOMPARE(documentButtons(f), QString("off"));
        // Discard restores the stored name "Zalba" and ends editing.
        discard(f->DBNavigator1);
        QCOMPARE(f->DBEdit2->text(), QString("Zalba"));
        QCOMPARE(documentButtons(f), QString("on"));
    }

    void dokumentNeverOffersTheTemplateItself()
    {
        DocumentOffice o;
        // Template 9 is added so the chooser has more than one other template to list.
        addTemplate(o.db, {.id = 9, .imeSablona = "Predlog"});
        // With template 7's file gone the button has to ask what to start from; with the file
        // present it opens it at once, as the next test shows.
        QFile::remove(o.folder.path("sabloni/7.doc"));
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 7);
        ModalDriver driver;
        QStringList offered;
        // chooseTemplate picks "Prazan dokument" and records every offered name in offered.
        driver.onNextModal(chooseTemplate("Prazan dokument", &offered));
        f->TextButton->click();
        QVERIFY(driver.handled());
        // The blank choice comes first, then templates 8 and 9 by name; template 7, the one being
        // edited, is absent.
        QCOMPARE(offered, (QStringList{"Prazan dokument", "Zalba", "Predlog"}));
        const QString document = o.folder.path("sabloni/7.doc");
        // The blank choice writes Blank into sabloni/7.doc, and that one path is handed to the
        // opener.
        QCOMPARE(readFile(document), Blank);
        QCOMPARE(o.opened.paths, QStringList{document});
    }

    void dokumentOpensAnExistingFileAtOnce()
    {
        DocumentOffice o;
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 7);
        ModalDriver driver;
        driver.onNextModal([](QWidget *w) { w->close(); }); // a window that came would be closed and counted
        // Template 7's file exists, so the click goes straight to the opener.
        f->TextButton->click();
        QCOMPARE(o.opened.paths, QStringList{o.folder.path("sabloni/7.doc")});
        // No modal window was seen and the file still holds TuzbaText, so nothing was copied over
        // it.
        QVERIFY(driver.seenTitles().isEmpty());
        QCOMPARE(readFile(o.folder.path("sabloni/7.doc")), TuzbaText);
    }

    void dokumentCopiesAnotherTemplateAndCancelMakesNothing()
    {
        DocumentOffice o;
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 8);
        const QStringList before = o.folder.entries();
        ModalDriver driver;
        // This chooser returns no template; the folder listing must equal the one taken before the
        // click, and nothing is opened.
        driver.onNextModal(chooseTemplate(QString()));
        f->TextButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(o.folder.entries(), before);
        QVERIFY(o.opened.paths.isEmpty());

        // Choosing "Tuzba" copies template 7's document, the TuzbaText bytes seen in the previous
        // test, to sabloni/8.doc and opens it.
        driver.onNextModal(chooseTemplate("Tuzba"));
        f->TextButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(readFile(o.folder.path("sabloni/8.doc")), TuzbaText);
        QCOMPARE(o.opened.paths, QStringList{o.folder.path("sabloni/8.doc")});
    }

    void poveziOffersEveryFileType()
    {
        DocumentOffice o;
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 8);
        // A plain text file outside sabloni/ is picked to show that a file of any kind is
        // accepted.
        const QString notes = o.folder.path("beleske.txt");
        writeFile(notes, "obicni tekst");
        ModalDriver driver;
        FileChoice seen;
        // Two handlers are queued: the file dialog gets notes and reports its start folder and
        // filters in seen, then the notice that follows gets OK.
        driver.onNextModal(chooseFile(notes, &seen));
        driver.pressOnNextModal("OK");
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles(), (QStringList{"Pronadji sablon", "Informacija"}));
        QCOMPARE(driver.seenText(), QString("Sablon je uspesno povezan."));
        // The dialog starts in the office folder, given as an absolute path with native
        // separators.
        QCOMPARE(seen.folder, QDir::toNativeSeparators(QDir(o.folder.folder.path()).absolutePath()));
        // One filter that names no .doc and holds a "*" wildcard, so any file can be picked; on
        // failure the message lists the filters.
        QVERIFY2(seen.filters.size() == 1 && !seen.filters.constFirst().contains(".doc") &&
                     seen.filters.constFirst().contains("*"),
                 qPrintable(seen.filters.join(" | ")));
        // The text file's bytes land in sabloni/8.doc, under the .doc name.
        QCOMPARE(readFile(o.folder.path("sabloni/8.doc")), QByteArray("obicni tekst"));

        // Now it has a document: "Ne" keeps it.
        driver.pressOnNextModal("Ne");
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Potvrda"));
        QCOMPARE(driver.seenText(), QString("Sablon vec postoji! Da li ste sigurni da zelite da vezete novi sablon?"));
        // seenTitles keeps counting across clicks: two from the first link plus this confirmation
        // make three, so answering "Ne" raised no file dialog.
        QCOMPARE(driver.seenTitles().size(), 3);
        QCOMPARE(readFile(o.folder.path("sabloni/8.doc")), QByteArray("obicni tekst"));
    }

    // A template made from a .docx template is a copy with its fields as
    // they are; "Povezi..." keeps the chosen file's suffix.
    void aDocxTemplateStaysADocx()
    {
        // Template 9 gets a .docx copy of the real template file, so choosing "Punomocje" for
        // template 8 copies a .docx.
        DocumentOffice o;
        addTemplate(o.db, {.id = 9, .imeSablona = "Punomocje"});
        const QString docx = QStringLiteral(VESTARA_SOURCE_DIR "/tests/documents/templates/sablon.docx");
        QVERIFY(QFile::copy(docx, o.folder.path("sabloni/9.docx")));
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 8);
        ModalDriver driver;
        driver.onNextModal(chooseTemplate("Punomocje"));
        f->TextButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles().size(), 1); // no word on fields: they are kept
        // The copy is byte for byte under the source's .docx suffix, so its fields stay unfilled.
        QCOMPARE(readFile(o.folder.path("sabloni/8.docx")), readFile(docx));
        QCOMPARE(o.opened.paths, QStringList{o.folder.path("sabloni/8.docx")});

        // Template 7's .doc replaced by an .odt: one document, the .odt.
        const QString odt = QStringLiteral(VESTARA_SOURCE_DIR "/tests/documents/templates/sablon.odt");
        f = o.open<TSablonForm>(ListViewType::Sablon, 7);
        FileChoice seen;
        // Three handlers in order: "Da" on the replace confirmation raised because 7.doc exists,
        // the .odt in the file dialog, and OK on the success notice.
        driver.pressOnNextModal("Da");
        driver.onNextModal(chooseFile(odt, &seen));
        driver.pressOnNextModal("OK");
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenText(), QString("Sablon je uspesno povezan."));
        QCOMPARE(readFile(o.folder.path("sabloni/7.odt")), readFile(odt));
        // The old .doc is removed, leaving one document for template 7.
        QVERIFY(!o.folder.exists("sabloni/7.doc"));
    }

    void poljaListsTheFieldsAndCopiesOne()
    {
        DocumentOffice o;
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 7);
        // The fields button is enabled on a stored template; the handler below reads its list and
        // copies from it.
        QVERIFY(f->PoljaButton->isEnabled());
        QCOMPARE(f->PoljaButton->text(), QString("Polja..."));
        QStringList listed;
        QString copied, enterCopied;
        ModalDriver driver;
        driver.onNextModal([&](QWidget *w) {
            auto *list = w->findChild<QTreeWidget *>("PoljaList");
            // QVERIFY inside the lambda returns only from the lambda on failure, ending the
            // handler early while the failure is still recorded.
            QVERIFY(list);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                listed << list->topLevelItem(i)->text(0);
                // Column 1 of every row must carry text next to the field name.
                QVERIFY(!list->topLevelItem(i)->text(1).isEmpty());
            }
            // findItems(...).value(0) gives nullptr when the field is not listed, which clears the
            // selection instead of selecting anything.
            list->setCurrentItem(list->findItems("{{Sledece_rociste}}", Qt::MatchExactly).value(0));
            QVERIFY(pressButton(w, "Kopiraj"));
            copied = QGuiApplication::clipboard()->text();
            // Enter on the list copies too, and leaves the list open.
            list->setCurrentItem(list->topLevelItem(0));
            QTest::keyClick(list, Qt::Key_Return);
            enterCopied = QGuiApplication::clipboard()->text();
            QVERIFY(w->isVisible());
            QVERIFY(pressButton(w, "Zatvori"));
        });
        f->PoljaButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Polja sablona"));
        // Seventeen fields in the order the list shows them: client, case, filing, then Danas and
        // Sledece_rociste; the fields test checks the same names against TemplateFields::all().
        QCOMPARE(listed, (QStringList{"{{Klijent.Ime}}", "{{Klijent.Prezime}}", "{{Klijent.Naziv}}",
                                      "{{Klijent.Adresa}}", "{{Klijent.Telefon}}", "{{Klijent.Broj_licne_karte}}",
                                      "{{Klijent.Ziro_racun}}", "{{Predmet.Poslovni_broj}}", "{{Predmet.Naziv}}",
                                      "{{Predmet.Nadlezni_sud}}", "{{Predmet.Sudija}}", "{{Predmet.Suprotna_strana}}",
                                      "{{Predmet.Datum_formiranja}}", "{{Podnesak.Ime_podneska}}",
                                      "{{Podnesak.Datum_kreiranja}}", "{{Danas}}", "{{Sledece_rociste}}"}));
        QCOMPARE(copied, QString("{{Sledece_rociste}}"));
        QCOMPARE(enterCopied, QString("{{Klijent.Ime}}"));
    }

    // The name has the focus first; Tab goes on to "Dokument..." and passes
    // the picker by, which its label's mnemonic reaches; every field is named.
    void keyboardOrder()
    {
        DocumentOffice o;
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 7);
        QCOMPARE(f->focusWidget(), f->DBEdit2);
        QList<QWidget *> visited;
        // Walks the focus chain from the name field back round to it, keeping widgets of f that
        // take Tab focus and are visible in it, so visited holds the Tab order after the name
        // field.
        for (QWidget *w = f->DBEdit2->nextInFocusChain(); w != f->DBEdit2; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(f) && f->isAncestorOf(w))
                visited << w;
        }
        // Index 0: the first Tab from the name lands on "Dokument...".
        QCOMPARE(visited.indexOf(f->TextButton), 0);
        QVERIFY(visited.contains(f->AttachButton));
        QVERIFY(visited.contains(f->PoljaButton));
        QVERIFY(visited.contains(f->ExitButton));
        QVERIFY(!visited.contains(f->DateTimePicker));
        auto *label = f->findChild<QLabel *>("Label1");
        // The '&' makes Alt+D a mnemonic that moves focus to the buddy, the date picker, which Tab
        // passes by.
        QCOMPARE(label->text(), QString("&Datum:"));
        QCOMPARE(label->buddy(), f->DateTimePicker);
        QCOMPARE(f->DBEdit2->accessibleName(), QString("Ime sablona"));
        QCOMPARE(f->TextButton->toolTip(), QString("Otvori dokument"));
        QCOMPARE(f->AttachButton->toolTip(), QString("Povezi sa spoljnim dokumentom"));
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because a Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestSablonForm)
#include "tst_sablonform.moc"
