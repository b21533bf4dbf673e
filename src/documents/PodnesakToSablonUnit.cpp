/*
 * Asks for the name that a filing's template is stored under, in a self-deleting modal dialog
 * whose result goes to the file-level SablonNameResult. EnterSablonName creates and runs the form,
 * then returns that string. The constructor clears it, and OKButtonClick sets it only for a
 * non-empty name. The OK button and Enter in the name field both go through OKButtonClick; Escape
 * is swallowed by handleDialogKey.
 */
#include "PodnesakToSablonUnit.h"

#include "DialogKeys.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The dialog's result, read by EnterSablonName after the dialog has freed itself.
QString SablonNameResult;
} // namespace

TPodnesakToSablonForm::TPodnesakToSablonForm(QWidget *parent) : QDialog(parent)
{
    // Cleared here so that a cancelled dialog returns an empty string instead of the previous
    // name.
    SablonNameResult.clear();
    setObjectName(QStringLiteral("PodnesakToSablonForm"));
    setWindowTitle(QStringLiteral("Unos imena sablona"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 9));
    resize(296, 149);

    StaticText1 = new QLabel(QStringLiteral("Podnesak ce biti zapamcen kao sablon."), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
    SablonCaptionEdit = new QLineEdit(this);
    SablonCaptionEdit->setObjectName(QStringLiteral("SablonCaptionEdit"));
    StaticText2 = new QLabel(QStringLiteral("Unesite ime sablona:"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setFont(QFont(QStringLiteral("Verdana"), 8));
    StaticText2->setBuddy(SablonCaptionEdit);
    SablonCaptionEdit->setAccessibleName(QStringLiteral("Ime sablona"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OdustaniButton = new QPushButton(QStringLiteral("Odustani"), this);
    OdustaniButton->setObjectName(QStringLiteral("OdustaniButton"));
    // No default button: Enter acts in the name field and on the focused button only.
    for (QPushButton *button : {OKButton, OdustaniButton})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(OdustaniButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addWidget(StaticText2);
    layout->addWidget(SablonCaptionEdit);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(SablonCaptionEdit, &QLineEdit::returnPressed, this, [this] { OKButtonClick(); });
    connect(OdustaniButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TPodnesakToSablonForm::OKButtonClick()
{
    // An empty field keeps the dialog open; a name made only of blanks passes as typed.
    if (SablonCaptionEdit->text().isEmpty())
        return;
    SablonNameResult = SablonCaptionEdit->text();
    accept();
}

void TPodnesakToSablonForm::keyPressEvent(QKeyEvent *event)
{
    if (!handleDialogKey(this, event))
        QDialog::keyPressEvent(event);
}

QString EnterSablonName(QWidget *parent)
{
    auto *form = new TPodnesakToSablonForm(parent);
    form->exec(); // frees the form
    // The form is gone by now, so the name is read from the file-level variable.
    return SablonNameResult;
}
