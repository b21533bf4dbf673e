/*
 * Shared infrastructure for tests that run on SQLite and, when VESTARA_TEST_PG names a server, on
 * PostgreSQL as well. TestDatabase gives each test a database with a fresh schema: a file in a
 * temporary folder, or a server database kept for the whole test program and emptied between
 * tests. It also runs fixture SQL and reads single values. HeldDatabase holds a lock from a second
 * connection. Scope objects redirect settings and fix the clock. ModalDriver answers modal windows
 * by polling the active modal widget on a timer and keeps what it saw. Server work outside the
 * program's own connection uses plain libpq connections opened and closed for each call.
 */
#include "TestSupport.h"

#include "Schema.h"
#include "ServerSchema.h"
#include "dashboard/SlidePanel.h"
#include "data/Clock.h"
#include "data/JetSql.h"
#include "data/PgLink.h"
#include "data/TableChanges.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace TestSupport {

namespace {
// The search panels take their height at once: a test does not wait for slides.
const bool SlidesAtOnce = (SetSlidesAnimated(false), true);
} // namespace

// Empty when the variable is unset, and every server path checks that before use.
QString testServerUri() { return qEnvironmentVariable("VESTARA_TEST_PG"); }

// The sqlite row is always added; the postgresql row is added only when a test server is named.
// Engines are stored as int and read back with rowEngine.
void addEngineRows()
{
    QTest::addColumn<int>("engine");
    QTest::newRow("sqlite") << int(DatabaseConnection::Engine::SQLite);
    if (!testServerUri().isEmpty())
        QTest::newRow("postgresql") << int(DatabaseConnection::Engine::PostgreSQL);
}

// Engines::Server leaves out SQLite and Engines::File leaves out PostgreSQL. Asking for Server
// with no test server named gives an empty list.
QList<DatabaseConnection::Engine> enginesOf(Engines which)
{
    QList<DatabaseConnection::Engine> engines;
    if (which != Engines::Server)
        engines << DatabaseConnection::Engine::SQLite;
    if (which != Engines::File && !testServerUri().isEmpty())
        engines << DatabaseConnection::Engine::PostgreSQL;
    return engines;
}

// Any engine other than PostgreSQL is named sqlite; these names become the data rows' names.
const char *engineName(DatabaseConnection::Engine engine)
{
    return engine == DatabaseConnection::Engine::PostgreSQL ? "postgresql" : "sqlite";
}

void addEngineRows(Engines which)
{
    QTest::addColumn<int>("engine");
    for (const auto engine : enginesOf(which))
        QTest::newRow(engineName(engine)) << int(engine);
}

// Reads the engine from the current test function's own data row.
DatabaseConnection::Engine rowEngine()
{
    QFETCH(int, engine);
    return DatabaseConnection::Engine(engine);
}

// Reads the engine from the global data table that initTestCase_data fills, for tests run once per
// engine as a whole.
DatabaseConnection::Engine currentEngine()
{
    QFETCH_GLOBAL(int, engine);
    return DatabaseConnection::Engine(engine);
}

namespace {

// The test server's URI with another database in it.
QString serverDatabaseUri(const QString &database)
{
    // Only the path changes, so the host, user and query of the test server URI are kept; for
    // example …/anything becomes …/postgres.
    QUrl url(testServerUri());
    url.setPath(u'/' + database);
    return url.toString();
}

// Runs statements on the test server's "postgres" database as its superuser.
void serverAdmin(const QString &sql)
{
    // Each call opens and closes its own connection; a failing command only prints a warning.
    pg_conn *conn = PQconnectdb(serverDatabaseUri(QStringLiteral("postgres")).toUtf8().constData());
    pg_result *r = PQexec(conn, sql.toUtf8().constData());
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        qWarning("test server: %s", PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(conn);
}

} // namespace

namespace {

// What a test may change of a server database besides its rows: its
// relations and their columns, functions, triggers, constraints, grants and
// recorded version. A database whose fingerprint is still the one it had
// when made is as good as new once its rows are gone.
const char *const SchemaFingerprint = R"SQL(
SELECT md5(string_agg(x, ',' ORDER BY x)) FROM (
  SELECT 'r:' || c.relname || c.relkind || coalesce(string_agg(a.attname || ':' || a.atttypid::text, ','
         ORDER BY a.attnum), '') AS x
    FROM pg_class c LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
    WHERE c.relnamespace = 'public'::regnamespace GROUP BY c.oid, c.relname, c.relkind
  UNION ALL SELECT 'f:' || p.oid::regprocedure::text || md5(coalesce(p.prosrc, '') || p.proisstrict)
    FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace
  UNION ALL SELECT 't:' || tgname || tgenabled FROM pg_trigger WHERE NOT tgisinternal
  UNION ALL SELECT 'c:' || conname || pg_get_constraintdef(oid) FROM pg_constraint
    WHERE connamespace = 'public'::regnamespace
  UNION ALL SELECT 'g:' || grantee || privilege_type || table_name FROM information_schema.role_table_grants
    WHERE table_schema = 'public'
  UNION ALL SELECT 'd:' || coalesce(datacl::text, '') FROM pg_database WHERE datname = current_database()
  UNION ALL SELECT 'v:' || verzija FROM vestara_verzija
) s
)SQL";

// Returns the first column of the first row as text, or an empty string when there are no rows.
// The error is filled only for a failed status and only when a pointer is given. For several
// statements in one string, PQexec reports the last one's result.
QString serverScalar(const QString &uri, const QString &sql, QString *error = nullptr)
{
    pg_conn *conn = PQconnectdb(uri.toUtf8().constData());
    pg_result *r = PQexec(conn, sql.toUtf8().constData());
    QString value;
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_TUPLES_OK && PQntuples(r) > 0)
        value = QString::fromUtf8(PQgetvalue(r, 0, 0));
    else if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && error)
        *error = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(conn);
    return value;
}

