/*
 * Drives the options dialog TOpcijeForm through Qt Test against a throwaway settings store. Each
 * test starts from a store seeded with a password record, 5 days and 45 minutes, builds DOptions
 * from it and shows a form bound to those options. Tests type into or set the fields, press OK,
 * Cancel or Exit, and then compare three places: the widgets, the in-memory DOptions, and what a
 * fresh QSettings or DOptions reads back. Error boxes the form raises are answered by a
 * ModalDriver, which must be armed before the click that brings them. Closing the form must delete
 * it, which cleanup checks.
 */
#include "TestSupport.h"
#include "settings/DOptions.h"
#include "settings/PasswordRecord.h"
#include "shell/OpcijeUnit.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace TestSupport;

namespace {
// Password record seeded before every test; comparing against it proves a save left the password
// untouched.
const QString TajnaRecord =
    QStringLiteral("pbkdf2-sha256$600000$AAECAwQFBgcICQoLDA0ODw==$vncvOU59CAJBrrgWVGGFHmTOx2yTyRe0XHzgIq4GL28=");

// Each call builds a new QSettings on the same organization and application names the code under
// test uses, so a read after a confirmation sees what the form wrote.
QSettings key() { return QSettings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0")); }
} // namespace

// One fresh store, DOptions and form per test function, made in init and torn down in cleanup.
class TstOpcije : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithNumbersEmptyPasswordAndButtonsOff();
    void daysOnlyKeepsPasswordAndWritesWholeKey();
    void newPasswordReplacesTheOld();
    void editedThenClearedPasswordRemovesLogin();
    void minutesBound_data();
    void minutesBound();
    void invalidInputRefillsEverything_data();
    void invalidInputRefillsEverything();
    void cancelRefillsAndExitDropsEdits();
    void failedWriteIsReported();
    void backupDaysBound_data();
    void backupDaysBound();
    void extremeNumbers_data();
    void extremeNumbers();
    void serverChosenForTheNextStart();
    void incompleteServerKeepsWhatWasTyped_data();
    void incompleteServerKeepsWhatWasTyped();
    void arrowKeysChooseTheDatabaseKind_data();
    void arrowKeysChooseTheDatabaseKind();

private:
    // Clicking OK is how every test commits its edits; on a disabled OK button the click does
    // nothing.
    void confirm();
    // Created first and reset last, so the seeding and every save of the test land in the scope's
    // store.
    std::unique_ptr<TempSettingsScope> m_scope;
    std::unique_ptr<DOptions> m_options;
    // QPointer because the form deletes itself when closed; it turns null then, which cleanup and
    // the Exit test check.
    QPointer<TOpcijeForm> m_form;
};

void TstOpcije::init()
{
    // The scope must exist before anything touches QSettings, or the seed would go to the real
    // store.
    m_scope = std::make_unique<TempSettingsScope>();
    {
        // Inner block so this QSettings is destroyed, and its writes flushed, before DOptions
        // reads the store. Values are stored as text, as the form shows them.
        QSettings k = key();
        k.setValue("PASS", TajnaRecord);
        k.setValue("DAYS_TO_WATCH", "5");
        k.setValue("MINUTES_TO_WATCH", "45");
    }
    m_options = std::make_unique<DOptions>();
    // The form holds a reference to the options and is owned by nobody; its own close ends its
    // life.
    m_form = new TOpcijeForm(*m_options);
    m_form->show();
}

void TstOpcije::cleanup()
{
    // The form may already be gone, for example after the Exit button, so close only a live one.
    if (m_form)
        m_form->close();
    // Runs the pending deleteLater of the closed form, so the null check below proves the form
    // freed itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_form.isNull());
    QCOMPARE(visibleTopLevelCount(), 0);
    // Torn down in reverse order of creation.
    m_options.reset();
    m_scope.reset();
}

void TstOpcije::confirm() { m_form->OKButton->click(); }

