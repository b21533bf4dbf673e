/*
 * Asks for and checks the password of a database server role. obtainPassword first tries a
 * password kept in the keyring through the given check, then opens ServerLoginDialog with the same
 * check. The dialog's accept runs that check and stays open while the server refuses, so it closes
 * only on cancel or on an answer other than Refused. checkOnServer is the check used outside
 * tests; it maps a connection's outcome to an Answer.
 */
#include "ServerLogin.h"

#include "data/DatabaseConnection.h"
#include "settings/DOptions.h"
#include "settings/DatabaseLocation.h"
#include "settings/ServerPasswords.h"
#include "ui/DijalogUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the usual window
// buttons.
ServerLoginDialog::ServerLoginDialog(const QString &serverName, const QString &user, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ServerLoginDialog"));
    setWindowTitle(QStringLiteral("Prijava na server"));

    ServerLabel = new QLabel(QStringLiteral("Baza podataka na serveru %1\nKorisnik: %2").arg(serverName, user), this);
    ServerLabel->setObjectName(QStringLiteral("ServerLabel"));
    ServerLabel->setAccessibleName(ServerLabel->text());
    PasswordLabel = new QLabel(QStringLiteral("&Lozinka:"), this);
    PasswordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PasswordLabel->setBuddy(PasswordEdit);
    PasswordEdit->setAccessibleName(QStringLiteral("Lozinka"));
    RememberBox = new QCheckBox(QStringLiteral("&Zapamti lozinku"), this);
    RememberBox->setObjectName(QStringLiteral("RememberBox"));

    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    QPushButton *ok = buttons->addButton(QStringLiteral("&Prijavi se"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    // Made the default so that Enter in the password field tries the login.
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Odustani"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    // accept is virtual, so this connection runs the override below, which checks the password
    // before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *fields = new QFormLayout;
    fields->addRow(PasswordLabel, PasswordEdit);
    fields->addRow(QString(), RememberBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ServerLabel);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    PasswordEdit->setFocus();
}

QString ServerLoginDialog::password() const { return PasswordEdit->text(); }

bool ServerLoginDialog::remember() const { return RememberBox->isChecked(); }

void ServerLoginDialog::setCheck(std::function<ServerLogin::Answer(const QString &password)> check)
{
    m_check = std::move(check);
}

void ServerLoginDialog::accept()
{
    // Without a check the dialog closes at once, leaving m_answer as Opened.
    if (m_check) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_answer = m_check(password());
        QApplication::restoreOverrideCursor();
        // Only Refused keeps the dialog open. A Failed answer closes it and is shown by the
        // caller.
        if (m_answer.kind == ServerLogin::Answer::Kind::Refused) {
            Dijalog::Greska(m_answer.message, m_answer.detail, this);
            PasswordEdit->clear();
            PasswordEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    QDialog::accept();
}

namespace ServerLogin {

Answer checkOnServer(const QString &location, const QString &password)
{
    DatabaseConnection connection;
    Answer answer;
    // An empty message from open means the database opened.
    answer.message = connection.open(location, password);
    // The password is right; a database to upgrade is upgraded as it opens for work.
    if (answer.message.isEmpty() || (connection.needsUpgrade() && connection.mayUpgrade()))
        return {};
    answer.kind = connection.loginRefused() ? Answer::Kind::Refused : Answer::Kind::Failed;
    answer.detail = connection.errorDetail();
    return answer;
}

Result obtainPassword(DOptions &options, ServerPasswords &passwords, const Check &check)
{
    const QString location = options.PUTANJA_BAZE;
    // Shows the failure's message and detail, and ends the whole login with Failed.
    const auto failed = [](const Answer &answer) {
        Dijalog::Greska(answer.message, answer.detail);
        return Result::Failed;
    };
    if (const auto kept = passwords.read(location)) {
        const Answer answer = check(location, *kept);
        if (answer.kind == Answer::Kind::Opened) {
            options.SetServerPassword(*kept);
            return Result::Given;
        }
        // Failed is not about the password, so the kept password stays in the keyring and no
        // dialog is offered.
        if (answer.kind == Answer::Kind::Failed)
            return failed(answer);
        // Refused (changed on the server meanwhile): said, forgotten, and the login asks.
        passwords.forget(location);
        Dijalog::Greska(answer.message, answer.detail, nullptr);
    }
    const DatabaseLocation server = DatabaseLocation::fromSetting(location);
    // The dialog shows host/database and the user, parsed back out of the stored location.
    ServerLoginDialog dialog(server.host + u'/' + server.database, server.user);
    // Captures location and check by reference; both outlive the dialog, which ends with this
    // function.
    dialog.setCheck([&](const QString &password) { return check(location, password); });
    if (dialog.exec() != QDialog::Accepted)
        return Result::Cancelled;
    // Accepted means Opened or Failed, since a Refused answer never closes the dialog.
    if (dialog.answer().kind == Answer::Kind::Failed)
        return failed(dialog.answer());
    options.SetServerPassword(dialog.password());
    // The keyring learns the password only once the server has taken it.
    if (dialog.remember())
        passwords.store(location, dialog.password());
    return Result::Given;
}

} // namespace ServerLogin
