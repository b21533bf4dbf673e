#include "DPodnesakLogicUnit.h"

#include "data/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString underBase(const QString &basePath, const QString &relative)
{
    return QDir::toNativeSeparators(QDir(basePath).filePath(relative));
}

// A copy that never replaces `target`. QFile::copy writes a temporary file
// beside the target and renames it, and refuses an existing target.
bool copyNew(const QString &source, const QString &target)
{
    if (source.isEmpty() || target.isEmpty())
        return false;
    return QFile::copy(source, target);
}

bool sameFile(const QString &a, const QString &b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

} // namespace

DPodnesakLogic DPodnesakLogic::CreateForPodnesak(int podnesakId, DQuery &query, const QString &basePath)
{
    DPodnesakLogic logic;
    logic.PodnesakId = podnesakId;
    logic.BasePath = basePath;
    query.close();
    query.setSql(QStringLiteral("SELECT Predmet.ID_Klijenta FROM Predmet INNER JOIN Podnesak ON Predmet.ID_Predmeta = "
                                "Podnesak.ID_Predmeta WHERE Podnesak.ID_Podneska=") +
                 QString::number(podnesakId));
    query.open();
    const bool found = !query.eof();
    if (found)
        logic.KlijentId = query.fieldByName(QStringLiteral("ID_Klijenta")).toInt();
    query.close();
    if (!found)
        return logic;

    const QString client = QString::number(logic.KlijentId);
    logic.DocumentPath = underBase(basePath, QStringLiteral("dokumenti/%1/%2.doc").arg(client).arg(podnesakId));
    // One level only: "dokumenti" belongs to the installation. A failure shows
    // later as a failing copy.
    QDir documents(QDir(basePath).filePath(QStringLiteral("dokumenti")));
    if (documents.exists() && !documents.exists(client))
        documents.mkdir(client);
    return logic;
}

DPodnesakLogic DPodnesakLogic::CreateForSablon(int sablonId, const QString &basePath)
{
    DPodnesakLogic logic;
    logic.SablonId = sablonId;
    logic.BasePath = basePath;
    logic.DocumentPath = SablonPath(basePath, sablonId);
    return logic;
}

QString DPodnesakLogic::SablonPath(const QString &basePath, int sablonId)
{
    return underBase(basePath, QStringLiteral("sabloni/%1.doc").arg(sablonId));
}

bool DPodnesakLogic::DocumentExists() const { return !DocumentPath.isEmpty() && QFileInfo(DocumentPath).isFile(); }

bool DPodnesakLogic::CopyFromSablon(int sablonId) const
{
    return copyNew(SablonPath(BasePath, sablonId), DocumentPath);
}

bool DPodnesakLogic::CopyToSablon(int sablonId) const
{
    return DocumentExists() && copyNew(DocumentPath, SablonPath(BasePath, sablonId));
}

QString DPodnesakLogic::MissingFolder() const
{
    if (DocumentPath.isEmpty())
        return QString();
    const QString folder =
        QDir(BasePath).filePath(PodnesakId != 0 ? QStringLiteral("dokumenti") : QStringLiteral("sabloni"));
    return QFileInfo(folder).isDir() ? QString() : QDir::toNativeSeparators(folder);
}

QString DPodnesakLogic::LockFile() const
{
    if (DocumentPath.isEmpty())
        return QString();
    const QFileInfo document(DocumentPath);
    const QString name = document.fileName();
    // Word's owner file keeps "~$" and at most the last six characters of a long base name.
    const qsizetype baseLength = document.completeBaseName().size();
    const QString wordName = QStringLiteral("~$") + name.mid(baseLength <= 6 ? 0 : baseLength == 7 ? 1 : 2);
    for (const QString &lock : {QStringLiteral(".~lock.") + name + u'#', wordName}) {
        const QString path = document.dir().filePath(lock);
        if (QFileInfo::exists(path))
            return QDir::toNativeSeparators(path);
    }
    return QString();
}

bool DPodnesakLogic::AttachDocument(const QString &sourcePath) const
{
    if (DocumentPath.isEmpty() || sourcePath.isEmpty() || !LockFile().isEmpty())
        return false;
    if (sameFile(sourcePath, DocumentPath))
        return true; // the document already is the chosen file; rewriting it could only lose it
    QFile source(sourcePath);
    if (!QFileInfo(sourcePath).isFile() || !source.open(QIODevice::ReadOnly))
        return false;
    // Written to a temporary file beside the document and renamed over it on
    // commit; anything short of a whole copy leaves the old document.
    QSaveFile target(DocumentPath);
    target.setDirectWriteFallback(false);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = source.read(buffer, sizeof buffer);
        if (got < 0) {
            target.cancelWriting();
            break;
        }
        if (got == 0)
            break;
        if (target.write(buffer, got) != got) {
            target.cancelWriting();
            break;
        }
    }
    return target.commit();
}
