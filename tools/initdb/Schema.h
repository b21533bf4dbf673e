#pragma once
#include <QString>

namespace Schema {

// The statements that build version 1 of an empty office database: six
// tables, their relations (enforced, never cascading) and the indexes the
// lists filter on. Never changed: later versions are steps of SchemaVersions.
QString ddl();

// Creates a new database file at `path`, of the newest version. Refuses to touch an existing file.
// Returns an empty string on success, otherwise a message for the user.
QString createDatabase(const QString &path);

} // namespace Schema
