// The database server stopped while the program runs, for as long as it
// takes, and started again. The test runs a server of its own (the suite's
// would stop under the other tests), made and stopped by the same script
// the test command uses; it runs where the test command started a server.
#include "EditorFixture.h"
#include "ProgramRun.h"
#include "alarm/DAlarm.h"
#include "binding/BoundControls.h"
#include "data/DbError.h"
#include "data/LinkState.h"
#include "data/PgLink.h"
#include "data/ReadQuery.h"
#include "editors/RokUnit.h"
#include "shell/VestaraApplication.h"
#include "shell/main_B.h"

#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>

using namespace EditorTest;
using namespace TestSupport;

namespace {

const QString LostText = QStringLiteral("Veza sa serverom baze podataka je prekinuta");

// A PostgreSQL cluster on a socket of its own, for one test class.
class Cluster
{
public:
    bool start()
    {
        // The server runs as an unprivileged user when the tests run as
        // root: it must reach its folder.
        QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ReadOther | QFile::ExeOther);
        QProcess script;
        script.start(QStringLiteral("bash"), {Script, QStringLiteral("start"), folder()});
        script.waitForFinished(120000);
        m_uri = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
        return script.exitCode() == 0 && !m_uri.isEmpty();
    }
    ~Cluster()
    {
        if (!m_uri.isEmpty())
            run("stop");
    }
    QString uri() const { return m_uri; }
    // Stopped as an administrator stops it (every session ended), and started again.
    bool down() { return run("down"); }
    bool up() { return run("up"); }

private:
    QString folder() const { return m_dir.filePath(QStringLiteral("c")); }
    bool run(const char *command)
    {
        return QProcess::execute(QStringLiteral("bash"), {Script, QLatin1String(command), folder()}) == 0;
    }
    static inline const QString Script = QStringLiteral(VESTARA_SOURCE_DIR "/scripts/pgcluster.sh");
    QTemporaryDir m_dir;
    QString m_uri;
};

// A connection of its own, as another desk or the same desk after a restart.
QString storedOpis(const QString &database, int deadline)
{
    DatabaseConnection reader;
    if (!reader.open(database, QString()).isEmpty())
        return QStringLiteral("(not opened)");
    ReadQuery query(&reader);
    query.setSql(QStringLiteral("SELECT Opis FROM Rok WHERE ID_Roka=%1").arg(deadline));
    query.open();
    return query.eof() ? QString() : query.value(0).toString();
}

} // namespace

class TestServerDown : public QObject
{
    Q_OBJECT

    Cluster m_cluster;
    QByteArray m_suiteServer;

private slots:
    void initTestCase()
    {
        m_suiteServer = qgetenv("VESTARA_TEST_PG");
        if (m_suiteServer.isEmpty())
            QSKIP("no PostgreSQL for the tests (the test command starts one)");
        QVERIFY(m_cluster.start());
        qputenv("VESTARA_TEST_PG", m_cluster.uri().toUtf8());
    }
    void cleanupTestCase() { qputenv("VESTARA_TEST_PG", m_suiteServer); }
    void cleanup()
    {
        m_cluster.up(); // after a test that failed halfway; refused when it runs
        QTRY_COMPARE(visibleTopLevelCount(), 0);
    }

