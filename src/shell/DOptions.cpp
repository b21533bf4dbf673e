#include "DOptions.h"

#include "PasswordRecord.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <memory>

namespace {

const QString KeyProgram = QStringLiteral("PUTANJA_PROGRAMA");
const QString KeyDatabase = QStringLiteral("PUTANJA_BAZE");
const QString KeyWindowState = QStringLiteral("WINDOW_STATE");
const QString KeyPass = QStringLiteral("PASS");
const QString KeyWidth = QStringLiteral("MAIN_WIDTH");
const QString KeyHeight = QStringLiteral("MAIN_HEIGHT");
const QString KeyDays = QStringLiteral("DAYS_TO_WATCH");
const QString KeyMinutes = QStringLiteral("MINUTES_TO_WATCH");
const QString KeyBackupDays = QStringLiteral("BACKUP_DAYS");

// "Software\<organisation>\<application>" names the registry key on Windows;
// elsewhere the same two names choose the native settings file.
std::unique_ptr<QSettings> openKey(const QString &keyPath)
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\") + keyPath, QSettings::NativeFormat);
#else
    const QStringList parts = keyPath.split(u'\\', Qt::SkipEmptyParts);
    const QString application = parts.value(parts.size() - 1);
    const QString organisation = parts.size() >= 2 ? parts.value(parts.size() - 2) : QString();
    return std::make_unique<QSettings>(organisation, application);
#endif
}

QString programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/');
}

QString withTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + QDir::separator();
}

qint32 readInteger(const QSettings &key, const QString &name, qint32 fallback)
{
    bool ok = false;
    const qint32 value = key.value(name).toString().toInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

DOptions::DOptions(const QString &keyPath, const DInstallation &installation)
    : m_keyPath(keyPath), m_installation(installation)
{
    Load();
}

void DOptions::Load()
{
    const auto key = openKey(m_keyPath);
    // Relative names are appended directly to the program folder, so it must
    // end with a separator even when someone edited the value by hand.
    PUTANJA_PROGRAMA = withTrailingSeparator(key->value(KeyProgram, programFolder()).toString());
    PUTANJA_BAZE = key->value(KeyDatabase, PUTANJA_PROGRAMA + QStringLiteral("vestara.mdb")).toString();
    WINDOW_STATE = key->value(KeyWindowState, QStringLiteral("NORMAL")).toString();
    m_pass = key->value(KeyPass, PasswordRecord::noPasswordMarker()).toString();
    MAIN_WIDTH = readInteger(*key, KeyWidth, 700);
    MAIN_HEIGHT = readInteger(*key, KeyHeight, 480);
    DAYS_TO_WATCH = readInteger(*key, KeyDays, 3);
    MINUTES_TO_WATCH = readInteger(*key, KeyMinutes, 30);
    BACKUP_DAYS = readInteger(*key, KeyBackupDays, 7);

    // Anything else is a password an older version kept in clear: it stays
    // valid, but only its hash is kept from here on, and Save stores that.
    if (!m_pass.isEmpty() && m_pass != PasswordRecord::noPasswordMarker() && !PasswordRecord::parse(m_pass))
        m_pass = PasswordRecord::make(m_pass);
}

bool DOptions::Save()
{
    const auto key = openKey(m_keyPath);
    key->setValue(KeyProgram, PUTANJA_PROGRAMA);
    key->setValue(KeyDatabase, PUTANJA_BAZE);
    key->setValue(KeyWindowState, WINDOW_STATE);
    key->setValue(KeyPass, m_pass);
    key->setValue(KeyWidth, QString::number(MAIN_WIDTH));
    key->setValue(KeyHeight, QString::number(MAIN_HEIGHT));
    key->setValue(KeyDays, QString::number(DAYS_TO_WATCH));
    key->setValue(KeyMinutes, QString::number(MINUTES_TO_WATCH));
    key->setValue(KeyBackupDays, QString::number(BACKUP_DAYS));
    key->sync();
    return key->status() == QSettings::NoError;
}

bool DOptions::NoPassword() const
{
    if (m_pass.isEmpty())
        return m_installation.fallbackPassword.isEmpty(); // nobody is locked out
    return m_pass == PasswordRecord::noPasswordMarker();
}

void DOptions::SetPassword(const QString &password)
{
    m_pass = password.isEmpty() ? PasswordRecord::noPasswordMarker() : PasswordRecord::make(password);
}

bool DOptions::PasswordMatches(const QString &password) const
{
    if (NoPassword())
        return false;
    if (!m_pass.isEmpty())
        return PasswordRecord::matches(m_pass, password);
    const QString &fallback = m_installation.fallbackPassword;
    if (PasswordRecord::parse(fallback))
        return PasswordRecord::matches(fallback, password);
    // A fallback given in clear: compare digests so the time does not depend on the text.
    const auto digest = [](const QString &text) {
        return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    };
    return PasswordRecord::constantTimeEquals(digest(fallback), digest(password));
}
