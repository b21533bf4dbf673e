#pragma once
#include <QString>

struct sqlite3;

// Whether a database file is the office's database as the schema tool makes
// it. One check serves every place a file is accepted: opening the program's
// connection, a copy to restore and the source of a copy.
namespace SchemaCheck {

// Sets what every connection to an office database needs before it reads the
// file's schema: the engine's defensive mode (no writes to the schema or to
// raw pages) and no trust in the schema, so SQL the file carries (a view,
// a trigger, a default) cannot call the program's own functions.
void harden(sqlite3 *db);

// Empty when the open database's tables, views and triggers are those of the
// schema tool (indexes may differ; tables the engine keeps for itself are
// allowed), else one sentence for the user naming what is not.
// `path` names the file in the message.
QString problem(sqlite3 *db, const QString &path);

} // namespace SchemaCheck
