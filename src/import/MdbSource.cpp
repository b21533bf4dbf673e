/*
 * Reads a Jet or ACE database through the mdbtools library and hands its user tables out as rows
 * of QVariants. MdbSource::open checks the file in order (readable, signature, whole pages, opens,
 * non-empty catalog) and writes a message at the first failure. The library handle it keeps is
 * used by each table opened from it and closed when the source is destroyed, so a table must not
 * outlive its source. MdbTable fetches one row per next. It reads the values held in the row
 * first, then the memo and OLE values that live on other pages.
 */
#include "MdbSource.h"

#include "AccessFile.h"

#include <QDir>
#include <QFileInfo>
#include <list>
#include <mdbtools.h>

namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

QString damagedMessage(const QString &path)
{
    return QStringLiteral("Datoteka \"%1\" ne moze da se procita kao Access baza: ostecena je, skracena ili "
                          "zasticena lozinkom (sifrovana).")
        .arg(shown(path));
}

// Money and numeric become Decimal and are read below as the library's text, so no precision is
// lost to a double. Any type not listed is text.
SourceType sourceType(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL: return SourceType::Boolean;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX: return SourceType::Integer;
    case MDB_FLOAT:
    case MDB_DOUBLE: return SourceType::Real;
    case MDB_MONEY:
    case MDB_NUMERIC: return SourceType::Decimal;
    case MDB_DATETIME: return SourceType::DateTime;
    case MDB_BINARY:
    case MDB_OLE: return SourceType::Binary;
    default: return SourceType::Text; // text, memo, replication id
    }
}

// Takes a string the library allocated.
QString takeText(char *text)
{
    // Composed normal form turns a letter stored as base plus combining mark into one character.
    // The string is freed after copying, so only strings the library allocated may be passed.
    const QString result = QString::fromUtf8(text).normalized(QString::NormalizationForm_C);
    g_free(text);
    return result;
}

class MdbTable : public SourceTable
{
public:
    MdbTable(MdbHandle *mdb, MdbTableDef *table) : m_mdb(mdb), m_table(table)
    {
        for (unsigned i = 0; i < m_table->num_cols; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(m_table->columns, i));
            m_columns.append({QString::fromUtf8(col->name), sourceType(col->col_type)});
            // An OLE value is followed from the header the binding copies out.
            if (col->col_type == MDB_OLE) {
                auto &bound = m_oleBuffers.emplace_back();
                // The library writes each fetched OLE value's header into this buffer and its
                // length into the int. longValue follows that header to read the whole value.
                bound.bytes.resize(m_mdb->bind_size);
                mdb_bind_column(m_table, static_cast<int>(i) + 1, bound.bytes.data(), &bound.length);
            }
        }
        // Rewinding makes the first next() read the first row.
        mdb_rewind_table(m_table);
    }
    // Frees only the table definition; the library handle belongs to MdbSource.
    ~MdbTable() override { mdb_free_tabledef(m_table); }

    QString name() const override { return QString::fromUtf8(m_table->name); }
    QList<SourceColumn> columns() const override { return m_columns; }
    qint64 rowCount() const override { return m_table->num_rows; }
    QString error() const override { return m_error; }

    bool next(QVariantList &row) override
    {
        // End of rows. If it comes early, error() says so: a table claiming 100 rows that stops
        // after 60 reports both numbers.
        if (!mdb_fetch_row(m_table)) {
            if (m_read < rowCount())
                m_error =
                    QStringLiteral("Tabela \"%1\" kaze da ima %2 redova, a procitano je %3: datoteka je ostecena.")
                        .arg(name())
                        .arg(rowCount())
                        .arg(m_read);
            return false;
        }
        ++m_read;
        const int count = static_cast<int>(m_table->num_cols);
        // Every slot is overwritten below, so one list can be passed in for every row.
        row.resize(count);
        // Values that sit in the row itself first: following a memo or an
        // OLE value reads other pages.
        for (int i = 0; i < count; ++i)
            row[i] = fixedValue(column(i));
        for (int i = 0; i < count; ++i) {
            MdbColumn *col = column(i);
            // fixedValue left memo and OLE slots empty. Only the ones with a length are read now.
            if ((col->col_type == MDB_MEMO || col->col_type == MDB_OLE) && col->cur_value_len > 0)
                row[i] = longValue(col);
        }
        return true;
    }