// The seeded numbers are shown, but the password field stays empty even though a record is stored.
// OK and Cancel start disabled and wait for an edit.
void TstOpcije::opensWithNumbersEmptyPasswordAndButtonsOff()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Podesavanje opcija"));
    QCOMPARE(m_form->width(), 491);
    // The size equals the minimum size, so the window cannot be shrunk below its layout.
    QCOMPARE(m_form->size(), m_form->minimumSize()); // fixed
    QVERIFY(m_form->FileRadio->isChecked());
    QVERIFY(!m_form->HostEdit->isEnabled());
    QVERIFY(!m_form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(m_form->DAYS_TO_WATCH_EDIT->text(), QStringLiteral("5"));
    QCOMPARE(m_form->MINUTES_TO_WATCH_Edit->text(), QStringLiteral("45"));
    QCOMPARE(m_form->PassEdit->text(), QString());
    QVERIFY(!m_form->OKButton->isEnabled());
    QVERIFY(!m_form->CancelButton->isEnabled());
    QCOMPARE(m_form->OKButton->accessibleName(), QStringLiteral("Potvrdi izmene"));
    QCOMPARE(m_form->Label2->buddy(), m_form->DAYS_TO_WATCH_EDIT);
}

void TstOpcije::daysOnlyKeepsPasswordAndWritesWholeKey()
{
    // Set only in memory, not in the store: the save below must write the in-memory path.
    m_options->PUTANJA_BAZE = QStringLiteral("/izabrana/pri/startu.mdb"); // as start-up's file search leaves it
    // keyClicks appends to the shown "5", giving "50", and the edit enables OK and Cancel.
    QTest::keyClicks(m_form->DAYS_TO_WATCH_EDIT, QStringLiteral("0"));
    QVERIFY(m_form->OKButton->isEnabled());
    QVERIFY(m_form->CancelButton->isEnabled());
    confirm();
    // After a save the form counts as unchanged again.
    QVERIFY(!m_form->OKButton->isEnabled());
    QCOMPARE(m_options->DAYS_TO_WATCH, 50);

    QSettings written = key();
    // Only three keys were seeded, yet 13 are written: a save writes every setting, not just the
    // edited one.
    QCOMPARE(written.allKeys().size(), 13);
    QCOMPARE(written.value("DAYS_TO_WATCH").toString(), QStringLiteral("50"));
    QCOMPARE(written.value("PUTANJA_BAZE").toString(), QStringLiteral("/izabrana/pri/startu.mdb"));
    // An untouched empty password field keeps the stored record.
    QCOMPARE(written.value("PASS").toString(), TajnaRecord);

    // The office's name (printed lists, the calendar's name), its blanks trimmed.
    QCOMPARE(m_form->OfficeNameLabel->buddy(), m_form->NAZIV_KANCELARIJE_Edit);
    // setText must itself mark the form as changed, because the following click on a
    // still-disabled OK would do nothing.
    m_form->NAZIV_KANCELARIJE_Edit->setText(QStringLiteral(" Advokat Perić "));
    confirm();
    QCOMPARE(key().value("NAZIV_KANCELARIJE").toString(), QStringLiteral("Advokat Perić"));
}

// A typed password is saved as a new record and the field is emptied. A fresh DOptions reads the
// record back from the store, proving it was written and that the old password no longer matches.
void TstOpcije::newPasswordReplacesTheOld()
{
    QTest::keyClicks(m_form->PassEdit, QStringLiteral("Nova-1"));
    confirm();
    QCOMPARE(m_form->PassEdit->text(), QString());
    DOptions reread;
    QVERIFY(reread.PasswordMatches(QStringLiteral("Nova-1")));
    QVERIFY(!reread.PasswordMatches(QStringLiteral("Tajna-lozinka")));
}

// Typing and then deleting leaves the field empty but edited. That differs from the untouched
// field in daysOnlyKeepsPasswordAndWritesWholeKey: here the save stores the no-password marker.
void TstOpcije::editedThenClearedPasswordRemovesLogin()
{
    QTest::keyClicks(m_form->PassEdit, QStringLiteral("x"));
    QTest::keyClick(m_form->PassEdit, Qt::Key_Backspace);
    QCOMPARE(m_form->PassEdit->text(), QString());
    confirm();
    QVERIFY(m_options->NoPassword());
    QCOMPARE(key().value("PASS").toString(), PasswordRecord::noPasswordMarker());
    // A fresh DOptions reads the marker, so the next start runs without a login.
    QVERIFY(DOptions().NoPassword()); // the next start shows no login
}

