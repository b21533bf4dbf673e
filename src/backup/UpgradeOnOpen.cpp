/*
 * Opens the database and, when it has an older schema that this connection may upgrade, offers the
 * upgrade. The user is asked with a question naming the location and both versions, the file or
 * server is upgraded under a wait cursor, and the database is opened again. Declining returns an
 * empty Outcome, a failed upgrade returns its message and detail, and otherwise the result is that
 * of the second open.
 */
#include "UpgradeOnOpen.h"

#include "data/Clock.h"
#include "data/DatabaseConnection.h"
#include "data/DatabaseCopies.h"
#include "data/PgLink.h"
#include "data/SchemaUpgrade.h"
#include "data/SchemaVersions.h"
#include "ui/DijalogUnit.h"

#include <QApplication>
#include <QCursor>
#include <QDir>

namespace UpgradeOnOpen {

namespace {

QString question(const QString &location, int version)
{
    const int newest = SchemaVersions::newest();
    // The server text shows the location without its password; the file text also names the folder
    // where the copy goes.
    if (PgLink::isServerUri(location))
        return QStringLiteral("Baza podataka na serveru \"%1\" je starije verzije (%2). Program ce je sada "
                              "nadograditi na verziju %3; ostali racunari za to vreme cekaju, a posle nadogradnje "
                              "ponovo citaju podatke. Nastaviti?")
            .arg(PgLink::withoutPassword(location))
            .arg(version)
            .arg(newest);
    return QStringLiteral("Baza podataka \"%1\" je napravljena starijom verzijom programa (verzija %2). Program ce "
                          "prvo napraviti njenu kopiju u folderu \"%3\", a zatim je nadograditi na verziju %4. "
                          "Nastaviti?")
        .arg(QDir::toNativeSeparators(location))
        .arg(version)
        .arg(QDir::toNativeSeparators(DatabaseCopies::folderFor(location)))
        .arg(newest);
}

} // namespace

Outcome open(DatabaseConnection &connection, const QString &location, const QString &password, QWidget *parent)
{
    Outcome outcome;
    outcome.error = connection.open(location, password);
    outcome.detail = connection.errorDetail();
    outcome.opened = outcome.error.isEmpty();
    // Any other failure, or a successful first open, returns the first open's result as it is.
    if (outcome.opened || !connection.needsUpgrade() || !connection.mayUpgrade())
        return outcome;

    // Declining drops the first open's error and returns a default-built Outcome.
    if (!Dijalog::Potvrda(question(location, connection.schemaVersion()), parent))
        return {};
    SchemaUpgrade::Result result;
    QString failed;
    {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        failed = PgLink::isServerUri(location) ? SchemaUpgrade::upgradeServer(location, password, &result)
                                               : SchemaUpgrade::upgradeFile(location, Clock::now(), &result);
        QApplication::restoreOverrideCursor();
    }
    // The upgrade's message and detail are returned unopened, without a second open.
    if (!failed.isEmpty())
        return {false, failed, result.detail};
    // The same location and password are opened again, now against the upgraded schema.
    outcome.error = connection.open(location, password);
    outcome.detail = connection.errorDetail();
    outcome.opened = outcome.error.isEmpty();
    return outcome;
}

} // namespace UpgradeOnOpen
