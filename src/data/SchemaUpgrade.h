#pragma once
#include <QDateTime>
#include <QString>

// Brings a whole office database to the newest schema version
// (SchemaVersions), as the program does at start-up and the schema tool's
// --upgrade does on the command line.
namespace SchemaUpgrade {

struct Result
{
    int before = 0, after = 0; // the versions
    QString copy;              // a file's copy taken aside first
    QString detail;            // the engine's text of a failure
};

// A file: first a copy aside in the folder of the automatic copies
// ("vestara-pre-nadogradnje-<moment>.mdb", which the rotation of the daily
// copies never removes), then the steps. A file already at the newest
// version is left alone, without a copy. Refuses a file that is not the
// office's database or is newer than the program. Empty when done, else one
// sentence for the user.
QString upgradeFile(const QString &path, const QDateTime &now, Result *result);

// A database on a server, through a connection of its own (the program's
// own waits for locks do not apply to the step). Only a login that may
// change the schema upgrades; others get the message for the administrator.
QString upgradeServer(const QString &uri, const QString &password, Result *result);

// The name of the copy taken aside before an upgrade at `moment`.
QString copyName(const QDateTime &moment);

} // namespace SchemaUpgrade