    // A save confirmed before the stop is on the server; one tried while it
    // is down says so in Serbian and keeps what was typed; the same save
    // goes through once the server is back, with no restart and no reopening.
    void aSaveWhileDownFailsVisiblyAndGoesThroughOnceTheServerIsBack()
    {
        Office o(DatabaseConnection::Engine::PostgreSQL);
        QSignalSpy lost(o.db.connection().linkState(), &LinkState::lost);
        QSignalSpy restored(o.db.connection().linkState(), &LinkState::restored);
        TRokForm *f = o.open<TRokForm>(ListViewType::Rok, 20);
        type(f->DBEdit2, " - prvo");
        post(f->DBNavigator1);
        QCOMPARE(f->RokQuery->state(), RowSet::State::Browsing);
        type(f->DBEdit2, " - drugo");

        QVERIFY(m_cluster.down());
        for (int attempt = 0; attempt < 2; ++attempt) { // each save the user tries is answered
            ModalDriver driver;
            driver.pressOnNextModal("OK");
            post(f->DBNavigator1);
            QVERIFY(driver.handled());
            QCOMPARE(driver.seenCount(), 1);
            QVERIFY2(driver.seenText().startsWith(LostText), qPrintable(driver.seenText()));
            for (const char *raw : {"connection", "terminating", "socket", "server closed"})
                QVERIFY2(!driver.seenText().contains(QLatin1String(raw)), qPrintable(driver.seenText()));
            QCOMPARE(f->DBEdit2->text(), QString("zalba - prvo - drugo"));
            QCOMPARE(f->RokQuery->state(), RowSet::State::Editing);
            QVERIFY(f->hasUnconfirmedChanges());
        }
        QCOMPARE(lost.size(), 1);
        QVERIFY(o.db.connection().linkState()->isLost());

        QVERIFY(m_cluster.up());
        QCOMPARE(storedOpis(o.db.path(), 20), QString("zalba - prvo")); // confirmed before the stop
        ModalDriver none;
        none.answerEveryMessageBox();
        post(f->DBNavigator1);
        QCOMPARE(f->RokQuery->state(), RowSet::State::Browsing);
        QCOMPARE(none.seenCount(), 0);
        QCOMPARE(restored.size(), 1);
        QVERIFY(!o.db.connection().linkState()->isLost());
        QCOMPARE(storedOpis(o.db.path(), 20), QString("zalba - prvo - drugo"));
    }

    // Another desk's save made while this desk's session was gone is told to
    // no one; once this desk connects again, its windows read everything anew.
    void theFirstStatementAfterTheStopReconnectsAndTheWindowsReadAgain()
    {
        Office o(DatabaseConnection::Engine::PostgreSQL);
        QSignalSpy elsewhere(o.db.connection().changes(), &TableChanges::changedElsewhere);
        QVERIFY(m_cluster.down());
        QVERIFY(m_cluster.up());
        {
            DatabaseConnection other;
            QCOMPARE(other.open(o.db.path(), QString()), QString());
            ReadQuery write(&other);
            write.setSql("INSERT INTO Rok (ID_Predmeta, Opis) VALUES (10, \"drugi sto\")");
            write.exec();
        }
        ReadQuery read(&o.db.connection());
        read.setSql("SELECT count(*) FROM Rok");
        read.open(); // no error: connected again
        QCOMPARE(read.value(0).toInt(), 2);
        QTRY_VERIFY(!elsewhere.isEmpty());
        QVERIFY(elsewhere.constLast().constFirst().toStringList().contains("Rok"));
    }

