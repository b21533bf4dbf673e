// The hearing alarm: the monitor's selection and timer, the alarm window and
// what its answers write back.
#include "Records.h"
#include "TestSupport.h"
#include "alarm/AlarmUnit.h"
#include "alarm/DAlarm.h"
#include "data/JetSql.h"
#include "ui/SoundPlayer.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QtEndian>
#include <QtTest>
#include <atomic>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <thread>

using namespace TestSupport;

namespace {

const QDate March10(2026, 3, 10);
QDateTime at(int h, int m, int s = 0) { return QDateTime(March10, QTime(h, m, s)); }

// What an alarm window showed when it came up.
struct Shown
{
    // Label texts read from the alarm form, and the description from its read-only edit, in the
    // order the snapshot fills them.
    QString vreme, predmet, sudija, sud, klijent, opis;
    // How many alarm windows were visible when this one came up, itself included; a value of 1
    // means no other alarm window was still open.
    int alarmWindowsOpen = 0;
    // Whether the monitor's timer was running while this window was up; the tests expect it to be
    // stopped.
    bool timerActive = false;
};

// Counts visible top-level TAlarmForm widgets; the bool from the cast-and-visible test adds as 0
// or 1.
int visibleAlarmWindows()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += qobject_cast<TAlarmForm *>(w) && w->isVisible();
    return count;
}

// Answers the alarm windows that come up, one answer per window in turn. A
// window beyond the answers is still recorded and then cancelled, so an
// unexpected alarm fails the test's count instead of waiting for ever.
class AlarmWindows
{
public:
    using Answer = std::function<void(TAlarmForm *)>;
    // Arms the first driver at once, so the object must be built before the call that raises
    // windows (CheckAlarms or start), as the windows come up modally inside that call.
    explicit AlarmWindows(DAlarm &alarm, QList<Answer> answers = {}) : m_alarm(alarm), m_answers(std::move(answers))
    {
        arm();
    }
    // One entry per window met, in the order the windows appeared.
    QList<Shown> shown;
    // The description of each shown window, in the order shown; checkAt returns this list.
    QStringList descriptions() const
    {
        QStringList out;
        for (const Shown &s : shown)
            out << s.opis;
        return out;
    }

private:
    // Each arming adds a fresh driver and keeps it in m_drivers, so every driver lives as long as
    // this object.
    void arm()
    {
        m_drivers.push_back(std::make_unique<ModalDriver>());
        m_drivers.back()->onNextModal([this](QWidget *modal) {
            // A modal that is not an alarm form only gets a warning; the callback returns before
            // re-arming, so no later window is met by this object.
            auto *form = qobject_cast<TAlarmForm *>(modal);
            if (!form) {
                qWarning("the modal window is not an alarm window: %s", qPrintable(modal->windowTitle()));
                return;
            }
            // The snapshot is taken before the answer runs, so the window count and timer state
            // are those seen while the window is up.
            shown << Shown{form->VremeLabel->text(), form->PredmetLabel->text(),    form->SudijaLabel->text(),
                           form->SudLabel->text(),   form->KlijentLabel->text(),    form->OpisDBEdit->text(),
                           visibleAlarmWindows(),    m_alarm.AlarmTimer->isActive()};
            // Answers go by order: with two answers, the third window gets index 2, which is past
            // the list, so it is cancelled.
            const int index = int(shown.size()) - 1;
            if (index < m_answers.size())
                m_answers[index](form);
            else
                pressButton(form, "Zatvori i opozovi");
            // Armed only now, so that the message boxes of the answer are left
            // to the answer; a window that an answer left open is met again.
            arm();
        });
    }

    // The monitor must outlive this object, since the snapshot reads its timer.
    DAlarm &m_alarm;
    QList<Answer> m_answers;
    std::vector<std::unique_ptr<ModalDriver>> m_drivers;
};

// Sets the editable list to `minutes` and presses Zatvori; the tests expect that number stored as
// the hearing's Alarm value.
AlarmWindows::Answer snooze(const QString &minutes = "5")
{
    return [minutes](TAlarmForm *form) {
        form->RemindAgain->setCurrentText(minutes);
        pressButton(form, "Zatvori");
    };
}

// The tests expect this answer to store 0 as the hearing's Alarm value.
AlarmWindows::Answer cancelAlarm()
{
    return [](TAlarmForm *form) { pressButton(form, "Zatvori i opozovi"); };
}

