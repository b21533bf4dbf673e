#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Unos imena sablona": the name of the template that a filing is saved as.
class TPodnesakToSablonForm : public QDialog
{
    Q_OBJECT
public:
    // The result (SablonNameResult) is empty from here until a name is accepted.
    explicit TPodnesakToSablonForm(QWidget *parent = nullptr);

    QLabel *StaticText1; // "Podnesak ce biti zapamcen kao sablon."
    QLabel *StaticText2; // "Unesite ime sablona:"
    QLineEdit *SablonCaptionEdit;
    QPushButton *OKButton, *OdustaniButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void OKButtonClick();
};

// The name as typed (blanks included); empty when cancelled.
QString EnterSablonName(QWidget *parent = nullptr);
