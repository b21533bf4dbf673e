#include "ServerLogin.h"

#include "settings/DOptions.h"
#include "settings/DatabaseLocation.h"
#include "settings/ServerPasswords.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    RememberBox = new QCheckBox(QStringLiteral("&Zapamti lozinku"), this);
    RememberBox->setObjectName(QStringLiteral("RememberBox"));

    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    QPushButton *ok = buttons->addButton(QStringLiteral("&Prijavi se"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Odustani"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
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

QString ServerLoginDialog::password() const
{
    return PasswordEdit->text();
}

bool ServerLoginDialog::remember() const
{
    return RememberBox->isChecked();
}

namespace ServerLogin {

Outcome obtainPassword(DOptions &options, ServerPasswords &passwords)
{
    Outcome outcome;
    const QString location = options.PUTANJA_BAZE;
    if (const auto kept = passwords.read(location)) {
        options.SetServerPassword(*kept);
        outcome.given = outcome.fromKeyring = true;
        return outcome;
    }
    const DatabaseLocation server = DatabaseLocation::fromSetting(location);
    ServerLoginDialog dialog(server.host + u'/' + server.database, server.user);
    if (dialog.exec() != QDialog::Accepted)
        return outcome;
    options.SetServerPassword(dialog.password());
    outcome.given = true;
    outcome.remember = dialog.remember();
    return outcome;
}

void settle(const Outcome &outcome, bool opened, const DOptions &options, ServerPasswords &passwords)
{
    if (opened && outcome.remember)
        passwords.store(options.PUTANJA_BAZE, options.DatabasePassword());
    else if (!opened && outcome.fromKeyring)
        passwords.forget(options.PUTANJA_BAZE);
}

} // namespace ServerLogin
