#include "DOptions.h"

#include "PasswordRecord.h"
#include "data/PgLink.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUuid>
#include <algorithm>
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
const QString KeyTodaySplit = QStringLiteral("TODAY_SPLIT");
const QString KeyCalendarFolder = QStringLiteral("KALENDAR_FOLDER");
const QString KeyCalendarId = QStringLiteral("KALENDAR_ID");
const QString KeyOfficeName = QStringLiteral("NAZIV_KANCELARIJE");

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

QString programFolder() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/'); }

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

// Why the store could not be read, or empty. QSettings reads a file that
// exists but cannot be opened as an empty one, so that is checked here; a
// format error it reports only to the first object that parses the file,
// which in the program is this one.
QString readFailure(const QSettings &key)
{
    switch (key.status()) {
    case QSettings::FormatError: return QStringLiteral("sadrzaj nije ispravnog oblika");
    case QSettings::AccessError: return QStringLiteral("pristup nije dozvoljen");
    case QSettings::NoError: break;
    }
#ifndef Q_OS_WIN
    const QFileInfo info(key.fileName());
    QFile file(key.fileName());
    if (info.exists() && (!info.isFile() || !file.open(QIODevice::ReadOnly)))
        return QStringLiteral("datoteka ne moze da se procita");
#endif
    return QString();
}

QString storeName(const QSettings &key)
{
#ifdef Q_OS_WIN
    return key.fileName();
#else
    return QDir::toNativeSeparators(key.fileName());
#endif
}

// A size that is not positive takes the default; none is smaller than a
// usable window or larger than the room there is (when that is known).
qint32 fitted(qint32 value, qint32 fallback, qint32 minimum, int room)
{
    if (value <= 0)
        value = fallback;
    if (room <= 0)
        return std::max(value, minimum);
    return std::clamp(value, std::min(minimum, room), room);
}

} // namespace

DOptions::DOptions(const QString &keyPath, const Installation &installation)
    : m_keyPath(keyPath), m_installation(installation)
{
    Load();
}

void DOptions::Load()
{
    const auto key = openKey(m_keyPath);
    m_storeName = storeName(*key);
    const QString failure = readFailure(*key);
    m_loadError = failure.isEmpty()
                      ? QString()
                      : QStringLiteral("Podesavanja programa (%1) ne mogu da se procitaju: %2. Program se zatvara "
                                       "bez izmena, da ne bi radio bez zapamcene lozinke ni prepisao podesavanja. "
                                       "Popravite prava pristupa toj datoteci ili vratite njenu ispravnu kopiju.")
                            .arg(m_storeName, failure);
    // Relative names are appended directly to the program folder, so it must
    // end with a separator even when someone edited the value by hand.
    PUTANJA_PROGRAMA = withTrailingSeparator(key->value(KeyProgram, programFolder()).toString());
    PUTANJA_BAZE = key->value(KeyDatabase, PUTANJA_PROGRAMA + QStringLiteral("vestara.mdb")).toString();
    // A fresh installation opens the dashboard filling the frame, not at 700x480 in its corner.
    WINDOW_STATE = key->value(KeyWindowState, QStringLiteral("MAXIMIZED")).toString();
    m_pass = key->value(KeyPass, PasswordRecord::noPasswordMarker()).toString();
    MAIN_WIDTH = readInteger(*key, KeyWidth, 700);
    MAIN_HEIGHT = readInteger(*key, KeyHeight, 480);
    DAYS_TO_WATCH = readInteger(*key, KeyDays, 3);
    MINUTES_TO_WATCH = readInteger(*key, KeyMinutes, 30);
    BACKUP_DAYS = readInteger(*key, KeyBackupDays, 7);
    TODAY_SPLIT = readInteger(*key, KeyTodaySplit, 500);
    KALENDAR_FOLDER = key->value(KeyCalendarFolder).toString();
    KALENDAR_ID = key->value(KeyCalendarId).toString();
    NAZIV_KANCELARIJE = key->value(KeyOfficeName).toString();

    // Anything else that is not shaped as a record is a password an older
    // version kept in clear: it stays valid, but only its hash is kept from
    // here on, and Save stores that. A damaged record stays as it is.
    if (!m_pass.isEmpty() && m_pass != PasswordRecord::noPasswordMarker() && !PasswordRecord::looksLikeRecord(m_pass))
        m_pass = PasswordRecord::make(m_pass);
}

