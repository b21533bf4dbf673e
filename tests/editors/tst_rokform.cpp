// The editor lifecycle, told on the deadline editor.
#include "EditorFixture.h"
#include "binding/BoundControls.h"
#include "editors/RocisteUnit.h"
#include "editors/RokUnit.h"
#include "shell/main_B.h"

#include <QDateEdit>
#include <QLabel>
#include <QScopeGuard>
#include <ctime>

using namespace EditorTest;
using namespace TestSupport;

class TestRokForm : public QObject
{
    Q_OBJECT

private slots:
    // Every test runs once for each engine row, and currentEngine gives the row's engine to
    // Office.
    void initTestCase_data() { addEngineRows(); }
    // Each test must leave no visible top-level window. QTRY_COMPARE retries until the timeout, so
    // windows that close late still pass.
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    void newDeadlineFirstSaveThenLaterSave()
    {
        Office o(currentEngine());
        TRokForm *f = o.openNew<TRokForm>(ListViewType::Rok, 10);
        QVERIFY(f);
        // Mode 0 is a new record; the first successful post turns it into 1, a stored one.
        QCOMPARE(f->Mode, quint8(0));
        QCOMPARE(f->ParentId, 10);
        QCOMPARE(f->windowTitle(), QString("Dodavanje novog roka"));
        QCOMPARE(f->PredmetLabel->text(), QString("Razvod"));
        QCOMPARE(f->KlijentLabel->text(), QString("Ana Perić     Agencija"));
        QCOMPARE(f->DateTimePicker->date(), Now.date());
        // The bar of a new editor is enabled at once, unlike that of a stored record.
        QVERIFY(barEnabled(f->DBNavigator1));
        // Aqua marks unconfirmed input. It is gone after the save and comes back once a stored
        // record is changed.
        QCOMPARE(baseOf(f->DBEdit2), Aqua);
        QVERIFY(!f->DBCheckBox1->isChecked());

        type(f->DBEdit2, "rok za zalbu");
        post(f->DBNavigator1);
        // The newest row has the largest key, and it must lie above the seeded deadline 20.
        const int key = int(o.count("SELECT max(ID_Roka) FROM Rok"));
        QVERIFY(key > 20);
        QCOMPARE(o.count(QString("SELECT count(*) FROM Rok WHERE ID_Roka=%1 AND ID_Predmeta=10 AND Status=false AND "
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
        // Changing only the date is enough to enable the bar of a stored record.
        f->DateTimePicker->setDate(QDate(2026, 12, 28));
        QVERIFY(barEnabled(f->DBNavigator1));
        // The click lands near the left edge at mid-height, on the check box's indicator.
        QTest::mouseClick(f->DBCheckBox1, Qt::LeftButton, {}, QPoint(4, f->DBCheckBox1->height() / 2));
        post(f->DBNavigator1);
        QCOMPARE(o.count(QString("SELECT count(*) FROM Rok WHERE ID_Roka=%1 AND Status=true AND "
                                 "Datum='2026-12-28 00:00:00'")
                             .arg(key)),
                 1);
        // Two rows remain: the seeded deadline and this one. The second post updated the row
        // instead of inserting another.
        QCOMPARE(o.count("SELECT count(*) FROM Rok"), 2);
    }

    void rejectedSaveKeepsTheValues()
    {
        Office o(currentEngine());
        TRokForm *f = o.openNew<TRokForm>(ListViewType::Rok, 10);
        // A description of 256 characters is refused by the save, which the error box below shows.
        const QString tooLong(256, u'x');
        type(f->DBEdit2, tooLong);
        ModalDriver driver;
        // The answer is queued before post, because the error box is modal and post returns only
        // after it is answered.
        driver.pressOnNextModal("OK");
        post(f->DBNavigator1);
        QVERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        QCOMPARE(driver.seenText(), QString("Nekorektni podaci!"));
        QCOMPARE(f->DBEdit2->text(), tooLong);
        // After the refusal the row set is still inserting, so the same record can be posted again
        // once corrected.
        QCOMPARE(f->AllRokQuery->state(), RowSet::State::Inserting);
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
        Office o(currentEngine());
        TRokForm *f = o.openNew<TRokForm>(ListViewType::Rok, 10);
        type(f->DBEdit2, "nista");
        // QPointer becomes null once the subwindow is destroyed, so the later check proves it was
        // deleted and not merely hidden.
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
        Office o(currentEngine());
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        QCOMPARE(f->windowTitle(), QString("Rok: Razvod"));
        QCOMPARE(f->DBEdit2->text(), QString("zalba"));
        QVERIFY(!barEnabled(f->DBNavigator1));
        f->DateTimePicker->setDate(QDate(2027, 1, 5));
        QVERIFY(barEnabled(f->DBNavigator1));
        QCOMPARE(baseOf(f->DBEdit2), Aqua);
        discard(f->DBNavigator1);
        // A stored record is put back to its stored date, 2026-12-20, and the window stays open,
        // unlike the new record above.
        QCOMPARE(f->DateTimePicker->date(), QDate(2026, 12, 20));
        QVERIFY(!barEnabled(f->DBNavigator1));
        QVERIFY(f->isVisible());
    }

    // Every way of closing asks first when something is unconfirmed; the
    // answer saves (as the record bar does), drops, or keeps the window.
    void closingAsksWhenSomethingIsUnconfirmed_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("Zatvori, saved") << "button"
                                        << " izmenjeno" << QStringList{"Sacuvaj"} << "zalba izmenjeno" << false;
        QTest::newRow("close box, dropped") << "box"
                                            << " izmenjeno" << QStringList{"Ne cuvaj"} << "zalba" << false;
        QTest::newRow("Esc, kept open") << "esc"
                                        << " izmenjeno" << QStringList{"Odustani"} << "zalba" << true;
        // Of the 260 typed characters the save refuses some, so it answers the confirm box with
        // save and the error box with OK. The window then stays open with the text.
        QTest::newRow("refused save keeps it")
            << "button" << QString(260, u'x') << QStringList{"Sacuvaj", "OK"} << "zalba" << true;
        // With nothing typed no box may appear; no answer is queued, and Esc closes at once.
        QTest::newRow("nothing changed: silent") << "esc"
                                                 << "" << QStringList{} << "zalba" << false;
    }
    void closingAsksWhenSomethingIsUnconfirmed()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(QString, stored);
        QFETCH(bool, staysOpen);
        Office o(currentEngine());
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        QPointer<QMdiSubWindow> window = f->subWindow();
        if (!typed.isEmpty()) {
            f->DBEdit2->end(false);
            type(f->DBEdit2, typed);
        }
        ModalDriver driver;
        // The answers are used in order, one for each modal box that opens.
        for (const QString &answer : answers)
            driver.pressOnNextModal(answer);
        if (way == "button")
            f->ExitButton->click();
        else if (way == "esc")
            QTest::keyClick(f->DBEdit2, Qt::Key_Escape);
        else
            window->close();
        if (!answers.isEmpty()) {
            QVERIFY(driver.handled());
            QCOMPARE(driver.seenTitles().value(0), QString("Potvrda"));
            QCOMPARE(driver.seenTexts().value(0), QString("Sacuvati izmene?"));
        }
        // Only the saved row changes the stored description; dropping or keeping the window leaves
        // the seeded text.
        QCOMPARE(o.count(QString("SELECT count(*) FROM Rok WHERE ID_Roka=20 AND Opis='%1'").arg(stored)), 1);
        if (staysOpen) {
            QVERIFY(window && window->isVisible());
            // A kept window shows the stored text with the typed part still appended.
            QCOMPARE(f->DBEdit2->text(), "zalba" + typed);
            QVERIFY(barEnabled(f->DBNavigator1));
        } else {
            QTRY_VERIFY(window.isNull());
        }
    }

    // A new record counts as changed only once the user typed or picked
    // something: the defaults it starts with are not a change.
    void anUntouchedNewRecordClosesSilently()
    {
        Office o(currentEngine());
        TRokForm *f = o.openNew<TRokForm>(ListViewType::Rok, 10);
        QPointer<QMdiSubWindow> window = f->subWindow();
        // The defaults a new editor starts with do not count as a change; picking a date does.
        QVERIFY(!f->hasUnconfirmedChanges());
        f->DateTimePicker->setDate(QDate(2027, 2, 1));
        QVERIFY(f->hasUnconfirmedChanges());
        ModalDriver driver;
        driver.pressOnNextModal("Sacuvaj");
        window->close();
        QVERIFY(driver.handled());
        QTRY_VERIFY(window.isNull());
        QCOMPARE(o.count("SELECT count(*) FROM Rok WHERE ID_Predmeta=10 AND Datum='2027-02-01 00:00:00'"), 1);

        // No answer is queued for this close, so any box opening here would fail the test.
        TRokForm *untouched = o.openNew<TRokForm>(ListViewType::Rok, 10);
        window = untouched->subWindow();
        window->close();
        QTRY_VERIFY(window.isNull());
    }

    // Ending the program asks each editor holding changes in turn; "Odustani"
    // in any keeps the program running, and the editors without changes stay.
    void endingTheProgramAsksEachEditorWithChanges()
    {
        Office o(currentEngine());
        auto frame = std::make_unique<TMain_BForm>(o.options);
        frame->resize(1000, 700);
        frame->show();
        // The factory captures context by reference. It is called only after context is built, so
        // every editor opened through it shares this context.
        EditorContext context{
            o.options, o.db.connection(), *frame->mdiArea(),
            [&context](ListViewType kind, quint8 mode, int id) { return MakeEditor(context, kind, mode, id); }};
        // Each open call makes its editor the active subwindow, so active() fetches the editor
        // just opened.
        const auto active = [&] { return qobject_cast<RecordEditor *>(frame->mdiArea()->activeSubWindow()->widget()); };
        OpenRecordEditor(context, ListViewType::Rok, 20);
        auto *rok = static_cast<TRokForm *>(active());
        rok->DBEdit2->end(false);
        type(rok->DBEdit2, " izmenjeno");
        OpenNewRecordEditor(context, ListViewType::Rociste, 10);
        auto *rociste = static_cast<TRocisteForm *>(active());
        type(rociste->DBEdit3, "novo rociste");
        // This third editor holds no change and must never be asked.
        OpenNewRecordEditor(context, ListViewType::Rok, 10); // untouched

        ModalDriver driver;
        driver.pressOnNextModal("Sacuvaj");
        // The first box saves the deadline, and "Odustani" on the hearing's box stops the program
        // from closing.
        driver.pressOnNextModal("Odustani");
        QVERIFY(!frame->close());
        QVERIFY(driver.handled());
        // Exactly two boxes came, one for each editor with changes.
        QCOMPARE(driver.seenTexts(), QStringList(2, "Sacuvati izmene?"));
        QCOMPARE(o.count("SELECT count(*) FROM Rok WHERE Opis='zalba izmenjeno'"), 1);
        // The saved deadline editor closed; the hearing editor and the untouched one remain.
        QTRY_COMPARE(frame->mdiArea()->subWindowList().size(), 2);
        QCOMPARE(rociste->DBEdit3->text(), QString("novo rociste"));

        ModalDriver again;
        again.pressOnNextModal("Ne cuvaj");
        // On the second close only the hearing editor asks. "Ne cuvaj" drops its row, so nothing
        // is stored.
        QVERIFY(frame->close());
        QVERIFY(again.handled());
        QCOMPARE(o.count("SELECT count(*) FROM Rociste WHERE Opis='novo rociste'"), 0);
        // The frame is destroyed here, before Office goes out of scope.
        frame.reset();
    }

    // Ctrl+S confirms as the record bar's "Potvrdi izmene" does.
    void ctrlSConfirms()
    {
        Office o(currentEngine());
        TRokForm *f = o.openNew<TRokForm>(ListViewType::Rok, 10);
        type(f->DBEdit2, "preko tastature");
        // Ctrl+S pressed in the description posts the record, turning the new editor into a stored
        // one.
        QTest::keyClick(f->DBEdit2, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f->Mode, quint8(1));
        QCOMPARE(o.count("SELECT count(*) FROM Rok WHERE Opis='preko tastature'"), 1);
    }

    // An activation reloads only a record nobody is typing into; what is
    // typed stays, a stored record not being edited shows what changed elsewhere.
    void activationKeepsWhatIsTyped_data()
    {
        QTest::addColumn<bool>("newRecord");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        // The stored, unedited record is reloaded, so both the changed description and the changed
        // case name show.
        QTest::newRow("stored, not edited: reloaded") << false << ""
                                                      << "zalba dopunjena"
                                                      << "Rok: Razvod braka";
        // While being edited, nothing is reloaded, not even the case name in the title.
        QTest::newRow("stored, being edited: kept") << false << " nepotvrdjeno"
                                                    << "zalba nepotvrdjeno"
                                                    << "Rok: Razvod";
        QTest::newRow("new, being typed: kept") << true << "napola"
                                                << "napola"
                                                << "Dodavanje novog roka";
    }
    void activationKeepsWhatIsTyped()
    {
        QFETCH(bool, newRecord);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        Office o(currentEngine());
        TRokForm *f = newRecord ? o.openNew<TRokForm>(ListViewType::Rok, 10) : o.open<TRokForm>(ListViewType::Rok, 20);
        if (!typed.isEmpty()) {
            f->DBEdit2->end(false);
            type(f->DBEdit2, typed);
            f->DateTimePicker->setDate(QDate(2027, 3, 3));
        }
        // Both updates run behind the editor's back, before it is re-activated.
        o.db.exec("UPDATE Predmet SET Naziv='Razvod braka' WHERE ID_Predmeta=10;"
                  "UPDATE Rok SET Opis='zalba dopunjena' WHERE ID_Roka=20");
        o.switchAwayAndBack(f);
        QCOMPARE(f->DBEdit2->text(), shown);
        QCOMPARE(f->windowTitle(), title);
        // The bar stays enabled exactly when something was typed or the record is new.
        QCOMPARE(barEnabled(f->DBNavigator1), !typed.isEmpty() || newRecord);
        if (!typed.isEmpty())
            QCOMPARE(f->DateTimePicker->date(), QDate(2027, 3, 3));
    }

    // Deleted while being edited: said on the next activation, the typed
    // values stay on screen, no save is offered, and closing asks nothing.
    void aRecordDeletedWhileEditedIsSaidAndTheValuesStay()
    {
        Office o(currentEngine());
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        type(f->DBEdit2, " prepisati");
        o.db.exec("DELETE FROM Rok WHERE ID_Roka=20");
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        o.switchAwayAndBack(f);
        QVERIFY(driver.handled());
        QVERIFY(driver.seenText().contains("vise ne postoji"));
        QVERIFY(driver.seenText().contains("ne moze da se sacuva"));
        QCOMPARE(f->DBEdit2->text(), QString("zalba prepisati"));
        // The whole record bar is disabled, so no save can be tried on a row that no longer
        // exists.
        QVERIFY(!f->DBNavigator1->isEnabled());
        QPointer<QMdiSubWindow> window = f->subWindow();
        // No answer is queued, so closing must open no box.
        window->close();
        QTRY_VERIFY(window.isNull());
    }

    // Where the clocks jump at midnight, that day's 00:00 does not exist
    // locally; a deadline on such a day is stored all the same, new or saved again.
    void aDayWhoseMidnightIsSkipped_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::newRow("Santiago") << QByteArray("America/Santiago") << QDate(2026, 9, 6);
        QTest::newRow("Havana") << QByteArray("America/Havana") << QDate(2026, 3, 8);
        QTest::newRow("Beirut") << QByteArray("Asia/Beirut") << QDate(2026, 3, 29);
        QTest::newRow("Cairo") << QByteArray("Africa/Cairo") << QDate(2026, 4, 24);
        QTest::newRow("Azores") << QByteArray("Atlantic/Azores") << QDate(2026, 3, 29);
    }
    void aDayWhoseMidnightIsSkipped()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        const QByteArray before = qgetenv("TZ");
        // The guard restores TZ and calls tzset on every return, including an early return from a
        // failed check. Later tests therefore see the former zone.
        const auto restore = qScopeGuard([&] {
            qputenv("TZ", before);
            tzset();
        });
        qputenv("TZ", zone);
        tzset();
        // If the zone data on this machine has a valid midnight for this day, the case does not
        // test what it means to, so it fails here.
        QVERIFY2(!QDateTime(day, QTime(0, 0)).isValid(), "the zone's midnight exists: not the case under test");
        Office o(currentEngine());
        // The clock is set to 10:00 of that day, so the new record's date defaults to it.
        o.clock.set(QDateTime(day, QTime(10, 0)));
        TRokForm *f = o.openNew<TRokForm>(ListViewType::Rok, 10);
        QCOMPARE(f->DateTimePicker->date(), day);
        type(f->DBEdit2, "rok");
        // The single queued OK keeps an unexpected error box from blocking. Whether any box came
        // is checked after both posts.
        ModalDriver refusal; // answers an error box, should one come
        refusal.pressOnNextModal("OK");
        post(f->DBNavigator1);
        QCOMPARE(f->Mode, quint8(1));
        // Datum is expected as the day at 00:00:00, though that local midnight does not exist.
        const QString stored = day.toString("yyyy-MM-dd") + " 00:00:00";
        QCOMPARE(o.count(QString("SELECT count(*) FROM Rok WHERE Opis='rok' AND Datum='%1'").arg(stored)), 1);
        QCOMPARE(f->DateTimePicker->date(), day);

