#pragma once
// What the document tests share: a program folder laid out as the
// installation leaves it (dokumenti/, sabloni/0.doc), file helpers, and a
// recorder in place of "open with the associated program".
#include "Records.h"
#include "TestSupport.h"
#include "ui/FileOpener.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

namespace DocumentTest {

inline const QByteArray Blank("prazan dokument\n");

// Writes `bytes` to `path`, making its folder when missing.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The content, or a null array when the file cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ProgramFolder
{
    TestSupport::TempProgramFolder folder;
    // As PUTANJA_PROGRAMA holds it: native separators, ending with one.
    QString base = QDir::toNativeSeparators(folder.path() + u'/');

    ProgramFolder()
    {
        QDir(folder.path()).mkpath(QStringLiteral("dokumenti"));
        QDir(folder.path()).mkpath(QStringLiteral("sabloni"));
        writeFile(path("sabloni/0.doc"), Blank);
    }
    // A file under the folder, with the system's separators.
    QString path(const QString &relative) const
    {
        return QDir::toNativeSeparators(QDir(folder.path()).filePath(relative));
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }
    // Every entry under the folder (files and folders), relative, sorted.
    QStringList entries() const
    {
        QStringList found;
        const QDir root(folder.path());
        QDirIterator it(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << root.relativeFilePath(it.next());
        found.sort();
        return found;
    }
};

// Records the paths the program asks the system to open.
struct OpenRecorder
{
    QStringList paths;
    OpenRecorder()
    {
        FileOpener::setOpener([this](const QString &path) {
            paths << path;
            return true;
        });
    }
    ~OpenRecorder() { FileOpener::setOpener({}); }
};

} // namespace DocumentTest
