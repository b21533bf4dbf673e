/*
 * Builds the password dialog and decides its result. Return or Enter in the line edit is
 * redirected to the OK button, so keyboard and mouse take one path: OKDugmeClick asks
 * DOptions::PasswordMatches, stores the answer and closes, while Odustani stores false.
 * AskPassword shows a fresh dialog modally and returns passed().
 */
#include "AutorizacijaUnit.h"

#include "settings/DOptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Shared look of both dialog buttons: text beside the icon, flat until hovered, and stretching so
// the two share the row.
QToolButton *flatButton(const QString &name, const QString &caption, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(QIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}
} // namespace

// The window hints give a title bar with no close button and keep the dialog above other windows.
TautorizacijaForma::TautorizacijaForma(DOptions &options, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_options(options)
{
    setObjectName(QStringLiteral("autorizacijaForma"));
    setWindowTitle(QStringLiteral("Autorizacija"));
    setFixedSize(237, 118);

    Labela = new QLabel(QStringLiteral("Unesi lozinku:"), this);
    Labela->setObjectName(QStringLiteral("Labela"));
    lozinkaUnos = new QLineEdit(this);
    lozinkaUnos->setObjectName(QStringLiteral("lozinkaUnos"));
    lozinkaUnos->setEchoMode(QLineEdit::Password);
    lozinkaUnos->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    Labela->setBuddy(lozinkaUnos);
    // The filter lets eventFilter see Return and Enter in the field before the line edit handles
    // them.
    lozinkaUnos->installEventFilter(this);

    OKDugme = flatButton(QStringLiteral("OKDugme"), QStringLiteral("OK"), QStringLiteral(":/icons/shell/ok.png"), this);
    odustaniDugme = flatButton(QStringLiteral("odustaniDugme"), QStringLiteral("Odustani"),
                               QStringLiteral(":/icons/shell/cancel.png"), this);
    connect(OKDugme, &QToolButton::clicked, this, &TautorizacijaForma::OKDugmeClick);
    connect(odustaniDugme, &QToolButton::clicked, this, &TautorizacijaForma::odustaniDugmeClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OKDugme);
    buttons->addWidget(odustaniDugme);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Labela);
    layout->addWidget(lozinkaUnos);
    layout->addLayout(buttons);
    setTabOrder(lozinkaUnos, OKDugme);
    setTabOrder(OKDugme, odustaniDugme);
    lozinkaUnos->setFocus();
}

bool TautorizacijaForma::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lozinkaUnos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Clicking the button emits clicked, so Enter runs exactly the same slot as a mouse
            // click on OK.
            OKDugme->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TautorizacijaForma::OKDugmeClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor); // the hash takes a moment on purpose
    // Each dialog allows one attempt: the result is stored and the dialog closes whether or not
    // the password matched.
    m_result = m_options.PasswordMatches(lozinkaUnos->text());
    QApplication::restoreOverrideCursor();
    // The typed text is cleared before closing, so it does not stay in the widget.
    lozinkaUnos->clear();
    close();
}

void TautorizacijaForma::odustaniDugmeClick()
{
    m_result = false;
    close();
}

bool AskPassword(DOptions &options)
{
    // A new dialog per call starts with m_result false, so closing it with Escape leaves passed()
    // false.
    TautorizacijaForma form(options);
    form.exec();
    return form.passed();
}