// One client with one case; each test adds its hearings.
struct Office
{
    // Members initialise in declaration order, so db must stay above alarm, which takes its
    // connection.
    TestDatabase db{currentEngine()};
    // Holds 09:30 on the test day until checkAt moves it.
    FixedClock clock{at(9, 30)};
    // A tick of 60000 ms, which checkRunsWithTheTimerOffAndStartChecksAtOnce compares against.
    DAlarm alarm{&db.connection(), DAlarm::DefaultSql(), 60000};
    // File paths handed to the sound player hook that the constructor installs.
    QStringList sounds;

    Office()
    {
        // Client 1 and case 10 are what the alarm window's details are checked against in
        // windowShowsTheHearing.
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Ilić", .naziv = "Agencija Ilić"});
        addCase(db, 1,
                {.id = 10, .naziv = "Naknada štete", .nadlezniSud = "Osnovni sud u Nišu", .sudija = "Jovanović"});
        SoundPlayer::setPlayer([this](const QString &file) { sounds << file; });
    }
    // Clears the hook so no later play call appends to the list of a destroyed Office.
    ~Office() { SoundPlayer::setPlayer({}); }

    // `datum` as yyyy-MM-dd, `vreme` as hh:mm, `alarm` minutes or "NULL".
    void hearing(int id, const QString &datum, const QString &vreme, const QString &alarm, bool odrzano = false)
    {
        // "NULL" becomes no value and anything else goes through toInt, so "-30" stores -30 and
        // the time is read as hh:mm.
        addHearing(db, 10,
                   {.id = id,
                    .datum = QDate::fromString(datum, Qt::ISODate),
                    .vreme = QTime::fromString(vreme, "hh:mm"),
                    .opis = QString("rociste %1").arg(id),
                    .odrzano = odrzano,
                    .alarm = alarm == "NULL" ? std::nullopt : std::optional<int>(alarm.toInt())});
    }
    // A hearing today at `vreme` (hh:mm).
    void today(int id, const QString &vreme, int alarm) { hearing(id, "2026-03-10", vreme, QString::number(alarm)); }

    // Gives an invalid QVariant when the row's Alarm is NULL and the stored number otherwise; the
    // first query counts NULL rows so that NULL is not read through scalar.
    QVariant alarmOf(int id)
    {
        return db.scalar(QString("SELECT COUNT(*) FROM Rociste WHERE ID_Rocista=%1 AND Alarm IS NULL").arg(id))
                   ? QVariant()
                   : QVariant(db.scalar(QString("SELECT Alarm FROM Rociste WHERE ID_Rocista=%1").arg(id)));
    }

    // Runs one check at `moment`, answering its windows; returns the descriptions shown.
    QStringList checkAt(const QDateTime &moment, QList<AlarmWindows::Answer> answers = {})
    {
        // The clock is moved before the check so the monitor sees `moment` as now.
        clock.set(moment);
        // Armed before CheckAlarms because its windows come up inside that call; the object ends
        // with this function, so the answers cover this one check only.
        AlarmWindows windows(alarm, std::move(answers));
        alarm.CheckAlarms();
        return windows.descriptions();
    }
};

} // namespace

// Lets an Answer be a data column of answersStoreTheLeadTime_data.
Q_DECLARE_METATYPE(AlarmWindows::Answer)

class TestAlarm : public QObject
{
    Q_OBJECT

private slots:
    // Every test runs once for each engine row added here.
    void initTestCase_data() { addEngineRows(); }
    // Each test must leave no visible top-level window behind, so a window left open by an answer
    // fails the test.
    void cleanup() { QCOMPARE(visibleTopLevelCount(), 0); }

