#pragma once

struct sqlite3;

// Registers on a connection what the statements' dialect needs beyond
// SQLite: the date functions (jet_dateadd, jet_datepart, jet_datediff,
// jet_format; Date() and Now() are bound from the clock), a NOCASE that
// ignores case for every letter and sorts in Serbian order, a LIKE that
// ignores case the same way and the marks of letters (TextCollation::fold),
// and exact_like(pattern, text), the same Like with the marks counted.
// Returns an SQLite result code.
namespace SqlFunctions {
int registerAll(sqlite3 *db);
}
