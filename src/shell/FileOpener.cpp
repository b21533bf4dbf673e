/*
 * Opens a local path with the system's default handler, unless a test has installed a replacement
 * function, which then receives every path instead.
 */
#include "FileOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace FileOpener {

namespace {
std::function<bool(const QString &)> &replacement()
{
    static std::function<bool(const QString &)> opener;
    return opener;
}
} // namespace

bool open(const QString &path)
{
    if (replacement())
        return replacement()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setOpener(std::function<bool(const QString &)> opener) { replacement() = std::move(opener); }

} // namespace FileOpener
