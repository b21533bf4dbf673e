#include "FileOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace FileOpener {

namespace {
std::function<bool(const QString &)> &replacement()
{
    static std::function<bool(const QString &)> opener;
    return opener;
}

// The desktop's default program for a MIME type (its .desktop name), or an
// empty text when there is none; a null text when it cannot be asked.
QString defaultProgram(const QString &mimeType)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return QString();
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}
} // namespace

bool open(const QString &path)
{
    if (replacement())
        return replacement()(path);
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // The desktop's opener is started without waiting for it, so a file type
    // no program takes would fail unseen: ask for the program first.
    const QFileInfo file(path);
    if (file.isFile() && (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() ||
                          defaultProgram(QMimeDatabase().mimeTypeForFile(file).name()).isEmpty()))
        return false;
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool showInFolder(const QString &path) { return open(QFileInfo(path).absolutePath()); }

QString failureReason(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("Dokument ne postoji.");
    const QString suffix = file.suffix().isEmpty() ? file.fileName() : QStringLiteral(".") + file.suffix();
    const QString noProgram =
        QStringLiteral("Nijedan program nije povezan sa datotekama tipa %1. Instalirajte program za rad sa "
                       "tekstom (na primer LibreOffice Writer) ili ga povezite sa tim tipom datoteka.")
            .arg(suffix);
#ifdef Q_OS_WIN
    return QStringLiteral("Sistem nije uspeo da otvori dokument; mozda nijedan program nije povezan sa "
                          "datotekama tipa %1.")
        .arg(suffix);
#else
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return noProgram;
    const QString program = defaultProgram(QMimeDatabase().mimeTypeForFile(file).name());
    if (program.isEmpty())
        return noProgram;
    return QStringLiteral("Program povezan sa datotekama tipa %1 (%2) nije uspeo da otvori dokument.")
        .arg(suffix, program);
#endif
}

void setOpener(std::function<bool(const QString &)> opener) { replacement() = std::move(opener); }

} // namespace FileOpener
