// Schema versions: a database of every earlier version reaches the newest,
// equal to one made new, with its rows; a failed or killed step leaves the
// database as it was; a newer database is never written to.
#include "Schema.h"
#include "ServerSchema.h"
#include "TestSupport.h"
#include "data/DatabaseConnection.h"
#include "data/DatabaseCopies.h"
#include "data/SchemaUpgrade.h"
#include "data/SchemaVersions.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QUrlQuery>
#include <QUuid>
#include <QtTest>
#include <libpq-fe.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace TestSupport;

namespace {

// The same rows on both engines, with letters the folding and the collation care about.
const char *const Rows = R"SQL(
INSERT INTO Klijent (ID_Klijenta, Ime, Prezime, Napomena) VALUES (1, 'Đorđe', 'Čolić', 'stari klijent');
INSERT INTO Klijent (ID_Klijenta, Naziv) VALUES (2, 'Šumadija d.o.o.');
INSERT INTO Predmet (ID_Predmeta, ID_Klijenta, Poslovni_broj, Naziv) VALUES (1, 1, 'P 1/2024', 'Naknada štete');
INSERT INTO Rok (ID_Roka, ID_Predmeta, Datum, Opis) VALUES (1, 1, '2027-01-15 00:00:00', 'Žalba');
INSERT INTO Rociste (ID_Rocista, ID_Predmeta, Datum, Vreme, Opis)
  VALUES (1, 1, '2027-01-20 00:00:00', '1899-12-30 10:30:00', 'Glavna rasprava');
INSERT INTO Podnesak (ID_Podneska, ID_Predmeta, Ime_podneska, Datum_kreiranja)
  VALUES (1, 1, 'Tužba', '2026-12-01 00:00:00');
INSERT INTO Sablon (ID_Sablona, Ime_sablona, Datum_kreiranja) VALUES (1, 'Punomoćje', '2026-11-01 00:00:00');
)SQL";

// What a server database made before the searches had indexes held: the
// older folding and letter case, exact_like giving a number, the date
// indexes without the order of empty dates, no trigram indexes.
const char *const BeforeSearchIndexes = R"SQL(
DROP INDEX Klijent_Ime_pretraga, Klijent_Prezime_pretraga, Klijent_Naziv_pretraga,
  Predmet_Poslovni_broj_pretraga, Predmet_Naziv_pretraga;
DROP EXTENSION pg_trgm;
CREATE OR REPLACE FUNCTION vestara_fold(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  RETURN translate(lower(t), 'čćšžđ', 'ccszd');
CREATE OR REPLACE FUNCTION vestara_lower(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  RETURN lower(t);
DROP FUNCTION exact_like(text, text);
CREATE FUNCTION exact_like(p text, t text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  RETURN (vestara_lower(t) COLLATE "C" LIKE vestara_lower(p))::integer;
DROP INDEX Rok_Datum;
CREATE INDEX Rok_Datum ON Rok (Datum);
DROP INDEX Rociste_Datum;
CREATE INDEX Rociste_Datum ON Rociste (Datum, Vreme);
DROP INDEX Podnesak_Datum_kreiranja;
CREATE INDEX Podnesak_Datum_kreiranja ON Podnesak (Datum_kreiranja);
)SQL";

// Runs one or more statements and returns the engine's message, or an empty string on success; the
// message from sqlite3_exec has to be released with sqlite3_free.
QString sqliteExec(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return QString();
    const QString text = QString::fromUtf8(message);
    sqlite3_free(message);
    return text;
}

// Each result row becomes its column texts joined by "|", with "<null>" for nulls; a statement
// that fails to compile yields a single "error: " row, so a comparison shows the message.
QStringList sqliteRows(sqlite3 *db, const QString &sql)
{
    QStringList rows;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))};
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            values << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
        }
        rows << values.join(u'|');
    }
    sqlite3_finalize(stmt);
    return rows;
}

