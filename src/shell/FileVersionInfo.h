#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Reader of the Windows version resource of a PE file (program or library),
// on any system. It never throws and never reads outside the file: a
// truncated or malformed file simply leaves fields empty.

// The fixed part of the version resource, as stored in the file.
struct FixedFileInfo
{
    quint32 dwSignature = 0;
    quint32 dwStrucVersion = 0;
    quint32 dwFileVersionMS = 0;
    quint32 dwFileVersionLS = 0;
    quint32 dwProductVersionMS = 0;
    quint32 dwProductVersionLS = 0;
    quint32 dwFileFlagsMask = 0;
    quint32 dwFileFlags = 0;
    quint32 dwFileOS = 0;
    quint32 dwFileType = 0;
    quint32 dwFileSubtype = 0;
    quint32 dwFileDateMS = 0;
    quint32 dwFileDateLS = 0;
};

// Flag bits of the fixed part.
inline constexpr quint32 VS_FF_DEBUG = 0x01;
inline constexpr quint32 VS_FF_PRERELEASE = 0x02;
inline constexpr quint32 VS_FF_PATCHED = 0x04;
inline constexpr quint32 VS_FF_PRIVATEBUILD = 0x08;
inline constexpr quint32 VS_FF_INFOINFERRED = 0x10;
inline constexpr quint32 VS_FF_SPECIALBUILD = 0x20;

struct TFileVersionInfo
{
    QString FileType; // the system's descriptive name of the file's type
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTradeMarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString SpecialBuildStr;
    QString PrivateBuildStr;
    QString FileFunction; // FileTypeText of the fixed part
    bool DebugBuild = false;
    bool PreRelease = false;
    bool SpecialBuild = false;
    bool PrivateBuild = false;
    bool Patched = false;
    bool InfoInferred = false;
};

// Fills `info` from the file at `path`, emptying it first. Returns true when
// the file carries a version resource.
bool ReadFileVersionInfo(const QString &path, TFileVersionInfo &info);

// The same for a file already in memory (the type name stays empty).
bool ReadVersionInfoFromImage(const QByteArray &image, TFileVersionInfo &info);

QString FileTypeText(const FixedFileInfo &fixed);

// True when `flag` is set both in the flags mask and in the flags.
bool FileFlagSet(const FixedFileInfo &fixed, quint32 flag);
