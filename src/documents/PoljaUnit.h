#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Polja sablona": the fields a .docx or .odt template may hold, each with
// what it becomes; "Kopiraj" (or a double-click, or Enter on the list) puts
// the chosen field, braces and all, on the clipboard to be pasted into the
// template.
class TemplateFieldsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TemplateFieldsDialog(QWidget *parent = nullptr);

    QTreeWidget *PoljaList;
    QPushButton *KopirajButton, *ZatvoriButton;
    QLabel *StatusLabel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void KopirajButtonClick();
};

// Shows the list modally; it frees itself when closed.
void ShowPolja(QWidget *parent = nullptr);
