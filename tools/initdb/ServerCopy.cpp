// The move of an office's SQLite file onto a server (ServerSchema::copyFromFile).
#include "ServerSchema.h"

#include "data/DbNames.h"
#include "data/PgLink.h"
#include "data/SchemaCheck.h"
#include "data/SchemaVersions.h"

#include <QFile>
#include <QFileInfo>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace ServerSchema {

namespace {

// A value in COPY's text form: \N for null, the separators escaped.
void appendCopyValue(QByteArray &line, sqlite3_stmt *row, int column)
{
    // A null becomes \N while an empty text writes nothing between its tabs, so the two stay apart
    // on the server.
    if (sqlite3_column_type(row, column) == SQLITE_NULL) {
        line += "\\N";
        return;
    }
    // Every value goes out in SQLite's text form, an integer as its digits, and the byte count is
    // read after the text, as SQLite asks. Each byte is escaped on its own, so "a<tab>b" becomes
    // "a\tb" and no backslash is escaped twice.
    const char *p = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
    const int n = sqlite3_column_bytes(row, column);
    for (int i = 0; i < n; ++i) {
        switch (p[i]) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += p[i];
        }
    }
}

QString serverText(pg_conn *conn, pg_result *r = nullptr)
{
    // Given a result, that statement's error; given none, the connection's latest error.
    return QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
}

// Runs one statement; false (and `error` set) when the server refuses.
bool exec(pg_conn *conn, const QByteArray &sql, QString *error, QByteArray *firstValue = nullptr)
{
    pg_result *r = PQexec(conn, sql.constData());
    const ExecStatusType status = PQresultStatus(r);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        *error = serverText(conn, r);
    else if (firstValue && PQntuples(r) > 0)
        *firstValue = PQgetvalue(r, 0, 0);
    PQclear(r);
    return ok;
}

qint64 sqliteCount(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *s = nullptr;
    // -1 tells that the query could not be prepared or gave no row.
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// One table: its rows through COPY, then the identity set past the highest
// id the file used (its own counter included), then the counts compared.
bool copyTable(sqlite3 *db, pg_conn *conn, const QString &table, QString *error)
{
    const QStringList columns = DbNames::columnsOf(table);
    // One column list serves both the SELECT and the COPY, so the Nth value of each line lands in
    // the Nth column.
    const QByteArray list = columns.join(u',').toUtf8();
    const QByteArray name = table.toUtf8();
    sqlite3_stmt *row = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT " + list + " FROM " + name, -1, &row, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    // Finalizes the statement on every return below.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(row, sqlite3_finalize);
    pg_result *r = PQexec(conn, "COPY " + name + " (" + list + ") FROM STDIN");
    // The server answers PGRES_COPY_IN once it waits for rows; any other status means the COPY was
    // refused.
    const bool ready = PQresultStatus(r) == PGRES_COPY_IN;
    if (!ready)
        *error = serverText(conn, r);
    PQclear(r);
    if (!ready)
        return false;
    QByteArray line;
    qint64 copied = 0;
    int rc;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        line.clear();
        for (int c = 0; c < columns.size(); ++c) {
            if (c)
                line += '\t';
            appendCopyValue(line, row, c);
        }
        line += '\n';
        // PQputCopyData gives 1 when the line is queued. After a failed send rc stays SQLITE_ROW,
        // so the copy is ended with an error below and the table counts as failed.
        if (PQputCopyData(conn, line.constData(), int(line.size())) != 1)
            break;
        ++copied;
    }
    const bool read = rc == SQLITE_DONE;
    // A message here makes the server abort the COPY, so a table read only in part stores no rows.
    PQputCopyEnd(conn, read ? nullptr : "the file could not be read to its end");
    r = PQgetResult(conn);
    const bool stored = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!read)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    else if (!stored)
        *error = serverText(conn, r);
    PQclear(r);
    // The remaining results are drained so the connection takes the next command.
    while (pg_result *rest = PQgetResult(conn))
        PQclear(rest);
    if (!read || !stored)
        return false;

    const QByteArray key = DbNames::keyOf(table).toUtf8();
    qint64 highest = sqliteCount(db, "SELECT coalesce(max(" + key + "), 0) FROM " + name);
    // AUTOINCREMENT keeps its highest id in sqlite_sequence even after those rows are deleted.
    // With a largest key of 35 and a counter of 40, setval(…, 40, true) makes the next id 41, so
    // no id is reused.
    const qint64 counter =
        sqliteCount(db, "SELECT coalesce(max(seq), 0) FROM sqlite_sequence WHERE name = '" + name + "' COLLATE NOCASE");
    highest = qMax(highest, counter);
    // An empty table without a counter gets setval(…, 1, false), so its first id is 1.
    const QByteArray next = QByteArray::number(qMax<qint64>(highest, 1));
    const QByteArray called = highest > 0 ? "true" : "false";
    if (!exec(conn,
              "SELECT setval(pg_get_serial_sequence('" + name.toLower() + "', '" + key.toLower() + "'), " + next +
                  ", " + called + ")",
              error))
        return false;
    QByteArray onServer;
    if (!exec(conn, "SELECT count(*) FROM " + name, error, &onServer))
        return false;
    const qint64 inFile = sqliteCount(db, "SELECT count(*) FROM " + name);
    // Both the server's count and the number of lines sent must equal the file's count.
    if (onServer.toLongLong() != inFile || copied != inFile) {
        *error = QStringLiteral("tabela %1: u datoteci %2 redova, na serveru %3")
                     .arg(table)
                     .arg(inFile)
                     .arg(QString::fromLatin1(onServer));
        return false;
    }
    return true;
}

} // namespace