// Rows at and past the upper bound of 180 for minutes. Zero and negative values are expected to be
// saved, since only the upper bound is checked.
void TstOpcije::minutesBound_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("180") << "180" << true;
    QTest::newRow("181") << "181" << false;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("negative") << "-15" << true;
    QTest::newRow("huge") << "99999" << false;
}

void TstOpcije::minutesBound()
{
    QFETCH(QString, minutes);
    QFETCH(bool, accepted);
    // Appends to give "51", so OK is enabled and the refusal can be shown to keep the other
    // fields.
    QTest::keyClicks(m_form->DAYS_TO_WATCH_EDIT, QStringLiteral("1")); // "51"
    m_form->MINUTES_TO_WATCH_Edit->setText(minutes);
    // Armed before the click because the error box is modal and would otherwise block confirm().
    ModalDriver driver;
    driver.pressOnNextModal(QStringLiteral("OK"));
    confirm();
    if (accepted) {
        QCOMPARE(m_options->MINUTES_TO_WATCH, minutes.toInt());
        QCOMPARE(key().value("MINUTES_TO_WATCH").toString(), minutes);
        // Accepted values raise no box at all.
        QVERIFY(!driver.handled());
        return;
    }
    QVERIFY(driver.handled());
    QCOMPARE(driver.seenTitle(), QStringLiteral("Greska"));
    QCOMPARE(driver.seenText(), QStringLiteral("Broj minuta ne sme biti veci od 180!"));
    // An over-limit value empties only the minutes field. The days field and the changed state
    // survive, and nothing reaches the options.
    QCOMPARE(m_form->MINUTES_TO_WATCH_Edit->text(), QString());
    QCOMPARE(m_form->DAYS_TO_WATCH_EDIT->text(), QStringLiteral("51")); // other fields kept
    QVERIFY(m_form->OKButton->isEnabled());                             // still changed
    QCOMPARE(m_options->MINUTES_TO_WATCH, 45);
    QCOMPARE(m_options->DAYS_TO_WATCH, 5);
    // Either nothing was written at all, or the stored minutes are still the seeded 45.
    QVERIFY(!QFile::exists(m_scope->settingsFile()) || key().value("MINUTES_TO_WATCH").toString() == "45");
}

// Rows where days or minutes are not a plain integer: empty, a word, or a number followed by a
// unit.
void TstOpcije::invalidInputRefillsEverything_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("minutes");
    QTest::newRow("empty days") << ""
                                << "60";
    QTest::newRow("days not a number") << "tri"
                                       << "60";
    QTest::newRow("empty minutes") << "7"
                                   << "";
    QTest::newRow("minutes with unit") << "7"
                                       << "60min";
}

// Unlike the over-180 case, a value that is not an integer refills every field from the options,
// empties the typed password and returns the form to unchanged. Options and store stay as seeded.
void TstOpcije::invalidInputRefillsEverything()
{
    QFETCH(QString, days);
    QFETCH(QString, minutes);
    // A password is typed as well, so the refill can be shown to throw it away too.
    QTest::keyClicks(m_form->PassEdit, QStringLiteral("nova"));
    m_form->DAYS_TO_WATCH_EDIT->setText(days);
    m_form->MINUTES_TO_WATCH_Edit->setText(minutes);
    ModalDriver driver;
    driver.pressOnNextModal(QStringLiteral("OK"));
    confirm();
    QVERIFY(driver.handled());
    QCOMPARE(driver.seenText(), QStringLiteral("Nekorektni podaci!"));
    QCOMPARE(driver.seenTitle(), QStringLiteral("Greska"));
    QCOMPARE(m_form->DAYS_TO_WATCH_EDIT->text(), QStringLiteral("5"));
    QCOMPARE(m_form->MINUTES_TO_WATCH_Edit->text(), QStringLiteral("45"));
    QCOMPARE(m_form->PassEdit->text(), QString());
    QVERIFY(!m_form->OKButton->isEnabled());
    QCOMPARE(m_options->DAYS_TO_WATCH, 5);
    QCOMPARE(m_options->MINUTES_TO_WATCH, 45);
    QCOMPARE(m_options->PASS(), TajnaRecord);
    QCOMPARE(key().value("MINUTES_TO_WATCH").toString(), QStringLiteral("45"));
}

