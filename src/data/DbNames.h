#pragma once
#include <QString>
#include <QStringList>

// Names of the office database's tables and their keys.
namespace DbNames {

inline constexpr const char *Klijent = "Klijent";
inline constexpr const char *Predmet = "Predmet";
inline constexpr const char *Rok = "Rok";
inline constexpr const char *Rociste = "Rociste";
inline constexpr const char *Podnesak = "Podnesak";
inline constexpr const char *Sablon = "Sablon";

inline constexpr const char *ID_Klijenta = "ID_Klijenta";
inline constexpr const char *ID_Predmeta = "ID_Predmeta";
inline constexpr const char *ID_Roka = "ID_Roka";
inline constexpr const char *ID_Rocista = "ID_Rocista";
inline constexpr const char *ID_Podneska = "ID_Podneska";
inline constexpr const char *ID_Sablona = "ID_Sablona";

// The key column of a table, in any letter case; empty for an unknown table.
QString keyOf(const QString &table);

// The columns of a table as the schema tool makes them; empty for an unknown table.
QStringList columnsOf(const QString &table);

// The six tables, in the order they depend on each other.
const char *const *tables();
inline constexpr int TableCount = 6;
// The same names as a list ("Klijent", "Predmet", ...).
QStringList tableList();

} // namespace DbNames
