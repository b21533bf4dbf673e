#pragma once
#include <QString>

// The statements of this program are written in the dialect of the
// single-file engine that the office's data first lived in. This is the one
// place where they are turned into SQLite:
//   "text" literals          -> 'text'
//   a & b                    -> COALESCE(a,'') || COALESCE(b,'')  (null is empty text)
//   Yes/True, No/False       -> 1, 0
//   Date() Now() DateAdd DatePart DateDiff Format -> jet_* functions on the connection
//   DELETE k FROM T WHERE .. -> DELETE FROM T WHERE ..
//   :Name                    -> :name (parameter names ignore case)
//   a trailing ";" and blank lines are dropped
// Bracketed names, Like, Exists and the joins are SQLite already.
namespace JetSql {

QString translate(const QString &jet);

// A parameter name as the translated statement spells it ("Klijent_Id" -> ":klijent_id").
QString parameterName(const QString &name);

} // namespace JetSql
