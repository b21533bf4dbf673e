#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class DOptions;
class QCheckBox;
class QLabel;
class QLineEdit;
class ServerPasswords;

namespace ServerLogin {

// What the server said to a password.
struct Answer
{
    enum class Kind { Opened, Refused, Failed };
    Kind kind = Kind::Opened;
    QString message; // for the user, when not opened
    QString detail;  // the engine's own text, behind "Show Details..."
};

// Tries a password on the database at `location` (a connection opened and
// closed again). Refused: the server would not take the user name or
// password; Failed: anything else, which another password would not mend.
using Check = std::function<Answer(const QString &location, const QString &password)>;
Answer checkOnServer(const QString &location, const QString &password);

enum class Result { Given, Cancelled, Failed };

// Sets the server password on `options` once the server has taken it: the
// keyring's, or one typed into the login, which asks again as long as the
// server refuses what is typed. A typed password is remembered when the
// user asks; a remembered one the server refuses is forgotten. A failure
// other than a refused password is shown, and the start ends.
Result obtainPassword(DOptions &options, ServerPasswords &passwords, const Check &check);

} // namespace ServerLogin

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
    // Tried on "Prijavi se": a refused password is said, cleared and asked
    // again with the dialog open; any other answer closes it.
    void setCheck(std::function<ServerLogin::Answer(const QString &password)> check);
    ServerLogin::Answer answer() const { return m_answer; }

    QLabel *ServerLabel = nullptr;
    QLabel *PasswordLabel = nullptr;
    QLineEdit *PasswordEdit = nullptr;
    QCheckBox *RememberBox = nullptr;

public slots:
    void accept() override;

private:
    std::function<ServerLogin::Answer(const QString &password)> m_check;
    ServerLogin::Answer m_answer;
};
