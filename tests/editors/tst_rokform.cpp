// The editor lifecycle, told on the deadline editor.
#include "EditorFixture.h"
#include "binding/DBControls.h"
#include "editors/RokUnit.h"

#include <QDateEdit>
#include <QLabel>

using namespace EditorTest;
using namespace TestSupport;

class TestRokForm : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    void newDeadlineFirstSaveThenLaterSave()
    {
        Office o;
        TRokForm *f = o.openNew<TRokForm>(ListViewType::Rok, 10);
        QVERIFY(f);
        QCOMPARE(f->Mode, quint8(0));
        QCOMPARE(f->ParentId, 10);
        QCOMPARE(f->windowTitle(), QString("Dodavanje novog roka"));
        QCOMPARE(f->PredmetLabel->text(), QString("Razvod"));
        QCOMPARE(f->KlijentLabel->text(), QString("Ana Perić     Agencija"));
        QCOMPARE(f->DateTimePicker->date(), Now.date());
        QVERIFY(barEnabled(f->DBNavigator1));
        QCOMPARE(baseOf(f->DBEdit2), Aqua);
        QVERIFY(!f->DBCheckBox1->isChecked());

        type(f->DBEdit2, "rok za zalbu");
        post(f->DBNavigator1);
        const int key = int(o.count("SELECT max(ID_Roka) FROM Rok"));
        QVERIFY(key > 20);
        QCOMPARE(o.count(QString("SELECT count(*) FROM Rok WHERE ID_Roka=%1 AND ID_Predmeta=10 AND Status=0 AND "
                                 "Datum='2026-12-15 00:00:00' AND Opis='rok za zalbu'")
                             .arg(key)),
                 1);
        QCOMPARE(f->Mode, quint8(1));
        QCOMPARE(f->RecordId, key);
        QCOMPARE(f->windowTitle(), QString("Rok: Razvod"));
        QVERIFY(!barEnabled(f->DBNavigator1));
        QVERIFY(baseOf(f->DBEdit2) != Aqua);

        // A later save: the date alone enables the bar; the row is reloaded.
        f->DateTimePicker->setFocus();
        f->DateTimePicker->setDate(QDate(2026, 12, 28));
        QVERIFY(barEnabled(f->DBNavigator1));
        QTest::mouseClick(f->DBCheckBox1, Qt::LeftButton, {}, QPoint(4, f->DBCheckBox1->height() / 2));
        post(f->DBNavigator1);
        QCOMPARE(o.count(QString("SELECT count(*) FROM Rok WHERE ID_Roka=%1 AND Status=1 AND "
                                 "Datum='2026-12-28 00:00:00'")
                             .arg(key)),
                 1);
        QCOMPARE(o.count("SELECT count(*) FROM Rok"), 2);
    }

    void rejectedSaveKeepsTheValues()
    {
        Office o;
        TRokForm *f = o.openNew<TRokForm>(ListViewType::Rok, 10);
        const QString tooLong(256, u'x');
        type(f->DBEdit2, tooLong);
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        post(f->DBNavigator1);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        QCOMPARE(driver.seenText(), QString("Nekorektni podaci!"));
        QCOMPARE(f->DBEdit2->text(), tooLong);
        QCOMPARE(f->AllRokQuery->state(), DRowSet::State::Inserting);
        QVERIFY(barEnabled(f->DBNavigator1));
        QCOMPARE(o.count("SELECT count(*) FROM Rok"), 1);
        // Corrected, it is stored.
        f->DBEdit2->selectAll();
        type(f->DBEdit2, "kratko");
        post(f->DBNavigator1);
        QCOMPARE(o.count("SELECT count(*) FROM Rok WHERE Opis='kratko'"), 1);
    }

    void discardingANewDeadlineClosesTheWindow()
    {
        Office o;
        TRokForm *f = o.openNew<TRokForm>(ListViewType::Rok, 10);
        type(f->DBEdit2, "nista");
        QPointer<QMdiSubWindow> window = f->subWindow();
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        discard(f->DBNavigator1);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Informacija"));
        QCOMPARE(driver.seenText(), QString("Odustali ste od unosenja novog zapisa. Podaci nisu promenjeni!"));
        QTRY_VERIFY(window.isNull());
        QCOMPARE(o.count("SELECT count(*) FROM Rok"), 1);
    }

    void discardingAStoredChangeRestoresThePicker()
    {
        Office o;
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        QCOMPARE(f->windowTitle(), QString("Rok: Razvod"));
        QCOMPARE(f->DBEdit2->text(), QString("zalba"));
        QVERIFY(!barEnabled(f->DBNavigator1));
        f->DateTimePicker->setDate(QDate(2027, 1, 5));
        QVERIFY(barEnabled(f->DBNavigator1));
        QCOMPARE(baseOf(f->DBEdit2), Aqua);
        discard(f->DBNavigator1);
        QCOMPARE(f->DateTimePicker->date(), QDate(2026, 12, 20));
        QVERIFY(!barEnabled(f->DBNavigator1));
        QVERIFY(f->isVisible());
    }

    void closingDropsTheChangeSilently()
    {
        Office o;
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        type(f->DBEdit2, " izmenjeno");
        f->subWindow()->close();
        QTRY_VERIFY(o.editors<TRokForm>().isEmpty());
        QCOMPARE(o.count("SELECT count(*) FROM Rok WHERE Opis='zalba'"), 1);
    }

    void activationReloadsTheStoredRecord()
    {
        Office o;
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        type(f->DBEdit2, " nepotvrdjeno");
        o.db.exec("UPDATE Predmet SET Naziv='Razvod braka' WHERE ID_Predmeta=10");
        o.switchAwayAndBack(f);
        QCOMPARE(f->DBEdit2->text(), QString("zalba"));
        QCOMPARE(f->windowTitle(), QString("Rok: Razvod braka"));
        QVERIFY(!barEnabled(f->DBNavigator1));
    }

    void openRecordEditorBringsForwardRestoresAndNeverDoubles()
    {
        Office o;
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        o.openNew<TRokForm>(ListViewType::Rok, 10); // now the active one
        QCOMPARE(o.open<TRokForm>(ListViewType::Rok, 20), f);
        QCOMPARE(o.area.activeSubWindow(), f->subWindow());
        f->subWindow()->showMinimized();
        OpenRecordEditor(o.context, ListViewType::Rok, 20);
        QVERIFY(!f->subWindow()->isMinimized());
        QCOMPARE(o.editors<TRokForm>().size(), 2);

        // A new editor takes the window state of the active child.
        f->subWindow()->showMaximized();
        o.area.setActiveSubWindow(f->subWindow());
        o.db.exec(
            "INSERT INTO Rok (ID_Roka, ID_Predmeta, Datum, Opis) VALUES (21, 10, '2026-12-21 00:00:00', 'drugi')");
        TRokForm *second = o.open<TRokForm>(ListViewType::Rok, 21);
        QVERIFY(second && second->subWindow()->isMaximized());
    }

    void twoNewEditorsForOneCaseStoreTwoRows()
    {
        Office o;
        TRokForm *a = o.openNew<TRokForm>(ListViewType::Rok, 10);
        TRokForm *b = o.openNew<TRokForm>(ListViewType::Rok, 10);
        QVERIFY(a != b);
        type(a->DBEdit2, "prvi");
        post(a->DBNavigator1);
        o.area.setActiveSubWindow(b->subWindow());
        type(b->DBEdit2, "drugi");
        post(b->DBNavigator1);
        QCOMPARE(o.count("SELECT count(*) FROM Rok WHERE ID_Predmeta=10"), 3);
        QVERIFY(a->RecordId != b->RecordId);
        // Opening the stored deadline brings its former new-record editor forward.
        QCOMPARE(o.open<TRokForm>(ListViewType::Rok, a->RecordId), a);
    }

    void aDeletedRecordIsSaidAndTheWindowCloses()
    {
        Office o;
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        QPointer<QMdiSubWindow> window = f->subWindow();
        o.db.exec("DELETE FROM Rok WHERE ID_Roka=20");
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        o.switchAwayAndBack(f);
        QVERIFY(driver.handled());
        QVERIFY(driver.seenText().contains("vise ne postoji"));
        QTRY_VERIFY(window.isNull());
        QCOMPARE(o.count("SELECT count(*) FROM Rok"), 0);
    }

    void tabOrderAndNames()
    {
        Office o;
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        QCOMPARE(f->DBEdit2->accessibleName(), QString("Opis"));
        QCOMPARE(f->DateTimePicker->accessibleName(), QString("Datum"));
        QCOMPARE(f->DBNavigator1->postButton()->accessibleName(), QString("Potvrdi izmene"));
        QCOMPARE(f->DBNavigator1->cancelButton()->accessibleName(), QString("Ponisti izmene"));
        QCOMPARE(f->ExitButton->text(), QString("&Zatvori"));
    }
};

QTEST_MAIN(TestRokForm)
#include "tst_rokform.moc"