    // The rows expect an alarm only when the hearing is dated today, its lead is positive, and now
    // lies from the start minus the lead up to, but not into, the start minute.
    void selectionRule_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("vreme");
        QTest::addColumn<QString>("alarm");
        QTest::addColumn<bool>("odrzano");
        QTest::addColumn<bool>("raised");
        const QString today = "2026-03-10";
        // 10:00 minus a 30-minute lead gives 09:30:00 as the first moment that raises, while
        // 09:29:59 does not.
        QTest::newRow("lead 30: at 09:30:00") << at(9, 30) << today << "10:00"
                                              << "30" << false << true;
        QTest::newRow("lead 30: not at 09:29:59") << at(9, 29, 59) << today << "10:00"
                                                  << "30" << false << false;
        QTest::newRow("lead 30: at 09:59:59") << at(9, 59, 59) << today << "10:00"
                                              << "30" << false << true;
        // The start minute itself is excluded, both at 10:00:00 and late in it at 10:00:30.
        QTest::newRow("not at the start minute") << at(10, 0) << today << "10:00"
                                                 << "30" << false << false;
        QTest::newRow("not late in the start minute") << at(10, 0, 30) << today << "10:00"
                                                      << "30" << false << false;
        QTest::newRow("not after the start") << at(10, 30) << today << "10:00"
                                             << "30" << false << false;
        QTest::newRow("tomorrow's hearing") << at(9, 45) << "2026-03-11"
                                            << "10:00"
                                            << "30" << false << false;
        QTest::newRow("yesterday's hearing") << at(9, 45) << "2026-03-09"
                                             << "10:00"
                                             << "30" << false << false;
        // A lead of 0, a negative lead and a NULL lead never raise, even one minute before the
        // start.
        QTest::newRow("lead 0") << at(9, 59) << today << "10:00"
                                << "0" << false << false;
        QTest::newRow("negative lead") << at(9, 59) << today << "10:00"
                                       << "-30" << false << false;
        QTest::newRow("no lead at all") << at(9, 59) << today << "10:00"
                                        << "NULL" << false << false;
        // A held hearing is still raised; odrzano does not take part in the rule.
        QTest::newRow("a held hearing too") << at(9, 45) << today << "10:00"
                                            << "30" << true << true;
        // From 23:28 to 23:58 the lead stays within the day.
        QTest::newRow("23:58 at 23:50, lead past midnight") << at(23, 50) << today << "23:58"
                                                            << "30" << false << true;
        QTest::newRow("23:59 at 23:58:59, lead 1") << at(23, 58, 59) << today << "23:59"
                                                   << "1" << false << true;
        // The lead reaches back to 23:40 of the day before, yet the hearing is still raised at
        // 00:00 of its own date.
        QTest::newRow("00:10 at midnight") << at(0, 0) << today << "00:10"
                                           << "30" << false << true;
        QTest::newRow("negative lead reaching back before midnight") << at(0, 10) << today << "01:00"
                                                                     << "-30" << false << false;
    }
    void selectionRule()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, datum);
        QFETCH(QString, vreme);
        QFETCH(QString, alarm);
        QFETCH(bool, odrzano);
        QFETCH(bool, raised);
        // A fresh Office for each row, so the check sees only this row's hearing.
        Office o;
        o.hearing(1, datum, vreme, alarm, odrzano);
        QCOMPARE(o.checkAt(now).size(), raised ? 1 : 0);
    }

    void checkRunsWithTheTimerOffAndStartChecksAtOnce()
    {
        Office o;
        o.today(1, "10:00", 30);
        // Constructing the monitor does not start its timer; only start() does.
        QVERIFY(!o.alarm.AlarmTimer->isActive());
        QCOMPARE(o.alarm.AlarmTimer->interval(), 60000);
        AlarmWindows windows(o.alarm, {snooze()});
        o.alarm.start();
        QCOMPARE(windows.shown.size(), 1); // raised within start(), not at the first tick
        // The timer is stopped while the window is open and on again once the window is answered.
        QVERIFY(!windows.shown[0].timerActive);
        QVERIFY(o.alarm.AlarmTimer->isActive());

        // Nothing due: the timer is on again at once.
        QVERIFY(o.checkAt(at(9, 31)).isEmpty());
        QVERIFY(o.alarm.AlarmTimer->isActive());
    }

    void snoozeReturnsWithinTheChosenMinutes()
    {
        Office o;
        o.today(1, "10:00", 30);
        // The 5-minute snooze rewrites the lead, so the window now runs from 09:55 up to 10:00.
        QCOMPARE(o.checkAt(at(9, 30), {snooze("5")}).size(), 1);
        QCOMPARE(o.alarmOf(1), QVariant(5));
        // Both 09:31 and 09:54:59 are outside the new 5-minute lead.
        QVERIFY(o.checkAt(at(9, 31)).isEmpty());
        QVERIFY(o.checkAt(at(9, 54, 59)).isEmpty());
        // Every minute from 09:55 to 09:59 raises, and each snooze stores 5 again.
        for (int minute = 55; minute <= 59; ++minute)
            QVERIFY2(o.checkAt(at(9, minute), {snooze("5")}).size() == 1, qPrintable(QString("at 09:%1").arg(minute)));
        QVERIFY(o.checkAt(at(10, 0)).isEmpty());
        // One sound at 09:30 and one for each of the five later minutes.
        QCOMPARE(o.sounds.size(), 6);
    }

    void answersStoreTheLeadTime_data()
    {
        QTest::addColumn<AlarmWindows::Answer>("answer");
        QTest::addColumn<int>("stored");
        // Pressing Zatvori without a choice stores 5, the list's initial text.
        QTest::newRow("Zatvori with the proposed 5")
            << AlarmWindows::Answer([](TAlarmForm *f) { pressButton(f, "Zatvori"); }) << 5;
        QTest::newRow("15 chosen from the list") << AlarmWindows::Answer([](TAlarmForm *f) {
            f->RemindAgain->setCurrentIndex(f->RemindAgain->findText("15"));
            pressButton(f, "Zatvori");
        }) << 15;
        QTest::newRow("45 typed") << snooze("45") << 45;
        // Zero, negative and extreme values are stored as typed, although the rows above say such
        // leads never raise an alarm.
        QTest::newRow("0 typed") << snooze("0") << 0;
        QTest::newRow("-10 typed") << snooze("-10") << -10;
        QTest::newRow("a day typed") << snooze("1440") << 1440;
        QTest::newRow("the largest 32-bit number") << snooze("2147483647") << 2147483647;
        // The literal 2147483648 does not fit an int before negation, so it is written as a long
        // long and cast.
        QTest::newRow("the smallest 32-bit number") << snooze("-2147483648") << int(-2147483648LL);
        // Surrounding blanks and a plus sign are accepted: " +20 " stores 20.
        QTest::newRow("with blanks and a sign") << snooze(" +20 ") << 20;
        // This button stores 0 whatever the list shows.
        QTest::newRow("Zatvori i opozovi, whatever the minutes") << AlarmWindows::Answer([](TAlarmForm *f) {
            f->RemindAgain->setCurrentText("30");
            pressButton(f, "Zatvori i opozovi");
        }) << 0;
        // Escape and a close request both store the typed 10, as Zatvori would.
        QTest::newRow("Escape acts as Zatvori") << AlarmWindows::Answer([](TAlarmForm *f) {
            f->RemindAgain->setCurrentText("10");
            QTest::keyClick(f, Qt::Key_Escape);
        }) << 10;
        QTest::newRow("a close request acts as Zatvori") << AlarmWindows::Answer([](TAlarmForm *f) {
            f->RemindAgain->setCurrentText("10");
            f->close();
        }) << 10;
    }
    void answersStoreTheLeadTime()
    {
        QFETCH(AlarmWindows::Answer, answer);
        QFETCH(int, stored);
        Office o;
        o.today(1, "10:00", 30);
        QCOMPARE(o.checkAt(at(9, 30), {answer}).size(), 1);
        // With 5 stored, the window opens at 09:55, so 09:59 raises; with 1440, 08:00 onwards;
        // with 0 or a negative number, never.
        QCOMPARE(o.alarmOf(1), QVariant(stored));
        // The last minute before the hearing: only a positive lead brings it back.
        QCOMPARE(o.checkAt(at(9, 59)).size(), stored > 0 ? 1 : 0);
    }

    // Letters, and numbers longer than the lead time column holds (said to be
    // so, not "not a whole number"): one message, the text kept in the field,
    // nothing stored, the window open until a number is given.
    void refusedMinutesKeepTheTextAndTheWindow_data()
    {
        // `said` must follow the quoted `typed` text in the message box.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::newRow("letters") << "pet"
                                 << "nije ceo broj";
        // One past the largest 32-bit int takes the second message, as do all rows beyond that
        // range; the non-numbers take the first.
        QTest::newRow("past 32 bits") << "2147483648"
                                      << "je prevelik broj";
        QTest::newRow("eleven digits") << "99999999999"
                                       << "je prevelik broj";
        QTest::newRow("eleven digits below zero") << "-99999999999"
                                                  << "je prevelik broj";
        QTest::newRow("past 64 bits") << "99999999999999999999999"
                                      << "je prevelik broj";
        QTest::newRow("a number and letters") << "15min"
                                              << "nije ceo broj";
        // Empty text counts with the non-numbers.
        QTest::newRow("empty") << ""
                               << "nije ceo broj";
    }
    void refusedMinutesKeepTheTextAndTheWindow()
    {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        Office o;
        o.today(1, "10:00", 30);
        QString kept;
        bool stayedOpen = false;
        // Armed inside the answer, before Zatvori, since AlarmWindows re-arms only after the
        // answer and leaves that answer's message boxes to it.
        ModalDriver errorBox;
        const QStringList shown = o.checkAt(at(9, 30), {[&](TAlarmForm *form) {
                                                form->RemindAgain->setCurrentText(typed);
                                                errorBox.pressOnNextModal("OK");
                                                pressButton(form, "Zatvori");
                                                // Read after the refused press, so it shows what the
                                                // field kept.
                                                kept = form->RemindAgain->currentText();
                                                // Open means both that the window is still visible
                                                // and that the row still has its original 30.
                                                stayedOpen = form->isVisible() && o.alarmOf(1) == QVariant(30);
                                                // A valid number then closes the window, which
                                                // proves it was still answerable.
                                                form->RemindAgain->setCurrentText("45");
                                                pressButton(form, "Zatvori");
                                            }});
        QCOMPARE(shown.size(), 1);
        QVERIFY(errorBox.handled());
        QCOMPARE(errorBox.seenTitles(), QStringList{"Greska"});
        // For example, the text must contain "\"pet\" nije ceo broj".
        QVERIFY2(errorBox.seenText().contains(QString("\"%1\" %2").arg(typed, said)), qPrintable(errorBox.seenText()));
        QCOMPARE(kept, typed);
        QVERIFY(stayedOpen);
        QCOMPARE(o.alarmOf(1), QVariant(45));
    }

    void twoDueHearingsOneWindowAfterTheOther()
    {
        // At 09:45 hearing 1 is due (from 09:30) and hearing 2 is due (from 09:40); hearing 3
        // starts at 11:00, so its lead begins at 10:30.
        Office o;
        o.today(1, "10:00", 30);
        o.today(2, "10:10", 30);
        o.today(3, "11:00", 30); // not yet
        o.clock.set(at(9, 45));
        AlarmWindows windows(o.alarm, {snooze("5"), cancelAlarm()});
        o.alarm.CheckAlarms();
        const QStringList shown = windows.descriptions();
        // The order of the two windows is not fixed, so they are compared as a set.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()), (QSet<QString>{"rociste 1", "rociste 2"}));
        for (const Shown &s : windows.shown) {
            QCOMPARE(s.alarmWindowsOpen, 1); // the second only after the first was closed
            QVERIFY(!s.timerActive);
        }
        // The timer is on again once both windows have been answered.
        QVERIFY(o.alarm.AlarmTimer->isActive());
        // Each answer went to its own hearing.
        const int first = shown[0] == "rociste 1" ? 1 : 2;
        // The window shown first got the 5-minute snooze and the second was cancelled; 3 - first
        // maps 1 to 2 and 2 to 1.
        QCOMPARE(o.alarmOf(first), QVariant(5));
        QCOMPARE(o.alarmOf(3 - first), QVariant(0));
        QCOMPARE(o.alarmOf(3), QVariant(30));
        // One sound per window raised.
        QCOMPARE(o.sounds.size(), 2);
    }

    void windowShowsTheHearing()
    {
        Office o;
        // A lead of 30 makes the window open from 08:35, so 08:50 raises it.
        o.today(1, "09:05", 30);
        bool checked = false;
        o.checkAt(at(8, 50), {[&](TAlarmForm *form) {
                      // The guard presses Zatvori even when a failed QCOMPARE returns early from
                      // the lambda, so the window closes and the check can return.
                      auto close = qScopeGuard([form] { pressButton(form, "Zatvori"); });
                      QCOMPARE(form->windowTitle(), QString("Alarm"));
                      QCOMPARE(form->size(), QSize(427, 280));
                      const Qt::WindowFlags flags = form->windowFlags();
                      // No title-bar buttons and no system menu, so the window can only be left
                      // through its own buttons, Escape or a close request.
                      QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowMaximizeButtonHint)));
                      QVERIFY(!(flags & Qt::WindowSystemMenuHint));
                      const QRect screen = form->screen()->availableGeometry();
                      // Centred; before the window manager frames it, Qt allows for a guessed frame.
                      const QPoint offset = form->frameGeometry().center() - screen.center();
                      // The margins allow for the frame that Qt guesses before the window manager
                      // frames the window.
                      QVERIFY2(qAbs(offset.x()) <= 10 && qAbs(offset.y()) <= 40,
                               qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
                      QTRY_COMPARE(QApplication::activeWindow(), form); // the window system activates it a moment later
                      QCOMPARE(QApplication::focusWidget(), form->RemindAgain);

                      QCOMPARE(form->VremeLabel->text(), QString("09:05"));
                      // The client is shown by first and last name, not by the firm name "Agencija
                      // Ilić".
                      QCOMPARE(form->KlijentLabel->text(), QString("Ana Ilić"));
                      QCOMPARE(form->PredmetLabel->text(), QString("Naknada štete"));
                      QCOMPARE(form->SudijaLabel->text(), QString("Jovanović"));
                      QCOMPARE(form->SudLabel->text(), QString("Osnovni sud u Nišu"));
                      QCOMPARE(form->OpisDBEdit->text(), QString("rociste 1"));
                      QVERIFY(form->OpisDBEdit->isReadOnly());
                      QCOMPARE(form->GroupBox->title(), QString("Detalji"));
                      QCOMPARE(form->GroupBox1->title(), QString("Opis rocista"));

                      QStringList items;
                      for (int i = 0; i < form->RemindAgain->count(); ++i)
                          items << form->RemindAgain->itemText(i);
                      // Steps of 5 up to 30; the list is editable, which is how the other tests
                      // type values such as 45.
                      QCOMPARE(items, (QStringList{"5", "10", "15", "20", "25", "30"}));
                      QCOMPARE(form->RemindAgain->currentText(), QString("5"));
                      QVERIFY(form->RemindAgain->isEditable());
                      QCOMPARE(form->Label5->buddy(), form->RemindAgain);
                      QCOMPARE(form->ZatvoriButton->text(), QString("&Zatvori"));
                      QCOMPARE(form->OpozoviButton->text(), QString("Zatvori i &opozovi"));

                      // Found by name, and named for a screen reader: a value by its caption and value.
                      const QList<QPair<QString, QString>> named{{"Panel1", ""},
                                                                 {"VremeLabel", "Vreme rocista"},
                                                                 {"GroupBox", ""},
                                                                 {"Label4", ""},
                                                                 {"PredmetLabel", "Predmet"},
                                                                 {"Label1", ""},
                                                                 {"SudijaLabel", "Sudija"},
                                                                 {"Label2", ""},
                                                                 {"SudLabel", "Nadlezni sud"},
                                                                 {"Label3", ""},
                                                                 {"KlijentLabel", "Klijent"},
                                                                 {"GroupBox1", ""},
                                                                 {"OpisDBEdit", "Opis rocista"},
                                                                 {"Label5", ""},
                                                                 {"RemindAgain", ""},
                                                                 {"Label6", ""},
                                                                 {"ZatvoriButton", ""},
                                                                 {"OpozoviButton", ""}};
                      // A label with a caption must be named "caption: text", e.g. "Klijent: Ana
                      // Ilić"; a captioned widget that is not a label must be named by its caption
                      // alone; an empty caption checks only that the widget exists.
                      for (const auto &[name, accessible] : named) {
                          QWidget *w = form->findChild<QWidget *>(name);
                          QVERIFY2(w, qPrintable(name));
                          auto *value = qobject_cast<QLabel *>(w);
                          if (value && !accessible.isEmpty()) {
                              QVERIFY2(!value->text().isEmpty(), qPrintable(name));
                              QCOMPARE(w->accessibleName(), accessible + ": " + value->text());
                          } else if (!accessible.isEmpty()) {
                              QCOMPARE(w->accessibleName(), accessible);
                          }
                      }
                      // Reached only if no check above returned early, so the check after the
                      // window fails on any earlier failure.
                      checked = true;
                  }});
        QVERIFY(checked);
        // The sound, once, from beside the program file, where the build puts it.
        QCOMPARE(o.sounds, QStringList{QDir(QCoreApplication::applicationDirPath()).filePath("Notify.wav")});
        QFile sound(o.sounds[0]);
        QVERIFY(sound.open(QIODevice::ReadOnly));
        // The first 36 bytes hold the RIFF header and the fmt chunk, up to the format field.
        const QByteArray header = sound.read(36);
        QVERIFY(header.startsWith("RIFF") && header.mid(8, 8) == "WAVEfmt ");
        // The two bytes at offset 20 are the WAV format code, read as little-endian.
        QCOMPARE(qFromLittleEndian<quint16>(header.constData() + 20), quint16(1)); // plain PCM
    }

    // An update trigger makes every write to Rociste fail on either engine.
    void rowThatCannotBeWrittenStillLetsTheWindowClose()
    {
        Office o;
        o.today(1, "10:00", 30);
        // The server needs a plpgsql function for the trigger to call, while SQLite raises from
        // within the trigger body.
        o.db.exec(
            o.db.onServer()
                ? "CREATE FUNCTION zakljucano() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$BEGIN RAISE EXCEPTION 'zakljucano'; END$$; "
                  "CREATE TRIGGER Rociste_locked BEFORE UPDATE ON Rociste FOR EACH ROW EXECUTE FUNCTION zakljucano()"
                : "CREATE TRIGGER Rociste_locked BEFORE UPDATE ON Rociste BEGIN SELECT RAISE(ABORT, 'zakljucano'); "
                  "END;");
        ModalDriver errorBox;
        QCOMPARE(o.checkAt(at(9, 30), {[&](TAlarmForm *form) {
                               errorBox.pressOnNextModal("OK");
                               pressButton(form, "Zatvori i opozovi");
                           }})
                     .size(),
                 1);
        // The failed write shows an error box, yet the window still closes and the check returns.
        QVERIFY(errorBox.handled());
        QCOMPARE(errorBox.seenTitle(), QString("Greska"));
        // The row keeps its 30 and the timer is running again.
        QCOMPARE(o.alarmOf(1), QVariant(30));
        QVERIFY(o.alarm.AlarmTimer->isActive());
        // Nothing was stored, so the reminder comes again at the next check.
        o.db.exec(o.db.onServer() ? "DROP TRIGGER Rociste_locked ON Rociste" : "DROP TRIGGER Rociste_locked");
        // 09:31 still falls within the 30-minute lead, so the hearing is raised again, and
        // cancelling it now stores 0.
        QCOMPARE(o.checkAt(at(9, 31), {cancelAlarm()}).size(), 1);
        QCOMPARE(o.alarmOf(1), QVariant(0));
    }

    // Every desk alarms the same hearing: the answer given first is kept, and
    // the second desk is told that its answer was not stored.
    void anotherDesksAnswerIsNotOverwritten()
    {
        Office o;
        o.today(1, "10:00", 30);
        ModalDriver errorBox;
        QCOMPARE(o.checkAt(at(9, 30), {[&](TAlarmForm *form) {
                               // Written while the window is open, so the row no longer holds the
                               // value the window came up with.
                               o.db.exec("UPDATE Rociste SET Alarm=5 WHERE ID_Rocista=1"); // the other desk snoozes
                               errorBox.pressOnNextModal("OK");
                               pressButton(form, "Zatvori i opozovi");
                           }})
                     .size(),
                 1);
        QVERIFY(errorBox.handled());
        QVERIFY(errorBox.seenText().contains("izmenio drugi korisnik"));
        // The other desk's 5 stays, and this desk's cancel is not written.
        QCOMPARE(o.alarmOf(1), QVariant(5));
    }

    // Another program writing (its write lock held for longer than one
    // busy wait) while two alarms are answered: neither answer fails, both
    // are stored once it lets go, and its own write goes through too.
    void answersStickWhileAnotherProgramWrites()
    {
        Office o;
        o.today(1, "10:00", 30);
        o.today(2, "10:10", 30);
        // On a server the other program's open transaction holds its row of
        // Klijent and the case's row against a change of key (the foreign key).
        std::atomic<bool> committed{false};
        std::thread writer;
        if (o.db.onServer()) {
            // The other connection opens a transaction that updates client 1 and holds it until
            // the thread commits 2.5 seconds later.
            pg_conn *other = PQconnectdb(o.db.path().toUtf8().constData());
            pg_result *r = PQexec(other, "BEGIN; UPDATE Klijent SET Naziv='druga izmena' WHERE ID_Klijenta=1");
            QCOMPARE(PQresultStatus(r), PGRES_COMMAND_OK);
            PQclear(r);
            writer = std::thread([other, &committed] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                pg_result *done = PQexec(other, "COMMIT");
                committed = PQresultStatus(done) == PGRES_COMMAND_OK;
                PQclear(done);
                PQfinish(other);
            });
        } else {
            sqlite3 *other = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(o.db.path()).constData(), &other), SQLITE_OK);
            // Lets the other connection wait up to 10 seconds on a lock instead of failing at
            // once; BEGIN IMMEDIATE takes the write lock at the start.
            sqlite3_busy_timeout(other, 10000);
            QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE Klijent SET Naziv='druga izmena' WHERE ID_Klijenta=1",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            writer = std::thread([other, &committed] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                committed = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
                sqlite3_close(other);
            });
        }
        // Joins the thread even if a QCOMPARE returns early, since destroying a joinable
        // std::thread calls std::terminate; after the join below, joinable is false and the guard
        // does nothing.
        const auto join = qScopeGuard([&] {
            if (writer.joinable())
                writer.join();
        });
        // An error box of an answer is answered and counted; none is expected.
        QStringList errors;
        // Wraps an answer with its own driver armed for one OK press, recording the box text if a
        // box appeared.
        const auto counted = [&errors](AlarmWindows::Answer answer) -> AlarmWindows::Answer {
            return [&errors, answer](TAlarmForm *form) {
                ModalDriver errorBox;
                errorBox.pressOnNextModal("OK");
                answer(form);
                if (errorBox.handled())
                    errors << errorBox.seenText();
            };
        };
        // Both hearings are due at 09:45; the first window is cancelled and the second snoozed, in
        // whichever order the hearings come.
        QCOMPARE(o.checkAt(at(9, 45), {counted(cancelAlarm()), counted(snooze("5"))}).size(), 2);
        writer.join();
        QVERIFY(committed.load());
        QCOMPARE(errors, QStringList());
        // Sorted because the hearing that got each answer depends on the order of the windows.
        QList<int> stored{o.alarmOf(1).toInt(), o.alarmOf(2).toInt()};
        std::sort(stored.begin(), stored.end());
        QCOMPARE(stored, (QList<int>{0, 5}));
        // The other program's own change was committed too.
        QCOMPARE(o.db.scalar("SELECT count(*) FROM Klijent WHERE Naziv='druga izmena'"), 1);
    }

    void failedCheckIsReportedAndTheTimerRunsOn()
    {
        Office o;
        o.today(1, "10:00", 30);
        // A second monitor with a 50 ms tick, so QTRY_COMPARE below sees the next tick quickly.
        DAlarm alarm(&o.db.connection(), DAlarm::DefaultSql(), 50);

        // Another program holds the database for a moment.
        auto other = std::make_unique<HeldDatabase>(o.db, "Rociste", true);
        QVERIFY(other->isHeld());
        ModalDriver errorBox;
        errorBox.pressOnNextModal("OK");
        alarm.start();
        QVERIFY(errorBox.handled());
        QCOMPARE(errorBox.seenTitle(), QString("Greska"));
        // The timer runs even though the first check failed.
        QVERIFY(alarm.AlarmTimer->isActive());
        // The hold is released before the next tick.
        other.reset();

        // The next tick checks again and raises the hearing.
        AlarmWindows windows(alarm, {snooze()});
        QTRY_COMPARE(windows.shown.size(), 1);
        QCOMPARE(o.alarmOf(1), QVariant(5));
    }

    void statementFindsTodayThroughTheDateIndex()
    {
        // The plan read here is SQLite's; the server plans its own way.
        if (currentEngine() != DatabaseConnection::Engine::SQLite)
            QSKIP("a plan of the file's engine");
        // The plan is read on a database of the default engine, which is why other engines skip
        // this test.
        TestDatabase db;
        const QString plan = jetQueryPlan(db.connection(), DAlarm::DefaultSql().join('\n'));
        // The expected plan searches Rociste by a range on the Datum index rather than scanning
        // the whole table.
        QVERIFY2(plan.contains("SEARCH Rociste USING INDEX Rociste_Datum (Datum>? AND Datum<?)"), qPrintable(plan));
    }
};

// QTEST_MAIN provides the main function that runs TestAlarm.
QTEST_MAIN(TestAlarm)
#include "tst_alarm.moc"
