#include "VersionBlock.h"

#include <QStringList>
#include <QtEndian>

namespace {

constexpr int MaxDepth = 6; // the real tree is four levels deep

qint64 align4(qint64 offset) { return (offset + 3) & ~qint64(3); }

quint16 u16(QByteArrayView bytes, qint64 offset) { return qFromLittleEndian<quint16>(bytes.data() + offset); }

// A UTF-16 text from `begin` up to its terminating zero or `end`; returns the
// offset just past the zero.
qint64 readText(QByteArrayView bytes, qint64 begin, qint64 end, QString &text)
{
    qint64 at = begin;
    QString result;
    while (at + 2 <= end) {
        const quint16 unit = u16(bytes, at);
        at += 2;
        if (unit == 0) {
            text = result;
            return at;
        }
        result.append(QChar(unit));
    }
    text = result;
    return at;
}

// Parses the node at `offset` in `bytes`, within [offset, limit).
std::optional<VersionBlock> parseAt(QByteArrayView bytes, qint64 offset, qint64 limit, int depth)
{
    if (depth > MaxDepth || offset + 6 > limit)
        return std::nullopt;
    const quint16 length = u16(bytes, offset);
    const quint16 valueLength = u16(bytes, offset + 2);
    const quint16 type = u16(bytes, offset + 4);
    if (length < 6 || offset + length > limit)
        return std::nullopt;
    const qint64 end = offset + length;

    VersionBlock block;
    block.isText = type == 1;
    const qint64 valueStart = align4(readText(bytes, offset + 6, end, block.key));
    qint64 valueEnd = valueStart;
    if (valueLength > 0 && valueStart < end) {
        // Compilers disagree on whether a text's count is in characters or
        // bytes; the text ends at its zero either way. A string entry may
        // also come with type 0, so a binary value is read as text as well.
        const qint64 textEnd = readText(bytes, valueStart, qMin(end, valueStart + 2 * qint64(valueLength)), block.text);
        if (block.isText) {
            valueEnd = textEnd;
        } else {
            valueEnd = qMin(end, valueStart + valueLength);
            block.value = bytes.sliced(valueStart, valueEnd - valueStart);
        }
    }
    for (qint64 child = align4(valueEnd); child + 6 <= end;) {
        const quint16 childLength = u16(bytes, child);
        if (childLength == 0)
            break;
        if (auto parsed = parseAt(bytes, child, end, depth + 1))
            block.children.append(std::move(*parsed));
        child = align4(child + childLength);
    }
    return block;
}

} // namespace

std::optional<VersionBlock> VersionBlock::parse(QByteArrayView resource)
{
    return parseAt(resource, 0, resource.size(), 0);
}

const VersionBlock *VersionBlock::find(const QString &path) const
{
    const VersionBlock *node = this;
    for (const QString &part : path.split(u'\\', Qt::SkipEmptyParts)) {
        const VersionBlock *next = nullptr;
        for (const VersionBlock &child : node->children) {
            if (child.key.compare(part, Qt::CaseInsensitive) == 0) {
                next = &child;
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}
