#pragma once
#include "ListViewType.h"

#include <QString>

// What the lists know about each kind of record: its table and key, the
// caption of the add-new row and the row image.
namespace ListKinds {

QString tableName(ListViewType kind); // "Klijent", "Predmet", ...
QString keyName(ListViewType kind);   // "ID_Klijenta", "ID_Predmeta", ...
QString addNewCaption(ListViewType kind);
int rowImage(ListViewType kind);

// Why the database refused to delete a record of this kind (it still has dependent records).
QString deleteRefusedMessage(ListViewType kind);

} // namespace ListKinds
