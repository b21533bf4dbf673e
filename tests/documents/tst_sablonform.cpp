// The template editor: a new template, its document buttons by state, and
// "Dokument..." and "Povezi..." on real files and modal windows.
#include "DocumentOffice.h"
#include "binding/DBControls.h"
#include "documents/SablonUnit.h"

#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

using namespace DocumentTest;
using namespace EditorTest;
using namespace TestSupport;

namespace {

// "on" or "off" when both document buttons agree, else "on/off".
QString documentButtons(TSablonForm *f)
{
    QStringList states;
    for (QToolButton *b : {f->TextButton, f->AttachButton})
        states << (b->isEnabled() ? "on" : "off");
    states.removeDuplicates();
    return states.join(u'/');
}

} // namespace

class TestSablonForm : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    void newTemplateThenStored()
    {
        DocumentOffice o;
        auto *f = o.openNew<TSablonForm>(ListViewType::Sablon, 0);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Dodavanje novog sablona"));
        QCOMPARE(f->DateTimePicker->date(), Now.date());
        QCOMPARE(documentButtons(f), QString("off"));
        QCOMPARE(baseOf(f->DBEdit2), Aqua);

        type(f->DBEdit2, "Punomocje");
        post(f->DBNavigator1);
        const int key = f->RecordId;
        QVERIFY(key > 8);
        QCOMPARE(o.count(QString("SELECT count(*) FROM Sablon WHERE ID_Sablona=%1 AND Ime_sablona='Punomocje' AND "
                                 "Datum_kreiranja='2026-12-15 00:00:00' AND Opis IS NULL")
                             .arg(key)),
                 1);
        QCOMPARE(f->windowTitle(), QString("Sablon: Punomocje"));
        QCOMPARE(documentButtons(f), QString("on"));
        QVERIFY(!o.folder.exists(QString("sabloni/%1.doc").arg(key))); // saving makes no file
    }

    void discardingANewTemplateSaysSoInItsOwnWords()
    {
        DocumentOffice o;
        auto *f = o.openNew<TSablonForm>(ListViewType::Sablon, 0);
        QPointer<QMdiSubWindow> window = f->subWindow();
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        discard(f->DBNavigator1);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Informacija"));
        QCOMPARE(driver.seenText(), QString("Odustali ste od unosenja novog sablona. Podaci nisu promenjeni!"));
        QTRY_VERIFY(window.isNull());
        QCOMPARE(o.count("SELECT count(*) FROM Sablon"), 2);
    }

    void documentButtonsOnlyWhileNotEdited()
    {
        DocumentOffice o;
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 8);
        QCOMPARE(f->windowTitle(), QString("Sablon: Zalba"));
        QCOMPARE(f->DateTimePicker->date(), QDate(2026, 1, 11));
        QCOMPARE(documentButtons(f), QString("on"));
        f->DateTimePicker->setDate(QDate(2026, 2, 1));
        QCOMPARE(documentButtons(f), QString("off"));
        post(f->DBNavigator1);
        QCOMPARE(o.count("SELECT count(*) FROM Sablon WHERE ID_Sablona=8 AND Datum_kreiranja='2026-02-01 00:00:00'"),
                 1);
        QCOMPARE(documentButtons(f), QString("on"));
        type(f->DBEdit2, "x");
        QCOMPARE(documentButtons(f), QString("off"));
        discard(f->DBNavigator1);
        QCOMPARE(f->DBEdit2->text(), QString("Zalba"));
        QCOMPARE(documentButtons(f), QString("on"));
    }

    void dokumentNeverOffersTheTemplateItself()
    {
        DocumentOffice o;
        o.db.exec("INSERT INTO Sablon (ID_Sablona, Ime_sablona) VALUES (9, 'Predlog')");
        QFile::remove(o.folder.path("sabloni/7.doc"));
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 7);
        ModalDriver driver;
        QStringList offered;
        driver.onNextModal(chooseTemplate("Prazan dokument", &offered));
        f->TextButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(offered, (QStringList{"Prazan dokument", "Zalba", "Predlog"}));
        const QString document = o.folder.path("sabloni/7.doc");
        QCOMPARE(readFile(document), Blank);
        QCOMPARE(o.opened.paths, QStringList{document});
    }

    void dokumentOpensAnExistingFileAtOnce()
    {
        DocumentOffice o;
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 7);
        ModalDriver driver;
        driver.onNextModal([](QWidget *w) { w->close(); }); // a window that came would be closed and counted
        f->TextButton->click();
        QCOMPARE(o.opened.paths, QStringList{o.folder.path("sabloni/7.doc")});
        QVERIFY(driver.seenTitles().isEmpty());
        QCOMPARE(readFile(o.folder.path("sabloni/7.doc")), TuzbaText);
    }

    void dokumentCopiesAnotherTemplateAndCancelMakesNothing()
    {
        DocumentOffice o;
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 8);
        const QStringList before = o.folder.entries();
        ModalDriver driver;
        driver.onNextModal(chooseTemplate(QString()));
        f->TextButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(o.folder.entries(), before);
        QVERIFY(o.opened.paths.isEmpty());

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
        const QString notes = o.folder.path("beleske.txt");
        writeFile(notes, "obicni tekst");
        ModalDriver driver;
        FileChoice seen;
        driver.onNextModal(chooseFile(notes, &seen));
        driver.pressOnNextModal("OK");
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitles(), (QStringList{"Pronadji sablon", "Informacija"}));
        QCOMPARE(driver.seenText(), QString("Sablon je uspesno povezan."));
        QCOMPARE(seen.folder, QDir::toNativeSeparators(QDir(o.folder.folder.path()).absolutePath()));
        QVERIFY2(seen.filters.size() == 1 && !seen.filters.constFirst().contains(".doc") &&
                     seen.filters.constFirst().contains("*"),
                 qPrintable(seen.filters.join(" | ")));
        QCOMPARE(readFile(o.folder.path("sabloni/8.doc")), QByteArray("obicni tekst"));

        // Now it has a document: "Ne" keeps it.
        driver.pressOnNextModal("Ne");
        f->AttachButton->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Potvrda"));
        QCOMPARE(driver.seenText(), QString("Sablon vec postoji! Da li ste sigurni da zelite da vezete novi sablon?"));
        QCOMPARE(driver.seenTitles().size(), 3);
        QCOMPARE(readFile(o.folder.path("sabloni/8.doc")), QByteArray("obicni tekst"));
    }

    // The name has the focus first; Tab goes on to "Dokument..." and passes
    // the picker by, which its label's mnemonic reaches; every field is named.
    void keyboardOrder()
    {
        DocumentOffice o;
        auto *f = o.open<TSablonForm>(ListViewType::Sablon, 7);
        QCOMPARE(f->focusWidget(), f->DBEdit2);
        QList<QWidget *> visited;
        for (QWidget *w = f->DBEdit2->nextInFocusChain(); w != f->DBEdit2; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(f) && f->isAncestorOf(w))
                visited << w;
        }
        QCOMPARE(visited.indexOf(f->TextButton), 0);
        QVERIFY(visited.contains(f->AttachButton));
        QVERIFY(visited.contains(f->ExitButton));
        QVERIFY(!visited.contains(f->DateTimePicker));
        auto *label = f->findChild<QLabel *>("Label1");
        QCOMPARE(label->text(), QString("&Datum:"));
        QCOMPARE(label->buddy(), f->DateTimePicker);
        QCOMPARE(f->DBEdit2->accessibleName(), QString("Ime sablona"));
        QCOMPARE(f->TextButton->toolTip(), QString("Otvori dokument"));
        QCOMPARE(f->AttachButton->toolTip(), QString("Povezi sa spoljnim dokumentom"));
    }
};

QTEST_MAIN(TestSablonForm)
#include "tst_sablonform.moc"
