#include "DbNames.h"

namespace DbNames {

const char *const *tables()
{
    static const char *const names[TableCount] = {Klijent, Predmet, Rok, Rociste, Podnesak, Sablon};
    return names;
}

QString keyOf(const QString &table)
{
    static const char *const keys[TableCount] = {ID_Klijenta, ID_Predmeta, ID_Roka, ID_Rocista, ID_Podneska, ID_Sablona};
    for (int i = 0; i < TableCount; ++i) {
        if (table.compare(QLatin1String(tables()[i]), Qt::CaseInsensitive) == 0)
            return QLatin1String(keys[i]);
    }
    return QString();
}

} // namespace DbNames
