/*
 * Reads the version resource of a PE image without Windows calls. PeVersionResource::find locates
 * the resource bytes and VersionBlock::parse turns them into a tree. fillStrings copies the named
 * entries of one string table, and fillFixed decodes the root block's value into flags and a type
 * text. ReadFileVersionInfo maps or reads the file first and adds the system's type description.
 */
#include "FileVersionInfo.h"

#include "PeVersionResource.h"
#include "VersionBlock.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QtEndian>
#include <array>

namespace {

constexpr quint32 FixedSignature = 0xFEEF04BD;

FixedFileInfo readFixed(QByteArrayView bytes)
{
    // Thirteen little-endian 32-bit words, in the order of FixedFileInfo's fields; fillFixed has
    // already checked that 52 bytes are there.
    std::array<quint32, 13> words{};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = qFromLittleEndian<quint32>(bytes.data() + i * 4);
    return FixedFileInfo{words[0], words[1], words[2], words[3],  words[4],  words[5], words[6],
                         words[7], words[8], words[9], words[10], words[11], words[12]};
}

// The string table named by the first translation the file holds; when it
// names none the file has (or there is no translation), the first table.
const VersionBlock *stringTable(const VersionBlock &root)
{
    const VersionBlock *tables = root.find(QStringLiteral("\\StringFileInfo"));
    if (!tables || tables->children.isEmpty())
        return nullptr;
    if (const VersionBlock *translation = root.find(QStringLiteral("\\VarFileInfo\\Translation"))) {
        // The Translation value is a list of 4-byte pairs, a 16-bit language and then a 16-bit
        // code page; a trailing fragment shorter than 4 bytes is ignored.
        const QByteArrayView pairs = translation->value;
        for (qsizetype at = 0; at + 4 <= pairs.size(); at += 4) {
            const quint16 language = qFromLittleEndian<quint16>(pairs.data() + at);
            const quint16 codePage = qFromLittleEndian<quint16>(pairs.data() + at + 2);
            // Each pair becomes the 8-digit lowercase hex name of a string table, e.g. language
            // 0x0409 and code page 0x04B0 give "040904b0".
            const QString name =
                QStringLiteral("%1%2").arg(language, 4, 16, QLatin1Char('0')).arg(codePage, 4, 16, QLatin1Char('0'));
            if (const VersionBlock *table = tables->find(name))
                return table;
        }
    }
    return &tables->children.first();
}

void fillStrings(const VersionBlock &root, TFileVersionInfo &info)
{
    const VersionBlock *table = stringTable(root);
    if (!table)
        return;
    const std::pair<const char *, QString *> strings[] = {
        {"CompanyName", &info.CompanyName},           {"FileDescription", &info.FileDescription},
        {"FileVersion", &info.FileVersion},           {"InternalName", &info.InternalName},
        {"LegalCopyright", &info.LegalCopyright},     {"LegalTrademarks", &info.LegalTradeMarks},
        {"OriginalFilename", &info.OriginalFileName}, {"ProductName", &info.ProductName},
        {"ProductVersion", &info.ProductVersion},     {"Comments", &info.Comments},
        {"SpecialBuild", &info.SpecialBuildStr},      {"PrivateBuild", &info.PrivateBuildStr},
    };
    for (const auto &[name, field] : strings) {
        // A string entry is text whatever its type word says (some tools write 0).
        if (const VersionBlock *node = table->find(QLatin1String(name)))
            *field = node->text;
    }
}

void fillFixed(const VersionBlock &root, TFileVersionInfo &info)
{
    // Fewer than 52 bytes cannot hold the thirteen words, so readFixed is reached only with enough
    // data.
    if (root.value.size() < qsizetype(sizeof(quint32) * 13))
        return;
    const FixedFileInfo fixed = readFixed(root.value);
    // A value without the signature is not taken as the fixed part: every flag stays false and
    // FileFunction stays empty.
    if (fixed.dwSignature != FixedSignature)
        return;
    info.DebugBuild = FileFlagSet(fixed, VS_FF_DEBUG);
    info.PreRelease = FileFlagSet(fixed, VS_FF_PRERELEASE);
    info.SpecialBuild = FileFlagSet(fixed, VS_FF_SPECIALBUILD);
    info.PrivateBuild = FileFlagSet(fixed, VS_FF_PRIVATEBUILD);
    info.Patched = FileFlagSet(fixed, VS_FF_PATCHED);
    info.InfoInferred = FileFlagSet(fixed, VS_FF_INFOINFERRED);
    info.FileFunction = FileTypeText(fixed);
}

} // namespace

bool ReadVersionInfoFromImage(const QByteArray &image, TFileVersionInfo &info)
{
    // Reset first, so a failed read leaves no fields from an earlier call.
    info = TFileVersionInfo{};
    const QByteArrayView resource = PeVersionResource::find(image);
    if (resource.isEmpty())
        return false;
    const auto root = VersionBlock::parse(resource);
    if (!root)
        return false;
    fillStrings(*root, info);
    fillFixed(*root, info);
    return true;
}

bool ReadFileVersionInfo(const QString &path, TFileVersionInfo &info)
{
    info = TFileVersionInfo{};
    const QFileInfo fileInfo(path);
    if (!fileInfo.isFile())
        return false;
    // Taken before opening, so FileType is set even when the file cannot be opened or holds no
    // resource; it is cut to 80 characters.
    const QString typeName = QMimeDatabase().mimeTypeForFile(fileInfo).comment().left(80);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        info.FileType = typeName;
        return false;
    }
    // Mapped rather than read: the program's own file can be large.
    const qint64 size = file.size();
    // When the size is zero or mapping fails, the contents are read into memory instead.
    uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray image =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size) : file.readAll();
    const bool found = ReadVersionInfoFromImage(image, info);
    // Assigned after the image read, because ReadVersionInfoFromImage empties info first.
    info.FileType = typeName;
    return found;
}

QString FileTypeText(const FixedFileInfo &fixed)
{
    static const char *const drivers[] = {"Unknown Driver",  "Printer Driver",       "Keyboard Driver",
                                          "Language Driver", "Display Driver",       "Mouse Driver",
                                          "Network Driver",  "System Driver",        "InstallableDriver",
                                          "Sound Driver",    "Communications Driver"};
    static const char *const fonts[] = {"Unknown Font", "Raster Font", "Vector Font", "Truetype Font"};
    const quint32 subtype = fixed.dwFileSubtype;
    // Types 3 and 4 name the subtype from the tables above, and a subtype past a table's end gives
    // empty text; type 5 shows the subtype as 8 uppercase hex digits; 6 and unlisted values give
    // empty text.
    switch (fixed.dwFileType) {
    case 0: return QStringLiteral("Unknown");
    case 1: return QStringLiteral("Application");
    case 2: return QStringLiteral("DLL");
    case 3: return subtype < std::size(drivers) ? QLatin1String(drivers[subtype]) : QString();
    case 4: return subtype < std::size(fonts) ? QLatin1String(fonts[subtype]) : QString();
    case 5:
        return QStringLiteral("Virtual Defice Identifier = ") +
               QStringLiteral("%1").arg(subtype, 8, 16, QLatin1Char('0')).toUpper();
    case 7: return QStringLiteral("Static-link Library");
    default: return QString();
    }
}

bool FileFlagSet(const FixedFileInfo &fixed, quint32 flag)
{
    // A flag counts only when the mask marks it valid and the flags set it; e.g. flags 0x01 with
    // mask 0 gives false for VS_FF_DEBUG.
    return (fixed.dwFileFlagsMask & fixed.dwFileFlags & flag) != 0;
}