private:
    MdbColumn *column(int i) const { return static_cast<MdbColumn *>(g_ptr_array_index(m_table->columns, i)); }

    QVariant fixedValue(MdbColumn *col) const
    {
        // A boolean lives in the row's null mask; the library leaves its
        // length at 0 for true.
        if (col->col_type == MDB_BOOL)
            return col->cur_value_len == 0;
        // For every other type, a zero length means null.
        const int start = col->cur_value_start;
        const int len = col->cur_value_len;
        if (len <= 0)
            return {};
        unsigned char *buf = m_mdb->pg_buf;
        switch (col->col_type) {
        case MDB_BYTE: return qint64(mdb_get_byte(buf, start));
        // The casts keep the sign. A 16-bit value with all bits set gives -1 rather than 65535
        // once widened to qint64.
        case MDB_INT: return qint64(qint16(mdb_get_int16(buf, start)));
        case MDB_LONGINT:
        case MDB_COMPLEX: return qint64(qint32(mdb_get_int32(buf, start)));
        case MDB_FLOAT: return double(mdb_get_single(buf, start));
        case MDB_DOUBLE:
        // A date-time is returned as the raw Jet double, not turned into a date here.
        case MDB_DATETIME: return mdb_get_double(buf, start);
        case MDB_MONEY: return takeText(mdb_money_to_string(m_mdb, start));
        case MDB_NUMERIC: return takeText(mdb_numeric_to_string(m_mdb, start, col->col_scale, col->col_prec));
        case MDB_REPID: return takeText(mdb_uuid_to_string(buf, start));
        case MDB_BINARY: return QByteArray(reinterpret_cast<const char *>(buf) + start, len);
        case MDB_MEMO:
        case MDB_OLE: return {};
        default: {
            const QString text = takeText(mdb_col_to_string(m_mdb, buf, start, col->col_type, len));
            // Empty text becomes null, as empty memo and OLE values do below.
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        }
    }

    QVariant longValue(MdbColumn *col) const
    {
        if (col->col_type == MDB_OLE) {
            size_t size = 0;
            // Uses the header bound to this column in the constructor. The returned buffer is
            // copied and then freed.
            void *data = mdb_ole_read_full(m_mdb, col, &size);
            const QByteArray bytes(static_cast<const char *>(data), static_cast<qsizetype>(size));
            g_free(data);
            return bytes.isEmpty() ? QVariant() : QVariant(bytes);
        }
        const QString text =
            takeText(mdb_col_to_string(m_mdb, m_mdb->pg_buf, col->cur_value_start, MDB_MEMO, col->cur_value_len));
        return text.isEmpty() ? QVariant() : QVariant(text);
    }

    MdbHandle *m_mdb;
    MdbTableDef *m_table;
    QList<SourceColumn> m_columns;
    struct Bound
    {
        std::vector<char> bytes;
        int length = 0;
    };
    std::list<Bound> m_oleBuffers; // stable addresses: the library keeps pointers to them
    qint64 m_read = 0;
    QString m_error;
};

} // namespace

struct MdbSource::Handle
{
    MdbHandle *mdb = nullptr;
};

std::unique_ptr<MdbSource> MdbSource::open(const QString &path, QString *message)
{
    const QFileInfo info(path);
    // The checks run from the cheapest up, so a missing file never reaches the signature read.
    if (!info.isFile() || !info.isReadable()) {
        *message = QStringLiteral("Datoteka \"%1\" ne postoji ili ne moze da se procita.").arg(shown(path));
        return nullptr;
    }
    const AccessFile::Format format = AccessFile::format(path);
    if (format == AccessFile::Format::None) {
        *message = QStringLiteral("Datoteka \"%1\" nije Access baza podataka.").arg(shown(path));
        return nullptr;
    }
    // A Jet file is whole pages; anything else was cut short on the way.
    const qint64 pageSize = format == AccessFile::Format::Jet3 ? 2048 : 4096;
    if (info.size() % pageSize != 0 || info.size() < 2 * pageSize) {
        *message = damagedMessage(path);
        return nullptr;
    }
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb) {
        *message = damagedMessage(path);
        return nullptr;
    }
    // A Jet 3 file keeps its text in the code page it names (1250 for
    // Serbian Latin); the library assumes 1252 unless told.
    if (mdb->f->jet_version == MDB_VER_JET3 && mdb->f->code_page != 0 && mdb->f->code_page != 1252) {
        // The variable is set only while the converter is rebuilt. Then its earlier value is put
        // back, or it is removed, so it doesn't carry over to later opens.
        const QByteArray before = qgetenv("MDB_JET3_CHARSET");
        qputenv("MDB_JET3_CHARSET", "CP" + QByteArray::number(mdb->f->code_page));
        mdb_iconv_close(mdb);
        mdb_iconv_init(mdb);
        if (before.isEmpty())
            qunsetenv("MDB_JET3_CHARSET");
        else
            qputenv("MDB_JET3_CHARSET", before);
    }
    // An empty catalog counts as damage too. The handle is closed here because nothing owns it
    // yet.
    if (!mdb_read_catalog(mdb, MDB_ANY) || mdb->num_catalog == 0) {
        mdb_close(mdb);
        *message = damagedMessage(path);
        return nullptr;
    }
    // From here the source owns the handle, and its destructor closes it.
    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb;
    return std::unique_ptr<MdbSource>(new MdbSource(std::move(handle)));
}

MdbSource::MdbSource(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

MdbSource::~MdbSource() { mdb_close(m_handle->mdb); }

// Only user tables are listed. System and hidden objects that mdb_is_user_table rejects are left
// out.
QStringList MdbSource::tableNames() const
{
    MdbHandle *m_mdb = m_handle->mdb;
    QStringList names;
    for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

// Takes the first table entry whose name matches exactly, case included. It returns null when
// there is none, or when the definition or its columns can't be read.
std::unique_ptr<SourceTable> MdbSource::openTable(const QString &name)
{
    MdbHandle *m_mdb = m_handle->mdb;
    for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || QString::fromUtf8(entry->object_name) != name)
            continue;
        MdbTableDef *table = mdb_read_table(entry);
        if (!table)
            return nullptr;
        if (!mdb_read_columns(table)) {
            // The definition is freed on failure, since no MdbTable exists yet to own it.
            mdb_free_tabledef(table);
            return nullptr;
        }
        return std::make_unique<MdbTable>(m_mdb, table);
    }
    return nullptr;
}
