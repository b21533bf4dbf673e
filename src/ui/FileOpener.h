#pragma once
#include <QString>
#include <functional>

// Opens a file with the program the system associates with its type.
namespace FileOpener {

// False when the system could not open it.
bool open(const QString &path);

// Shows the folder that holds `path` (in the system's file manager), through
// the same opener; false when that failed.
bool showInFolder(const QString &path);

// Why `path` could not be opened, in the user's words: a missing file, no
// program associated with its type (named by its extension), or the
// associated program that failed.
QString failureReason(const QString &path);

// Tests put a recorder here; an empty function restores the real opener.
void setOpener(std::function<bool(const QString &)> opener);

} // namespace FileOpener
