/*
 * Brings one office database to the newest schema version, either a file or a server's database.
 * For a file it opens an existing file, hardens the connection and refuses it unless SchemaCheck
 * accepts it. When the file is behind, it writes a copy aside through DatabaseCopies before
 * SchemaVersions::upgrade runs the steps. For a server it connects, reads the version and runs the
 * steps only when the login may change the schema. Result carries the versions before and after,
 * the copy's path and the engine's text of a failure.
 */
#include "SchemaUpgrade.h"

#include "DatabaseCopies.h"
#include "PgLink.h"
#include "SchemaCheck.h"
#include "SchemaVersions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace SchemaUpgrade {

namespace {

using Sqlite = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;
using Server = std::unique_ptr<pg_conn, void (*)(pg_conn *)>;

} // namespace

// HH is the 24-hour hour; a moment at 14:05:30 ends the name in -140530.mdb after the date.
QString copyName(const QDateTime &moment)
{
    return QStringLiteral("vestara-pre-nadogradnje-") + moment.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
           QStringLiteral(".mdb");
}

QString upgradeFile(const QString &path, const QDateTime &now, Result *result)
{
    const QString shown = QDir::toNativeSeparators(path);
    sqlite3 *raw = nullptr;
    // Never made here: a missing file stays missing.
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // The engine can hand back a handle even when the open fails, so it is owned and closed either
    // way.
    Sqlite db(raw, sqlite3_close);
    if (opened != SQLITE_OK)
        return QStringLiteral("Baza podataka \"%1\" ne moze da se otvori.").arg(shown);
    SchemaCheck::harden(db.get());
    // A statement waits up to 2 seconds for another connection's lock before failing as busy.
    sqlite3_busy_timeout(db.get(), 2000);
    if (const QString problem = SchemaCheck::problem(db.get(), path); !problem.isEmpty())
        return problem;
    QString error;
    // Both get the version found, so an early return reports before == after.
    result->before = result->after = SchemaVersions::versionOf(db.get(), &error);
    if (result->before < 0)
        return QStringLiteral("Verzija baze podataka \"%1\" ne moze da se procita.").arg(shown);
    // A newer file was already refused by problem(), so in practice this returns when the file is
    // at the newest version: no copy, no steps.
    if (result->before >= SchemaVersions::newest())
        return QString();

    DatabaseCopies::Outcome outcome;
    const QString target = QDir(DatabaseCopies::folderFor(path)).filePath(copyName(now));
    // No step runs unless the copy was written first.
    if (const QString failed = DatabaseCopies::copy(db.get(), target, nullptr, &outcome); !failed.isEmpty()) {
        result->detail = outcome.detail;
        return QStringLiteral("Baza podataka nije nadogradjena: kopija pre nadogradnje nije napravljena. %1")
            .arg(failed);
    }
    result->copy = outcome.written;
    // upgrade() reads the version again and sets before/after itself; after ends at the last step
    // that committed.
    return SchemaVersions::upgrade(db.get(), SchemaVersions::steps(), &result->before, &result->after);
}

QString upgradeServer(const QString &uri, const QString &password, Result *result)
{
    // The handle is owned even when the connection failed, since PQfinish must free it either way.
    Server conn(PgLink::connectWith(PgLink::parameters(uri, password)), PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        result->detail = QString::fromUtf8(PQerrorMessage(conn.get())).trimmed();
        return QStringLiteral("Veza sa serverom nije uspostavljena: %1").arg(result->detail);
    }
    QString error;
    const int version = SchemaVersions::versionOf(conn.get(), &error);
    result->before = result->after = version;
    if (version < 0) {
        result->detail = error;
        return QStringLiteral("Verzija baze podataka na serveru ne moze da se procita.");
    }
    if (version > SchemaVersions::newest())
        return SchemaVersions::newerMessage(PgLink::withoutPassword(uri), version);
    if (version == SchemaVersions::newest())
        return QString();
    // Asked only when an upgrade is due, so a login at the newest version never needs the right.
    if (!SchemaVersions::mayUpgrade(conn.get()))
        return SchemaVersions::olderForAdministratorMessage();
    return SchemaVersions::upgrade(conn.get(), SchemaVersions::steps(), &result->before, &result->after);
}

} // namespace SchemaUpgrade
