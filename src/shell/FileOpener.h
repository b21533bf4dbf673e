#pragma once
#include <QString>
#include <functional>

// Opens a file with the program the system associates with its type.
namespace FileOpener {

// False when the system could not open it.
bool open(const QString &path);

// Tests put a recorder here; an empty function restores the real opener.
void setOpener(std::function<bool(const QString &)> opener);

} // namespace FileOpener
