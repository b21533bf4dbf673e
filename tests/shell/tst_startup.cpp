#include "TestSupport.h"
#include "settings/DOptions.h"
#include "settings/ServerPasswords.h"
#include "shell/Startup.h"
#include "shell/VestaraApplication.h"
#include "shell/main_B.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace TestSupport;

namespace {
// Password record for which rightPasswordWithEnterStarts expects "Tajna-lozinka" to pass the
// login; a damaged copy of it is built in the settings data.
const QString TajnaRecord =
    QStringLiteral("pbkdf2-sha256$600000$AAECAwQFBgcICQoLDA0ODw==$vncvOU59CAJBrrgWVGGFHmTOx2yTyRe0XHzgIq4GL28=");

QSettings key() { return QSettings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0")); }

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Records the order in which the splash and the frame were first shown.
class ShowRecorder : public QObject
{
public:
    QStringList shown;
    // Returns false so every event still reaches its widget. Only the first Show of each of the
    // two names is recorded.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const QString name = watched->objectName();
            if ((name == "IntroForma" || name == "Main_BForm") && !shown.contains(name))
                shown << name;
        }
        return false;
    }
};

// Stands for the desktop's keyring.
class FakePasswords final : public ServerPasswords
{
public:
    // Keyed by the database location, the postgresql address in these tests.
    QMap<QString, QString> kept;
    std::optional<QString> read(const QString &location) override
    {
        // An absent location reads as nullopt, which stands for nothing remembered.
        return kept.contains(location) ? std::optional<QString>(kept.value(location)) : std::nullopt;
    }
    bool store(const QString &location, const QString &password) override
    {
        kept.insert(location, password);
        // Storing always succeeds here.
        return true;
    }
    void forget(const QString &location) override { kept.remove(location); }
};

void typeIntoLogin(QWidget *login, const QString &text)
{
    // A failed QVERIFY returns only from this helper, not from the calling test.
    auto *edit = login->findChild<QLineEdit *>(QStringLiteral("lozinkaUnos"));
    QVERIFY(edit);
    // The field must hide what is typed.
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(edit, text);
}
} // namespace

class TstStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noPasswordStartsStraightAway();
    void rightPasswordWithEnterStarts();
    void loginRefusals_data();
    void loginRefusals();
    void settingsThatCannotBeTrustedStopWithOneMessage_data();
    void settingsThatCannotBeTrustedStopWithOneMessage();
    void missingDatabaseIsChosenAndStoredAtTheNextSave();
    void cancelledFileSearchEndsSilently();
    void frameWorksWithoutDashboard();
    void serverLogin_data();
    void serverLogin();

private:
    // Runs the program; `atIdle` sees the frame once the loop runs, then the frame is closed.
    int start(std::function<void(TMain_BForm *)> atIdle = {}, bool withDashboard = true);
    // Reset after the database in cleanup, the reverse of creation in init.
    std::unique_ptr<TempSettingsScope> m_scope;
    std::unique_ptr<TestDatabase> m_database;
    // Set by the factory, so false after a run means it ended before any frame was built.
    bool m_frameMade = false;
    DOptions *m_options = nullptr; // the run's settings, while it runs
};

void TstStartup::init()
{
    // Each test starts from an empty store and a new test database.
    m_scope = std::make_unique<TempSettingsScope>();
    m_database = std::make_unique<TestDatabase>();
    m_frameMade = false;
    QSettings k = key();
    // Program folder, with a trailing slash, set to the test database's folder.
    k.setValue("PUTANJA_PROGRAMA", m_database->folder() + u'/');
}

void TstStartup::cleanup()
{
    // Runs pending deletes, so windows that only deleted themselves do not count as visible.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(visibleTopLevelCount(), 0);
    m_database.reset();
    m_scope.reset();
}

