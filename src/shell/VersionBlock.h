#pragma once
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// One node of a version resource: a key, a value and child nodes
// (VS_VERSIONINFO, StringFileInfo, string tables, strings, VarFileInfo).
struct VersionBlock
{
    QString key;
    bool isText = false;  // the type word is 1
    QByteArrayView value; // raw bytes for binary values
    QString text;         // the value read as text; for binary nodes too, up to the first zero
    QList<VersionBlock> children;

    // Parses the whole resource; nothing when even the root is unreadable.
    static std::optional<VersionBlock> parse(QByteArrayView resource);

    // Looks up a path like "\StringFileInfo\040904b0\CompanyName"; keys are
    // compared without regard to case. "\" is the root itself.
    const VersionBlock *find(const QString &path) const;
};
