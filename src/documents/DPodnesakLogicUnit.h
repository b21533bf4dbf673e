#pragma once
#include <QString>

class DQuery;

// The document of one filing or one template: where its file lies under the
// program folder and the few file operations the editors need. An editor
// command makes one, uses it and drops it; nothing is kept between commands.
//
//   dokumenti/<client>/<filing>.doc   a filing's document, one folder per client
//   sabloni/<template>.doc            a template's document; 0.doc is the blank one
//
// The base folder is PUTANJA_PROGRAMA; paths use the system's own separator.
// No operation shows anything: each says whether it succeeded.
class DPodnesakLogic
{
public:
    // Looks up the client of the filing's case through `query` (which is left
    // closed) and makes the client's folder when it is missing. A filing that
    // is not in the database gets no path: it has no document and every copy fails.
    static DPodnesakLogic CreateForPodnesak(int podnesakId, DQuery &query, const QString &basePath);
    // Touches neither the database nor the disk.
    static DPodnesakLogic CreateForSablon(int sablonId, const QString &basePath);

    // A file (not a folder) is at the document's path.
    bool DocumentExists() const;
    QString GetDocumentPath() const { return DocumentPath; }
    // Copies template `sablonId`'s file (0: the blank document) to the
    // document; false, and nothing changed, when the document already exists.
    bool CopyFromSablon(int sablonId) const;
    // Replaces the document by a copy of `sourcePath`. The new content is
    // written beside the document and renamed over it, so a failed copy
    // (unreadable source, full disk, folder not writable) leaves the old
    // document as it was. Choosing the document itself changes nothing and
    // counts as done.
    bool AttachDocument(const QString &sourcePath) const;
    // Copies the document to template `sablonId`'s file; false, and nothing
    // changed, when that file already exists.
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

    // The template file of `sablonId` under `basePath`.
    static QString SablonPath(const QString &basePath, int sablonId);

    qint32 PodnesakId = 0;
    qint32 KlijentId = 0;
    qint32 SablonId = 0;
    QString BasePath;
    QString DocumentPath;
};
