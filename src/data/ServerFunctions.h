#pragma once
#include <QString>

// The functions and search indexes of an office database on a PostgreSQL
// server, as this program defines them: the dialect's date functions, the
// program's folding for Like and its letter case (generated from the
// program's own TextCollation), exact_like and the sum of conditions. The
// statements replace what a database made by an older schema tool holds,
// so the schema tool and the upgrade steps both run them.
namespace ServerFunctions {

// Every function (CREATE OR REPLACE; exact_like, whose result type was once
// another, dropped and made again) and the operator, made when missing.
QString definitions();
// The trigram indexes on the folded search columns, dropped and made again:
// what they hold depends on the folding.
QString searchIndexes();

} // namespace ServerFunctions
