#include "SchemaVersions.h"

#include "DbNames.h"
#include "ServerFunctions.h"

#include <QStringList>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace SchemaVersions {

namespace {

// Version 2: the database records its version. A server's database also
// gets the functions and indexes of this program: databases made before the
// searches had trigram indexes kept the older folding (and date indexes
// without the statements' order of empty dates); the indexes on the folding
// are made again, since what they hold depends on it.
QString serverVersion2()
{
    // The GRANT sits in a DO block guarded by a role lookup, so a server without that role does
    // not fail the step; each DROP INDEX IF EXISTS before CREATE rebuilds the index whether or not
    // it was there.
    return QStringLiteral("CREATE TABLE vestara_verzija (verzija integer NOT NULL);\n"
                          "DO $$ BEGIN\n"
                          "  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vestara_korisnik') THEN\n"
                          "    GRANT SELECT ON vestara_verzija TO vestara_korisnik;\n"
                          "  END IF;\n"
                          "END $$;\n") +
           ServerFunctions::definitions() +
           QStringLiteral("DROP INDEX IF EXISTS Rok_Datum;\n"
                          "CREATE INDEX Rok_Datum ON Rok (Datum NULLS FIRST);\n"
                          "DROP INDEX IF EXISTS Rociste_Datum;\n"
                          "CREATE INDEX Rociste_Datum ON Rociste (Datum NULLS FIRST, Vreme NULLS FIRST);\n"
                          "DROP INDEX IF EXISTS Podnesak_Datum_kreiranja;\n"
                          "CREATE INDEX Podnesak_Datum_kreiranja ON Podnesak (Datum_kreiranja NULLS FIRST);\n") +
           ServerFunctions::searchIndexes();
}

QList<Step> makeSteps()
{
    // Step 2 has no file statements: on a file it only writes user_version = 2.
    return {
        {2, QString(), serverVersion2()},
    };
}

QString sqliteVersionStatement(int version) { return QStringLiteral("PRAGMA user_version = %1;\n").arg(version); }

QString serverVersionStatement(int version)
{
    // Deleting first keeps vestara_verzija at one row whatever it held before.
    return QStringLiteral("DELETE FROM vestara_verzija;\nINSERT INTO vestara_verzija (verzija) VALUES (%1);\n")
        .arg(version);
}

// Every desk reads every table again once the step is committed, as after a reconnect.
QString everyTableChanged()
{
    // Each table name is lower-cased and single-quoted into an array literal, for example
    // ARRAY['klijent', 'rok'], so pg_notify sends one notification per table; the server delivers
    // them only when the transaction commits.
    QStringList names;
    for (const QString &table : DbNames::tableList())
        names << u'\'' + table.toLower() + u'\'';
    return QStringLiteral("SELECT pg_notify('vestara_izmene', t) FROM unnest(ARRAY[%1]) AS t;\n")
        .arg(names.join(QStringLiteral(", ")));
}

// `at` is the version before the failed step, where the database stays because that step's
// transaction was rolled back.
QString stepFailedMessage(int version, int at, const QString &why)
{
    return QStringLiteral("Nadogradnja baze podataka na verziju %1 nije uspela; baza je ostala u verziji %2, kakva je "
                          "bila pre tog koraka. %3")
        .arg(version)
        .arg(at)
        .arg(why);
}

// sqlite3_exec runs each statement in the string in turn and stops at the first failure; its
// message, or the engine's generic text for the code, goes into error, and the message must be
// freed with sqlite3_free.
bool execSqlite(sqlite3 *db, const QString &sql, QString *error)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        *error = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool execServer(pg_conn *conn, const QString &sql, QString *error)
{
    // Several statements can go in one string; a final SELECT, such as everyTableChanged's
    // pg_notify, yields TUPLES_OK, which also counts as success.
    pg_result *r = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    return ok;
}

// The first column of the first row, or empty when there is no row or the value is NULL; error is
// written only when the query fails and a place for it was given.
QString serverScalar(pg_conn *conn, const char *sql, QString *error)
{
    pg_result *r = PQexec(conn, sql);
    QString value;
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
            value = QString::fromUtf8(PQgetvalue(r, 0, 0));
    } else if (error) {
        *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    }
    PQclear(r);
    return value;
}

} // namespace

const QList<Step> &steps()
{
    // Built on first use; a function-local static is initialized only once, even with several
    // threads.
    static const QList<Step> list = makeSteps();
    return list;
}

// With no steps the newest is Unrecorded (1); with step 2 last it is 2.
int newest() { return steps().isEmpty() ? Unrecorded : steps().constLast().version; }

QString sqliteStatements(int from, int to)
{
    QString sql;
    for (const Step &step : steps())
        if (step.version > from && step.version <= to)
            sql += step.sqlite + sqliteVersionStatement(step.version);
    return sql;
}

QString serverStatements(int from, int to)
{
    QString sql;
    for (const Step &step : steps())
        if (step.version > from && step.version <= to)
            sql += step.server + serverVersionStatement(step.version);
    return sql;
}

