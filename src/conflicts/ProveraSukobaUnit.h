#pragma once
#include "data/ConflictCheck.h"

#include <QDialog>

class ConflictList;
class QLabel;
class QLineEdit;
class QPushButton;

// "Provera sukoba interesa": a name typed before anything is entered (a
// prospective client) is compared with every client of the office and every
// case's opposing party; the matches, the same names first, can be printed.
// A double-click (or Enter) on a case asks for its editor.
class ConflictCheckDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConflictCheckDialog(DatabaseConnection *connection, QWidget *parent = nullptr);

    QLineEdit *ImeEdit;
    QPushButton *ProveriButton, *StampaButton, *ZatvoriButton;
    QLabel *RezultatLabel;
    ConflictList *Lista;

signals:
    void caseRequested(int predmetId);

private:
    void ProveriButtonClick();

    ConflictCheck m_check;
};