        type(f->DBEdit2, " dopunjen");
        post(f->DBNavigator1);
        QVERIFY2(!refusal.handled(), qPrintable(refusal.seenText()));
        QCOMPARE(o.count(QString("SELECT count(*) FROM Rok WHERE Opis='rok dopunjen' AND Datum='%1'").arg(stored)), 1);
    }

    void openRecordEditorBringsForwardRestoresAndNeverDoubles()
    {
        Office o(currentEngine());
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        // Opening a new editor makes it the active one, so the next open must bring 20 forward
        // again.
        o.openNew<TRokForm>(ListViewType::Rok, 10); // now the active one
        QCOMPARE(o.open<TRokForm>(ListViewType::Rok, 20), f);
        QCOMPARE(o.area.activeSubWindow(), f->subWindow());
        f->subWindow()->showMinimized();
        // Opening a minimized editor again must restore it, and must not create a second editor.
        OpenRecordEditor(o.context, ListViewType::Rok, 20);
        QVERIFY(!f->subWindow()->isMinimized());
        QCOMPARE(o.editors<TRokForm>().size(), 2);

        // A new editor takes the window state of the active child.
        f->subWindow()->showMaximized();
        o.area.setActiveSubWindow(f->subWindow());
        // Deadline 21 is seeded so that a fresh editor opens while the maximized one is active.
        addDeadline(o.db, 10, {.id = 21, .datum = QDate(2026, 12, 21), .opis = "drugi"});
        TRokForm *second = o.open<TRokForm>(ListViewType::Rok, 21);
        QVERIFY(second && second->subWindow()->isMaximized());
    }

    void twoNewEditorsForOneCaseStoreTwoRows()
    {
        Office o(currentEngine());
        TRokForm *a = o.openNew<TRokForm>(ListViewType::Rok, 10);
        TRokForm *b = o.openNew<TRokForm>(ListViewType::Rok, 10);
        QVERIFY(a != b);
        type(a->DBEdit2, "prvi");
        post(a->DBNavigator1);
        // b is made active before typing into it, as a user would switch windows.
        o.area.setActiveSubWindow(b->subWindow());
        type(b->DBEdit2, "drugi");
        post(b->DBNavigator1);
        // Three rows for case 10: the seeded deadline and the two new ones.
        QCOMPARE(o.count("SELECT count(*) FROM Rok WHERE ID_Predmeta=10"), 3);
        QVERIFY(a->RecordId != b->RecordId);
        // Opening the stored deadline brings its former new-record editor forward.
        QCOMPARE(o.open<TRokForm>(ListViewType::Rok, a->RecordId), a);
    }

    void aDeletedRecordIsSaidAndTheWindowCloses()
    {
        Office o(currentEngine());
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        QPointer<QMdiSubWindow> window = f->subWindow();
        // The editor holds no typed change here. That is why the window closes, unlike the edited
        // case above.
        o.db.exec("DELETE FROM Rok WHERE ID_Roka=20");
        ModalDriver driver;
        driver.pressOnNextModal("OK");
        o.switchAwayAndBack(f);
        QVERIFY(driver.handled());
        QVERIFY(driver.seenText().contains("vise ne postoji"));
        QTRY_VERIFY(window.isNull());
        // The seeded deadline was the only row, so none is left.
        QCOMPARE(o.count("SELECT count(*) FROM Rok"), 0);
    }

    void tabOrderAndNames()
    {
        Office o(currentEngine());
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        QCOMPARE(f->DBEdit2->accessibleName(), QString("Opis"));
        QCOMPARE(f->DateTimePicker->accessibleName(), QString("Datum"));
        QCOMPARE(f->DBNavigator1->postButton()->accessibleName(), QString("Potvrdi izmene"));
        QCOMPARE(f->DBNavigator1->cancelButton()->accessibleName(), QString("Ponisti izmene"));
        // The ampersand marks Z as the button's Alt shortcut.
        QCOMPARE(f->ExitButton->text(), QString("&Zatvori"));
    }
};

QTEST_MAIN(TestRokForm)
#include "tst_rokform.moc"
