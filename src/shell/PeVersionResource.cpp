/*
 * Locates the version resource in a PE image held in memory. parseHeaders checks the signatures
 * and records where the section table is and the resource directory's address. Image::offsetOf
 * maps such addresses to file offsets, and find walks the resource tree with directoryEntry and
 * slices the data entry it reaches. Every read goes through Reader, which returns nothing rather
 * than read past the end, so a short or malformed file gives an empty result.
 */
#include "PeVersionResource.h"

#include <QtEndian>
#include <optional>

namespace PeVersionResource {

namespace {

constexpr quint32 ResourceTypeVersion = 16;
constexpr quint32 HighBit = 0x80000000u;

class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool has(qint64 offset, qint64 length) const
    {
        // Compared as length <= size - offset rather than offset + length <= size, so that no sum
        // can overflow.
        return offset >= 0 && length >= 0 && offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }
    std::optional<quint16> u16(qint64 offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        return qFromLittleEndian<quint16>(m_bytes.data() + offset);
    }
    std::optional<quint32> u32(qint64 offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        return qFromLittleEndian<quint32>(m_bytes.data() + offset);
    }
    QByteArrayView slice(qint64 offset, qint64 length) const
    {
        return has(offset, length) ? m_bytes.sliced(offset, length) : QByteArrayView();
    }

private:
    QByteArrayView m_bytes;
};

struct Section
{
    quint32 virtualAddress;
    quint32 virtualSize;
    quint32 rawSize;
    quint32 rawOffset;
};

struct Image
{
    Reader file;
    qint64 sectionTable = 0;
    int sectionCount = 0;
    quint32 resourceRva = 0;

    std::optional<Section> section(int index) const
    {
        // Each section header is 40 bytes. The fields read are its virtual size (+8), virtual
        // address (+12), raw size (+16) and raw file offset (+20).
        const qint64 at = sectionTable + qint64(index) * 40;
        const auto vsize = file.u32(at + 8), va = file.u32(at + 12), raw = file.u32(at + 16), ptr = file.u32(at + 20);
        if (!vsize || !va || !raw || !ptr)
            return std::nullopt;
        return Section{*va, *vsize, *raw, *ptr};
    }

    // File offset of a relative virtual address; only bytes stored in the file count.
    std::optional<qint64> offsetOf(quint32 rva) const
    {
        for (int i = 0; i < sectionCount; ++i) {
            const auto s = section(i);
            if (!s)
                return std::nullopt;
            // Only the raw size counts, so a section's zero-filled tail has no file offset.
            // Example: virtual address 0x1000, raw size 0x200, raw offset 0x400; rva 0x1010 gives
            // 0x410, while rva 0x1200 gives nothing.
            if (rva >= s->virtualAddress && qint64(rva) - s->virtualAddress < s->rawSize)
                return qint64(s->rawOffset) + (rva - s->virtualAddress);
        }
        return std::nullopt;
    }
};

std::optional<Image> parseHeaders(QByteArrayView bytes)
{
    Image image{Reader(bytes)};
    const Reader &file = image.file;
    if (file.u16(0) != quint16(0x5A4D)) // "MZ"
        return std::nullopt;
    const auto peOffset = file.u32(0x3C);
    if (!peOffset || file.u32(*peOffset) != quint32(0x00004550)) // "PE\0\0"
        return std::nullopt;
    const qint64 coff = qint64(*peOffset) + 4;
    const auto sections = file.u16(coff + 2);
    const auto optionalSize = file.u16(coff + 16);
    const qint64 optional = coff + 20;
    const auto magic = file.u16(optional);
    if (!sections || !optionalSize || !magic)
        return std::nullopt;
    qint64 countAt = 0;
    if (*magic == 0x10B)
        countAt = optional + 92; // PE32
    else if (*magic == 0x20B)
        countAt = optional + 108; // PE32+
    else
        return std::nullopt;
    image.sectionTable = optional + *optionalSize;
    image.sectionCount = *sections;
    const auto directoryCount = file.u32(countAt);
    // The resource directory is data directory 2, so three 8-byte entries (24 bytes) must follow
    // the count inside the optional header's stated size. Otherwise resourceRva stays 0 and find
    // returns empty.
    if (directoryCount && *directoryCount > 2 && countAt + 4 + 24 <= optional + *optionalSize) {
        if (const auto rva = file.u32(countAt + 4 + 2 * 8))
            image.resourceRva = *rva;
    }
    return image;
}

// The entry of a resource directory with the given id, or its first entry.
std::optional<quint32> directoryEntry(const Reader &file, qint64 directory, std::optional<quint32> wantedId)
{
    // The 16-byte directory header counts named entries at 12 and id entries at 14. The 8-byte
    // entries, each a name or id followed by a target, come after it.
    const auto named = file.u16(directory + 12), ids = file.u16(directory + 14);
    if (!named || !ids)
        return std::nullopt;
    const int count = *named + *ids;
    for (int i = 0; i < count; ++i) {
        const qint64 entry = directory + 16 + qint64(i) * 8;
        const auto name = file.u32(entry), target = file.u32(entry + 4);
        if (!name || !target)
            return std::nullopt;
        // Named entries carry the high bit, so they never match a wanted id. With no id wanted,
        // the first entry of either kind is taken.
        if (!wantedId || (!(*name & HighBit) && *name == *wantedId))
            return *target;
    }
    return std::nullopt;
}

} // namespace

bool isPortableExecutable(QByteArrayView image) { return parseHeaders(image).has_value(); }

QByteArrayView find(QByteArrayView bytes)
{
    const auto image = parseHeaders(bytes);
    if (!image || image->resourceRva == 0)
        return {};
    const auto base = image->offsetOf(image->resourceRva);
    if (!base)
        return {};
    const Reader &file = image->file;

    // Three levels: type, name, language; the first two must lead to
    // subdirectories, the last to a data entry.
    qint64 at = *base;
    const std::optional<quint32> wanted[3] = {ResourceTypeVersion, std::nullopt, std::nullopt};
    for (int level = 0; level < 3; ++level) {
        const auto target = directoryEntry(file, at, wanted[level]);
        if (!target)
            return {};
        const bool isDirectory = *target & HighBit;
        if (isDirectory != (level < 2))
            return {};
        // Targets are offsets from the resource directory's start, not addresses. The loop makes
        // three passes at most, so an entry pointing back to its own directory cannot make it
        // loop.
        at = *base + (*target & ~HighBit);
    }
    // The data entry holds an image-relative address, so its bytes are found through the section
    // table again.
    const auto dataRva = file.u32(at), dataSize = file.u32(at + 4);
    if (!dataRva || !dataSize)
        return {};
    const auto dataOffset = image->offsetOf(*dataRva);
    if (!dataOffset)
        return {};
    // The view points into the caller's bytes, which must outlive it. A size reaching past the
    // file's end gives an empty view.
    return file.slice(*dataOffset, *dataSize);
}

} // namespace PeVersionResource
