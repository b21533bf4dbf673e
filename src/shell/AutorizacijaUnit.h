#pragma once
#include <QDialog>

class DOptions;
class QLabel;
class QLineEdit;
class QToolButton;

// The login: one attempt at the password; the only place it is compared.
class TautorizacijaForma : public QDialog
{
    Q_OBJECT
public:
    explicit TautorizacijaForma(DOptions &options, QWidget *parent = nullptr);

    // True only after "OK" with a matching password.
    bool passed() const { return m_result; }

    QLabel *Labela = nullptr;
    QLineEdit *lozinkaUnos = nullptr;
    QToolButton *OKDugme = nullptr;
    QToolButton *odustaniDugme = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OKDugmeClick();
    void odustaniDugmeClick();

    DOptions &m_options;
    bool m_result = false;
};

// Shows the login modally; true when the user confirmed the right password.
bool AskPassword(DOptions &options);