// Cancel refills the fields from the options, empties the password and disables Cancel. Exit
// closes without saving: after it, the options still hold 6 from the earlier save, not the 8 typed
// last.
void TstOpcije::cancelRefillsAndExitDropsEdits()
{
    QTest::keyClicks(m_form->PassEdit, QStringLiteral("x"));
    m_form->DAYS_TO_WATCH_EDIT->setText(QStringLiteral("9"));
    m_form->CancelButton->click();
    QCOMPARE(m_form->DAYS_TO_WATCH_EDIT->text(), QStringLiteral("5"));
    QCOMPARE(m_form->PassEdit->text(), QString());
    QVERIFY(!m_form->CancelButton->isEnabled());

    // A password edit thrown away by Cancel does not count at the next confirmation.
    m_form->DAYS_TO_WATCH_EDIT->setText(QStringLiteral("6"));
    confirm();
    QCOMPARE(m_options->PASS(), TajnaRecord);

    m_form->DAYS_TO_WATCH_EDIT->setText(QStringLiteral("8"));
    m_form->ExitButton->click();
    // Runs the pending delete, to show that Exit frees the form as a plain close does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_form.isNull());
    QCOMPARE(m_options->DAYS_TO_WATCH, 6);
}

void TstOpcije::failedWriteIsReported()
{
    // The file exists because init seeded the store. Removing it and putting a folder at its path
    // makes the next write fail.
    QVERIFY(QFile::remove(m_scope->settingsFile()));
    QVERIFY(QDir().mkpath(m_scope->settingsFile())); // a folder where the file should go
    m_form->DAYS_TO_WATCH_EDIT->setText(QStringLiteral("4"));
    ModalDriver driver;
    driver.pressOnNextModal(QStringLiteral("OK"));
    confirm();
    QVERIFY(driver.handled());
    QCOMPARE(driver.seenTitle(), QStringLiteral("Greska"));
    // The failed write is reported, but the new value still applies in memory for this run.
    QCOMPARE(m_options->DAYS_TO_WATCH, 4); // kept for this run
}

// Backup days accept 0 through 366; the refused rows sit just outside that range or are not a
// number.
void TstOpcije::backupDaysBound_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("zero: no copies") << "0" << true;
    QTest::newRow("two weeks") << "14" << true;
    QTest::newRow("negative") << "-1" << false;
    QTest::newRow("more than a year") << "367" << false;
    QTest::newRow("letters") << "sedam" << false;
}

// The store has no backup key, so the field and the options start at 7. The driver is armed only
// for refused rows; for accepted rows handled() staying false proves that no box appeared.
void TstOpcije::backupDaysBound()
{
    QFETCH(QString, days);
    QFETCH(bool, accepted);
    QCOMPARE(m_form->BACKUP_DAYS_Edit->text(), QStringLiteral("7"));
    QCOMPARE(m_form->BackupDaysLabel->buddy(), m_form->BACKUP_DAYS_Edit);
    m_form->BACKUP_DAYS_Edit->setText(days);
    ModalDriver driver;
    if (!accepted)
        driver.pressOnNextModal(QStringLiteral("OK"));
    confirm();
    QCOMPARE(driver.handled(), !accepted);
    // A refusal leaves the options at 7 and puts 7 back into the field.
    QCOMPARE(m_options->BACKUP_DAYS, accepted ? days.toInt() : 7);
    if (accepted)
        QCOMPARE(key().value("BACKUP_DAYS").toString(), days);
    else
        QCOMPARE(m_form->BACKUP_DAYS_Edit->text(), QStringLiteral("7"));
}