int TstStartup::start(std::function<void(TMain_BForm *)> atIdle, bool withDashboard)
{
    // Valid only because main creates the application as this class.
    auto *app = static_cast<VestaraApplication *>(QCoreApplication::instance());
    // The factory is called with the built frame and the run's options. It queues a zero-delay
    // call owned by the frame, so the call runs once the loop starts and is dropped if the frame
    // is deleted first. Closing the frame ends the run. Returning nullptr tests a frame without a
    // dashboard.
    return Startup::run(*app, [&](TMain_BForm *frame, DOptions &options) -> QWidget * {
        m_options = &options;
        m_frameMade = true;
        QTimer::singleShot(0, frame, [frame, atIdle] {
            if (atIdle)
                atIdle(frame);
            frame->close();
        });
        if (!withDashboard)
            return nullptr;
        auto *dashboard = new QWidget;
        dashboard->setWindowTitle(QStringLiteral("Glavna forma"));
        return dashboard;
    });
}

void TstStartup::noPasswordStartsStraightAway()
{
    // A present database and no stored password: neither the login nor the file search may appear.
    key().setValue("PUTANJA_BAZE", m_database->path());
    ShowRecorder recorder;
    qApp->installEventFilter(&recorder);
    ModalDriver driver;
    // Closes whatever modal might appear; handled() staying false proves none did.
    driver.onNextModal([](QWidget *w) { w->close(); });

    QString title;
    bool maximized = false, splashGone = false, hasDashboard = false;
    // The checks run inside the callback because the frame is gone once start returns.
    QCOMPARE(start([&](TMain_BForm *frame) {
                 title = frame->windowTitle();
                 maximized = frame->isMaximized();
                 // The dashboard must be the single subwindow of the frame's MDI area.
                 hasDashboard = frame->dashboardWindow() && frame->mdiArea()->subWindowList().size() == 1;
                 splashGone = true;
                 // The splash must already be hidden when the frame's event loop runs.
                 for (QWidget *w : QApplication::topLevelWidgets())
                     splashGone = splashGone && !(w->objectName() == "IntroForma" && w->isVisible());
             }),
             0);
    qApp->removeEventFilter(&recorder);

    QVERIFY(!driver.handled()); // no login, no file search
    QCOMPARE(title, QStringLiteral("Vestara 1.0"));
    QVERIFY(maximized);
    QVERIFY(hasDashboard);
    QCOMPARE(recorder.shown, (QStringList{"IntroForma", "Main_BForm"}));
    QVERIFY(splashGone);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != "IntroForma"); // freed, not only hidden
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Vestara"));
    // Closing the frame saves the full set of 13 keys, although only two were seeded.
    QCOMPARE(key().allKeys().size(), 13); // closing the frame wrote everything
}

void TstStartup::rightPasswordWithEnterStarts()
{
    key().setValue("PUTANJA_BAZE", m_database->path());
    key().setValue("PASS", TajnaRecord);
    ModalDriver driver;
    driver.onNextModal([](QWidget *login) {
        typeIntoLogin(login, QStringLiteral("Tajna-lozinka"));
        // Return in the password field accepts the login, without pressing a button.
        QTest::keyClick(login->findChild<QLineEdit *>(QStringLiteral("lozinkaUnos")), Qt::Key_Return);
    });
    QCOMPARE(start(), 0);
    QVERIFY(driver.handled());
    QCOMPARE(driver.seenTitle(), QStringLiteral("Autorizacija"));
    QVERIFY(m_frameMade);
}

// The password is compared with letter case, an empty one is refused, and Cancel ends the run even
// with the right password.
void TstStartup::loginRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::newRow("other letter case") << "tajna-lozinka"
                                       << "OK";
    QTest::newRow("empty") << ""
                           << "OK";
    QTest::newRow("right password but cancel") << "Tajna-lozinka"
                                               << "Odustani";
}

void TstStartup::loginRefusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    // No file at this path, so getting past the login would bring the file search; the run must
    // end first.
    key().setValue("PUTANJA_BAZE", QStringLiteral("/nema/baze.mdb")); // the file search must not come either
    key().setValue("PASS", TajnaRecord);
    // Flushed so the byte snapshot includes the seeded keys.
    key().sync();
    const QByteArray before = fileBytes(m_scope->settingsFile());

    ModalDriver driver;
    driver.onNextModal([&](QWidget *login) {
        typeIntoLogin(login, typed);
        pressButton(login, button);
    });
    // A refused login ends the run with code 0 and no frame.
    QCOMPARE(start(), 0);
    QVERIFY(driver.handled());
    QVERIFY(!m_frameMade);
    QCOMPARE(fileBytes(m_scope->settingsFile()), before); // a silent end writes nothing
}