// A thin libpq wrapper: it owns one connection, opened from a URI and closed when the object is
// destroyed.
struct Server
{
    pg_conn *conn;
    explicit Server(const QString &uri) : conn(PQconnectdb(uri.toUtf8().constData())) {}
    ~Server() { PQfinish(conn); }
    // A query that returns rows counts as success too, so statements such as LISTEN or SELECT
    // pg_sleep can go through exec; the message is empty on success.
    QString exec(const QString &sql) const
    {
        pg_result *r = PQexec(conn, sql.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        const QString error = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        return error;
    }
    // On failure the "error: " row comes first, followed by whatever rows the result still
    // carries; each row is formatted as in sqliteRows.
    QStringList rows(const QString &sql) const
    {
        pg_result *r = PQexec(conn, sql.toUtf8().constData());
        QStringList rows;
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            rows << QStringLiteral("error: ") + QString::fromUtf8(PQresultErrorMessage(r));
        for (int row = 0; row < PQntuples(r); ++row) {
            QStringList values;
            for (int c = 0; c < PQnfields(r); ++c)
                values << (PQgetisnull(r, row, c) ? QStringLiteral("<null>")
                                                  : QString::fromUtf8(PQgetvalue(r, row, c)));
            rows << values.join(u'|');
        }
        PQclear(r);
        return rows;
    }
};

// The URI keeps its server and options; its path becomes "/" plus the database name, and when a
// user is given it replaces any user item already in the query.
QString withDatabase(const QString &uri, const QString &database, const QString &user = QString())
{
    QUrl url(uri);
    url.setPath(u'/' + database);
    if (!user.isEmpty()) {
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("user"));
        query.addQueryItem(QStringLiteral("user"), user);
        url.setQuery(query);
    }
    return url.toString();
}

// The order matters: rows() lists the tables this way, and the notification check expects one note
// per table in the same order.
const QStringList Tables = {"Klijent", "Predmet", "Rok", "Rociste", "Podnesak", "Sablon"};

// A database of a given kind, in a folder or on the test server of its own.
class Office
{
public:
    // Version1BeforeSearchIndexes differs from Version1 only on a server; a file Office builds
    // both the same way.
    enum class Kind { New, Version1, Version1BeforeSearchIndexes };