// Numbers at and past the ends of the settings' 32 bits: stored and read back
// as typed, or refused with nothing stored.
void TstOpcije::extremeNumbers_data()
{
    // The field name is both the settings key and the way to find the edit.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal"); // empty: stored
    const QString invalid = QStringLiteral("Nekorektni podaci!");
    QTest::newRow("days, largest") << "DAYS_TO_WATCH"
                                   << "2147483647" << QString();
    QTest::newRow("days, smallest") << "DAYS_TO_WATCH"
                                    << "-2147483648" << QString();
    QTest::newRow("days, past 32 bits") << "DAYS_TO_WATCH"
                                        << "2147483648" << invalid;
    QTest::newRow("days, eleven digits") << "DAYS_TO_WATCH"
                                         << "99999999999" << invalid;
    QTest::newRow("minutes, smallest") << "MINUTES_TO_WATCH"
                                       << "-2147483648" << QString();
    QTest::newRow("minutes, past 32 bits") << "MINUTES_TO_WATCH"
                                           << "2147483648" << invalid;
    QTest::newRow("minutes, eleven digits below zero") << "MINUTES_TO_WATCH"
                                                       << "-99999999999" << invalid;
    QTest::newRow("backup days, past 32 bits") << "BACKUP_DAYS"
                                               << "2147483648"
                                               << "Broj dana cuvanja rezervnih kopija mora biti ceo broj od 0 do 366.";
}

void TstOpcije::extremeNumbers()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    // Maps the settings key to the edit's object name, for example BACKUP_DAYS to
    // BACKUP_DAYS_Edit.
    auto *edit = m_form->findChild<QLineEdit *>(field == "DAYS_TO_WATCH" ? "DAYS_TO_WATCH_EDIT"
                                                : field == "BACKUP_DAYS" ? "BACKUP_DAYS_Edit"
                                                                         : "MINUTES_TO_WATCH_Edit");
    QVERIFY(edit);
    edit->setText(text);
    ModalDriver driver;
    if (!refusal.isEmpty())
        driver.pressOnNextModal(QStringLiteral("OK"));
    confirm();
    QCOMPARE(driver.handled(), !refusal.isEmpty());
    if (refusal.isEmpty()) {
        // Accepted text makes a full round trip unchanged. For example, "-2147483648", the
        // smallest 32-bit value, must come back the same from the store, from the live options and
        // from a fresh DOptions.
        QCOMPARE(key().value(field).toString(), text);
        QCOMPARE(QString::number(field == "DAYS_TO_WATCH" ? m_options->DAYS_TO_WATCH : m_options->MINUTES_TO_WATCH),
                 text);
        QCOMPARE(QString::number(field == "DAYS_TO_WATCH" ? DOptions().DAYS_TO_WATCH : DOptions().MINUTES_TO_WATCH),
                 text);
        return;
    }
    QCOMPARE(driver.seenText(), refusal);
    // A refused row, such as "2147483648", one past the largest 32-bit value, leaves all three
    // numbers at their starting values. The store also keeps the seeded days.
    QCOMPARE(m_options->DAYS_TO_WATCH, 5);
    QCOMPARE(m_options->MINUTES_TO_WATCH, 45);
    QCOMPARE(m_options->BACKUP_DAYS, 7);
    QCOMPARE(key().value("DAYS_TO_WATCH").toString(), QStringLiteral("5"));
}