int versionOf(sqlite3 *db, QString *error)
{
    sqlite3_stmt *stmt = nullptr;
    int version = -1;
    // A file no step has touched has user_version 0, and qMax reads that, or any lower value, as
    // Unrecorded (1).
    if (sqlite3_prepare_v2(db, "PRAGMA main.user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = qMax(Unrecorded, sqlite3_column_int(stmt, 0));
    else if (error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return version;
}

int versionOf(pg_conn *conn, QString *error)
{
    QString problem;
    // The version table is looked for only in the connection's current schema.
    const QString hasTable =
        serverScalar(conn,
                     "SELECT count(*) FROM pg_class WHERE relname = 'vestara_verzija' AND "
                     "relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())",
                     &problem);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return -1;
    }
    // No table means the database predates recorded versions.
    if (hasTable == u"0")
        return Unrecorded;
    // An empty table makes max() NULL, which comes back as an empty string and is reported as an
    // error, not as a version.
    const QString version = serverScalar(conn, "SELECT max(verzija) FROM vestara_verzija", &problem);
    if (!problem.isEmpty() || version.isEmpty()) {
        if (error)
            *error = problem.isEmpty() ? QStringLiteral("vestara_verzija is empty") : problem;
        return -1;
    }
    return version.toInt();
}

namespace {

// The steps after the version found, in order, each by `runStep` (empty on
// success, else the engine's text after its transaction was rolled back).
QString runSteps(int at, const QString &readError, const QList<Step> &list, int *before, int *after,
                 const std::function<QString(const Step &)> &runStep)
{
    // before and after are set first, so callers see the version found even when nothing runs.
    if (before)
        *before = at;
    if (after)
        *after = at;
    // -1 from versionOf ends here with the engine's text.
    if (at < 0)
        return QStringLiteral("Verzija baze podataka ne moze da se procita: %1").arg(readError);
    for (const Step &step : list) {
        // Steps already in the database are skipped: at 1 with the list {2}, step 2 runs; at 2,
        // nothing runs and the result is empty.
        if (step.version <= at)
            continue;
        if (const QString error = runStep(step); !error.isEmpty())
            return stepFailedMessage(step.version, at, error);
        // at moves on only after a step commits, so a later failure message names the last
        // committed version.
        at = step.version;
        if (after)
            *after = at;
    }
    return QString();
}

} // namespace

QString upgrade(sqlite3 *db, const QList<Step> &list, int *before, int *after)
{
    QString readError;
    const int at = versionOf(db, &readError);
    return runSteps(at, readError, list, before, after, [db](const Step &step) {
        QString error;
        // IMMEDIATE: the write lock first, so another program's write cannot come between.
        if (!execSqlite(db, QStringLiteral("BEGIN IMMEDIATE"), &error))
            return error;
        // The step and its version write go in one exec inside the transaction, so both commit or
        // neither does; a failed COMMIT is rolled back as well.
        if (!execSqlite(db, step.sqlite + sqliteVersionStatement(step.version), &error) ||
            !execSqlite(db, QStringLiteral("COMMIT"), &error)) {
            QString ignored; // the step's own error is the one to tell
            execSqlite(db, QStringLiteral("ROLLBACK"), &ignored);
        }
        return error;
    });
}

QString upgrade(pg_conn *conn, const QList<Step> &list, int *before, int *after)
{
    QString readError;
    const int at = versionOf(conn, &readError);
    return runSteps(at, readError, list, before, after, [conn](const Step &step) {
        // The other desks' statements wait for the step (their own wait is
        // short, then they say the database is busy); the step waits a while
        // for a desk's transaction to end.
        const QString sql = QStringLiteral("BEGIN;\nSET LOCAL lock_timeout = '30s';\n"
                                           "SET LOCAL client_min_messages = warning;\n"
                                           "LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE;\n")
                                .arg(DbNames::tableList().join(QStringLiteral(", "))) +
                            step.server + serverVersionStatement(step.version) + everyTableChanged();
        QString error;
        // Everything up to the notify goes in one PQexec and COMMIT is sent alone; on either
        // failure ROLLBACK closes the open transaction.
        if (!execServer(conn, sql, &error) || !execServer(conn, QStringLiteral("COMMIT"), &error)) {
            QString ignored;
            execServer(conn, QStringLiteral("ROLLBACK"), &ignored);
        }
        return error;
    });
}

bool mayUpgrade(pg_conn *conn)
{
    // True when the current user is a superuser, or is a member of the role that owns klijent in
    // the current schema and may create in that schema; no such table, a NULL or an error reads as
    // false.
    const QString allowed =
        serverScalar(conn,
                     "SELECT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) OR "
                     "(pg_has_role(c.relowner, 'USAGE') AND has_schema_privilege(current_schema(), 'CREATE')) "
                     "FROM pg_class c WHERE c.relname = 'klijent' AND "
                     "c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())",
                     nullptr);
    return allowed == u"t";
}

QString newerMessage(const QString &shownLocation, int version)
{
    // newest() tells the user the highest version this program knows.
    return QStringLiteral("Baza podataka \"%1\" je verzije %2, novije od ove verzije programa (zna do verzije %3). "
                          "Za rad sa njom potreban je noviji program Vestara; u bazi nista nije promenjeno.")
        .arg(shownLocation)
        .arg(version)
        .arg(newest());
}

QString olderMessage(const QString &shownLocation, int version)
{
    // `version` is the file's version and newest() the target of the upgrade.
    return QStringLiteral("Baza podataka \"%1\" je starije verzije (%2) i pre rada sa ovim programom treba je "
                          "nadograditi na verziju %3.")
        .arg(shownLocation)
        .arg(version)
        .arg(newest());
}

QString olderForAdministratorMessage()
{
    return QStringLiteral("Baza podataka je starije verzije; administrator treba da je nadogradi.");
}

} // namespace SchemaVersions
