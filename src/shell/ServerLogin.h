#pragma once
#include <QDialog>
#include <QString>

class DOptions;
class QCheckBox;
class QLabel;
class QLineEdit;
class ServerPasswords;

// The password of the user's own server role, asked before the program
// opens a database on a server. What is typed goes to the connection only;
// with "Zapamti lozinku" ticked it goes to the desktop's keyring once the
// server has taken it.
class ServerLoginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ServerLoginDialog(const QString &serverName, const QString &user, QWidget *parent = nullptr);

    QString password() const;
    bool remember() const;

    QLabel *ServerLabel = nullptr;
    QLabel *PasswordLabel = nullptr;
    QLineEdit *PasswordEdit = nullptr;
    QCheckBox *RememberBox = nullptr;
};

namespace ServerLogin {

// What the login brought: a password, and whether it is to be kept or came
// from the keyring.
struct Outcome
{
    bool given = false;
    bool remember = false;
    bool fromKeyring = false;
};

// Sets the server password on `options` from the keyring, or from the
// dialog when none is remembered; `given` is false when the user gave up.
Outcome obtainPassword(DOptions &options, ServerPasswords &passwords);
// After the first open: a typed password the server took is remembered when
// asked; a remembered one it refused is forgotten, so the next login asks.
void settle(const Outcome &outcome, bool opened, const DOptions &options, ServerPasswords &passwords);

} // namespace ServerLogin