    Office(bool onServer, Kind kind) : m_onServer(onServer)
    {
        if (!onServer) {
            // The file lives in the Office's own QTemporaryDir, removed with the Office.
            m_location = m_dir.filePath(QStringLiteral("vestara.mdb"));
            if (kind == Kind::New) {
                QCOMPARE(Schema::createDatabase(m_location), QString());
                return;
            }
            // Version 1 as the first schema tool made it: its statements and no version.
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(m_location).constData(), &db), SQLITE_OK);
            // The whole old schema goes in as one transaction and no version is set, so
            // user_version stays 0, which is how a file of version 1 looks to the upgrade.
            QCOMPARE(sqliteExec(db, QStringLiteral("BEGIN;") + Schema::ddl() + QStringLiteral("COMMIT;")), QString());
            sqlite3_close(db);
            return;
        }
        // A fresh name per Office, so the old database and the one made new in the same test never
        // collide on the server.
        m_database = QStringLiteral("vestara_v_") + QUuid::createUuid().toString(QUuid::Id128);
        m_location = withDatabase(testServerUri(), m_database);
        if (kind == Kind::New) {
            QCOMPARE(ServerSchema::createDatabase(m_location), QString());
            return;
        }
        // Created from the maintenance database, since a database cannot be created while
        // connected to itself; template0 is required to choose an encoding and locale other than
        // the template's.
        QCOMPARE(Server(withDatabase(testServerUri(), QStringLiteral("postgres")))
                     .exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' "
                                          "TEMPLATE template0")
                               .arg(m_database)),
                 QString());
        const Server server(m_location);
        // One transaction with notices silenced; for the older kind the statements of
        // BeforeSearchIndexes run after the schema and grants, turning them back into the earlier
        // form.
        QCOMPARE(server.exec(
                     QStringLiteral("BEGIN; SET LOCAL client_min_messages = warning;") + ServerSchema::ddl() +
                     ServerSchema::grants(m_database) +
                     (kind == Kind::Version1BeforeSearchIndexes ? QString::fromUtf8(BeforeSearchIndexes) : QString()) +
                     QStringLiteral("COMMIT;")),
                 QString());
    }
    // WITH (FORCE) ends any sessions still connected, so the drop is not refused by a leftover
    // connection.
    ~Office()
    {
        if (m_onServer)
            Server(withDatabase(testServerUri(), QStringLiteral("postgres")))
                .exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
    }

    QString location() const { return m_location; }
    QString folder() const { return m_dir.path(); }

    // Each call opens and closes its own connection, so the Office never holds the database open
    // while the code under test works on it.
    QString exec(const QString &sql) const
    {
        if (m_onServer)
            return Server(m_location).exec(sql);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(m_location).constData(), &db);
        const QString error = sqliteExec(db, sql);
        sqlite3_close(db);
        return error;
    }

    QStringList query(const QString &sql) const
    {
        if (m_onServer)
            return Server(m_location).rows(sql);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(m_location).constData(), &db);
        const QStringList rows = sqliteRows(db, sql);
        sqlite3_close(db);
        return rows;
    }

    // Everything the schema holds, as the engine describes it, and the version.
    QStringList schema() const
    {
        // For a file, everything sqlite_master records plus user_version, where a file keeps its
        // schema version.
        if (!m_onServer)
            return query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name")) +
                   query(QStringLiteral("PRAGMA user_version"));
        // Restricts the catalog queries below to the schema the connection uses, so objects of
        // other schemas do not enter the comparison.
        const QString here = QStringLiteral("(SELECT oid FROM pg_namespace WHERE nspname = current_schema())");
        // Columns, indexes, constraints, functions, the vestara operators, triggers, extensions,
        // the grants to vestara_korisnik and the version row are all compared; a difference in any
        // of them makes two schemas unequal.
        return query("SELECT table_name, column_name, data_type, character_maximum_length, collation_name, "
                     "domain_name, is_nullable, column_default, is_identity FROM information_schema.columns "
                     "WHERE table_schema = current_schema() ORDER BY 1, 2") +
               query("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() ORDER BY 1") +
               query("SELECT conrelid::regclass::text, conname, pg_get_constraintdef(oid) FROM pg_constraint "
                     "WHERE connamespace = " +
                     here + " ORDER BY 1, 2, 3") +
               query("SELECT proname, pg_get_function_identity_arguments(oid), pg_get_functiondef(oid) FROM pg_proc "
                     "WHERE prokind = 'f' AND pronamespace = " +
                     here + " ORDER BY 1, 2") +
               query("SELECT oprname, oprleft::regtype, oprright::regtype, oprcode::text FROM pg_operator WHERE "
                     "oprnamespace = " +
                     here + " AND oprcode::text LIKE 'vestara%' ORDER BY 1, 2, 3") +
               query("SELECT tgname, pg_get_triggerdef(oid) FROM pg_trigger WHERE NOT tgisinternal ORDER BY 1") +
               query("SELECT extname FROM pg_extension ORDER BY 1") +
               query("SELECT table_name, grantee, privilege_type FROM information_schema.role_table_grants "
                     "WHERE table_schema = current_schema() AND grantee = 'vestara_korisnik' ORDER BY 1, 2, 3") +
               query("SELECT verzija FROM vestara_verzija");
    }

    // Each table's name followed by its rows, ordered by the first column, so the lists compare
    // equal only when every row survived unchanged.
    QStringList rows() const
    {
        QStringList all;
        for (const QString &table : Tables)
            all << table << query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        return all;
    }

    // The file upgrade is given a fixed moment, from which the name of the copy taken aside is
    // built; the server upgrade gets no password.
    QString upgrade(SchemaUpgrade::Result *result) const
    {
        return m_onServer ? SchemaUpgrade::upgradeServer(m_location, QString(), result)
                          : SchemaUpgrade::upgradeFile(m_location, QDateTime(QDate(2027, 1, 4), QTime(8, 0)), result);
    }

private:
    bool m_onServer;
    QTemporaryDir m_dir;
    QString m_location, m_database;
};

