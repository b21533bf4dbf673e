// The template choice and the template name dialogs, driven as modal windows.
#include "Records.h"
#include "TestSupport.h"
#include "documents/NoviUnit.h"
#include "documents/PodnesakToSablonUnit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace TestSupport;

namespace {

// Entry texts in display order, to compare against what the dialog offered.
QStringList captions(TNoviForm *form)
{
    QStringList found;
    for (int i = 0; i < form->ListView->count(); ++i)
        found << form->ListView->item(i)->text();
    return found;
}

// The template id each entry carries under Qt::UserRole, as text; the blank document carries "0".
QStringList ids(TNoviForm *form)
{
    QStringList found;
    for (int i = 0; i < form->ListView->count(); ++i)
        found << form->ListView->item(i)->data(Qt::UserRole).toString();
    return found;
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Runs every test once per database engine row.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Waits until every dialog has closed, so a window left open cannot take the next test's modal
    // step.
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    // With no templates, the only entry is the blank document, already selected, so OK returns its
    // id 0 at once.
    void noTemplatesOffersTheBlankDocumentSelected()
    {
        TestDatabase db(currentEngine());
        ModalDriver driver;
        QStringList seen;
        driver.onNextModal([&](QWidget *w) {
            auto *form = qobject_cast<TNoviForm *>(w);
            QVERIFY(form);
            seen = captions(form);
            QCOMPARE(form->ListView->selectedItems().value(0), form->ListView->item(0));
            QCOMPARE(form->ListView->viewMode(), QListView::IconMode);
            QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));
            pressButton(w, "OK");
        });
        QCOMPARE(SelectSablon(db.connection(), 0, 0), 0);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Izaberi tip dokumenta"));
        QCOMPARE(seen, QStringList{"Prazan dokument"});
    }

    // Templates appear after the blank entry in the order they were added.
    void listsTemplatesAndLeavesOutTheExcludedOne()
    {
        TestDatabase db(currentEngine());
        addTemplate(db, {.id = 7, .imeSablona = "Tuzba"});
        addTemplate(db, {.id = 8, .imeSablona = "Zalba"});
        addTemplate(db, {.id = 9, .imeSablona = "Punomocje"});
        ModalDriver driver;
        QStringList all, allIds, withoutSeven;
        driver.onNextModal([&](QWidget *w) {
            auto *form = qobject_cast<TNoviForm *>(w);
            all = captions(form);
            allIds = ids(form);
            // Row 2 counts the blank entry: 0 blank, 1 Tuzba, 2 Zalba (id 8).
            form->ListView->setCurrentRow(2); // Zalba
            pressButton(w, "OK");
        });
        QCOMPARE(SelectSablon(db.connection(), 0, 7), 8); // mode 0 ignores the id
        QCOMPARE(all, (QStringList{"Prazan dokument", "Tuzba", "Zalba", "Punomocje"}));
        QCOMPARE(allIds, (QStringList{"0", "7", "8", "9"}));

        // Mode 1, and a double-click chooses.
        driver.onNextModal([&](QWidget *w) {
            auto *form = qobject_cast<TNoviForm *>(w);
            withoutSeven = captions(form);
            QListWidget *list = form->ListView;
            const QRect at = list->visualItemRect(list->item(2));
            // As the system delivers a double-click: a click, then the second press.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at.center());
        });
        // In mode 1 the third argument is left out of the list, so row 2 is now Punomocje: 0
        // blank, 1 Zalba, 2 Punomocje, giving 9.
        QCOMPARE(SelectSablon(db.connection(), 1, 7), 9);
        QCOMPARE(withoutSeven, (QStringList{"Prazan dokument", "Zalba", "Punomocje"}));

        // Enter on the list chooses too.
        driver.onNextModal([](QWidget *w) {
            auto *form = qobject_cast<TNoviForm *>(w);
            // Row 1 without Tuzba is Zalba, hence 8.
            form->ListView->setCurrentRow(1);
            QTest::keyClick(form->ListView, Qt::Key_Return);
        });
        QCOMPARE(SelectSablon(db.connection(), 1, 7), 8);
    }

    // With nothing selected, neither OK, Enter nor Escape closes the choice or sets a result, and
    // only Odustani ends it, returning -1.
    void okWithoutSelectionAndEscapeKeepTheChoiceOpen()
    {
        TestDatabase db(currentEngine());
        addTemplate(db, {.id = 7, .imeSablona = "Tuzba"});
        ModalDriver driver;
        // A choice first, so the next dialog shows that its result starts again at -1.
        driver.onNextModal([](QWidget *w) { pressButton(w, "OK"); });
        QCOMPARE(SelectSablon(db.connection(), 0, 0), 0);

        bool stayedOpen = false;
        driver.onNextModal([&](QWidget *w) {
            auto *form = qobject_cast<TNoviForm *>(w);
            QListWidget *list = form->ListView;
            // A click on empty space clears the selection.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(list->viewport()->width() - 3, list->viewport()->height() - 3));
            QVERIFY(list->selectedItems().isEmpty());
            pressButton(w, "OK");
            QTest::keyClick(list, Qt::Key_Return);
            QTest::keyClick(form, Qt::Key_Escape);
            // Checked after all three attempts: the form is still shown and its QDialog result is
            // still 0.
            stayedOpen = form->isVisible() && form->result() == 0;
            pressButton(w, "Odustani");
        });
        QCOMPARE(SelectSablon(db.connection(), 0, 0), -1);
        QVERIFY(driver.handled());
        QVERIFY(stayedOpen);
    }

    // The name dialog returns the text untrimmed, leading and trailing blanks included.
    void nameIsReturnedExactlyAsTyped()
    {
        ModalDriver driver;
        driver.onNextModal([](QWidget *w) {
            auto *form = qobject_cast<TPodnesakToSablonForm *>(w);
            QVERIFY(form);
            QCOMPARE(form->SablonCaptionEdit->accessibleName(), QString("Ime sablona"));
            QTest::keyClicks(form->SablonCaptionEdit, "  Tuzba za razvod ");
            pressButton(w, "OK");
        });
        QCOMPARE(EnterSablonName(), QString("  Tuzba za razvod "));
        QCOMPARE(driver.seenTitle(), QString("Unos imena sablona"));

        // Blanks only are a name; Enter in the field accepts it.
        driver.onNextModal([](QWidget *w) {
            auto *form = qobject_cast<TPodnesakToSablonForm *>(w);
            form->SablonCaptionEdit->setFocus();
            QTest::keyClicks(form->SablonCaptionEdit, "   ");
            QTest::keyClick(form->SablonCaptionEdit, Qt::Key_Return);
        });
        QCOMPARE(EnterSablonName(), QString("   "));
    }

    // An empty field blocks both OK and Enter, and text typed afterwards is dropped when Odustani
    // closes the dialog.
    void emptyNameIsIgnoredAndCancelReturnsNothing()
    {
        ModalDriver driver;
        bool stayedOpen = false;
        driver.onNextModal([&](QWidget *w) {
            auto *form = qobject_cast<TPodnesakToSablonForm *>(w);
            QVERIFY(form->SablonCaptionEdit->text().isEmpty());
            pressButton(w, "OK");
            form->SablonCaptionEdit->setFocus();
            QTest::keyClick(form->SablonCaptionEdit, Qt::Key_Return);
            QTest::keyClick(form, Qt::Key_Escape);
            stayedOpen = form->isVisible() && form->result() == 0;
            QTest::keyClicks(form->SablonCaptionEdit, "napisano");
            pressButton(w, "Odustani");
        });
        QCOMPARE(EnterSablonName(), QString());
        QVERIFY(stayedOpen);

        // A name accepted once does not come back from a dialog closed by its close box.
        driver.onNextModal([](QWidget *w) {
            QTest::keyClicks(qobject_cast<TPodnesakToSablonForm *>(w)->SablonCaptionEdit, "prvi");
            pressButton(w, "OK");
        });
        QCOMPARE(EnterSablonName(), QString("prvi"));
        // Closing the window directly is the close box; the previous call's "prvi" must not be
        // returned again.
        driver.onNextModal([](QWidget *w) { w->close(); });
        QCOMPARE(EnterSablonName(), QString());
    }

    // Even with text typed, Return on the focused Odustani cancels instead of triggering OK.
    void enterPressesOnlyTheFocusedButton()
    {
        ModalDriver driver;
        driver.onNextModal([](QWidget *w) {
            auto *form = qobject_cast<TPodnesakToSablonForm *>(w);
            QTest::keyClicks(form->SablonCaptionEdit, "ime");
            form->OdustaniButton->setFocus();
            QTest::keyClick(form->OdustaniButton, Qt::Key_Return);
        });
        QCOMPARE(EnterSablonName(), QString());
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
