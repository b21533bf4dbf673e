// The hearing editor: its two pickers, the alarm lead time written once,
// and the hearing showing on the dashboard once stored.
#include "EditorFixture.h"
#include "binding/BoundControls.h"
#include "dashboard/TodayView.h"
#include "dashboard/main.h"
#include "editors/RocisteUnit.h"
#include "lists/Frame.h"

#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>

using namespace EditorTest;
using namespace TestSupport;

class TestRocisteForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void cleanup() { QTRY_COMPARE(visibleTopLevelCount(), 0); }

    void newHearingTakesTheAlarmSettingOnceAndNeverAgain()
    {
        Office o(currentEngine());
        // The setting is changed before the editor opens, so the new hearing is created with 45 as
        // its alarm lead time, as the query further down checks.
        o.options.MINUTES_TO_WATCH = 45;
        TRocisteForm *f = o.openNew<TRocisteForm>(ListViewType::Rociste, 10);
        QCOMPARE(f->windowTitle(), QString("Dodavanje novog rocista"));
        QCOMPARE(f->KlijentLabel->text(), QString("Ana Perić     Agencija"));
        // The pickers start at the fixture's Now. They are left untouched, so the stored Datum and
        // Vreme below are Now split into a date and a time.
        QCOMPARE(f->DatePicker->date(), Now.date());
        QCOMPARE(f->TimePicker->time(), Now.time());
        // The Aqua base marks the time picker as holding input that is not yet stored.
        QCOMPARE(baseOf(f->TimePicker), Aqua);
        type(f->DBEdit3, "glavna rasprava");
        post(f->DBNavigator1);
        // After the first post, RecordId holds the key of the inserted row, and the later queries
        // look the row up by it.
        const int key = f->RecordId;
        QVERIFY(key > 30);
        QCOMPARE(f->windowTitle(), QString("Rociste: Razvod"));
        QCOMPARE(o.count(QString("SELECT count(*) FROM Rociste WHERE ID_Rocista=%1 AND ID_Predmeta=10 AND Alarm=45 AND "
                                 "Odrzano=false AND Datum='2026-12-15 00:00:00' AND Vreme='1899-12-30 10:30:15'")
                             .arg(key)),
                 1);

        // A later setting leaves stored hearings alone.
        o.options.MINUTES_TO_WATCH = 10;
        // count returns the query's single value, here the Alarm column itself. It stays 45
        // although the setting is now 10.
        QCOMPARE(o.count(QString("SELECT Alarm FROM Rociste WHERE ID_Rocista=%1").arg(key)), 45);
    }

    // A save that moves the hearing to another date or time alarms it again
    // with the current setting, whatever a snooze or cancel left; a save
    // that moves neither leaves what the alarm window wrote meanwhile.
    void aMovedHearingIsAlarmedAgain_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("opis");
        QTest::addColumn<int>("alarm");
        QTest::newRow("cancelled, moved to another day") << QDate(2026, 12, 22) << QTime(9, 0) << "" << 45;
        QTest::newRow("snoozed, moved to another time") << QDate(2026, 12, 18) << QTime(11, 30) << "" << 45;
        // Date and time equal the stored 2026-12-18 09:00, so only the description changes and the
        // 0 written behind the editor's back must survive.
        QTest::newRow("description only") << QDate(2026, 12, 18) << QTime(9, 0) << " - IZMENA" << 0;
    }
    void aMovedHearingIsAlarmedAgain()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, opis);
        QFETCH(int, alarm);
        Office o(currentEngine());
        o.options.MINUTES_TO_WATCH = 45;
        // Hearing 30 is stored with Alarm 30, so a result of 45 can only come from the current
        // setting.
        TRocisteForm *f = o.open<TRocisteForm>(ListViewType::Rociste, 30);
        // The alarm window cancels it while the editor is open.
        o.db.exec("UPDATE Rociste SET Alarm=0 WHERE ID_Rocista=30");
        if (!opis.isEmpty()) {
            // end(false) puts the cursor at the end without selecting, so the typed text is
            // appended to the stored description; the query expects that joined value.
            f->DBEdit3->end(false);
            type(f->DBEdit3, opis);
        }
        // The pickers are set in every row, including the one where they keep the stored values;
        // the editor must not treat that as a move.
        f->DatePicker->setDate(date);
        f->TimePicker->setTime(time);
        post(f->DBNavigator1);
        QCOMPARE(o.count("SELECT Alarm FROM Rociste WHERE ID_Rocista=30"), alarm);
        QCOMPARE(o.count(QString("SELECT count(*) FROM Rociste WHERE ID_Rocista=30 AND Opis='pripremno%1' AND "
                                 "Datum='%2 00:00:00' AND Vreme='1899-12-30 %3'")
                             .arg(opis, date.toString("yyyy-MM-dd"), time.toString("hh:mm:ss"))),
                 1);
    }

    // A half-typed new hearing survives a glance at another window.
    void aHalfTypedNewHearingSurvivesSwitchingWindows()
    {
        Office o(currentEngine());
        TRocisteForm *f = o.openNew<TRocisteForm>(ListViewType::Rociste, 10);
        type(f->DBEdit3, "glavna");
        f->DatePicker->setDate(QDate(2027, 1, 12));
        f->TimePicker->setTime(QTime(8, 45));
        // Leaving and re-activating the editor must not reload a new record over what was typed or
        // picked.
        o.switchAwayAndBack(f);
        QCOMPARE(f->DBEdit3->text(), QString("glavna"));
        QCOMPARE(f->DatePicker->date(), QDate(2027, 1, 12));
        QCOMPARE(f->TimePicker->time(), QTime(8, 45));
        post(f->DBNavigator1);
        QCOMPARE(o.count("SELECT count(*) FROM Rociste WHERE Opis='glavna' AND Datum='2027-01-12 00:00:00' AND "
                         "Vreme='1899-12-30 08:45:00'"),
                 1);
    }

    void discardingATimeChangePutsBothPickersBack()
    {
        Office o(currentEngine());
        TRocisteForm *f = o.open<TRocisteForm>(ListViewType::Rociste, 30);
        QCOMPARE(f->DatePicker->date(), QDate(2026, 12, 18));
        QCOMPARE(f->TimePicker->time(), QTime(9, 0));
        QCOMPARE(f->DBEdit3->text(), QString("pripremno"));
        // The record bar stays disabled while nothing differs from the stored row.
        QVERIFY(!barEnabled(f->DBNavigator1));
        f->TimePicker->setTime(QTime(12, 0));
        f->DatePicker->setDate(QDate(2026, 12, 19));
        QVERIFY(barEnabled(f->DBNavigator1));
        discard(f->DBNavigator1);
        QCOMPARE(f->DatePicker->date(), QDate(2026, 12, 18));
        QCOMPARE(f->TimePicker->time(), QTime(9, 0));
        // Discarding must not touch the stored alarm, which is still the seeded 30.
        QCOMPARE(o.count("SELECT Alarm FROM Rociste WHERE ID_Rocista=30"), 30);
    }

    // Tab visits the description, the check box and the note; the pickers are
    // reached through their labels, and every field is named.
    void tabOrderSkipsThePickers()
    {
        Office o(currentEngine());
        TRocisteForm *f = o.open<TRocisteForm>(ListViewType::Rociste, 30);
        f->DBEdit3->setFocus();
        QWidget *w = f->DBEdit3;
        QList<QWidget *> visited;
        // Only the first 12 links of the focus chain after the description are walked. Only
        // widgets that take Tab focus and are shown inside the form are kept.
        for (int i = 0; i < 12; ++i) {
            w = w->nextInFocusChain();
            if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(f))
                visited << w;
        }
        QVERIFY(!visited.contains(f->DatePicker));
        QVERIFY(!visited.contains(f->TimePicker));
        // The check box must come directly after the description, with the note second.
        QCOMPARE(visited.indexOf(f->DBCheckBox1), 0);
        QCOMPARE(visited.indexOf(f->DBMemo1), 1);
        // The object name in the failure message says which field lacks an accessible name.
        for (QWidget *field : QList<QWidget *>{f->DatePicker, f->TimePicker, f->DBEdit3, f->DBMemo1})
            QVERIFY2(!field->accessibleName().isEmpty(), qPrintable(field->objectName()));
        QCOMPARE(f->DBCheckBox1->text(), QString("Rociste odrzano"));
    }

    // A hearing entered in its editor is listed by the dashboard once it is
    // saved, and today's is in the today view.
    void storedHearingShowsOnTheDashboard()
    {
        Office o(currentEngine());
        TMainForm dashboard(o.options, o.db.connection(), &o.area);
        // Each commit on the shared connection reloads every window. This lets the today view
        // update while the editor, not the dashboard, is active.
        QObject::connect(o.db.connection().changes(), &TableChanges::committed, &dashboard,
                         [&] { Program::reloadEveryWindow(o.db.connection(), o.area, &dashboard); });
        dashboard.FormCreate();
        DListView *today = dashboard.Today->RocisteFrame->listView();
        // The row count before the save is the baseline; exactly one row must be added.
        const int before = today->rowCount();

        TRocisteForm *f = o.openNew<TRocisteForm>(ListViewType::Rociste, 10);
        // Only the time is changed; the date stays at Now, so the hearing falls on today and
        // belongs in the today view.
        f->TimePicker->setTime(QTime(14, 0));
        type(f->DBEdit3, "nastavak");
        post(f->DBNavigator1);
        QTRY_COMPARE(today->rowCount(), before + 1); // without coming back to the dashboard
        // The reload after the commit must leave the dashboard on its today view.
        QCOMPARE(dashboard.CurrentView, dashboard.ShowToday);
        bool listed = false;
        for (int row = 0; row < today->rowCount(); ++row)
            listed = listed || today->rowId(row) == f->RecordId;
        QVERIFY(listed);

        // The all-hearings view is checked only for record rows, by their ids.
        dashboard.ShowRociste->trigger();
        DListView *all = dashboard.Frame->listView();
        QStringList shown;
        for (int row = 0; row < all->rowCount(); ++row)
            if (all->isRecordRow(row))
                shown << QString::number(all->rowId(row));
        QVERIFY(shown.contains(QString::number(f->RecordId)));
        dashboard.subWindow()->hide();
    }
};

QTEST_MAIN(TestRocisteForm)
#include "tst_rocisteform.moc"
