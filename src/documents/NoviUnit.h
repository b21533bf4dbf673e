#pragma once
#include "data/ReadQuery.h"

#include <QDialog>

class DatabaseConnection;
class QListWidget;
class QPushButton;

// "Izaberi tip dokumenta": which template a new document starts from, the
// blank document ("Prazan dokument", id 0) first and selected.
class TNoviForm : public QDialog
{
    Q_OBJECT
public:
    // The result (NoviResult) is -1 from here until a choice is made.
    TNoviForm(DatabaseConnection &connection, QWidget *parent = nullptr);

    // 0 lists every template; 1 leaves out the template `ExcludedId`.
    quint8 Mode = 0;
    qint32 ExcludedId = 0;

    QListWidget *ListView;
    QPushButton *OKButton, *OdustaniButton;
    ReadQuery Query;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void OKButtonClick();
};

// The chosen template's id, 0 for the blank document, -1 when cancelled.
int SelectSablon(DatabaseConnection &connection, quint8 mode, int excludedId, QWidget *parent = nullptr);