// One server database per test program, made by the schema tool once and
// emptied for each test that asks for one (making it anew takes the
// schema's whole folding and indexes each time). A test that changed more
// than its rows leaves it to be made again; a second database asked for
// while the first is in use is one of its own, dropped after.
struct KeptServerDatabase
{
    // uri is empty while no kept database exists. fingerprint is taken right after the schema tool
    // makes the database.
    QString uri, fingerprint;
    // True from take until the TestDatabase holding it is destroyed.
    bool inUse = false;

    // Runs when the static instance goes at program exit, so the kept database is dropped then.
    ~KeptServerDatabase() { drop(); }
    void drop()
    {
        if (!uri.isEmpty())
            serverAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QUrl(uri).path().mid(1)));
        uri.clear();
    }
    // The kept database, emptied; empty when none could be had.
    QString take()
    {
        // A second taker gets nothing, and TestDatabase then makes and later drops a database of
        // its own.
        if (inUse)
            return QString();
        if (!uri.isEmpty()) {
            QString error;
            // TRUNCATE does not fire the change triggers; a session that still
            // holds a table makes the database go, not the test wait.
            serverScalar(uri,
                         "SET lock_timeout = '2s'; TRUNCATE Klijent, Predmet, Rok, Rociste, Podnesak, Sablon "
                         "RESTART IDENTITY",
                         &error);
            // A failed truncate, such as one that hit the lock timeout, or a changed fingerprint
            // means the database is no longer as new, so it is dropped and made again below.
            if (!error.isEmpty() || serverScalar(uri, QLatin1String(SchemaFingerprint)) != fingerprint)
                drop();
        }
        if (uri.isEmpty()) {
            // The UUID in its 32-hex-digit form without braces or dashes gives each new database a
            // name that no earlier run uses.
            uri = serverDatabaseUri(QStringLiteral("vestara_t_") + QUuid::createUuid().toString(QUuid::Id128));
            if (const QString error = ServerSchema::createDatabase(uri); !error.isEmpty())
                qFatal("schema tool failed: %s", qPrintable(error));
            fingerprint = serverScalar(uri, QLatin1String(SchemaFingerprint));
        }
        inUse = true;
        return uri;
    }
};

KeptServerDatabase &keptServerDatabase()
{
    // Made on first use and destroyed at program exit, which drops the kept database.
    static KeptServerDatabase kept;
    return kept;
}

} // namespace

// Any failure to make or open the database aborts the whole test program with qFatal, since no
// test could run without it.
TestDatabase::TestDatabase(DatabaseConnection::Engine engine) : m_engine(engine)
{
    if (onServer()) {
        if (testServerUri().isEmpty())
            qFatal("no test server: VESTARA_TEST_PG is not set");
        m_path = keptServerDatabase().take();
        // m_kept tells the destructor whether to release the shared database or drop this one.
        m_kept = !m_path.isEmpty();
        if (!m_kept) {
            m_path = serverDatabaseUri(QStringLiteral("vestara_t_") + QUuid::createUuid().toString(QUuid::Id128));
            if (const QString error = ServerSchema::createDatabase(m_path); !error.isEmpty())
                qFatal("schema tool failed: %s", qPrintable(error));
        }
    } else {
        // The file lives in the object's own temporary folder.
        m_path = m_dir.filePath(QStringLiteral("vestara.mdb"));
        const QString error = Schema::createDatabase(m_path);
        if (!error.isEmpty())
            qFatal("schema tool failed: %s", qPrintable(error));
    }
    const QString openError = m_connection.open(m_path, QString());
    if (!openError.isEmpty())
        qFatal("connection failed: %s", qPrintable(openError));
}

