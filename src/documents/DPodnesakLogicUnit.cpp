#include "DPodnesakLogicUnit.h"

#include "data/ReadQuery.h"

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

// The existing file of `stem` with one of the suffixes, else empty.
QString findDocument(const QString &stem)
{
    if (stem.isEmpty())
        return QString();
    for (const QString &suffix : DPodnesakLogic::Suffixes()) {
        const QString path = stem + u'.' + suffix;
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QString withDefaultSuffix(const QString &stem) { return stem.isEmpty() ? QString() : stem + QStringLiteral(".doc"); }

bool sameFile(const QString &a, const QString &b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

// Writes `source` to a temporary file beside `path` and renames it over
// `path` on commit; anything short of a whole copy leaves `path` as it was.
bool replaceBy(QFile &source, const QString &path)
{
    QSaveFile target(path);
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

} // namespace

DPodnesakLogic DPodnesakLogic::CreateForPodnesak(int podnesakId, ReadQuery &query, const QString &basePath)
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
    logic.DocumentStem = underBase(basePath, QStringLiteral("dokumenti/%1/%2").arg(client).arg(podnesakId));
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
    logic.DocumentStem = underBase(basePath, QStringLiteral("sabloni/%1").arg(sablonId));
    return logic;
}

const QStringList &DPodnesakLogic::Suffixes()
{
    static const QStringList suffixes{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt")};
    return suffixes;
}

QString DPodnesakLogic::SablonPath(const QString &basePath, int sablonId)
{
    const QString stem = underBase(basePath, QStringLiteral("sabloni/%1").arg(sablonId));
    const QString found = findDocument(stem);
    return found.isEmpty() ? withDefaultSuffix(stem) : found;
}

bool DPodnesakLogic::DocumentExists() const { return !findDocument(DocumentStem).isEmpty(); }

QString DPodnesakLogic::GetDocumentPath() const
{
    const QString found = findDocument(DocumentStem);
    return found.isEmpty() ? withDefaultSuffix(DocumentStem) : found;
}

QString DPodnesakLogic::PathFor(const QString &source) const
{
    const QString suffix = QFileInfo(source).suffix().toLower();
    return DocumentStem + u'.' + (Suffixes().contains(suffix) ? suffix : QStringLiteral("doc"));
}

bool DPodnesakLogic::CopyFromSablon(int sablonId) const
{
    if (DocumentStem.isEmpty() || DocumentExists())
        return false;
    const QString source = SablonPath(BasePath, sablonId);
    return copyNew(source, PathFor(source));
}

TemplateFill::Result DPodnesakLogic::FillFromSablon(int sablonId, const QHash<QString, QString> &values) const
{
    const QString source = SablonPath(BasePath, sablonId);
    if (DocumentStem.isEmpty() || DocumentExists() || TemplateFill::formatOf(source) == TemplateFill::Format::Other ||
        !QFileInfo(source).isFile()) {
        TemplateFill::Result copied;
        copied.ok = CopyFromSablon(sablonId);
        return copied;
    }
    return TemplateFill::fill(source, PathFor(source), values);
}

bool DPodnesakLogic::CopyToSablon(int sablonId) const
{
    const QString target = DPodnesakLogic::CreateForSablon(sablonId, BasePath).DocumentStem;
    if (!DocumentExists() || !findDocument(target).isEmpty())
        return false;
    const QString document = GetDocumentPath();
    return copyNew(document, target + u'.' + QFileInfo(document).suffix());
}

QString DPodnesakLogic::MissingFolder() const
{
    if (DocumentStem.isEmpty())
        return QString();
    const QString folder =
        QDir(BasePath).filePath(PodnesakId != 0 ? QStringLiteral("dokumenti") : QStringLiteral("sabloni"));
    return QFileInfo(folder).isDir() ? QString() : QDir::toNativeSeparators(folder);
}

QString DPodnesakLogic::LockFile() const
{
    if (DocumentStem.isEmpty())
        return QString();
    const QFileInfo document(GetDocumentPath());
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
    if (DocumentStem.isEmpty() || sourcePath.isEmpty() || !LockFile().isEmpty())
        return false;
    const QString old = findDocument(DocumentStem);
    if (!old.isEmpty() && sameFile(sourcePath, old))
        return true; // the document already is the chosen file; rewriting it could only lose it
    QFile source(sourcePath);
    if (!QFileInfo(sourcePath).isFile() || !source.open(QIODevice::ReadOnly))
        return false;
    const QString path = PathFor(sourcePath);
    if (!replaceBy(source, path))
        return false;
    // A document of another suffix goes once the new one is in place; when it
    // cannot, the new one goes instead, so that the record keeps one document.
    if (!old.isEmpty() && old != path && !QFile::remove(old)) {
        QFile::remove(path);
        return false;
    }
    return true;
}
