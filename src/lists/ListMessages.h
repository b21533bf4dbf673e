#pragma once
#include <QString>

class QWidget;

// The message boxes of the lists. Each is a real modal box; tests answer it.
namespace ListMessages {

// The delete question (it names the record) with Yes and No; true only for Yes.
bool confirmDelete(QWidget *parent, const QString &question);
// "Niste selektovali nijedan podatak!" with OK.
void nothingSelected(QWidget *parent);
// "Interna greska, nije moguce prikazati podatak!" under "Greska" with one button "OK".
void relatedRecordNotFound(QWidget *parent);
// The database kept a record that still has dependent records.
void deleteRefused(QWidget *parent, const QString &message);

} // namespace ListMessages