TestDatabase::~TestDatabase()
{
    if (!onServer())
        return;
    // The program's session is closed first so the next truncate or the drop does not meet it.
    m_connection.close();
    if (m_kept)
        keptServerDatabase().inUse = false; // emptied by the next test that takes it
    else
        serverAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QUrl(m_path).path().mid(1)));
}

void TestDatabase::exec(const QString &sql)
{
    if (onServer()) {
        // The whole string goes to PQexec at once, so several statements separated by semicolons
        // run in one call. On failure the test is failed and no change is announced.
        m_connection.server()->makeReady(nullptr);
        pg_result *r = PQexec(m_connection.server()->conn(), sql.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        const QString text = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (!ok) {
            QTest::qFail(qPrintable(QStringLiteral("fixture SQL failed: ") + text + QStringLiteral(" in ") + sql),
                         __FILE__, __LINE__);
            return;
        }
        // Announced as the file's engine announces a fixture's writes, so the
        // windows read again as they do after any committed write.
        static const QRegularExpression target(
            QStringLiteral(R"(^\s*(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+"?(\w+))"),
            QRegularExpression::CaseInsensitiveOption);
        // Example: "UPDATE Rok SET …; DELETE FROM Klijent" notes rok and klijent, each spelled as
        // the schema spells it, and then announces one commit.
        for (const QString &statement : sql.split(u';')) {
            const QRegularExpressionMatch m = target.match(statement);
            if (m.hasMatch())
                m_connection.changes()->noteWritten(PgLink::schemaSpelling(m.captured(1).toLower()));
        }
        m_connection.changes()->noteCommitted();
        return;
    }
    char *message = nullptr;
    // sqlite3_exec runs every statement in the string and allocates the error message, which must
    // be freed.
    if (sqlite3_exec(m_connection.handle(), sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        QTest::qFail(qPrintable(QStringLiteral("fixture SQL failed: ") + text + QStringLiteral(" in ") + sql), __FILE__,
                     __LINE__);
    }
}

// Both engines wrap the SQL in a switch that turns enforcement off before it and back on after it.
void TestDatabase::execWithoutForeignKeys(const QString &sql)
{
    // The server's foreign keys are triggers that a superuser's session may
    // leave unfired; the test server's role is one.
    if (onServer())
        exec(QStringLiteral("SET session_replication_role = replica; ") + sql +
             QStringLiteral("; SET session_replication_role = DEFAULT;"));
    else
        exec(QStringLiteral("PRAGMA foreign_keys = OFF; ") + sql + QStringLiteral("; PRAGMA foreign_keys = ON;"));
}

// Returns SQL expression text, not a value. Both forms give the day that is days after day,
// written as YYYY-MM-DD 00:00:00, so they compare the same way as the stored dates.
QString TestDatabase::daysAfter(const QString &day, const QString &days) const
{
    if (onServer())
        return QStringLiteral("to_char(CAST(%1 AS date) + CAST(%2 AS integer), 'YYYY-MM-DD 00:00:00')").arg(day, days);
    return QStringLiteral("strftime('%Y-%m-%d 00:00:00', %1, (%2) || ' days')").arg(day, days);
}

HeldDatabase::HeldDatabase(TestDatabase &db, const QString &table, bool readsWait)
{
    // A second connection holds the lock, so the program's own connection is the one that meets
    // it. ACCESS EXCLUSIVE also blocks reads, while EXCLUSIVE still lets plain SELECTs through.
    if (db.onServer()) {
        m_server = PQconnectdb(db.path().toUtf8().constData());
        const QString sql =
            QStringLiteral("BEGIN; LOCK TABLE %1 IN %2 MODE")
                .arg(table.toLower(), readsWait ? QStringLiteral("ACCESS EXCLUSIVE") : QStringLiteral("EXCLUSIVE"));
        pg_result *r = PQexec(m_server, sql.toUtf8().constData());
        // m_held reports whether the lock was taken, so a test can check that before relying on
        // it.
        m_held = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return;
    }
    // On the file engine, BEGIN EXCLUSIVE takes the whole file, and the table and readsWait
    // arguments are not used.
    sqlite3_open(QFile::encodeName(db.path()).constData(), &m_file);
    m_held = sqlite3_exec(m_file, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

HeldDatabase::~HeldDatabase()
{
    if (m_file) {
        // Rolling back releases the file lock before the connection closes.
        sqlite3_exec(m_file, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_file);
    }
    if (m_server)
        PQfinish(m_server); // ends the transaction and its lock
}

// The names makeHostileDatabase accepts, meant as data rows for tests that open a database with
// unexpected objects.
QList<QByteArray> hostileKinds() { return {"trigger", "view", "table as view", "extra table"}; }

void makeHostileDatabase(const QString &path, const QByteArray &kind)
{
    // Starts from a normal schema and adds one unexpected object through a raw connection. "table
    // as view" replaces Klijent with a view that has the same column names. An unknown kind
    // aborts.
    if (const QString error = Schema::createDatabase(path); !error.isEmpty())
        qFatal("schema tool failed: %s", qPrintable(error));
    QByteArray sql;
    if (kind == "trigger")
        sql = "CREATE TRIGGER Rociste_alarm AFTER UPDATE OF Alarm ON Rociste BEGIN DELETE FROM Podnesak; END;";
    else if (kind == "view")
        sql = "CREATE VIEW Pregled AS SELECT * FROM Klijent;";
    else if (kind == "table as view")
        sql = "DROP TABLE Klijent; CREATE VIEW Klijent AS SELECT 1 AS ID_Klijenta, '' AS Ime, '' AS Prezime, "
              "'' AS Naziv, '' AS Broj_licne_karte, '' AS Broj_pasosa, '' AS Adresa, '' AS Telefon, "
              "'' AS Ziro_racun, '' AS Napomena;";
    else if (kind == "extra table")
        sql = "CREATE TABLE Racun (id INTEGER);";
    else
        qFatal("unknown hostile kind %s", kind.constData());
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    char *message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK)
        qFatal("hostile fixture failed: %s", message);
    sqlite3_close(db);
}

// Returns the first column of the first row as an integer, or -1 when the query fails or gives no
// row. On the server a NULL also gives -1, and 't' or 'f' become 1 and 0, so the same assertions
// hold for booleans on both engines.
qint64 TestDatabase::scalar(const QString &sql)
{
    if (onServer()) {
        m_connection.server()->makeReady(nullptr);
        pg_result *r = PQexec(m_connection.server()->conn(), sql.toUtf8().constData());
        QByteArray text = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)
                              ? QByteArray(PQgetvalue(r, 0, 0))
                              : QByteArray("-1");
        if (text == "t" || text == "f") // a boolean, as SQLite's 1 and 0
            text = text == "t" ? "1" : "0";
        const qint64 value = text.toLongLong();
        PQclear(r);
        return value;
    }
    sqlite3_stmt *stmt = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(m_connection.handle(), sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

TempSettingsScope::TempSettingsScope()
{
    // User-scope settings in both formats go to the scope's temporary folder, so the program under
    // test never reads or writes the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

TempSettingsScope::~TempSettingsScope()
{
    // Later scopes set their own folder; leave nothing pointing at the real one.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QDir::tempPath() + QStringLiteral("/vestara-no-settings"));
}

QString TempSettingsScope::settingsFile() const
{
    // The file the program's own organization and application names resolve to under the
    // redirected path.
    return QSettings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0")).fileName();
}

// Fixes the clock for the object's lifetime, and set moves it within that time. The destructor
// returns to the real clock.
FixedClock::FixedClock(const QDateTime &moment) { Clock::setFixed(moment); }
FixedClock::~FixedClock() { Clock::reset(); }
void FixedClock::set(const QDateTime &moment) { Clock::setFixed(moment); }

// Column 3 of EXPLAIN QUERY PLAN holds each step's detail, and the steps are joined one per line.
// A prepare error is returned in place of the plan, so a comparison fails with a readable message.
QString queryPlan(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QStringList details;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        details << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return details.join(u'\n');
}

QString jetQueryPlan(DatabaseConnection &connection, const QString &jet)
{
    // The Jet SQL is translated first, so the plan is for the statement the program actually runs
    // on SQLite.
    return queryPlan(connection.handle(), JetSql::translate(jet));
}

// Shared by the driver and its timer callback; the callback holds it weakly.
struct ModalDriver::State
{
    QList<std::function<void(QWidget *)>> steps; // still to come, in order
    QList<QMessageBox::StandardButton> answers;  // for every window after the steps
    QPointer<QWidget> last;                      // the window the last step acted on
    // Starts true so the first window that appears is not held back.
    bool lastClosed = true;
    // The last window's text and title, with all of them kept in order in the lists below.
    QString text;
    QString title;
    QStringList texts;
    QStringList titles;
    QTimer timer;
};

namespace {
QString textOf(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        return box->text();
    if (auto *label = modal->findChild<QLabel *>())
        return label->text();
    return QString();
}

// The standing answer to a window that comes once the steps have run.
std::function<void(QWidget *)> answerWith(QMessageBox::StandardButton answer)
{
    // A window that is not a message box is rejected if it is a dialog, otherwise closed. A
    // message box gets the answer's button, or its first button when it has none for that answer.
    return [answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        QAbstractButton *button = box->button(answer);
        if (!button)
            button = box->buttons().value(0);
        button->click();
    };
}
} // namespace

ModalDriver::ModalDriver() : m_state(std::make_shared<State>())
{
    // Polls every 5 ms. The callback captures the state weakly because the state owns the timer; a
    // strong capture would keep the state alive through its own timer.
    m_state->timer.setInterval(5);
    std::weak_ptr<State> weak = m_state;
    QObject::connect(&m_state->timer, &QTimer::timeout, [weak] {
        auto state = weak.lock();
        if (!state || (state->steps.isEmpty() && state->answers.isEmpty())) {
            if (state)
                state->timer.stop();
            return;
        }
        // Nothing is done until a modal window is actually visible.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // A progress window comes and goes by itself; the steps answer what asks the user.
        if (qobject_cast<QProgressDialog *>(modal))
            return;
        // A window a step acted on may still be on its way out.
        if (modal == state->last && !state->lastClosed)
            return;
        // Queued steps come first, in order. After them each window takes one answer while more
        // than one remain, and the last is reused. Example: with answers {Yes, No}, windows get
        // Yes, No, No and so on.
        const auto step = !state->steps.isEmpty() ? state->steps.takeFirst()
                                                  : answerWith(state->answers.size() > 1 ? state->answers.takeFirst()
                                                                                         : state->answers.first());
        // Marking the window as open until it is destroyed or finished keeps a later tick from
        // acting twice on a window that is still closing.
        state->last = modal;
        state->lastClosed = false;
        QObject::connect(modal, &QObject::destroyed, [weak] {
            if (auto s = weak.lock())
                s->lastClosed = true;
        });
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            QObject::connect(dialog, &QDialog::finished, [weak] {
                if (auto s = weak.lock())
                    s->lastClosed = true;
            });
        // The title and text are read before the step runs, since the step may close or delete the
        // window.
        state->title = modal->windowTitle();
        state->text = textOf(modal);
        state->titles << state->title;
        state->texts << state->text;
        step(modal);
        // With standing answers the last one is never taken, so the timer runs on until the driver
        // is destroyed.
        if (state->steps.isEmpty() && state->answers.isEmpty())
            state->timer.stop();
    });
}

// Stops polling; once the state is freed, any later callback finds the weak pointer empty.
ModalDriver::~ModalDriver() { m_state->timer.stop(); }

// Steps run in the order they are queued, one for each modal window that appears.
void ModalDriver::onNextModal(std::function<void(QWidget *)> action)
{
    m_state->steps.append(std::move(action));
    m_state->timer.start();
}

void ModalDriver::pressOnNextModal(const QString &caption)
{
    onNextModal([caption](QWidget *w) {
        if (pressButton(w, caption))
            return;
        // Fail now and close the window, rather than leave the test waiting on it.
        const QString message = QStringLiteral("no button \"%1\" in the modal window \"%2\" (%3)")
                                    .arg(caption, w->windowTitle(), textOf(w));
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    });
}

// The list must not be empty because its last answer is reused for every further window.
void ModalDriver::answerEveryMessageBox(const QList<QMessageBox::StandardButton> &answers)
{
    Q_ASSERT(!answers.isEmpty());
    m_state->answers = answers;
    m_state->timer.start();
}

// True once every queued step has run and at least one window has been seen.
bool ModalDriver::handled() const { return m_state->steps.isEmpty() && !m_state->titles.isEmpty(); }
QString ModalDriver::seenText() const { return m_state->text; }
QString ModalDriver::seenTitle() const { return m_state->title; }
QStringList ModalDriver::seenTexts() const { return m_state->texts; }
QStringList ModalDriver::seenTitles() const { return m_state->titles; }

// Mnemonic ampersands are removed before comparing, so "&OK" matches "OK". Only the first visible
// matching button is clicked, and hidden buttons are skipped.
bool pressButton(QWidget *window, const QString &caption)
{
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (QString(b->text()).remove(u'&') == caption && b->isVisible()) {
            b->click();
            return true;
        }
    }
    return false;
}

// Counts visible top-level widgets, such as the check in a test's cleanup that no window is left
// open.
int visibleTopLevelCount()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            ++count;
    }
    return count;
}

} // namespace TestSupport
