#include "ListMessages.h"

#include "shell/ErrorDisplay.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace ListMessages {

bool confirmDelete(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Potvrda"),
                    QStringLiteral("Da li ste sigurni da zelite da obrisete podatak?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("DeleteQuestion"));
    // Enter alone never deletes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void nothingSelected(QWidget *parent)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Informacija"),
                    QStringLiteral("Niste selektovali nijedan podatak!"), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("NothingSelected"));
    box.exec();
}

void relatedRecordNotFound(QWidget *parent)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Greska"),
                    QStringLiteral("Interna greska, nije moguce prikazati podatak!"), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("RelatedRecordNotFound"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

void deleteRefused(QWidget *parent, const QString &message) { ErrorDisplay::show(message, QString(), parent); }

} // namespace ListMessages
