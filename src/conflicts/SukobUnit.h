#pragma once
#include "data/ConflictCheck.h"

#include <QDialog>

class ConflictList;
class QLabel;
class QPushButton;

// The list that the conflict-of-interest warning after a save opens: the
// warning's text above the matching cases. It stays open beside the
// editors; a double-click (or Enter) on a case asks for its editor.
class ConflictCasesDialog : public QDialog
{
    Q_OBJECT
public:
    ConflictCasesDialog(const QString &message, const QList<ConflictMatch> &matches, QWidget *parent = nullptr);

    QLabel *PorukaLabel;
    ConflictList *Lista;
    QPushButton *StampaButton, *ZatvoriButton;

signals:
    void caseRequested(int predmetId);
};
