/*
 * Shows message boxes through QMessageBox. MessageDlg adds the requested standard buttons in a
 * fixed order, relabels them with the given captions in that same order, and turns the pressed
 * button into an mr result code. The Dijalog functions wrap it with fixed local titles and
 * captions. The StandardBox functions keep Qt's own button texts and return a plain yes or no.
 */
#include "DijalogUnit.h"

#include <QApplication>
#include <QPushButton>
#include <array>
#include <utility>

namespace {

// The standard order in which captions are handed out, with each button's result.
constexpr std::array<std::pair<QMessageBox::StandardButton, int>, 10> StandardOrder{{
    {QMessageBox::Yes, mrYes},
    {QMessageBox::No, mrNo},
    {QMessageBox::Ok, mrOk},
    {QMessageBox::Cancel, mrCancel},
    {QMessageBox::Abort, mrAbort},
    {QMessageBox::Retry, mrRetry},
    {QMessageBox::Ignore, mrIgnore},
    {QMessageBox::NoToAll, mrNoToAll},
    {QMessageBox::YesToAll, mrYesToAll},
    {QMessageBox::Close, mrClose},
}};

// Any value outside the four types gets no icon.
QMessageBox::Icon iconFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// With no parent the active window owns the box; if there is none either, the box has no owner.
QWidget *ownerOr(QWidget *parent) { return parent ? parent : QApplication::activeWindow(); }

} // namespace

// Captions go to the buttons in StandardOrder, not in the order the flags are written. For
// example, Yes|No with {"Da","Ne"} labels Yes "Da" and No "Ne". Buttons beyond the captions keep
// Qt's text, and extra captions are ignored.
int MessageDlg(const QString &msg, TMsgDlgType type, QMessageBox::StandardButtons buttons, const QStringList &captions,
               const QString &caption, QWidget *parent)
{
    QMessageBox box(iconFor(type), caption, msg, QMessageBox::NoButton, ownerOr(parent));
    box.setObjectName(QStringLiteral("MessageDlg"));
    qsizetype next = 0;
    for (const auto &[standard, result] : StandardOrder) {
        if (!buttons.testFlag(standard))
            continue;
        QPushButton *button = box.addButton(standard);
        if (next < captions.size())
            button->setText(captions.at(next++));
    }
    box.exec();
    // A box closed without any button gives no clicked button, which matches no entry, so the
    // result is mrNone.
    const auto pressed = box.standardButton(box.clickedButton());
    for (const auto &[standard, result] : StandardOrder) {
        if (standard == pressed)
            return result;
    }
    return mrNone;
}

namespace Dijalog {

bool Potvrda(const QString &msg, QWidget *parent)
{
    return MessageDlg(msg, mtConfirmation, QMessageBox::Yes | QMessageBox::No,
                      {QStringLiteral("Da"), QStringLiteral("Ne")}, QStringLiteral("Potvrda"), parent) == mrYes;
}

void Informacija(const QString &msg, QWidget *parent)
{
    MessageDlg(msg, mtInformation, QMessageBox::Ok, {QStringLiteral("OK")}, QStringLiteral("Informacija"), parent);
}

void Greska(const QString &msg, QWidget *parent)
{
    MessageDlg(msg, mtError, QMessageBox::Ok, {QStringLiteral("OK")}, QStringLiteral("Greska"), parent);
}

void Greska(const QString &msg, const QString &details, QWidget *parent)
{
    // Without details this is the plain error box.
    if (details.isEmpty()) {
        Greska(msg, parent);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Greska"), msg, QMessageBox::Ok, ownerOr(parent));
    box.setObjectName(QStringLiteral("MessageDlg"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setDetailedText(details);
    box.exec();
}

} // namespace Dijalog

namespace StandardBox {

bool Confirm(const QString &msg, QWidget *parent, const QString &caption, bool defaultNo)
{
    QMessageBox box(QMessageBox::Question, caption, msg, QMessageBox::Yes | QMessageBox::No, ownerOr(parent));
    box.setObjectName(QStringLiteral("StandardConfirm"));
    // With No as the default, Enter does not confirm.
    if (defaultNo)
        box.setDefaultButton(QMessageBox::No);
    // For a standard button exec returns its StandardButton value, so this compares it with Yes.
    return box.exec() == QMessageBox::Yes;
}

void Information(const QString &msg, QWidget *parent, const QString &caption)
{
    QMessageBox box(QMessageBox::Information, caption, msg, QMessageBox::Ok, ownerOr(parent));
    box.setObjectName(QStringLiteral("StandardInformation"));
    box.exec();
}

} // namespace StandardBox
