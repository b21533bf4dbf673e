/*
 * Tells a Jet or ACE database from its first 0x15 bytes: a signature text at offset 4 and a
 * version byte at 0x14. It also names each format for messages and derives the path of the SQLite
 * database made beside the file.
 */
#include "AccessFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AccessFile {

Format format(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Format::None;
    // A file that can't be opened, or that is shorter than these bytes, is no database.
    const QByteArray head = f.read(0x15);
    if (head.size() < 0x15)
        return Format::None;
    const QByteArray magic = head.mid(4, 15);
    if (magic != "Standard Jet DB" && magic != "Standard ACE DB")
        return Format::None;
    // Only version bytes 0 and 1 are told apart. Any other value behind a valid signature counts
    // as ACE.
    switch (static_cast<unsigned char>(head.at(0x14))) {
    case 0x00: return Format::Jet3;
    case 0x01: return Format::Jet4;
    default: return Format::Ace;
    }
}

QString formatName(Format format)
{
    switch (format) {
    case Format::Jet3: return QStringLiteral("Jet 3 (Access 97)");
    case Format::Jet4: return QStringLiteral("Jet 4 (Access 2000-2003)");
    case Format::Ace: return QStringLiteral("ACE (Access 2007 i noviji)");
    case Format::None: break;
    }
    return QStringLiteral("nije Access baza");
}

QString newDatabasePath(const QString &accessPath)
{
    // completeBaseName drops only the last suffix, so "a.b.mdb" becomes "a.b.sqlite" in the same
    // folder.
    const QFileInfo info(accessPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".sqlite"));
}

} // namespace AccessFile