bool DOptions::Save()
{
    if (!m_loadError.isEmpty())
        return false;
    const auto key = openKey(m_keyPath);
    key->setValue(KeyProgram, PUTANJA_PROGRAMA);
    key->setValue(KeyDatabase, NEXT_DATABASE.isEmpty() ? PUTANJA_BAZE : NEXT_DATABASE);
    key->setValue(KeyWindowState, WINDOW_STATE);
    key->setValue(KeyPass, m_pass);
    key->setValue(KeyWidth, QString::number(MAIN_WIDTH));
    key->setValue(KeyHeight, QString::number(MAIN_HEIGHT));
    key->setValue(KeyDays, QString::number(DAYS_TO_WATCH));
    key->setValue(KeyMinutes, QString::number(MINUTES_TO_WATCH));
    key->setValue(KeyBackupDays, QString::number(BACKUP_DAYS));
    key->setValue(KeyTodaySplit, QString::number(TODAY_SPLIT));
    key->setValue(KeyCalendarFolder, KALENDAR_FOLDER);
    key->setValue(KeyCalendarId, KALENDAR_ID);
    key->setValue(KeyOfficeName, NAZIV_KANCELARIJE);
    key->sync();
    return key->status() == QSettings::NoError;
}

QString DOptions::SaveFailedMessage()
{
    return QStringLiteral("Podesavanja nije moguce sacuvati. Izmene vaze do izlaska iz programa.");
}

bool DOptions::EnsureOfficeId()
{
    if (!KALENDAR_ID.trimmed().isEmpty())
        return false;
    KALENDAR_ID = QUuid::createUuid().toString(QUuid::Id128);
    return true;
}

void DOptions::FitMainSize(const QSize &available)
{
    MAIN_WIDTH = fitted(MAIN_WIDTH, 700, 200, available.width());
    MAIN_HEIGHT = fitted(MAIN_HEIGHT, 480, 150, available.height());
}

bool DOptions::NoPassword() const
{
    if (!m_loadError.isEmpty())
        return false; // what was stored is unknown
    if (m_pass.isEmpty())
        return m_installation.fallbackPassword.isEmpty(); // nobody is locked out
    return m_pass == PasswordRecord::noPasswordMarker();
}

void DOptions::SetPassword(const QString &password)
{
    m_pass = password.isEmpty() ? PasswordRecord::noPasswordMarker() : PasswordRecord::make(password);
}

bool DOptions::PasswordDamaged() const
{
    const QString &inForce = m_pass.isEmpty() ? m_installation.fallbackPassword : m_pass;
    return PasswordRecord::looksLikeRecord(inForce) && !PasswordRecord::parse(inForce);
}

QString DOptions::PasswordDamagedMessage() const
{
    const QString which = m_pass.isEmpty() ? QStringLiteral("Rezervna lozinka instalacije (FallbackPassword)")
                                           : QStringLiteral("Zapamcena lozinka");
    return QStringLiteral("%1 je ostecena, pa prijava nije moguca. Lozinka se ponistava ovako: zatvorite program, "
                          "u podesavanjima (%2) postavite vrednost PASS na %3, ponovo pokrenite program i novu "
                          "lozinku zadajte u opcijama.")
        .arg(which, m_storeName, PasswordRecord::noPasswordMarker());
}

bool DOptions::PasswordMatches(const QString &password) const
{
    if (NoPassword() || PasswordDamaged() || !m_loadError.isEmpty())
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

bool DOptions::DatabaseOnServer() const { return PgLink::isServerUri(PUTANJA_BAZE); }