void TstStartup::settingsThatCannotBeTrustedStopWithOneMessage_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("expected");
    // Dropping the record's last two characters gives a damaged record.
    const QByteArray damaged = TajnaRecord.chopped(2).toLatin1();
    QTest::newRow("damaged password record") << QByteArray("[General]\nPASS=" + damaged + "\n") << "BEZ_LOZINKE";
    // The trailing "[Gen" makes the file fail to parse.
    QTest::newRow("settings file unreadable")
        << QByteArray("[General]\nPASS=" + TajnaRecord.toLatin1() + "\n[Gen") << "ne mogu da se procitaju";
}

// Neither the login nor the program comes up, the message says what to do,
// and the settings file stays as it was.
void TstStartup::settingsThatCannotBeTrustedStopWithOneMessage()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, expected);
    // Named before it is written: QSettings tells a format error only to the
    // object that parses the file, so nothing else may read it first.
    const QString file = m_scope->settingsFile();
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // PUTANJA_BAZE is appended after the given text. In the second row it joins "[Gen", giving
        // the broken line "[GenPUTANJA_BAZE=…".
        f.write(settings + "PUTANJA_BAZE=" + m_database->path().toUtf8() + "\n");
    }
    const QByteArray before = fileBytes(file);
    ModalDriver driver;
    driver.pressOnNextModal("OK");
    QCOMPARE(start(), 0);
    QVERIFY(driver.handled());
    // Exactly one box, the error, appears: the login never comes.
    QCOMPARE(driver.seenTitles(), QStringList{"Greska"});
    QVERIFY2(driver.seenText().contains(expected), qPrintable(driver.seenText()));
    QVERIFY(!m_frameMade);
    QCOMPARE(fileBytes(file), before);
}

void TstStartup::missingDatabaseIsChosenAndStoredAtTheNextSave()
{
    // A path in the test database's folder with no file there, so the run must ask for one.
    const QString missing = m_database->folder() + QStringLiteral("/premestena.mdb");
    key().setValue("PUTANJA_BAZE", missing);
    ModalDriver driver;
    QString folderShown, filterShown;
    driver.onNextModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        folderShown = dialog->directory().absolutePath();
        filterShown = dialog->selectedNameFilter();
        dialog->selectFile(m_database->path());
        // accept() is protected in QFileDialog. Calling it through QDialog reaches the public
        // declaration, and the virtual call still runs the file dialog's own accept.
        static_cast<QDialog *>(dialog)->accept();
    });
    QString storedWhileRunning, inMemory;
    QCOMPARE(start([&](TMain_BForm *) {
                 storedWhileRunning = key().value("PUTANJA_BAZE").toString();
                 inMemory = m_options->PUTANJA_BAZE;
             }),
             0);
    QVERIFY(driver.handled());
    QCOMPARE(driver.seenTitle(), QStringLiteral("Pronadji bazu podataka"));
    QCOMPARE(folderShown, QDir(m_database->folder()).absolutePath());
    QCOMPARE(filterShown, QStringLiteral("podaci (*.mdb)"));
    // While the frame runs, the store still holds the old path: the chosen file goes to the live
    // options at once and reaches the store only at the save on closing.
    QCOMPARE(storedWhileRunning, missing);
    QCOMPARE(QDir::fromNativeSeparators(inMemory), m_database->path());
    QCOMPARE(QDir::fromNativeSeparators(key().value("PUTANJA_BAZE").toString()), m_database->path());

    // The next start finds the chosen file without asking.
    m_frameMade = false;
    // A second run with the chosen file stored must reach the frame without any dialog.
    ModalDriver second;
    second.onNextModal([](QWidget *w) { w->close(); });
    QCOMPARE(start(), 0);
    QVERIFY(!second.handled());
    QVERIFY(m_frameMade);
}

void TstStartup::cancelledFileSearchEndsSilently()
{
    key().setValue("PUTANJA_BAZE", QStringLiteral("/nema/baze.mdb"));
    key().sync();
    const QByteArray before = fileBytes(m_scope->settingsFile());
    ModalDriver driver;
    // Cancelling the file search ends the run with code 0, no frame and the settings file
    // untouched.
    driver.onNextModal([](QWidget *w) { qobject_cast<QFileDialog *>(w)->reject(); });
    QCOMPARE(start(), 0);
    QVERIFY(driver.handled());
    QVERIFY(!m_frameMade);
    QCOMPARE(fileBytes(m_scope->settingsFile()), before);
}