void TstOpcije::serverChosenForTheNextStart()
{
    // The path the running program uses; the file field shows it.
    const QString running = m_options->PUTANJA_BAZE;
    QCOMPARE(m_form->FileEdit->text(), running);
    // Choosing the server enables the host field and disables the file field.
    QTest::mouseClick(m_form->ServerRadio, Qt::LeftButton);
    QVERIFY(m_form->HostEdit->isEnabled());
    QVERIFY(!m_form->FileEdit->isEnabled());
    QCOMPARE(m_form->HostLabel->buddy(), m_form->HostEdit);
    QTest::keyClicks(m_form->HostEdit, QStringLiteral("server.kancelarija.rs"));
    // The port is left as the form shows it; the stored address below carries 5432.
    QTest::keyClicks(m_form->DatabaseNameEdit, QStringLiteral("vestara"));
    QTest::keyClicks(m_form->UserEdit, QStringLiteral("ana"));
    ModalDriver driver;
    driver.pressOnNextModal(QStringLiteral("OK"));
    confirm();
    // The box says the change takes effect at the next start.
    QVERIFY(driver.handled()); // told that it takes effect at the next start

    // Host, port, user and database name are joined into one postgresql address, stored under
    // PUTANJA_BAZE.
    const QString server = QStringLiteral("postgresql://ana@server.kancelarija.rs:5432/vestara");
    QCOMPARE(key().value("PUTANJA_BAZE").toString(), server);
    // The live options keep the running file; only the store and a fresh DOptions see the server.
    QCOMPARE(m_options->PUTANJA_BAZE, running); // this run stays on its file
    QCOMPARE(DOptions().PUTANJA_BAZE, server);

    // Opened again, the dialog shows the chosen server, and another save keeps it.
    m_form->close();
    m_form = new TOpcijeForm(*m_options);
    // The new form reads the stored address and splits it back into the server fields.
    QVERIFY(m_form->ServerRadio->isChecked());
    QCOMPARE(m_form->UserEdit->text(), QStringLiteral("ana"));
    // A later save that touches only the days must not write the running file path over the stored
    // server address.
    QTest::keyClicks(m_form->DAYS_TO_WATCH_EDIT, QStringLiteral("1"));
    confirm();
    QCOMPARE(key().value("PUTANJA_BAZE").toString(), server);
}

// Every arrow key is tried, since each one moves between the two choices.
void TstOpcije::arrowKeysChooseTheDatabaseKind_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Right") << int(Qt::Key_Right);
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("Left") << int(Qt::Key_Left);
}

// The two kinds stand in a row; every arrow key goes to the other one, as a
// screen reader's user presses it, and chooses it.
void TstOpcije::arrowKeysChooseTheDatabaseKind()
{
    QFETCH(int, key);
    m_form->show();
    // Keyboard focus and key events reach the radio only while the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    m_form->FileRadio->setFocus();
    QTest::keyClick(m_form->FileRadio, Qt::Key(key));
    QVERIFY(m_form->ServerRadio->isChecked());
    QCOMPARE(m_form->focusWidget(), m_form->ServerRadio);
    // Moving to the server choice by keyboard enables the host field and counts as an edit, so OK
    // is enabled.
    QVERIFY(m_form->HostEdit->isEnabled());
    QVERIFY(m_form->OKButton->isEnabled());
    // The same key pressed again goes back to the file choice and disables the host field again.
    QTest::keyClick(m_form->ServerRadio, Qt::Key(key));
    QVERIFY(m_form->FileRadio->isChecked());
    QVERIFY(!m_form->HostEdit->isEnabled());
}

// Each row breaks exactly one part of the server address: no host, a port of 70000 or a word as
// port, or no user.
void TstOpcije::incompleteServerKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("user");
    QTest::newRow("no host") << ""
                             << "5432"
                             << "ana";
    QTest::newRow("port out of range") << "server"
                                       << "70000"
                                       << "ana";
    QTest::newRow("port not a number") << "server"
                                       << "pet"
                                       << "ana";
    QTest::newRow("no user") << "server"
                             << "5432"
                             << "";
}

void TstOpcije::incompleteServerKeepsWhatWasTyped()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, user);
    // The stored address before the attempt; a refusal must leave it as it was.
    const QString stored = key().value("PUTANJA_BAZE").toString();
    QTest::mouseClick(m_form->ServerRadio, Qt::LeftButton);
    m_form->HostEdit->setText(host);
    m_form->PortEdit->setText(port);
    m_form->DatabaseNameEdit->setText(QStringLiteral("vestara"));
    m_form->UserEdit->setText(user);
    ModalDriver driver;
    driver.pressOnNextModal(QStringLiteral("OK"));
    confirm();
    QVERIFY(driver.handled());
    QVERIFY(driver.seenText().contains(QStringLiteral("Za bazu na serveru unesite")));
    // The refusal keeps what was typed and keeps the form changed, so the user can correct it and
    // confirm again.
    QCOMPARE(m_form->HostEdit->text(), host);
    QCOMPARE(m_form->PortEdit->text(), port);
    QVERIFY(m_form->OKButton->isEnabled());
    QCOMPARE(key().value("PUTANJA_BAZE").toString(), stored);
}

QTEST_MAIN(TstOpcije)
#include "tst_opcije.moc"