    // A transaction whose session was lost is not carried on in the new
    // session: its next statement fails, the rollback finds the new session,
    // and no part of the transaction is on the server.
    void aTransactionCutByTheStopIsNotFinishedHalf()
    {
        TestDatabase db(DatabaseConnection::Engine::PostgreSQL);
        addClient(db, {.id = 1, .naziv = "Firma"});
        addCase(db, 1, {.id = 10, .naziv = "Spor"});
        PgLink *link = db.connection().server();
        TableChanges *changes = db.connection().changes();
        link->execute("BEGIN", {}, changes);
        link->execute("UPDATE Klijent SET Naziv = 'prvi deo' WHERE ID_Klijenta = 1", {}, changes);
        QVERIFY(m_cluster.down());
        QVERIFY(m_cluster.up());
        try {
            link->execute("UPDATE Predmet SET Naziv = 'drugi deo' WHERE ID_Predmeta = 10", {}, changes);
            QFAIL("the second half ran alone in a new session");
        } catch (const DbError &error) {
            QVERIFY(error.isLinkLost());
        }
        link->execute("ROLLBACK", {}, changes);
        QCOMPARE(db.scalar("SELECT count(*) FROM Klijent WHERE Naziv = 'prvi deo'"), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM Predmet WHERE Naziv = 'drugi deo'"), 0);
        link->execute("UPDATE Predmet SET Naziv = 'posle' WHERE ID_Predmeta = 10", {}, changes);
        QCOMPARE(db.scalar("SELECT count(*) FROM Predmet WHERE Naziv = 'posle'"), 1);
    }

    // The alarm's minute check says a lost server once, not each minute;
    // it reconnects by itself once the server is back, and a later stop is
    // said again.
    void theAlarmSaysALostServerOncePerStop()
    {
        Office o(DatabaseConnection::Engine::PostgreSQL);
        QSignalSpy restored(o.db.connection().linkState(), &LinkState::restored);
        DAlarm alarm(&o.db.connection(), DAlarm::DefaultSql(), 20);
        ModalDriver driver;
        driver.answerEveryMessageBox();
        QVERIFY(m_cluster.down());
        alarm.start();
        QTest::qWait(400); // many checks
        QCOMPARE(driver.seenCount(), 1);
        QVERIFY2(driver.seenText().startsWith(LostText), qPrintable(driver.seenText()));

        QVERIFY(m_cluster.up());
        QTRY_COMPARE(restored.size(), 1);
        QVERIFY(m_cluster.down());
        QTRY_COMPARE(driver.seenCount(), 2);
        QTest::qWait(200);
        QCOMPARE(driver.seenCount(), 2);
        alarm.AlarmTimer->stop();
    }

    // The whole program: the status bar says the server is gone as soon as
    // it goes, a view read meanwhile says so once, and the next read after
    // it is back works and clears the status bar.
    void theProgramSaysItInTheStatusBarAndReadsOnceTheServerIsBack()
    {
        TempSettingsScope settings;
        TempProgramFolder folder;
        TestDatabase db(DatabaseConnection::Engine::PostgreSQL);
        addClient(db, {.id = 1, .ime = "Ana", .prezime = "Peric"});
        // No daily copy: its dump would meet the stop too, a story of its own.
        QSettings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0")).setValue("BACKUP_DAYS", "0");
        QStringList seen;
        const int code = runProgram(
            db.path(),
            [this, &seen](TMain_BForm *frame) {
                auto *label = frame->findChild<QLabel *>("ServerLostLabel");
                QVERIFY(label);
                QVERIFY(label->isHidden());
                QAction *clients = frame->findChild<QAction *>("PregledKlijent");
                QVERIFY(clients);
                QVERIFY(m_cluster.down());
                QTRY_VERIFY(!label->isHidden()); // no statement needed
                QVERIFY(label->text().contains("Nema veze sa serverom"));
                ModalDriver driver;
                driver.answerEveryMessageBox();
                clients->trigger();
                QTest::qWait(300); // no box comes back as the frame is active again
                seen = driver.seenTexts();

                QVERIFY(m_cluster.up());
                ModalDriver none;
                none.answerEveryMessageBox();
                clients->trigger();
                QCOMPARE(none.seenCount(), 0);
                QVERIFY(label->isHidden());
                QCOMPARE(frame->statusBar()->currentMessage(),
                         QString("Veza sa serverom baze podataka je ponovo uspostavljena."));
                QCOMPARE(frame->ListCountLabel->text(), QString("Prikazano redova: 1"));
            },
            folder.path());
        QCOMPARE(code, 0);
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.constFirst().startsWith(LostText), qPrintable(seen.join('\n')));
    }
};

int main(int argc, char **argv)
{
    VestaraApplication app(argc, argv); // the whole program runs in one case
    TestServerDown test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_serverdown.moc"
