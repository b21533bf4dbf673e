#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The stored form of the login password: a salted PBKDF2-HMAC-SHA256 hash
// as text, "pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>".
// The password itself is never kept.
namespace PasswordRecord {

inline constexpr int Iterations = 600000;
inline constexpr int SaltBytes = 16;
inline constexpr int HashBytes = 32;

// Stands for "no password is set"; no record can look like it.
QString noPasswordMarker();

struct Parts
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// The parts of a well-formed record; nothing for any other text.
std::optional<Parts> parse(const QString &record);

// True for text that starts as a record does ("pbkdf2-sha256$"). Such text
// that does not parse is a damaged record, never a password in clear.
bool looksLikeRecord(const QString &text);

// A record for `password` with a fresh salt from the system's secure generator.
QString make(const QString &password);
QString make(const QString &password, const QByteArray &salt, int iterations = Iterations);

// True when `password` hashes to the record's hash; compared in constant time.
bool matches(const QString &record, const QString &password);

// Compares without an early exit, so the time taken tells nothing about where they differ.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace PasswordRecord
