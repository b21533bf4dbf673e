#pragma once
#include "TemplateFill.h"

#include <QHash>
#include <QString>
#include <QStringList>

class ReadQuery;

// The document of one filing or one template: where its file lies under the
// program folder and the few file operations the editors need. An editor
// command makes one, uses it and drops it; nothing is kept between commands.
//
//   dokumenti/<client>/<filing>.<ext>   a filing's document, one folder per client
//   sabloni/<template>.<ext>            a template's document; 0.doc is the blank one
//
// A document is a .doc, .docx or .odt file and keeps its own suffix: a filing
// made from a .docx template is a .docx. A record's document is found by its
// id whatever the suffix (looked for in that order); one that does not exist
// yet is named .doc until a copy gives it the suffix of its source.
// The base folder is PUTANJA_PROGRAMA; paths use the system's own separator.
// No operation shows anything: each says whether it succeeded.
class DPodnesakLogic
{
public:
    // Looks up the client of the filing's case through `query` (which is left
    // closed) and makes the client's folder when it is missing. A filing that
    // is not in the database gets no path: it has no document and every copy fails.
    static DPodnesakLogic CreateForPodnesak(int podnesakId, ReadQuery &query, const QString &basePath);
    // Touches neither the database nor the disk.
    static DPodnesakLogic CreateForSablon(int sablonId, const QString &basePath);

    // The suffixes a document may have, in the order a record's document is looked for.
    static const QStringList &Suffixes();

    // A file (not a folder) is there for the record, with any of the suffixes.
    bool DocumentExists() const;
    // The record's document as it is now on disk; the .doc name when there is none.
    QString GetDocumentPath() const;
    // Copies template `sablonId`'s file (0: the blank document) to the
    // document, with the template's suffix; false, and nothing changed, when
    // the document already exists.
    bool CopyFromSablon(int sablonId) const;
    // As CopyFromSablon, but a .docx or .odt template has its fields filled
    // from `values` on the way (TemplateFill). A refused template leaves no document.
    TemplateFill::Result FillFromSablon(int sablonId, const QHash<QString, QString> &values) const;
    // Replaces the document by a copy of `sourcePath`, which keeps its suffix
    // when it is .doc, .docx or .odt (any other file becomes the .doc). The
    // new content is written beside the document and renamed over it, so a
    // failed copy (unreadable source, full disk, folder not writable) leaves
    // the old document as it was; the old file of another suffix is removed
    // only once the new one is in place, and when it cannot be, the new one
    // goes again. Choosing the document itself changes nothing and counts as done.
    bool AttachDocument(const QString &sourcePath) const;
    // Copies the document to template `sablonId`'s file, with the document's
    // suffix; false, and nothing changed, when that template has a file already.
    bool CopyToSablon(int sablonId) const;

    // The installation's folder that the document belongs under ("dokumenti"
    // for a filing, "sabloni" for a template) when it is not there, else
    // empty. It is not made here: an empty new folder would hide that the
    // documents it held are gone, or that the program folder is wrong.
    QString MissingFolder() const;
    // The lock file that an office suite keeps beside a document it has open
    // (".~lock.<name>#", or "~$" and the name), when one is there, else
    // empty. The system does not stop a file held open elsewhere from being
    // replaced, and the suite would later save its own copy over it.
    QString LockFile() const;

    // The template file of `sablonId` under `basePath`, whatever its suffix;
    // the .doc name when it has none.
    static QString SablonPath(const QString &basePath, int sablonId);

    qint32 PodnesakId = 0;
    qint32 KlijentId = 0;
    qint32 SablonId = 0;
    QString BasePath;
    // The document's path without its suffix ("<B>dokumenti/12/345"), formed
    // by the constructor and never changed; empty for a filing not stored.
    QString DocumentStem;

private:
    // The path the document takes when it is made from `source`.
    QString PathFor(const QString &source) const;
};
