#pragma once
#include <QString>

namespace Schema {

// The statements that build an empty office database: six tables, their
// relations (enforced, never cascading) and the indexes the lists filter on.
QString ddl();

// Creates a new database file at `path`. Refuses to touch an existing file.
// Returns an empty string on success, otherwise a message for the user.
QString createDatabase(const QString &path);

} // namespace Schema
