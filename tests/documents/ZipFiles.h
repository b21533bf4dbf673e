/*
 * Lets the tests build and inspect zip archives directly through libzip, independent of the
 * program's own zip code. entries opens an archive read-only and returns each entry's name,
 * content, method, CRC and compressed size. entry looks one name up in that list. write creates or
 * truncates an archive and adds each buffer as a deflated entry; libzip reads the buffers only
 * when the archive is closed.
 */
#pragma once
// Reading and writing zip archives in the tests, straight through libzip.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <zip.h>

namespace ZipFiles {

// One archive member: method is libzip's compression method code, crc and compressedSize are as
// stored in the archive's directory.
struct Entry
{
    QString name;
    QByteArray data;
    quint16 method = 0;
    quint32 crc = 0;
    quint64 compressedSize = 0;
};

// Every entry in the archive's order; empty when it cannot be read.
inline QList<Entry> entries(const QString &path)
{
    QList<Entry> found;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return found;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        // Only the metadata is filled here; data stays empty if the entry cannot be opened.
        Entry entry{QString::fromUtf8(stat.name), QByteArray(), stat.comp_method, stat.crc, stat.comp_size};
        if (zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            entry.data.resize(qsizetype(stat.size));
            // A short read clears the data, so a damaged entry is still listed but with empty
            // content.
            if (stat.size > 0 && zip_fread(file, entry.data.data(), stat.size) != zip_int64_t(stat.size))
                entry.data.clear();
            zip_fclose(file);
        }
        found << entry;
    }
    // Discarding closes the read-only archive without writing anything back.
    zip_discard(archive);
    return found;
}

inline QByteArray entry(const QString &path, const QString &name)
{
    // Reads and decompresses every entry just to find one. With duplicate names, the first in
    // archive order wins.
    for (const Entry &e : entries(path))
        if (e.name == name)
            return e.data;
    // A missing name gives a null array, the same as an entry with no content.
    return QByteArray();
}

// Writes a new archive of the given entries, deflated.
inline bool write(const QString &path, const QList<QPair<QString, QByteArray>> &content)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &[name, data] : content) {
        // The last argument 0 means libzip does not take ownership of the bytes, so `content` must
        // outlive zip_close below.
        zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that was not added still belongs to the caller and must be freed here.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // Entries are actually compressed and written here, so a write error shows up only in this
    // result.
    return zip_close(archive) == 0;
}

} // namespace ZipFiles
