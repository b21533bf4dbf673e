#pragma once
#include "Installation.h"

#include <QSize>
#include <QString>

// The program's settings: thirteen text values directly under one key of the
// current user (QSettings "Kalvora" / "Vestara 1.0": the registry on Windows,
// the native settings file elsewhere). Everything is read at construction
// and written back together by Save; nothing is written value by value.
class DOptions
{
public:
    static QString defaultKeyPath() { return QStringLiteral("Software\\Kalvora\\Vestara 1.0"); }

    explicit DOptions(const QString &keyPath = defaultKeyPath(),
                      const Installation &installation = Installation::forProgram());

    void Load();
    // Writes all thirteen values at once; false when the store could not be
    // written, and always after a failed Load, so that settings that could
    // not be read are never written over with defaults.
    bool Save();
    // What the user is told when Save fails: the changes hold until the program ends.
    static QString SaveFailedMessage();
    // Empty when the store was read; else, in Serbian, that it could not be
    // and where it is. The values then are only defaults and the stored
    // password is unknown, so the program must not run on them.
    QString LoadError() const { return m_loadError; }

    QString PUTANJA_PROGRAMA; // ends with a path separator
    QString PUTANJA_BAZE;
    QString WINDOW_STATE;
    qint32 MAIN_WIDTH = 700;
    qint32 MAIN_HEIGHT = 480;
    qint32 DAYS_TO_WATCH = 3;
    qint32 MINUTES_TO_WATCH = 30;
    // Days of daily database copies kept in "rezervne_kopije"; 0 takes none.
    qint32 BACKUP_DAYS = 7;
    // The today view's hearing pane: its share of the view's height, in
    // thousandths (the deadline pane has the rest).
    qint32 TODAY_SPLIT = 500;
    // The folder the calendar file is kept current in; empty: no calendar.
    QString KALENDAR_FOLDER;
    // The office's id in the calendar's UIDs: random, made once (EnsureOfficeId).
    QString KALENDAR_ID;
    // The office's name, on the printed lists and as the calendar's name.
    QString NAZIV_KANCELARIJE;

    // Makes KALENDAR_ID when there is none yet; true when it made one (the
    // caller saves, so the id outlives this run).
    bool EnsureOfficeId();

    // Brings a stored main window size that is not positive, or larger
    // than `available` (the screen's free area), back to one that shows.
    void FitMainSize(const QSize &available);

    // The stored password form, exactly as Save writes it: the no-password
    // marker, a password record, or empty (the fallback password applies).
    QString PASS() const { return m_pass; }
    bool NoPassword() const;
    // Empty text means no password; memory only until Save.
    void SetPassword(const QString &password);
    // Exact, case-sensitive; the only place a typed password is checked.
    bool PasswordMatches(const QString &password) const;
    // The password in force (PASS, or the fallback when PASS is empty) looks
    // like a record but cannot be read: no password can match it.
    bool PasswordDamaged() const;
    // Says so, and how to reset the password, in Serbian.
    QString PasswordDamagedMessage() const;

    // The database the next start opens, when the options chose another one;
    // empty: PUTANJA_BAZE. The running program stays on PUTANJA_BAZE (its
    // backups and calendar follow the connection it has), and Save writes
    // this one in its place.
    QString NEXT_DATABASE;
    // PUTANJA_BAZE names a database on a server, not a file.
    bool DatabaseOnServer() const;
    // The server password given at login: memory only, never saved.
    void SetServerPassword(const QString &password) { m_serverPassword = password; }

    // The password the connection is opened with: the server's, or the
    // installation's for a file.
    QString DatabasePassword() const { return DatabaseOnServer() ? m_serverPassword : m_installation.databasePassword; }
    QString keyPath() const { return m_keyPath; }

private:
    QString m_keyPath;
    Installation m_installation;
    QString m_pass;
    QString m_serverPassword;
    QString m_loadError;
    QString m_storeName; // the settings file, or the registry key on Windows
};
