#pragma once
#include <QString>
#include <QStringList>

// The statements of this program are written in the dialect of the
// single-file engine that the office's data first lived in. This is the one
// place where they are turned into the engine's SQL, SQLite or PostgreSQL:
//   "text" literals          -> 'text'
//   a & b                    -> COALESCE(a,'') || COALESCE(b,'')  (null is empty text;
//                               on the server each side is cast to text first)
//   "a" + b                  -> 'a' || b  (+ beside a text literal joins texts)
//   Yes/True, No/False       -> 1, 0 (SQLite); TRUE, FALSE (server booleans)
//   Date() Now()             -> the parameters ClockDate and ClockNow, which the
//                               statement binds from the program's clock (Clock)
//                               on both engines
//   DateAdd DatePart DateDiff Format -> jet_* functions (registered on the
//                               SQLite connection; made in the server's schema)
//   DELETE k FROM T WHERE .. -> DELETE FROM T WHERE ..
//   :Name                    -> :name (parameter names ignore case); on the
//                               server $1, $2 ... in the order of `parameters`
//   a Like b                 -> SQLite's like(), replaced on the connection;
//                               on the server vestara_fold(a) LIKE vestara_fold(b)
//   [Name]                   -> [Name] (SQLite); Name, or "Name" when it is not
//                               a plain word, on the server, whose schema names
//                               are unquoted (letter case ignored)
//   a trailing ";" and blank lines are dropped
// Exists and the joins are the same in both.
namespace JetSql {

enum class Target { SQLite, PostgreSQL };

struct Translation
{
    QString sql;
    // The server's $1, $2 ... by name as parameterName() spells it.
    QStringList parameters;
};

// The names under which Date() and Now() are bound (see clockValue() in PreparedStatement.h).
inline constexpr const char *ClockDate = ":vestara_date";
inline constexpr const char *ClockNow = ":vestara_now";

QString translate(const QString &jet);
Translation translate(const QString &jet, Target target);

// A parameter name as the translated statement spells it ("Klijent_Id" -> ":klijent_id").
QString parameterName(const QString &name);

} // namespace JetSql