void TstStartup::frameWorksWithoutDashboard()
{
    key().setValue("PUTANJA_BAZE", m_database->path());
    key().setValue("MAIN_WIDTH", "612");
    int children = -1;
    // The factory returns no dashboard, so the frame must start with an empty MDI area.
    QCOMPARE(start([&](TMain_BForm *frame) { children = frame->mdiArea()->subWindowList().size(); }, false), 0);
    QCOMPARE(children, 0);
    QCOMPARE(key().allKeys().size(), 13);
    // The stored width survives the save made on closing.
    QCOMPARE(key().value("MAIN_WIDTH").toString(), QStringLiteral("612"));
}

void TstStartup::serverLogin_data()
{
    // "<odustani>" in typed stands for pressing Cancel in the login instead of typing.
    QTest::addColumn<QString>("remembered"); // in the keyring before the start; empty: none
    QTest::addColumn<QStringList>("typed");  // into the login, one attempt each; empty: no login expected
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("right"); // what the server takes; empty: it cannot be reached
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("given"); // what the dashboard opens with; empty: no dashboard
    QTest::addColumn<QString>("keptAfter");
    const QStringList none;
    // The remembered password is accepted straight away, with no login at all.
    QTest::newRow("remembered, taken") << "s3cret" << none << false << "s3cret" << 0 << "s3cret"
                                       << "s3cret";
    QTest::newRow("remembered, refused: forgotten, asked")
        << "staro" << QStringList{"novo"} << false << "novo" << 0 << "novo"
        << "";
    QTest::newRow("typed and ticked, taken: kept") << "" << QStringList{"novo"} << true << "novo" << 0 << "novo"
                                                   << "novo";
    QTest::newRow("refused twice, then taken and kept")
        << "" << QStringList{"pogresno", "", "novo"} << true << "novo" << 0 << "novo"
        << "novo";
    QTest::newRow("refused, then given up") << "" << QStringList{"pogresno", "<odustani>"} << true << "novo" << 0 << ""
                                            << "";
    QTest::newRow("typed, not ticked") << "" << QStringList{"novo"} << false << "novo" << 0 << "novo"
                                       << "";
    // An unreachable server is said once and the run ends with code 1.
    QTest::newRow("server unreachable: said, ends") << "" << QStringList{"novo"} << true << "" << 1 << ""
                                                    << "";
    // An unreachable server is not a refusal, so the remembered password stays kept.
    QTest::newRow("remembered, server unreachable: kept") << "s3cret" << none << false << "" << 1 << ""
                                                          << "s3cret";
}