// SHA-256 of the file's bytes, to prove that a refused database was not touched at all.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestSchemaVersions : public QObject
{
    Q_OBJECT

    // Each test names its engines in its own rows.
    static void engineRows(Engines which) { addEngineRows(which); }
    static bool onServerRow() { return rowEngine() == DatabaseConnection::Engine::PostgreSQL; }

private slots:
    // Version 1 is tried on both engines; the state before the search indexes exists only on a
    // server, so it gets server rows only.
    void upgradedEqualsNew_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("kind");
        for (const auto engine : enginesOf(Engines::Both))
            QTest::addRow("%s: version 1", engineName(engine)) << int(engine) << int(Office::Kind::Version1);
        for (const auto engine : enginesOf(Engines::Server))
            QTest::addRow("%s: version 1 before the search indexes", engineName(engine))
                << int(engine) << int(Office::Kind::Version1BeforeSearchIndexes);
    }

    // Every earlier version, rows in it, reaches the newest: the same schema
    // as a database made new, every row kept; a file's copy aside is the old one.
    void upgradedEqualsNew()
    {
        QFETCH(int, kind);
        const bool onServer = onServerRow();
        const Office old(onServer, Office::Kind(kind));
        QCOMPARE(old.exec(QString::fromUtf8(Rows)), QString());
        const QStringList rowsBefore = old.rows();
        const QStringList oldSchema = old.schema();

        DatabaseConnection refused;
        // Opening an old database is refused with a message, yet the connection still reports the
        // version found and that this login may upgrade it.
        QVERIFY(!refused.open(old.location(), QString()).isEmpty());
        QVERIFY(refused.needsUpgrade());
        QVERIFY(refused.mayUpgrade());
        QCOMPARE(refused.schemaVersion(), 1);

        SchemaUpgrade::Result result;
        QCOMPARE(old.upgrade(&result), QString());
        QCOMPARE(result.before, 1);
        QCOMPARE(result.after, SchemaVersions::newest());
        // The reference database is made only after the upgrade, with the same engine, and its
        // schema must match the upgraded one entry for entry.
        const Office made(onServer, Office::Kind::New);
        QCOMPARE(old.schema(), made.schema());
        QCOMPARE(old.rows(), rowsBefore);

        DatabaseConnection opened;
        QCOMPARE(opened.open(old.location(), QString()), QString());
        QCOMPARE(opened.schemaVersion(), SchemaVersions::newest());
        // Closed so no connection remains open when the second upgrade runs below.
        opened.close();

        if (!onServer) {
            // The copy's name comes from the moment upgrade() passes, inside the folder
            // DatabaseCopies keeps for this database.
            QCOMPARE(result.copy, QDir(DatabaseCopies::folderFor(old.location()))
                                      .filePath(QStringLiteral("vestara-pre-nadogradnje-2027-01-04-080000.mdb")));
            sqlite3 *copy = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(result.copy).constData(), &copy, SQLITE_OPEN_READONLY, nullptr),
                     SQLITE_OK);
            // The copy is the database as it was before the upgrade: no version set, and its rows
            // intact.
            QCOMPARE(sqliteRows(copy, QStringLiteral("PRAGMA user_version")), QStringList{"0"});
            QCOMPARE(sqliteRows(copy, QStringLiteral("SELECT Prezime FROM Klijent WHERE ID_Klijenta = 1")),
                     QStringList{"Čolić"});
            sqlite3_close(copy);
            // The daily copies' rotation never takes the copy aside.
            QVERIFY(!DatabaseCopies::momentOf(QFileInfo(result.copy).fileName()).isValid());
        }

        // At the newest: nothing to do, no further copy.
        SchemaUpgrade::Result again;
        // A second upgrade finds the newest version and returns with no copy made.
        QCOMPARE(old.upgrade(&again), QString());
        QCOMPARE(again.before, SchemaVersions::newest());
        QCOMPARE(again.after, SchemaVersions::newest());
        QVERIFY(again.copy.isEmpty());
        // Guards the equality above: the upgrade did change the old schema, so the match with a
        // new database is not trivial.
        QVERIFY(oldSchema != old.schema());
    }

    void failedStepLeavesDatabaseAsItWas_data() { engineRows(Engines::Both); }
    // A step that fails midway leaves no trace of itself; the steps before it stay.
    void failedStepLeavesDatabaseAsItWas()
    {
        const bool onServer = onServerRow();
        const Office old(onServer, Office::Kind::Version1);
        QCOMPARE(old.exec(QString::fromUtf8(Rows)), QString());
        const QStringList rowsBefore = old.rows();

        // The real steps plus one past the newest, with a text for each engine: it creates Pola
        // and empties Rok before its INSERT into Nema; the checks below find neither effect.
        QList<SchemaVersions::Step> steps = SchemaVersions::steps();
        const int broken = SchemaVersions::newest() + 1;
        steps.append({broken,
                      QStringLiteral("CREATE TABLE Pola (x INTEGER); DELETE FROM Rok; INSERT INTO Nema VALUES (1);"),
                      QStringLiteral("CREATE TABLE Pola (x integer); DELETE FROM Rok; INSERT INTO Nema VALUES (1);")});
        QString message;
        int before = 0, after = 0;
        // The extended list goes straight to SchemaVersions::upgrade on a raw handle of each
        // engine, bypassing SchemaUpgrade.
        if (onServer) {
            const Server server(old.location());
            message = SchemaVersions::upgrade(server.conn, steps, &before, &after);
        } else {
            sqlite3 *db = nullptr;
            sqlite3_open(QFile::encodeName(old.location()).constData(), &db);
            message = SchemaVersions::upgrade(db, steps, &before, &after);
            sqlite3_close(db);
        }
        // The message must name both the version that failed and the version the database was left
        // at.
        QVERIFY2(message.contains(QStringLiteral("verziju %1 nije uspela").arg(broken)) &&
                     message.contains(QStringLiteral("u verziji %1").arg(SchemaVersions::newest())),
                 qPrintable(message));
        // Before 1 and after the newest real version: every earlier step stayed committed while
        // the failing one was undone.
        QCOMPARE(before, 1);
        QCOMPARE(after, SchemaVersions::newest());
        const Office made(onServer, Office::Kind::New);
        QCOMPARE(old.schema(), made.schema()); // no table Pola
        QCOMPARE(old.rows(), rowsBefore);      // the deadlines are there
    }

    void newerDatabaseIsNeverWritten_data() { engineRows(Engines::Both); }
    // A newer database is refused at every door, and nothing in it changes.
    void newerDatabaseIsNeverWritten()
    {
        const bool onServer = onServerRow();
        const Office newer(onServer, Office::Kind::New);
        // One past the newest, written where each engine keeps its version: user_version in a
        // file, vestara_verzija on a server.
        const int version = SchemaVersions::newest() + 1;
        QCOMPARE(newer.exec(onServer ? QStringLiteral("UPDATE vestara_verzija SET verzija = %1").arg(version)
                                     : QStringLiteral("PRAGMA user_version = %1").arg(version)),
                 QString());
        QCOMPARE(newer.exec(QString::fromUtf8(Rows)), QString());
        const QStringList schema = newer.schema();
        // Only a file can be hashed; a server database is checked through its schema alone.
        const QByteArray hash = onServer ? QByteArray() : fileHash(newer.location());

        DatabaseConnection connection;
        const QString message = connection.open(newer.location(), QString());
        // The connection is left closed and, unlike an old database, is not reported as needing an
        // upgrade.
        QVERIFY2(message.contains(QStringLiteral("verzije %1, novije").arg(version)), qPrintable(message));
        QVERIFY(!connection.isOpen());
        QVERIFY(!connection.needsUpgrade());
        SchemaUpgrade::Result result;
        // The upgrade refuses too, before taking any copy.
        QVERIFY(newer.upgrade(&result).contains(QStringLiteral("novije")));
        QVERIFY(result.copy.isEmpty());
        if (!onServer) {
            // A copy of a newer version is no copy to restore.
            QVERIFY(DatabaseCopies::check(newer.location()).contains(QStringLiteral("novije")));
            // Checking a newer file creates no copies folder beside it, and the file's bytes are
            // unchanged.
            QVERIFY(!QFileInfo::exists(DatabaseCopies::folderFor(newer.location())));
            QCOMPARE(fileHash(newer.location()), hash);
        }
        QCOMPARE(newer.schema(), schema);
    }

    void upgradeFromTheCommandLine_data() { engineRows(Engines::Both); }
    // The command line: versions before and after on the output, 0 once at the newest.
    void upgradeFromTheCommandLine()
    {
        const bool onServer = onServerRow();
        const Office old(onServer, Office::Kind::Version1);
        // Runs the schema tool whose path the build supplies as VESTARA_INITDB; waitForFinished
        // uses Qt's default limit of 30 seconds.
        const auto run = [&] {
            QProcess tool;
            tool.start(QStringLiteral(VESTARA_INITDB), {QStringLiteral("--upgrade"), old.location()});
            tool.waitForFinished();
            return std::make_pair(tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()));
        };
        const auto [code, output] = run();
        QCOMPARE(code, 0);
        QVERIFY2(output.startsWith(QStringLiteral("Verzija baze: 1 -> %1\n").arg(SchemaVersions::newest())),
                 qPrintable(output));
        // Only a file upgrade reports a copy, since only a file gets one.
        QCOMPARE(output.contains(QStringLiteral("Kopija pre nadogradnje: ")), !onServer);
        const auto [codeAgain, outputAgain] = run();
        QCOMPARE(codeAgain, 0);
        // At the newest version the tool prints the same number twice and nothing else.
        QCOMPARE(outputAgain, QStringLiteral("Verzija baze: %1 -> %1\n").arg(SchemaVersions::newest()));
    }

    void serverDeskWaitsForTheAdministrator_data() { engineRows(Engines::Server); }
    // On a server only a login that may change the schema upgrades; a desk is told to wait.
    void serverDeskWaitsForTheAdministrator()
    {
        const Office old(true, Office::Kind::Version1);
        // The process id keeps the role name apart from other runs; membership in vestara_korisnik
        // gives it the rights the schema grants to that role.
        const QString desk = QStringLiteral("desk_v_%1").arg(QCoreApplication::applicationPid());
        QCOMPARE(old.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'tajna' IN ROLE vestara_korisnik").arg(desk)),
                 QString());
        // The same database as the Office, but connecting as the desk role.
        const QString asDesk = withDatabase(testServerUri(), QUrl(old.location()).path().mid(1), desk);

        DatabaseConnection connection;
        // The desk's login may not change the schema, so both the open and the upgrade answer with
        // the message telling it to wait for an administrator.
        QCOMPARE(connection.open(asDesk, "tajna"), SchemaVersions::olderForAdministratorMessage());
        QVERIFY(connection.needsUpgrade());
        QVERIFY(!connection.mayUpgrade());
        SchemaUpgrade::Result result;
        QCOMPARE(SchemaUpgrade::upgradeServer(asDesk, "tajna", &result),
                 SchemaVersions::olderForAdministratorMessage());
        // No vestara_verzija table exists afterwards, so the desk's attempt left nothing behind.
        QCOMPARE(old.query(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'vestara_verzija'")),
                 QStringList{"0"});

        // Once the administrator upgraded it, the desk works with it.
        QCOMPARE(old.upgrade(&result), QString());
        QCOMPARE(connection.open(asDesk, "tajna"), QString());
        connection.close();
        // The role still owns or holds privileges on objects, which must go before DROP ROLE
        // accepts it.
        QCOMPARE(old.exec(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(desk)), QString());
    }

    // A step on a server holds the office's tables, so another desk's write
    // waits for it; once it is committed every desk hears that every table changed.
    void serverStepHoldsTheTables_data() { engineRows(Engines::Server); }
    void serverStepHoldsTheTables()
    {
        const Office old(true, Office::Kind::Version1);
        const Server other(old.location());
        // The other session listens on the change channel, and its short lock timeout makes its
        // blocked write fail quickly instead of waiting out the whole step.
        QCOMPARE(other.exec(QStringLiteral("LISTEN vestara_izmene; SET lock_timeout = '200ms'")), QString());
        QList<SchemaVersions::Step> steps = SchemaVersions::steps();
        // The sleep keeps the last step's transaction, with its locks, open for two seconds.
        steps.last().server += QStringLiteral("SELECT pg_sleep(2);\n"); // a long step
        QString upgraded = QStringLiteral("not run");
        // The upgrade runs on its own thread with its own connection, so this thread can try a
        // write while the step is still running.
        std::thread upgrader([&] {
            const Server admin(old.location());
            upgraded = SchemaVersions::upgrade(admin.conn, steps);
        });
        // 700 ms, well inside the two-second sleep, gives the upgrader time to take its locks
        // before the insert.
        QTest::qWait(700);
        // The insert waits on the step's lock and gives up after 200 ms, while the upgrade is
        // still sleeping.
        const QString refused = other.exec(QStringLiteral("INSERT INTO Klijent (Ime) VALUES ('x')"));
        upgrader.join();
        QCOMPARE(upgraded, QString());
        QVERIFY2(refused.contains(QStringLiteral("lock timeout")), qPrintable(refused));

        QStringList heard;
        // Polls up to 50 times, 20 ms apart, until a note for every table has arrived;
        // PQconsumeInput reads what the server sent, and PQnotifies hands the notes out one at a
        // time.
        for (int wait = 0; wait < 50 && heard.size() < Tables.size(); ++wait) {
            PQconsumeInput(other.conn);
            while (PGnotify *note = PQnotifies(other.conn)) {
                heard << QString::fromUtf8(note->extra);
                PQfreemem(note);
            }
            if (heard.size() < Tables.size())
                QTest::qWait(20);
        }
        // Each note's payload is a table name in lower case, one per table, in the order of
        // Tables.
        QCOMPARE(heard, (QStringList{"klijent", "predmet", "rok", "rociste", "podnesak", "sablon"}));
    }

    // The server's transactions are the server's own: a file's alone are tried here.
    void killDuringAnUpgrade_data()
    {
        // The index of the step that kills the process: 0 for the first step, 1 for the second.
        QTest::addColumn<int>("killedIn");
        QTest::newRow("sqlite: first step") << 0;
        QTest::newRow("sqlite: second step") << 1;
    }

    // A file killed during an upgrade is whole at the version before the step.
    void killDuringAnUpgrade()
    {
        QFETCH(int, killedIn);
        const Office old(false, Office::Kind::Version1);
        QCOMPARE(old.exec(QString::fromUtf8(Rows)), QString());
        const QStringList rowsBefore = old.rows();
        // Step 2 creates and fills Prvi and, when killedIn is 0, also empties Rok and calls umri;
        // step 3 always does both, so it runs only if step 2 finished. The server texts are empty
        // because only a file is used.
        const QList<SchemaVersions::Step> steps = {
            {2,
             QStringLiteral("CREATE TABLE Prvi (x); INSERT INTO Prvi SELECT ID_Klijenta FROM Klijent;%1")
                 .arg(killedIn == 0 ? QStringLiteral("DELETE FROM Rok; SELECT umri();") : QString()),
             QString()},
            {3, QStringLiteral("CREATE TABLE Drugi (x); DELETE FROM Rok; SELECT umri();"), QString()},
        };
        // The upgrade runs in a forked child, so the SIGKILL ends the child while this process
        // checks the file afterwards.
        const pid_t child = fork();
        if (child == 0) {
            sqlite3 *db = nullptr;
            sqlite3_open(QFile::encodeName(old.location()).constData(), &db);
            // umri is registered as an SQL function that sends SIGKILL to its own process, so
            // death comes midway through a step's statements, with no rollback or cleanup run.
            sqlite3_create_function(
                db, "umri", 0, SQLITE_UTF8, nullptr,
                [](sqlite3_context *, int, sqlite3_value **) { kill(getpid(), SIGKILL); }, nullptr, nullptr);
            SchemaVersions::upgrade(db, steps);
            _exit(0); // not reached: the step kills the process
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // The child must have died by SIGKILL, not by reaching _exit.
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // The file must be whole, with every row present, because the killed step's DELETE FROM
        // Rok never committed.
        QCOMPARE(old.query(QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        QCOMPARE(old.rows(), rowsBefore);
        // Killed in the first step, the file stays at user_version 0 with no Prvi; killed in the
        // second, step 2's version and table remain. Drugi never survives either way.
        QCOMPARE(old.query(QStringLiteral("PRAGMA user_version")), QStringList{killedIn == 0 ? "0" : "2"});
        QCOMPARE(old.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Prvi'")),
                 QStringList{killedIn == 0 ? "0" : "1"});
        QCOMPARE(old.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Drugi'")),
                 QStringList{"0"});
    }
};

QTEST_GUILESS_MAIN(TestSchemaVersions)
#include "tst_schemaversions.moc"
