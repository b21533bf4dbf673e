#pragma once
#include "ListViewType.h"

#include <QString>
#include <functional>

// What the lists know about each kind of record: its table and key, the
// caption of the add-new row and the row image.
namespace ListKinds {

QString tableName(ListViewType kind); // "Klijent", "Predmet", ...
QString keyName(ListViewType kind);   // "ID_Klijenta", "ID_Predmeta", ...
QString addNewCaption(ListViewType kind);
int rowImage(ListViewType kind);

// The delete question that names the record ("Obrisati klijenta Ana Petrovic?"),
// from the row's cells as `cell(caption)` gives them; the general question
// when the row holds none of the cells that name a record of this kind.
QString deleteQuestion(ListViewType kind, const std::function<QString(const QString &caption)> &cell);

// Why the database refused to delete a record of this kind (it still has dependent records).
QString deleteRefusedMessage(ListViewType kind);

} // namespace ListKinds