void TstStartup::serverLogin()
{
    QFETCH(QString, remembered);
    QFETCH(QStringList, typed);
    QFETCH(bool, tick);
    QFETCH(QString, right);
    QFETCH(int, exitCode);
    QFETCH(QString, given);
    QFETCH(QString, keptAfter);
    const QString server = QStringLiteral("postgresql://ana@server.kancelarija.rs:5432/vestara");
    key().setValue("PUTANJA_BAZE", server); // no file there: the file search must not come
    FakePasswords passwords;
    if (!remembered.isEmpty())
        passwords.kept.insert(server, remembered);
    ServerPasswords::setInstanceForTesting(&passwords);
    QStringList tried;
    // Stands in for the server. It fails for any other location or when no right password is
    // given, refuses a different password, and otherwise returns a default-built Answer, which the
    // accepted rows rely on.
    const auto check = [&](const QString &location, const QString &password) {
        tried << password;
        ServerLogin::Answer answer;
        if (location != server || right.isEmpty()) {
            answer.kind = ServerLogin::Answer::Kind::Failed;
            answer.message = QStringLiteral("Server baze podataka nije dostupan.");
        } else if (password != right) {
            answer.kind = ServerLogin::Answer::Kind::Refused;
            answer.message = QStringLiteral("Korisnicko ime ili lozinka nisu ispravni.");
        }
        return answer;
    };

    // Each attempt is typed into the login; a refused one brings the error
    // over the login, which stays open with its field emptied and focused.
    ModalDriver driver;
    QStringList loginFieldOnReturn; // what the field held, and whether it had the focus, when asked again
    // Steps are queued in the order the boxes appear: a refused remembered password is said before
    // any login.
    if (!remembered.isEmpty() && !right.isEmpty() && remembered != right)
        driver.pressOnNextModal(QStringLiteral("OK")); // the remembered one refused, said before the login
    for (int i = 0; i < typed.size(); ++i) {
        // For each typed attempt, one login step, followed by an error step when the attempt is
        // refused. For example, {"pogresno", "", "novo"} with "novo" right queues a login, an OK,
        // a login, an OK and a login.
        driver.onNextModal([&, i](QWidget *login) {
            auto *edit = login->findChild<QLineEdit *>(QStringLiteral("PasswordEdit"));
            // From the second login on, records the field's text and focus; the checks below
            // expect "|focus", an empty and focused field.
            if (i > 0)
                loginFieldOnReturn << edit->text() + (login->focusWidget() == edit ? "|focus" : "|nofocus");
            if (typed[i] == "<odustani>") {
                QVERIFY(pressButton(login, QStringLiteral("Odustani")));
                return;
            }
            QTest::keyClicks(edit, typed[i]);
            login->findChild<QCheckBox *>(QStringLiteral("RememberBox"))->setChecked(tick);
            // Pressed once this step has returned: the error it may bring is the next step's.
            QTimer::singleShot(0, login, [login] { pressButton(login, QStringLiteral("Prijavi se")); });
        });
        // An empty attempt is refused too, since it differs from the right password.
        const bool refused = typed[i] != right && typed[i] != "<odustani>" && !right.isEmpty();
        if (refused)
            driver.pressOnNextModal(QStringLiteral("OK"));
    }
    // With no reachable server, the first attempt brings the failure box and no second login.
    if (right.isEmpty())
        driver.pressOnNextModal(QStringLiteral("OK")); // the failure, said once
    QString opened;
    auto *app = static_cast<VestaraApplication *>(QCoreApplication::instance());
    const int code = Startup::run(
        *app,
        [&](TMain_BForm *frame, DOptions &options) -> QWidget * {
            // The password the run's options hand to the dashboard.
            opened = options.DatabasePassword();
            QTimer::singleShot(0, frame, &QWidget::close);
            return new QWidget;
        },
        check);
    // Uninstalled before any check, since a failing QCOMPARE returns at once and would leave the
    // keyring pointing at this local.
    ServerPasswords::setInstanceForTesting(nullptr);

    QCOMPARE(code, exitCode);
    // The only run with no box at all is a remembered password that is accepted.
    QVERIFY(driver.handled() || (typed.isEmpty() && right == remembered));
    if (!typed.isEmpty())
        QVERIFY(driver.seenTitles().contains(QStringLiteral("Prijava na server")));
    // Each box not titled as the login is an error and must carry the server's message.
    for (int i = 0; i < driver.seenTitles().size(); ++i) {
        const bool errorBox = driver.seenTitles()[i] != QStringLiteral("Prijava na server");
        if (errorBox)
            QVERIFY2(driver.seenTexts()[i].contains(right.isEmpty() ? "nije dostupan" : "nisu ispravni"),
                     qPrintable(driver.seenTexts()[i]));
    }
    for (const QString &state : loginFieldOnReturn)
        QCOMPARE(state, QStringLiteral("|focus"));
    QCOMPARE(opened, given);
    // value() gives an empty string for an absent location, so an empty keptAfter means forgotten
    // or never stored.
    QCOMPARE(passwords.kept.value(server), keptAfter);
    QCOMPARE(key().value("PUTANJA_BAZE").toString(), server);
    const QString settingsText = QString::fromUtf8(fileBytes(m_scope->settingsFile()));
    // None of the attempted passwords may appear in the settings file.
    for (const QString &password : tried)
        if (!password.isEmpty())
            QVERIFY(!settingsText.contains(password)); // no password reaches the settings
}

// A hand-written main instead of QTEST_MAIN, so the application object is the program's own class,
// which start() casts to.
int main(int argc, char **argv)
{
    VestaraApplication app(argc, argv);
    TstStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