QString copyFromFile(const QString &file, const QString &uri, const QString &password)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("Baza podataka \"%1\" ne postoji.").arg(file);
    sqlite3 *raw = nullptr;
    // Opened read-only: the move never writes to the file.
    const int opened = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(raw, sqlite3_close);
    if (opened != SQLITE_OK)
        return QStringLiteral("Baza podataka \"%1\" ne moze da se otvori.").arg(file);
    SchemaCheck::harden(db.get());
    if (const QString problem = SchemaCheck::problem(db.get(), file); !problem.isEmpty())
        return problem;

    // A database without the tables yet gets them first.
    QString error;
    const auto params = PgLink::parameters(uri, password);
    std::unique_ptr<pg_conn, void (*)(pg_conn *)> conn(PgLink::connectWith(params), PQfinish);
    const bool reached = PQstatus(conn.get()) == CONNECTION_OK;
    QByteArray tables;
    // to_regclass gives null, read as "t", when no klijent table exists. An unreachable server
    // also goes to createDatabase, which can make the database itself.
    if (!reached || (exec(conn.get(), "SELECT to_regclass('klijent') IS NULL", &error, &tables) && tables == "t")) {
        conn.reset();
        if (const QString made = createDatabase(uri, password); !made.isEmpty())
            return made;
        // createDatabase works on its own connections, so this one is closed before it and opened
        // again after it.
        conn.reset(PgLink::connectWith(params));
        if (PQstatus(conn.get()) != CONNECTION_OK)
            return QStringLiteral("Veza sa serverom nije uspostavljena: %1").arg(serverText(conn.get()));
    }

    // A database an older tool made (empty, as checked below) reaches the
    // newest version first, as every database the rows go into.
    int before = 0, after = 0;
    if (const QString upgraded = SchemaVersions::upgrade(conn.get(), SchemaVersions::steps(), &before, &after);
        !upgraded.isEmpty())
        return upgraded;
    // A server that a newer program has already upgraded is left alone.
    if (after > SchemaVersions::newest())
        return SchemaVersions::newerMessage(PgLink::withoutPassword(uri), after);

    // Everything in one transaction: the file's rows are on the server, all
    // of them, or nothing is.
    if (!exec(conn.get(), "BEGIN ISOLATION LEVEL SERIALIZABLE", &error))
        return QStringLiteral("Prenos nije pocet: %1").arg(error);
    // Foreign keys are checked as each COPY ends, so in DbNames::tables() a table must come after
    // every table it references.
    for (int t = 0; t < DbNames::TableCount; ++t) {
        const QString table = QLatin1String(DbNames::tables()[t]);
        QByteArray rows;
        // A count that fails leaves `rows` empty, which also stops the move here.
        if (!exec(conn.get(), "SELECT count(*) FROM " + table.toUtf8(), &error, &rows) || rows != "0") {
            exec(conn.get(), "ROLLBACK", &error);
            return QStringLiteral("Tabela %1 na serveru nije prazna; podaci se prenose samo u novu bazu.").arg(table);
        }
        if (!copyTable(db.get(), conn.get(), table, &error)) {
            // The rollback's own message is dropped so that the copy's error is the one reported.
            QString ignored;
            exec(conn.get(), "ROLLBACK", &ignored);
            return QStringLiteral("Prenos nije uspeo, na serveru nije nista upisano (%1).").arg(error);
        }
    }
    if (!exec(conn.get(), "COMMIT", &error))
        return QStringLiteral("Prenos nije uspeo, na serveru nije nista upisano (%1).").arg(error);
    // The planner's figures of the full tables at once, so the first searches
    // already read through their indexes (the server's own analysis would
    // come a minute later); the rows are in place whatever this answers.
    QString ignored;
    exec(conn.get(), "ANALYZE", &ignored);
    return QString();
}

} // namespace ServerSchema
