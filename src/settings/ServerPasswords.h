#pragma once
#include <QString>
#include <memory>
#include <optional>

// The server passwords a user asked the program to remember ("Zapamti
// lozinku"): kept in the desktop's keyring, one per server location, never
// in the settings. Where there is no keyring (no desktop session), nothing
// is remembered and the password is asked at every login.
class ServerPasswords
{
public:
    virtual ~ServerPasswords() = default;
    virtual std::optional<QString> read(const QString &location) = 0;
    // False when the keyring would not take it.
    virtual bool store(const QString &location, const QString &password) = 0;
    virtual void forget(const QString &location) = 0;

    // The desktop keyring (qtkeychain), or what a test put in its place.
    static ServerPasswords &instance();
    static void setInstanceForTesting(ServerPasswords *replacement);
};
