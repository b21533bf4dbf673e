#pragma once
#include <QString>

// An Access (Jet) database file told by its signature: the page size and
// the format follow from the version byte at offset 0x14.
namespace AccessFile {

enum class Format { None, Jet3, Jet4, Ace };

Format format(const QString &path);
QString formatName(Format format);

// "vestara.mdb" -> "vestara.sqlite": the new database beside the old file.
QString newDatabasePath(const QString &accessPath);

} // namespace AccessFile
