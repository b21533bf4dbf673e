// The filing editor: its bindings and header, the document buttons by state,
// and the three document commands on real files and modal windows.
#include "DocumentOffice.h"
#include "ZipFiles.h"
#include "binding/BoundControls.h"
#include "documents/PodnesakUnit.h"
#include "ui/FileOpener.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace DocumentTest;
using namespace EditorTest;
using namespace TestSupport;

namespace {

// "on" or "off" when the three document buttons agree, else "on/off".
QString documentButtons(TpodnesakForm *f)
{
    QStringList states;
    for (QToolButton *b : {f->DokumentButton, f->AttachButton, f->SaveAsSablonButton})
        states << (b->isEnabled() ? "on" : "off");
    // removeDuplicates keeps first occurrences in their order, so on, off, on collapses to
    // "on/off" and off, on, off to "off/on". A mixed result therefore starts with the Dokument
    // button's own state.
    states.removeDuplicates();
    return states.join(u'/');
}

} // namespace

// Each test drives a real filing editor through a DocumentOffice, which holds the database, the
// program folder and the list of paths it was asked to open. Answers to modal windows are queued
// on a ModalDriver before the click that raises them, and handled() is checked after the click.
class TestPodnesakForm : public QObject
{
    Q_OBJECT

private slots:
    // Adds one global data row per database engine, so every test below runs once for each engine.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Each test must leave no visible top-level window behind. QTRY_COMPARE keeps polling, so
    // windows that close after the test body returns still count as closed.
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    // A filing opened as new under case 10 shows that case and its client, and starts on the
    // fixture clock's day. Its three document buttons stay off until the row is posted. The post
    // gives it a key, switches Mode and the title, and hands the record to the same window.
    void newFilingUnderItsCaseThenStored()
    {
        DocumentOffice o;
        auto *f = o.openNew<TpodnesakForm>(ListViewType::Podnesak, 10);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Dodavanje novog podneska"));
        QCOMPARE(f->PredmetLabel->text(), QString("Razvod"));
        QCOMPARE(f->KlijentLabel->text(), QString("Ana Perić     Agencija"));
        QCOMPARE(f->DateTimePicker->date(), Now.date());
        // The name field carries the Aqua base colour that baseOf reads back.
        QCOMPARE(baseOf(f->DBEdit2), Aqua);
        QCOMPARE(documentButtons(f), QString("off"));

        type(f->DBEdit2, "Odgovor na tuzbu");
        post(f->DBNavigator1);
        // RecordId holds the key the post produced. It must be above 41, so it is neither of the
        // stored filings 40 and 41 that the other tests open.
        const int key = f->RecordId;
        QVERIFY(key > 41);
        // The stored row ties the new key to case 10 and keeps only the picker's day with a zero
        // time. Template rows, further below, keep the full clock time.
        QCOMPARE(o.count(QString("SELECT count(*) FROM Podnesak WHERE ID_Podneska=%1 AND ID_Predmeta=10 AND "
                                 "Ime_podneska='Odgovor na tuzbu' AND Datum_kreiranja='2026-12-15 00:00:00'")
                             .arg(key)),
                 1);
        // After the post Mode is 1, the title names the filing, and the buttons come on.
        QCOMPARE(f->Mode, quint8(1));
        QCOMPARE(f->windowTitle(), QString("Podnesak: Odgovor na tuzbu"));
        QCOMPARE(documentButtons(f), QString("on"));
        // Posting alone creates no client folder: the folder still holds only what the fixture
        // started with.
        QCOMPARE(o.folder.entries(), (QStringList{"dokumenti", "sabloni", "sabloni/0.doc", "sabloni/7.doc"}));
        // The lists open the stored filing in this very window.
        QCOMPARE(o.open<TpodnesakForm>(ListViewType::Podnesak, key), f);
    }

    // Any edit to a bound field, the date as much as the name, turns all three document buttons
    // off. Discarding or posting turns them back on.
    void documentButtonsOnlyWhileNotEdited()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        QCOMPARE(f->windowTitle(), QString("Podnesak: Tuzba"));
        // The stored date and parent case (10) are loaded into the editor.
        QCOMPARE(f->DateTimePicker->date(), QDate(2026, 11, 2));
        QCOMPARE(f->ParentId, 10);
        QCOMPARE(documentButtons(f), QString("on"));

