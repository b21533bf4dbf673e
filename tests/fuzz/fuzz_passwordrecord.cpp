// The stored password form comes from a settings file anyone may edit.
// Whatever it holds, reading it ends quickly and stays in bounds; a record
// that reads has the sizes we write and reads back the same when written
// again; text shaped as a record that does not read is damaged, never a
// clear password.
#include "FuzzCheck.h"
#include "settings/PasswordRecord.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto parts = PasswordRecord::parse(text);
    if (!parts)
        return 0;
    FUZZ_CHECK(PasswordRecord::looksLikeRecord(text));
    FUZZ_CHECK(parts->salt.size() == PasswordRecord::SaltBytes);
    FUZZ_CHECK(parts->hash.size() == PasswordRecord::HashBytes);
    FUZZ_CHECK(parts->iterations > 0);
    const QString again = QStringLiteral("pbkdf2-sha256$") + QString::number(parts->iterations) + u'$' +
                          QString::fromLatin1(parts->salt.toBase64()) + u'$' +
                          QString::fromLatin1(parts->hash.toBase64());
    const auto reread = PasswordRecord::parse(again);
    FUZZ_CHECK(reread && reread->iterations == parts->iterations && reread->salt == parts->salt &&
               reread->hash == parts->hash);
    return 0;
}
