/*
 * Writes and checks salted PBKDF2-SHA256 password records. make draws a salt, derives the hash and
 * joins scheme, iteration count, salt and hash with '$'. parse splits a record back and rejects
 * any field out of shape. matches re-derives with the parsed salt and count and compares using
 * constantTimeEquals.
 */
#include "PasswordRecord.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace PasswordRecord {

namespace {
const QString Scheme = QStringLiteral("pbkdf2-sha256");
// Records outside these counts are not ones we wrote: a higher count would
// stall the login for minutes, a lower one makes the hash cheap to guess.
constexpr int MinIterations = 100000;
constexpr int MaxIterations = 10000000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    // The output length is fixed at HashBytes, so it can be compared byte for byte with a parsed
    // hash of that size.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              HashBytes);
}

std::optional<QByteArray> strictBase64(const QString &text, int expectedBytes)
{
    // Abort mode rejects any character outside Base64 instead of skipping it, and the size check
    // rejects a field of the wrong length, e.g. a 12-byte salt.
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != expectedBytes)
        return std::nullopt;
    return result.decoded;
}
} // namespace

QString noPasswordMarker() { return QStringLiteral("BEZ_LOZINKE"); }

std::optional<Parts> parse(const QString &record)
{
    // Splitting on '$' is unambiguous because Base64 text never contains '$'; empty fields still
    // count, so "pbkdf2-sha256$$a$b" has four fields and fails on the count.
    const QStringList fields = record.split(u'$');
    if (fields.size() != 4 || fields[0] != Scheme)
        return std::nullopt;
    bool ok = false;
    const int iterations = fields[1].toInt(&ok, 10);
    if (!ok || iterations < MinIterations || iterations > MaxIterations)
        return std::nullopt;
    const auto salt = strictBase64(fields[2], SaltBytes);
    const auto hash = strictBase64(fields[3], HashBytes);
    if (!salt || !hash)
        return std::nullopt;
    return Parts{iterations, *salt, *hash};
}

bool looksLikeRecord(const QString &text) { return text.startsWith(Scheme + u'$'); }

QString make(const QString &password, const QByteArray &salt, int iterations)
{
    return Scheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(derive(password, salt, iterations).toBase64());
}

QString make(const QString &password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // SaltBytes / 4 = 4 words of 32 bits, which fill all 16 salt bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / 4);
    return make(password, salt, Iterations);
}

bool matches(const QString &record, const QString &password)
{
    const auto parts = parse(record);
    if (!parts)
        return false;
    return constantTimeEquals(derive(password, parts->salt, parts->iterations), parts->hash);
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace PasswordRecord
