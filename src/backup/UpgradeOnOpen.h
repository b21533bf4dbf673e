#pragma once
#include <QString>

class DatabaseConnection;
class QWidget;

// Opens the office database, upgrading one of an older schema version first:
// the user is told in one message what will happen (on a file: a copy aside
// in the folder of the automatic copies, then the upgrade; on a server: the
// other desks wait meanwhile), then the upgrade runs and the database opens.
// On a server only a login that may change the schema upgrades; others are
// told to wait for the administrator. A newer database is never written to.
namespace UpgradeOnOpen {

struct Outcome
{
    bool opened = false;
    QString error;  // the message for the user; empty and not opened: the user declined
    QString detail; // the engine's text beneath it
};

Outcome open(DatabaseConnection &connection, const QString &location, const QString &password, QWidget *parent);

} // namespace UpgradeOnOpen
