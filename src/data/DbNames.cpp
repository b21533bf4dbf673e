/*
 * Answers lookups on the six tables through three arrays kept in the same order: the names in
 * tables(), the keys and the column lists. Entry i of each belongs to the same table, so adding a
 * table means extending all three and TableCount. keyOf and columnsOf find a table by a case-blind
 * linear search and give an empty result for any name not found.
 */
#include "DbNames.h"

namespace DbNames {

const char *const *tables()
{
    // A function-local static, so the array is built once and the pointer returned stays valid
    // while the program runs.
    static const char *const names[TableCount] = {Klijent, Predmet, Rok, Rociste, Podnesak, Sablon};
    return names;
}

QString keyOf(const QString &table)
{
    static const char *const keys[TableCount] = {ID_Klijenta, ID_Predmeta, ID_Roka,
                                                 ID_Rocista,  ID_Podneska, ID_Sablona};
    // "predmet" matches "Predmet" and yields keys[1], "ID_Predmeta".
    for (int i = 0; i < TableCount; ++i) {
        if (table.compare(QLatin1String(tables()[i]), Qt::CaseInsensitive) == 0)
            return QLatin1String(keys[i]);
    }
    return QString();
}

QStringList columnsOf(const QString &table)
{
    // Kept in the same order as tables(), so the index found in the loop below picks this table's
    // columns.
    static const QStringList columns[TableCount] = {
        {"ID_Klijenta", "Ime", "Prezime", "Naziv", "Broj_licne_karte", "Broj_pasosa", "Adresa", "Telefon", "Ziro_racun",
         "Napomena"},
        {"ID_Predmeta", "ID_Klijenta", "Poslovni_broj", "Naziv", "Datum_formiranja", "Suprotna_strana", "Nadlezni_sud",
         "Sudija", "Zavrsen", "Izmirene_obaveze", "Napomena"},
        {"ID_Roka", "ID_Predmeta", "Datum", "Opis", "Status"},
        {"ID_Rocista", "ID_Predmeta", "Datum", "Vreme", "Opis", "Napomena", "Odrzano", "Alarm"},
        {"ID_Podneska", "ID_Predmeta", "Ime_podneska", "Datum_kreiranja"},
        {"ID_Sablona", "Ime_sablona", "Datum_kreiranja", "Opis"},
    };
    for (int i = 0; i < TableCount; ++i) {
        if (table.compare(QLatin1String(tables()[i]), Qt::CaseInsensitive) == 0)
            return columns[i];
    }
    return {};
}

QStringList tableList()
{
    QStringList list;
    for (int t = 0; t < TableCount; ++t)
        list << QLatin1String(tables()[t]);
    return list;
}

} // namespace DbNames
