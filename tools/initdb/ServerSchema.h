#pragma once
#include <QString>

// The office database on a PostgreSQL server: the same tables, columns,
// lengths, checks, relations and indexes as the file (Schema::ddl()), the
// dialect's functions, trigram indexes for the searches' accent-free Like,
// and the group role the program's users belong to.
namespace ServerSchema {

// The group role whose members may use the program: read and write the six
// tables, nothing more (no DDL, no other database objects).
inline constexpr const char *UserRole = "vestara_korisnik";

// The statements that make version 1 of the schema in an empty database;
// createDatabase then runs every upgrade step (SchemaVersions), all in one
// transaction.
QString ddl();
// The grants of the group role on a database named `database`.
QString grants(const QString &database);

// Makes the database the URI names (when it is not there yet, from the
// server's "postgres" database), the group role (when missing), the schema
// and the grants, all or nothing. Refuses a database that already holds
// tables of the office. Empty on success, else a message for the user.
QString createDatabase(const QString &uri, const QString &password = QString());

// Copies every row of the office's SQLite file `file` into the database at
// `uri`, which must be empty (made by createDatabase): ids kept, the
// counters set past them, the counts of both sides compared, in one
// transaction. Empty on success, else a message for the user.
QString copyFromFile(const QString &file, const QString &uri, const QString &password = QString());

} // namespace ServerSchema
