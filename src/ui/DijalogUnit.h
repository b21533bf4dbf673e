#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// The message dialog with custom button captions, the three forms the
// program uses, and the plain standard boxes. Every message box of the
// program is shown from here.

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// Results, as the pressed button.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;
inline constexpr int mrClose = 11;

// Shows `msg` modally with the given buttons. The buttons, taken in their
// standard order (Yes, No, OK, Cancel, Abort, Retry, Ignore, NoToAll,
// YesToAll, Close), get the captions of `captions` one after another; a
// button beyond the end of the list keeps its standard caption and surplus
// captions are ignored. Returns the pressed button (mrYes, mrOk, ...).
int MessageDlg(const QString &msg, TMsgDlgType type, QMessageBox::StandardButtons buttons, const QStringList &captions,
               const QString &caption, QWidget *parent = nullptr);

namespace Dijalog {
// "Da"/"Ne" under "Potvrda"; true only for "Da".
bool Potvrda(const QString &msg, QWidget *parent = nullptr);
// "OK" under "Informacija".
void Informacija(const QString &msg, QWidget *parent = nullptr);
// "OK" under "Greska": the one error box of the program, for the errors an
// operation reports itself and for those the slot guard stops.
void Greska(const QString &msg, QWidget *parent = nullptr);
// The same, with long details (an engine's report) behind "Show Details...",
// so the message itself stays one sentence; without details it is Greska.
void Greska(const QString &msg, const QString &details, QWidget *parent = nullptr);
} // namespace Dijalog

// The platform's standard boxes, with their standard button captions.
namespace StandardBox {
// Yes and No; true only for Yes. With `defaultNo`, Enter alone answers No.
bool Confirm(const QString &msg, QWidget *parent = nullptr, const QString &caption = QStringLiteral("Vestara"),
             bool defaultNo = false);
// One OK button.
void Information(const QString &msg, QWidget *parent = nullptr, const QString &caption = QStringLiteral("Vestara"));
} // namespace StandardBox
