#pragma once
#include "data/DatabaseConnection.h"

#include <QDateTime>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QWidget;
struct pg_conn;
struct sqlite3;

namespace TestSupport {

// The engines the data tests run on, one row each of a test's global data:
// SQLite always, PostgreSQL when the test command started a server and
// named it in VESTARA_TEST_PG (a libpq URI of a superuser on a socket).
// A test class calls addEngineRows() in its initTestCase_data(); a test then
// makes its database with TestDatabase db(currentEngine()).
void addEngineRows();
DatabaseConnection::Engine currentEngine();
QString testServerUri();

// For a test class without global engine rows, whose tests are each about
// one engine or both: the engines of `which` that this run has (the server
// only when the test command started one), so a test names its engines in
// its own data rows and nothing is skipped at run time. engineName gives a
// row's tag.
enum class Engines { Both, File, Server };
QList<DatabaseConnection::Engine> enginesOf(Engines which);
const char *engineName(DatabaseConnection::Engine engine);
// A test's own rows: the column "engine" and a row per engine of `which`.
void addEngineRows(Engines which);
// The engine of the test's own row.
DatabaseConnection::Engine rowEngine();

// A fresh office database made by the schema tool, with an open connection
// to it: a file in a folder of its own, or a database on the test server
// (one per test program, emptied for each test; see TestSupport.cpp).
class TestDatabase
{
public:
    explicit TestDatabase(DatabaseConnection::Engine engine = DatabaseConnection::Engine::SQLite);
    ~TestDatabase();
    DatabaseConnection::Engine engine() const { return m_engine; }
    bool onServer() const { return m_engine == DatabaseConnection::Engine::PostgreSQL; }
    // The file, or the server database's URI.
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    DatabaseConnection &connection() { return m_connection; }
    // Runs plain statements of the engine (for fixtures; statements common
    // to both engines where a test runs on both); fails the test on error.
    void exec(const QString &sql);
    qint64 scalar(const QString &sql);
    // Runs plain statements with the foreign keys not enforced (a fixture
    // that leaves a row without its parent, as an older file might).
    void execWithoutForeignKeys(const QString &sql);
    // An expression of the engine for the day `days` (an SQL integer
    // expression) after `day` (an SQL literal such as '2024-03-15'), as the
    // program stores days ("2024-03-16 00:00:00"); for fixtures that make
    // many rows in one statement.
    QString daysAfter(const QString &day, const QString &days) const;

private:
    DatabaseConnection::Engine m_engine;
    QTemporaryDir m_dir;
    QString m_path;
    bool m_kept = false; // the test program's kept server database
    DatabaseConnection m_connection;
};

// Another program holding the database until the object ends: on a file an
// exclusive transaction of a connection of its own (reads wait too); on a
// server an open transaction that holds `table`, against writes, or against
// reads too when `readsWait`.
class HeldDatabase
{
public:
    HeldDatabase(TestDatabase &db, const QString &table, bool readsWait);
    ~HeldDatabase();
    HeldDatabase(const HeldDatabase &) = delete;
    HeldDatabase &operator=(const HeldDatabase &) = delete;
    bool isHeld() const { return m_held; }

private:
    sqlite3 *m_file = nullptr;
    pg_conn *m_server = nullptr;
    bool m_held = false;
};

// A database made by the schema tool at `path`, then changed as a hostile or
// foreign file would be: "trigger" (a trigger on Rociste that deletes every
// filing when an alarm is stored), "view" (a view of its own), "table as
// view" (Klijent made as a view with the table's columns), "extra table".
// The kinds are listed by hostileKinds().
void makeHostileDatabase(const QString &path, const QByteArray &kind);
QList<QByteArray> hostileKinds();

// The program's settings redirected into a temporary folder for the
// lifetime of the object; nothing touches the real user's settings.
class TempSettingsScope
{
public:
    TempSettingsScope();
    ~TempSettingsScope();
    QString folder() const { return m_dir.path(); }
    // The file that QSettings("Kalvora", "Vestara 1.0") writes to here.
    QString settingsFile() const;

private:
    QTemporaryDir m_dir;
};

// A temporary program folder (documents, templates, manual live beside the program).
class TempProgramFolder
{
public:
    TempProgramFolder() = default;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Fixes the program's clock for the lifetime of the object.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &moment);
    ~FixedClock();
    void set(const QDateTime &moment);
};

// The engine's plan of a statement, its detail lines joined by '\n'
// ("SEARCH Rociste USING INDEX Rociste_Datum (Datum>? AND Datum<?)"); the
// engine's error when it cannot be prepared. queryPlan takes the statement
// as the engine reads it, jetQueryPlan one in the program's dialect,
// translated as the program translates it.
QString queryPlan(sqlite3 *db, const QString &sql);
QString jetQueryPlan(DatabaseConnection &connection, const QString &jet);

// Answers the modal windows that come up, in order: each onNextModal or
// pressOnNextModal adds one step, run on the next modal window once it is
// active (checked from a zero timer, then every few milliseconds). Call
// before the code that opens the window; afterwards wait with handled().
// A button that is not there fails the test at once and closes the window.
// With answerEveryMessageBox, every window that comes after the steps is
// answered too, so a test can count them (none included).
class ModalDriver
{
public:
    ModalDriver();
    ~ModalDriver();
    void onNextModal(std::function<void(QWidget *)> action);
    // Presses the button whose caption (without '&') is `caption`.
    void pressOnNextModal(const QString &caption);
    // Once the steps have run, answers each further message box with the next
    // of `answers`, the last one repeated (a box without that button gets its
    // first); any other modal window is rejected, so nothing waits on it.
    void answerEveryMessageBox(const QList<QMessageBox::StandardButton> &answers = {QMessageBox::Ok});
    // Every step has run.
    bool handled() const;
    // The text and caption of the last window answered, and of all of them in order.
    QString seenText() const;
    QString seenTitle() const;
    QStringList seenTexts() const;
    QStringList seenTitles() const;
    int seenCount() const { return int(seenTitles().size()); }

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Presses the button captioned `caption` (without '&') in `window`; false if none.
bool pressButton(QWidget *window, const QString &caption);

// Top-level windows still visible; a test's cleanup expects none.
int visibleTopLevelCount();

} // namespace TestSupport