        // Setting the date alone makes the record edited: the buttons go off and the navigator bar
        // becomes usable.
        f->DateTimePicker->setDate(QDate(2026, 11, 20));
        QCOMPARE(documentButtons(f), QString("off"));
        QVERIFY(barEnabled(f->DBNavigator1));
        // Discard brings back the stored date along with the buttons.
        discard(f->DBNavigator1);
        QCOMPARE(f->DateTimePicker->date(), QDate(2026, 11, 2));
        QCOMPARE(documentButtons(f), QString("on"));

        // Appending to the name is another edit; after the post the title follows the new name.
        type(f->DBEdit2, " 2");
        QCOMPARE(documentButtons(f), QString("off"));
        post(f->DBNavigator1);
        QCOMPARE(documentButtons(f), QString("on"));
        QCOMPARE(f->windowTitle(), QString("Podnesak: Tuzba 2"));
    }

    // Filing 40 has no document yet, so the first click asks for a template. "Prazan dokument" is
    // offered ahead of the template names. Choosing it copies the fixture's blank document to
    // dokumenti/1/40.doc, then asks for that path to be opened.
    void dokumentMakesTheDocumentFromTheBlankOneThenOpensIt()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        const QString document = o.folder.path("dokumenti/1/40.doc");
        ModalDriver driver;
        QStringList offered;
        // chooseTemplate both picks the named entry and records every offered name into offered.
        driver.onNextModal(chooseTemplate("Prazan dokument", &offered));
        f->DokumentButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(offered, (QStringList{"Prazan dokument", "Tuzba", "Zalba"}));
        QCOMPARE(readFile(document), Blank);
        // opened.paths lists each path the editor asked the opener to open, in order.
        QCOMPARE(o.opened.paths, QStringList{document});

        // The second click opens the same file without asking: a window that came would be closed and counted.
        driver.onNextModal([](QWidget *w) { w->close(); });
        f->DokumentButton->click();
        QCOMPARE(o.opened.paths, (QStringList{document, document}));
        // seenTitles accumulates across clicks; a size of 1 means the second click raised no
        // window at all.
        QCOMPARE(driver.seenTitles().size(), 1);
        QCOMPARE(readFile(document), Blank);
    }

    // Filing 41 belongs to client 2, so its document lands in dokumenti/2. Choosing "Tuzba" copies
    // that template's file unchanged.
    void dokumentFromATemplate()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 41);
        ModalDriver driver;
        driver.onNextModal(chooseTemplate("Tuzba"));
        f->DokumentButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(readFile(o.folder.path("dokumenti/2/41.doc")), TuzbaText);
        QCOMPARE(o.opened.paths, QStringList{o.folder.path("dokumenti/2/41.doc")});
    }

    // An empty choice cancels the template dialog. The client folder dokumenti/2 exists all the
    // same, because building the store for the filing creates it. No document is made and nothing
    // is opened.
    void dokumentCancelledLeavesOnlyTheClientFolder()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 41);
        ModalDriver driver;
        driver.onNextModal(chooseTemplate(QString()));
        f->DokumentButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(o.folder.entries(),
                 (QStringList{"dokumenti", "dokumenti/2", "sabloni", "sabloni/0.doc", "sabloni/7.doc"}));
        QVERIFY(o.opened.paths.isEmpty());
    }

    // "Zalba" is listed, but its file sabloni/8.doc is absent. An error naming that path is shown,
    // the client folder gets no document, and nothing is opened.
    void dokumentFromATemplateWithoutItsFileSaysSoAndOpensNothing()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        ModalDriver driver;
        driver.onNextModal(chooseTemplate("Zalba"));
        driver.pressOnNextModal("OK");
        f->DokumentButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        QVERIFY(driver.seenText().contains(o.folder.path("sabloni/8.doc")));
        QVERIFY(o.opened.paths.isEmpty());
        QVERIFY(!o.folder.exists("dokumenti/1/40.doc"));
    }

    // Template 9 is one of the real templates of templates/; filing 40 is in
    // case 10 of client 1 ("Ana Perić", "P 1/2026", a hearing on 18.12.).
    void dokumentFillsTheTemplatesFields_data()
    {
        // Each row gives the template's suffix and the zip member that holds its text:
        // word/document.xml for docx, content.xml for odt.
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("part");
        QTest::newRow("docx") << "docx"
                              << "word/document.xml";
        QTest::newRow("odt") << "odt"
                             << "content.xml";
    }

    // A docx or odt template has its {{...}} fields filled from the client, the case, the filing
    // and the next hearing. A field the program does not know stays in place and is named in an
    // Informacija message after the document is written.
    void dokumentFillsTheTemplatesFields()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, part);
        DocumentOffice o;
        // Registers template row 9 and gives case 10 a formation date, so the "formiran" line has
        // a known value to compare with.
        addTemplate(o.db, {.id = 9, .imeSablona = "Punomocje"});
        o.db.exec("UPDATE Predmet SET Datum_formiranja='2026-02-01' WHERE ID_Predmeta=10");
        const QString sablon = o.folder.path("sabloni/9." + suffix);
        // Copies the real template from the source tree into sabloni under id 9, keeping its
        // suffix.
        QVERIFY(QFile::copy(QStringLiteral(VESTARA_SOURCE_DIR "/tests/documents/templates/sablon.") + suffix, sablon));
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        ModalDriver driver;
        driver.onNextModal(chooseTemplate("Punomocje"));
        driver.pressOnNextModal("OK");
        f->DokumentButton->click();
        QVERIFY(driver.handled());
        // The field the program does not know is named once the document is there.
        QCOMPARE(driver.seenTitles(), (QStringList{"Izaberi tip dokumenta", "Informacija"}));
        QVERIFY2(driver.seenText().contains("{{Predmet.Broj}}"), qPrintable(driver.seenText()));

        // The document takes the template's suffix, so it is 40.docx or 40.odt, never 40.doc.
        const QString document = o.folder.path("dokumenti/1/40." + suffix);
        QCOMPARE(o.opened.paths, QStringList{document});
        const QString text = QString::fromUtf8(ZipFiles::entry(document, part));
        // Dates are written day.month.year with a trailing dot, and the hearing time as
        // hours:minutes.
        for (const QString expected : {"Klijent: Ana Perić", "P 1/2026", "formiran 01.02.2026.",
                                       "Podnesak: Tuzba od 02.11.2026.", "Sledece rociste: 18.12.2026. u 09:00"})
            QVERIFY2(text.contains(expected), qPrintable(expected + " in\n" + text));
        // No client field placeholder may survive in the filled text.
        QVERIFY(!text.contains("{{Klijent"));
        QVERIFY(!o.folder.exists("dokumenti/1/40.doc"));
        // The template keeps its fields.
        QVERIFY(QString::fromUtf8(ZipFiles::entry(sablon, part)).contains("{{Klijent.Ime}}"));
    }

    // A .docx template that is not a zip archive yields an error that begins "Dokument nije
    // napravljen." and names the template's path. Nothing is opened and the client folder stays
    // empty.
    void dokumentFromABrokenTemplateMakesNothing()
    {
        DocumentOffice o;
        addTemplate(o.db, {.id = 9, .imeSablona = "Pokvaren"});
        writeFile(o.folder.path("sabloni/9.docx"), "nije arhiva");
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        ModalDriver driver;
        driver.onNextModal(chooseTemplate("Pokvaren"));
        driver.pressOnNextModal("OK");
        f->DokumentButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        QVERIFY2(driver.seenText().startsWith("Dokument nije napravljen.") &&
                     driver.seenText().contains(o.folder.path("sabloni/9.docx")),
                 qPrintable(driver.seenText()));
        QVERIFY(o.opened.paths.isEmpty());
        // Hidden entries are included, so a leftover temporary or lock file would also fail the
        // check.
        QVERIFY(QDir(o.folder.path("dokumenti/1")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // Povezi copies a chosen outside file over the filing's document. It asks first only when a
    // document already exists, and it never opens the result.
    void poveziAsksBeforeReplacing()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        const QString document = o.folder.path("dokumenti/1/40.doc");
        const QString outside = o.folder.path("spolja.doc");
        writeFile(outside, "spoljni dokument");

        // No document yet: no question; the dialog offers documents in the program folder.
        ModalDriver driver;
        // FileChoice records the start folder and the name filters of the file dialog that
        // chooseFile answered.
        FileChoice seen;
        driver.onNextModal(chooseFile(outside, &seen));
        driver.pressOnNextModal("OK");
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles(), (QStringList{"Pronadji podnesak", "Informacija"}));
        QCOMPARE(driver.seenText(), QString("Podnesak je uspesno povezan."));
        // The dialog starts in the program folder, as an absolute path with native separators.
        QCOMPARE(seen.folder, QDir::toNativeSeparators(QDir(o.folder.folder.path()).absolutePath()));
        // Only .doc, .docx and .odt files are offered.
        QCOMPARE(seen.filters, QStringList{"Dokumenti (*.doc *.docx *.odt)"});
        QCOMPARE(readFile(document), QByteArray("spoljni dokument"));

        // "Ne": nothing changes and no dialog follows.
        writeFile(outside, "novi sadrzaj");
        // With a document now present, a Potvrda question comes before any file dialog.
        driver.pressOnNextModal("Ne");
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Potvrda"));
        QCOMPARE(driver.seenText(),
                 QString("Podnesak vec postoji! Da li ste sigurni da zelite da vezete novi podnesak?"));
        // Three titles so far: the file dialog, its Informacija message, and this question. "Ne"
        // raised no file dialog.
        QCOMPARE(driver.seenTitles().size(), 3);
        QCOMPARE(readFile(document), QByteArray("spoljni dokument"));

        // "Da", then the dialog cancelled: nothing changes, nothing is said.
        driver.pressOnNextModal("Da");
        // The question and the rejected dialog add two titles (3 to 5), and no Informacija
        // follows.
        driver.onNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles().size(), 5);
        QCOMPARE(readFile(document), QByteArray("spoljni dokument"));

        // "Da" and a file: the document becomes a copy of it.
        driver.pressOnNextModal("Da");
        driver.onNextModal(chooseFile(outside, &seen));
        driver.pressOnNextModal("OK");
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenText(), QString("Podnesak je uspesno povezan."));
        QCOMPARE(readFile(document), QByteArray("novi sadrzaj"));
        // None of these attaches asked for the document to be opened.
        QVERIFY(o.opened.paths.isEmpty());
    }

    // Choosing a name that does not exist ends in Greska, and the existing document keeps its
    // content.
    void poveziWithAFileThatCannotBeReadKeepsTheDocument()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        const QString document = o.folder.path("dokumenti/1/40.doc");
        writeFile(document, "stari");
        ModalDriver driver;
        FileChoice seen;
        driver.pressOnNextModal("Da");
        driver.onNextModal(chooseFile(o.folder.path("nema.doc"), &seen)); // a typed name that is not there
        driver.pressOnNextModal("OK");
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        QCOMPARE(readFile(document), QByteArray("stari"));
    }

    // A folder of the installation gone: each command says which one, before
    // asking anything, and makes nothing (no folder, no template row).
    void aMissingFolderIsSaidAndNothingIsMade_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("missing");
        QTest::newRow("Dokument... without dokumenti") << "DokumentButton"
                                                       << "dokumenti";
        QTest::newRow("Povezi... without dokumenti") << "AttachButton"
                                                     << "dokumenti";
        QTest::newRow("-> Sablon without dokumenti") << "SaveAsSablonButton"
                                                     << "dokumenti";
        QTest::newRow("-> Sablon without sabloni") << "SaveAsSablonButton"
                                                   << "sabloni";
    }

    // The installation folder is removed after the editor is open. The click must then report it
    // in a single Greska window. No entry is added to the folder, and the fixture's two template
    // rows stay as they are.
    void aMissingFolderIsSaidAndNothingIsMade()
    {
        QFETCH(QString, button);
        QFETCH(QString, missing);
        DocumentOffice o;
        // A present document means Povezi would otherwise ask its question and -> Sablon would go
        // ahead. A lone Greska title shows that the folder check comes first.
        writeFile(o.folder.path("dokumenti/1/40.doc"), "podnesak");
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        QVERIFY(QDir(o.folder.path(missing)).removeRecursively());
        const QStringList before = o.folder.entries();
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        // The button is looked up by object name, so each data row's string must match an
        // objectName.
        f->findChild<QToolButton *>(button)->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles(), QStringList{"Greska"});
        QVERIFY2(driver.seenText().contains(QString("Folder \"%1\" ne postoji").arg(o.folder.path(missing))),
                 qPrintable(driver.seenText()));
        QCOMPARE(o.folder.entries(), before);
        QCOMPARE(o.count("SELECT count(*) FROM Sablon"), 2);
        QVERIFY(o.opened.paths.isEmpty());
    }

    // A document that another program has open (its lock file beside it) is
    // not replaced: said before anything is asked, and again if it was
    // opened while the user was choosing the file.
    void poveziLeavesADocumentOpenElsewhere()
    {
        // The lock file sits beside the document under the name an office suite gives it.
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        const QString document = o.folder.path("dokumenti/1/40.doc");
        const QString lock = o.folder.path("dokumenti/1/.~lock.40.doc#");
        const QString outside = o.folder.path("spolja.doc");
        writeFile(document, "stari");
        writeFile(outside, "novi");
        writeFile(lock, "Ana,racunar,01.12.2026 10:00,");
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        // With the lock present, Povezi stops at once with Greska naming the lock file, before
        // asking whether to replace.
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles(), QStringList{"Greska"});
        QVERIFY2(driver.seenText().contains("otvoren u drugom programu") && driver.seenText().contains(lock),
                 qPrintable(driver.seenText()));
        QCOMPARE(readFile(document), QByteArray("stari"));

        // The lock is removed so the question and the file dialog appear. The handler writes the
        // lock again while the dialog is open, so the check after the choice has to catch it.
        QVERIFY(QFile::remove(lock));
        FileChoice seen;
        driver.pressOnNextModal("Da");
        driver.onNextModal([&](QWidget *w) {
            writeFile(lock, "otvoren u medjuvremenu");
            chooseFile(outside, &seen)(w);
        });
        driver.pressOnNextModal("OK");
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QVERIFY2(driver.seenText().contains("otvoren u drugom programu"), qPrintable(driver.seenText()));
        QCOMPARE(readFile(document), QByteArray("stari"));
    }

    // Without a document, -> Sablon refuses with this message and adds no template row.
    void toSablonNeedsADocument()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        f->SaveAsSablonButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        QCOMPARE(driver.seenText(), QString("Morate najpre otvoriti zeljeni podnesak klikom na dugme Dokument, pa tek "
                                            "onda pokusati da od tog podneska kreirate Sablon!"));
        QCOMPARE(o.count("SELECT count(*) FROM Sablon"), 2);
        QVERIFY(o.folder.exists("dokumenti/1")); // the store made the client folder all the same
    }

    void toSablonTwiceMakesTwoTemplatesEachWithItsCopy()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        writeFile(o.folder.path("dokumenti/1/40.doc"), "podnesak 40");
        // nameStep builds a handler that types the name into SablonCaptionEdit and presses OK.
        const auto nameStep = [](const QString &name) {
            return [name](QWidget *w) {
                QTest::keyClicks(w->findChild<QLineEdit *>("SablonCaptionEdit"), name);
                pressButton(w, "OK");
            };
        };
        ModalDriver driver;
        // The text is stored as typed and not trimmed, as the later Ime_sablona='   ' query shows.
        driver.onNextModal(nameStep("   ")); // blanks only: a name all the same
        driver.pressOnNextModal("OK");
        f->SaveAsSablonButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles(), (QStringList{"Unos imena sablona", "Informacija"}));
        QCOMPARE(driver.seenText(), QString("Podnesak je zapamcen kao sablon!"));
        // The new template's id is read as the largest id, since nothing else adds template rows
        // here.
        const int first = int(o.count("SELECT max(ID_Sablona) FROM Sablon"));
        // The row keeps the fixture clock's full time, and Opis stays NULL.
        QCOMPARE(o.count(QString("SELECT count(*) FROM Sablon WHERE ID_Sablona=%1 AND Ime_sablona='   ' AND "
                                 "Datum_kreiranja='2026-12-15 10:30:15' AND Opis IS NULL")
                             .arg(first)),
                 1);
        // The filing's document is copied to sabloni/<new id>.doc.
        QCOMPARE(readFile(o.folder.path(QString("sabloni/%1.doc").arg(first))), QByteArray("podnesak 40"));

        driver.onNextModal(nameStep("Tuzba - obrazac"));
        driver.pressOnNextModal("OK");
        f->SaveAsSablonButton->click();
        QVERIFY(driver.handled());
        const int second = int(o.count("SELECT max(ID_Sablona) FROM Sablon"));
        QVERIFY(second > first);
        QCOMPARE(o.count(QString("SELECT count(*) FROM Sablon WHERE ID_Sablona=%1 AND Ime_sablona='Tuzba - obrazac'")
                             .arg(second)),
                 1);
        QCOMPARE(readFile(o.folder.path(QString("sabloni/%1.doc").arg(second))), QByteArray("podnesak 40"));
        // The second copy leaves the first template's file untouched.
        QCOMPARE(readFile(o.folder.path(QString("sabloni/%1.doc").arg(first))), QByteArray("podnesak 40"));
    }

    void toSablonCancelledOrRejectedMakesNothing()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        writeFile(o.folder.path("dokumenti/1/40.doc"), "podnesak 40");
        const QStringList before = o.folder.entries();
        ModalDriver driver;
        // "Odustani" on the name dialog closes it with nothing following: one title in all.
        driver.pressOnNextModal("Odustani");
        f->SaveAsSablonButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles().size(), 1);

        // A name longer than the column holds: the row is refused and dropped, no file is copied.
        driver.onNextModal([](QWidget *w) {
            w->findChild<QLineEdit *>("SablonCaptionEdit")->setText(QString(51, u'x'));
            pressButton(w, "OK");
        });
        driver.pressOnNextModal("OK");
        f->SaveAsSablonButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenText(), QString("Nekorektni podaci!"));
        // The refused row is dropped: NewSablonQuery is left Closed, the template count stays 2,
        // and no file appears.
        QCOMPARE(f->NewSablonQuery->state(), RowSet::State::Closed);
        QCOMPARE(o.count("SELECT count(*) FROM Sablon"), 2);
        QCOMPARE(o.folder.entries(), before);
    }

    // Accessible names and tooltips come from the form, and the & marks give Alt mnemonics.
    void namesForKeyboardAndScreenReaders()
    {
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 40);
        QCOMPARE(f->DBEdit2->accessibleName(), QString("Ime podneska"));
        QCOMPARE(f->DateTimePicker->accessibleName(), QString("Datum"));
        QCOMPARE(f->DokumentButton->text(), QString("&Dokument..."));
        QCOMPARE(f->DokumentButton->toolTip(), QString("Otvori dokument"));
        QCOMPARE(f->AttachButton->text(), QString("Povezi..."));
        QCOMPARE(f->AttachButton->toolTip(), QString("Povezi sa spoljnim dokumentom"));
        QCOMPARE(f->SaveAsSablonButton->accessibleName(), QString("Prebaci u sablon"));
        QCOMPARE(f->SpeedButton1->text(), QString("&Zatvori"));
        // The bitwise test accepts any focus policy that includes tab focus, strong focus among
        // them.
        for (QWidget *w : QList<QWidget *>{f->DokumentButton, f->AttachButton, f->SaveAsSablonButton, f->DBEdit2})
            QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->objectName()));
    }

    // A document the system cannot open: the message names it and says why, and
    // offers its folder instead; the editor's "Otvori folder" shows the same folder.
    void aDocumentThatCannotBeOpenedOffersItsFolder()
    {
        // Filing 41's document path is known ahead, in dokumenti/2.
        DocumentOffice o;
        auto *f = o.open<TpodnesakForm>(ListViewType::Podnesak, 41);
        const QString document = o.folder.path("dokumenti/2/41.doc");
        QStringList asked;
        // setOpener swaps the system opener for a lambda that records every path it gets and fails
        // on any .doc.
        FileOpener::setOpener([&asked](const QString &path) {
            asked << path;
            return !path.endsWith(".doc"); // no program for documents; folders open
        });
        ModalDriver driver;
        driver.onNextModal(chooseTemplate("Tuzba"));
        // The error message's "Otvori folder" button sends the document's folder to the opener.
        driver.pressOnNextModal("Otvori folder");
        f->DokumentButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles().last(), QString("Greska"));
        const QString said = driver.seenTexts().last();
        // The message names the document and carries FileOpener::failureReason for it.
        QVERIFY2(said.contains(document) && said.contains(FileOpener::failureReason(document)), qPrintable(said));
        const QString folder = QFileInfo(document).absolutePath();
        // The opener was asked twice: first for the document, then for its folder.
        QCOMPARE(asked, (QStringList{document, folder}));

        // The editor's own FolderButton sends the same folder to the opener.
        QCOMPARE(f->FolderButton->text(), QString("Otvori folder"));
        QVERIFY(f->FolderButton->isEnabled());
        f->FolderButton->click();
        QCOMPARE(asked.last(), folder);
    }

    void theReasonNamesAMissingFileAndTheTypeWithoutAProgram()
    {
        // failureReason gives "Dokument ne postoji." for a missing file. For an empty .doc that
        // exists, the reason mentions the suffix.
        QTemporaryDir dir;
        QCOMPARE(FileOpener::failureReason(dir.filePath("gone.doc")), QString("Dokument ne postoji."));
        QFile file(dir.filePath("x.doc"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString reason = FileOpener::failureReason(file.fileName());
        QVERIFY2(reason.contains(".doc"), qPrintable(reason));
    }
};

QTEST_MAIN(TestPodnesakForm)
#include "tst_podnesakform.moc"
