/*
 * Thin wrappers that show the lists' modal boxes through StandardBox and Dijalog with fixed
 * Serbian texts and captions. The given parent widget decides where each box appears.
 */
#include "ListMessages.h"

#include "ui/DijalogUnit.h"

namespace ListMessages {

bool confirmDelete(QWidget *parent, const QString &question)
{
    // Enter alone never deletes.
    return StandardBox::Confirm(question, parent, QStringLiteral("Potvrda"), true);
}

void nothingSelected(QWidget *parent)
{
    StandardBox::Information(QStringLiteral("Niste selektovali nijedan podatak!"), parent,
                             QStringLiteral("Informacija"));
}

void relatedRecordNotFound(QWidget *parent)
{
    Dijalog::Greska(QStringLiteral("Interna greska, nije moguce prikazati podatak!"), parent);
}

void deleteRefused(QWidget *parent, const QString &message) { Dijalog::Greska(message, parent); }

} // namespace ListMessages
