/*
 * Copies six fixed tables from an Access source into a new SQLite database that the schema tool
 * creates, then gives that database its final name. Import::run sets the order. First, openTables
 * matches every target table and column to the source by case-insensitive name, before any file is
 * made. Next, temporaryPath creates the empty database under a hidden name beside the target, and
 * copyInto fills it in one transaction, one table at a time, through bindValue. Rows that cannot
 * be copied are collected by report. The per-table id sets, filled in copy order, let child rows
 * check their parents and let checkDocuments work out the expected document paths. Last, finish
 * writes the report and renames the file.
 */
#include "OfficeImport.h"

#include "JetDate.h"
#include "Schema.h"
#include "data/DbError.h"
#include "data/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <cmath>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace OfficeImport {

namespace {

// Decides how bindValue converts and checks a column. Key and Parent must hold a whole number, and
// a Parent must also name a copied parent row. Integer may be empty but must fit 32 bits. Text,
// Memo and PlainText share one path and differ only by their maxLength.
enum class Kind { Key, Parent, Integer, Text, Memo, Bool, Date, PlainText };

struct TargetColumn
{
    const char *name;
    Kind kind;
    // Zero means no length check, as for the Memo columns.
    int maxLength = 0;
};

struct TargetTable
{
    const char *name;
    // Null for a table that has no Parent column, so the parent check is skipped.
    const char *parent; // the table whose key the Parent column holds
    std::vector<TargetColumn> columns;
};

// The schema tool's tables, in an order that copies each parent before its rows.
const std::vector<TargetTable> &targetTables()
{
    // The order matters: copyTable looks up a child's parent ids in sets filled by tables copied
    // earlier. For example, Predmet must come after Klijent, and Rok, Rociste and Podnesak after
    // Predmet. Result::tables also lists the tables in this order.
    static const std::vector<TargetTable> tables = {
        {"Klijent",
         nullptr,
         {{"ID_Klijenta", Kind::Key},
          {"Ime", Kind::Text, 50},
          {"Prezime", Kind::Text, 50},
          {"Naziv", Kind::Text, 50},
          {"Broj_licne_karte", Kind::Text, 255},
          {"Broj_pasosa", Kind::Text, 255},
          {"Adresa", Kind::Text, 255},
          {"Telefon", Kind::Text, 255},
          {"Ziro_racun", Kind::Text, 255},
          {"Napomena", Kind::Text, 255}}},
        {"Predmet",
         "Klijent",
         {{"ID_Predmeta", Kind::Key},
          {"ID_Klijenta", Kind::Parent},
          {"Poslovni_broj", Kind::Text, 50},
          {"Naziv", Kind::Text, 50},
          {"Datum_formiranja", Kind::PlainText, 255},
          {"Suprotna_strana", Kind::Text, 255},
          {"Nadlezni_sud", Kind::Text, 255},
          {"Sudija", Kind::Text, 255},
          {"Zavrsen", Kind::Bool},
          {"Izmirene_obaveze", Kind::Bool},
          {"Napomena", Kind::Memo}}},
        {"Rok",
         "Predmet",
         {{"ID_Roka", Kind::Key},
          {"ID_Predmeta", Kind::Parent},
          {"Datum", Kind::Date},
          {"Opis", Kind::Text, 255},
          {"Status", Kind::Bool}}},
        {"Rociste",
         "Predmet",
         {{"ID_Rocista", Kind::Key},
          {"ID_Predmeta", Kind::Parent},
          {"Datum", Kind::Date},
          {"Vreme", Kind::Date},
          {"Opis", Kind::Text, 255},
          {"Napomena", Kind::Memo},
          {"Odrzano", Kind::Bool},
          {"Alarm", Kind::Integer}}},
        {"Podnesak",
         "Predmet",
         {{"ID_Podneska", Kind::Key},
          {"ID_Predmeta", Kind::Parent},
          {"Ime_podneska", Kind::Text, 255},
          {"Datum_kreiranja", Kind::Date}}},
        {"Sablon",
         nullptr,
         {{"ID_Sablona", Kind::Key},
          {"Ime_sablona", Kind::Text, 50},
          {"Datum_kreiranja", Kind::Date},
          {"Opis", Kind::Text, 50}}},
    };
    return tables;
}

// A value as the report shows it: whole, dates decoded (and raw when they cannot be).
QString shownValue(const QVariant &value, SourceType type)
{
    // An invalid QVariant stands for an empty field of the row.
    if (!value.isValid())
        return QStringLiteral("(prazno)");
    switch (type) {
    case SourceType::DateTime: {
        const double raw = value.toDouble();
        const QString text = JetDate::toText(raw);
        // JetDate::toText gives an empty string for a value it cannot convert. The raw double is
        // then shown with 17 significant digits, which is enough to tell any two doubles apart.
        return text.isEmpty() ? QStringLiteral("(datum van opsega: %1)").arg(raw, 0, 'g', 17) : text;
    }
    case SourceType::Boolean: return value.toBool() ? QStringLiteral("Da") : QStringLiteral("Ne");
    case SourceType::Real: return QString::number(value.toDouble(), 'g', 17);
    // Binary data is shown only by its size, not its bytes.
    case SourceType::Binary: return QStringLiteral("(binarni podatak, %1 bajtova)").arg(value.toByteArray().size());
    default: return value.toString();
    }
}

bool toInteger(const QVariant &value, SourceType type, qint64 *out)
{
    bool ok = false;
    switch (type) {
    case SourceType::Integer: *out = value.toLongLong(&ok); return ok;
    case SourceType::Real: {
        const double d = value.toDouble();
        // 9.0e15 stays below 2^53, about 9.007e15, so every whole double up to this bound converts
        // to qint64 exactly.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e15) // beyond that a double holds no exact whole number
            return false;
        *out = static_cast<qint64>(d);
        return static_cast<double>(*out) == d;
    }
    case SourceType::Text:
    case SourceType::Decimal: *out = value.toString().trimmed().toLongLong(&ok); return ok;
    default: return false;
    }
}

// A row that was refused, kept until reportText writes it out.
struct ReportedRow
{
    QString table;
    qint64 number = 0; // the row's place in its table, from 1
    QString reason;
    // One "name = value" entry for every source column, including columns that have no target.
    QStringList fields;
};

// Runs SQL text, which may hold several statements separated by semicolons, and keeps the message
// of the last failure for the caller.
class Writer
{
public:
    explicit Writer(sqlite3 *db) : m_db(db) {}
    bool exec(const char *sql)
    {
        char *message = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            // SQLite allocates the message, so it is copied into a QString before sqlite3_free
            // releases it.
            m_error = QString::fromUtf8(message);
            sqlite3_free(message);
        }
        return rc == SQLITE_OK;
    }
    QString error() const { return m_error; }

private:
    sqlite3 *m_db;
    QString m_error;
};

// Finalizes the prepared statement when its StatementPtr goes out of scope, including on
// copyTable's early returns.
struct StatementDeleter
{
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// One target table paired with its opened source table. sourceIndex runs parallel to
// target->columns and indexes both sourceColumns and each row read.
struct OpenTable
{
    const TargetTable *target;
    std::unique_ptr<SourceTable> source;
    std::vector<int> sourceIndex; // per target column, -1 when missing
    QList<SourceColumn> sourceColumns;
};

// Meant to be used once per import: run builds up its state in the members below and returns
// m_result.
class Import
{
public:
    Import(AccessSource &source, const Options &options) : m_source(source), m_options(options) {}

    // The checks run before any file exists, so a wrong source or an existing target leaves
    // nothing behind. checkDocuments runs only after the copy, because it reads the copied id
    // sets.
    Result run()
    {
        if (!openTables())
            return m_result;
        if (QFileInfo::exists(m_options.target)) {
            m_result.error = QStringLiteral("Datoteka \"%1\" vec postoji; podaci se ne prenose preko nje.")
                                 .arg(QDir::toNativeSeparators(m_options.target));
            return m_result;
        }
        const QString temp = temporaryPath();
        if (temp.isEmpty())
            return m_result;
        const bool copied = copyInto(temp);
        if (!copied) {
            QFile::remove(temp);
            // SQLite keeps its rollback journal beside the database, named with the "-journal"
            // suffix, so that file is removed as well.
            QFile::remove(temp + QStringLiteral("-journal"));
            return m_result;
        }
        checkDocuments();
        if (!finish(temp)) {
            QFile::remove(temp);
            return m_result;
        }
        m_result.ok = true;
        return m_result;
    }

private:
    // A missing table, an unreadable table, or a missing Key or Parent column stops the import
    // with an error. Any other missing column gets a note and index -1, and later binds as NULL,
    // or as false for a Bool column.
    bool openTables()
    {
        const QStringList names = m_source.tableNames();
        for (const TargetTable &target : targetTables()) {
            const QString wanted = QString::fromLatin1(target.name);
            const auto found = std::find_if(names.begin(), names.end(), [&](const QString &n) {
                return n.compare(wanted, Qt::CaseInsensitive) == 0;
            });
            if (found == names.end()) {
                m_result.error = QStringLiteral("U datoteci nema tabele \"%1\": to nije baza starijeg programa. "
                                                "Nista nije preneto.")
                                     .arg(wanted);
                return false;
            }
            OpenTable table;
            table.target = &target;
            table.source = m_source.openTable(*found);
            if (!table.source) {
                m_result.error = QStringLiteral("Tabela \"%1\" ne moze da se procita: datoteka je ostecena. "
                                                "Nista nije preneto.")
                                     .arg(*found);
                return false;
            }
            table.sourceColumns = table.source->columns();
            for (const TargetColumn &column : target.columns) {
                const QString name = QString::fromLatin1(column.name);
                int index = -1;
                // If several source columns match ignoring case, the last one found is used.
                for (int i = 0; i < table.sourceColumns.size(); ++i)
                    if (table.sourceColumns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                        index = i;
                if (index < 0 && (column.kind == Kind::Key || column.kind == Kind::Parent)) {
                    m_result.error = QStringLiteral("Tabela \"%1\" nema kolonu \"%2\": to nije baza starijeg "
                                                    "programa. Nista nije preneto.")
                                         .arg(wanted, name);
                    return false;
                }
                if (index < 0)
                    m_result.notes
                        << QStringLiteral("Tabela \"%1\" nema kolonu \"%2\"; ona ostaje prazna.").arg(wanted, name);
                table.sourceIndex.push_back(index);
            }
            // The sum of the source row counts is the total passed to the progress callback.
            m_total += table.source->rowCount();
            m_tables.push_back(std::move(table));
        }
        return true;
    }

    // QTemporaryFile replaces XXXXXX with unique characters, so the reserved name is hidden, free,
    // and in the target's own folder. The final rename therefore only changes a name within that
    // folder.
    QString temporaryPath()
    {
        const QFileInfo info(m_options.target);
        QTemporaryFile reserve(info.dir().filePath(QStringLiteral(".%1.XXXXXX.prenos").arg(info.fileName())));
        // Without this, the QTemporaryFile destructor at the end of the function would delete the
        // database that Schema::createDatabase has just made under the same name.
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            m_result.error = QStringLiteral("U folder \"%1\" ne moze da se pise: %2")
                                 .arg(QDir::toNativeSeparators(info.absolutePath()), reserve.errorString());
            return {};
        }
        const QString path = reserve.fileName();
        reserve.close();
        QFile::remove(path); // the schema tool makes the file itself and refuses an existing one
        const QString error = Schema::createDatabase(path);
        if (!error.isEmpty()) {
            m_result.error = error;
            return {};
        }
        return path;
    }

    // A null cancel pointer means the import cannot be cancelled.
    bool cancelled() const { return m_options.cancel && m_options.cancel->load(); }

    bool copyInto(const QString &path)
    {
        sqlite3 *db = nullptr;
        // SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE requires the file that
        // Schema::createDatabase made to exist.
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The guard is set before rc is checked: sqlite3_open_v2 can hand back a handle even on
        // failure, and sqlite3_errmsg below reads from that handle.
        std::unique_ptr<sqlite3, int (*)(sqlite3 *)> guard(db, sqlite3_close);
        if (rc != SQLITE_OK) {
            m_result.error =
                QStringLiteral("Nova baza ne moze da se otvori: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
            return false;
        }
        Writer writer(db);
        // A large cache keeps the pages of the tables and indexes being
        // filled out of the file until the copy ends.
        if (!writer.exec("PRAGMA foreign_keys = ON; PRAGMA cache_size = -65536")) {
            m_result.error = writer.error();
            return false;
        }
        // The whole copy is one transaction: a copy that stops writes nothing.
        try {
            Transaction transaction(db);
            for (OpenTable &table : m_tables)
                if (!copyTable(db, table))
                    return false;
            transaction.commit();
        } catch (const DbError &error) {
            m_result.error = QStringLiteral("Nova baza nije upisana: %1").arg(error.detail());
            return false;
        }
        return true;
    }

    // Builds one INSERT naming every target column, for example "INSERT INTO Rok
    // (ID_Roka,ID_Predmeta,Datum,Opis,Status) VALUES (?,?,?,?,?)". Each row is then bound column
    // by column and stepped, or else reported under its 1-based read position.
    bool copyTable(sqlite3 *db, OpenTable &table)
    {
        const TargetTable &target = *table.target;
        QStringList names, marks;
        for (const TargetColumn &c : target.columns) {
            names << QString::fromLatin1(c.name);
            marks << QStringLiteral("?");
        }
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(QString::fromLatin1(target.name), names.join(u','), marks.join(u','))
                                   .toUtf8();
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr) != SQLITE_OK) {
            m_result.error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
        StatementPtr insert(raw);

        TableCount count;
        count.table = QString::fromLatin1(target.name);
        // operator[] creates the sets on first use. The references stay valid while other tables
        // add their entries, because std::map does not move existing nodes.
        QSet<qint64> &ids = m_ids[count.table];
        QSet<qint64> &seen = m_seen[count.table];
        const QSet<qint64> *parents = target.parent ? &m_ids[QString::fromLatin1(target.parent)] : nullptr;
        const QSet<qint64> *parentsSeen = target.parent ? &m_seen[QString::fromLatin1(target.parent)] : nullptr;
        // The highest key read with a valid number, whether the row was copied or refused;
        // continueCounter uses it.
        qint64 highest = 0;
        QVariantList row;
        while (table.source->next(row)) {
            ++count.read;
            // Checked after each row is read and before it is bound. A cancel returns the error,
            // and the transaction is never committed.
            if (cancelled()) {
                m_result.cancelled = true;
                m_result.error = QStringLiteral("Prenos je prekinut; nista nije upisano.");
                return false;
            }
            QString reason;
            qint64 id = 0;
            qint64 parent = 0;
            // Resetting lets the statement be bound and stepped again after the previous row's
            // step. Clearing sets every parameter back to NULL.
            sqlite3_reset(insert.get());
            sqlite3_clear_bindings(insert.get());
            // Binding stops at the first reason, so later columns of a refused row are not
            // checked.
            for (size_t c = 0; c < target.columns.size() && reason.isEmpty(); ++c) {
                const int at = table.sourceIndex[c];
                const QVariant value = at >= 0 ? row.value(at) : QVariant();
                const SourceType type = at >= 0 ? table.sourceColumns.at(at).type : SourceType::Text;
                reason = bindValue(insert.get(), static_cast<int>(c) + 1, target.columns[c], value, type,
                                   {target.parent, parents, parentsSeen});
                // A key that bound has passed toInteger, so id is set. It enters seen even if the
                // row is refused further on, so child rows can tell "the parent is in the report"
                // apart from "no such parent".
                if (reason.isEmpty() && target.columns[c].kind == Kind::Key) {
                    toInteger(value, type, &id);
                    highest = std::max(highest, id);
                    seen.insert(id);
                }
                if (reason.isEmpty() && target.columns[c].kind == Kind::Parent)
                    toInteger(value, type, &parent);
            }
            // Only ids already copied count here. If two rows both carry id 7, the first is copied
            // and the second is reported. If the first row with 7 was refused, the second can
            // still be copied.
            if (reason.isEmpty() && ids.contains(id))
                reason = QStringLiteral("broj %1 vec ima jedan preneti red").arg(id);
            if (reason.isEmpty() && sqlite3_step(insert.get()) != SQLITE_DONE)
                reason = QStringLiteral("nova baza ga ne prima: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
            if (reason.isEmpty()) {
                ids.insert(id);
                ++count.copied;
                // Case to client and filing to case, used by checkDocuments to build each filing's
                // document path.
                if (count.table == QLatin1String("Predmet"))
                    m_caseClient.insert(id, parent);
                else if (count.table == QLatin1String("Podnesak"))
                    m_filingCase.insert(id, parent);
            } else {
                report(table, count.read, reason, row);
                ++count.reported;
            }
            ++m_done;
            // m_done counts rows across all tables. With m_total 1000, progress is called at 256,
            // 512, 768 and 1000.
            if (m_options.progress && (m_done % 256 == 0 || m_done == m_total))
                m_options.progress(m_done, m_total);
        }
        // next returns false both at the end and on a read error; error() tells the two apart, and
        // a read error fails the whole import.
        if (!table.source->error().isEmpty()) {
            m_result.error = table.source->error() + QStringLiteral(" Nista nije preneto.");
            return false;
        }
        if (!continueCounter(db, count.table, highest))
            return false;
        m_result.tables << count;
        return true;
    }

    // The parent data bindValue needs for a Parent column. Both set pointers are null for a table
    // without a parent.
    struct Parents
    {
        const char *table = nullptr;
        const QSet<qint64> *copied = nullptr;
        const QSet<qint64> *read = nullptr; // copied or in the report
    };

    // Binds one value, or says why the row cannot be copied.
    static QString bindValue(sqlite3_stmt *insert, int at, const TargetColumn &column, const QVariant &value,
                             SourceType type, const Parents &parents)
    {
        // Texts of the reasons, made only for a row that has one.
        const auto parentTable = [&] { return QString::fromLatin1(parents.table); };
        const auto name = [&] { return QString::fromLatin1(column.name); };
        // Returns an empty string once the value is bound. Otherwise it returns the reason, in the
        // report's language, and leaves this parameter unbound.
        switch (column.kind) {
        case Kind::Key:
        case Kind::Parent:
        case Kind::Integer: {
            if (!value.isValid()) {
                if (column.kind == Kind::Key)
                    return QStringLiteral("red nema broj (%1)").arg(name());
                if (column.kind == Kind::Parent)
                    return QStringLiteral("red ne pripada nijednom redu tabele %1 (%2 je prazno)")
                        .arg(parentTable(), name());
                sqlite3_bind_null(insert, at);
                return {};
            }
            qint64 number = 0;
            if (!toInteger(value, type, &number))
                return QStringLiteral("%1 nije ceo broj").arg(name());
            // A parent id that is missing from the copied set is explained in one of two ways: if
            // it is in read, the parent row itself was reported; if not, the parent table never
            // had that row.
            if (column.kind == Kind::Parent && parents.copied && !parents.copied->contains(number))
                return parents.read->contains(number)
                           ? QStringLiteral("red broj %2 tabele %1 (%3) nije prenet; i on je u izvestaju")
                                 .arg(parentTable())
                                 .arg(number)
                                 .arg(name())
                           : QStringLiteral("u tabeli %1 nema reda broj %2 (%3)")
                                 .arg(parentTable())
                                 .arg(number)
                                 .arg(name());
            // Only Integer columns are limited to 32 bits; Key and Parent take any qint64.
            if (column.kind == Kind::Integer && (number < INT32_MIN || number > INT32_MAX))
                return QStringLiteral("%1 je veci broj nego sto kolona prima").arg(name());
            sqlite3_bind_int64(insert, at, number);
            return {};
        }
        // An empty or missing value binds 0. A Boolean uses its own value. A whole number counts
        // as true when it is not zero, so a Text "1" gives true and a Text "da" is refused.
        case Kind::Bool: {
            bool on = false;
            if (value.isValid()) {
                qint64 number = 0;
                if (type == SourceType::Boolean)
                    on = value.toBool();
                else if (toInteger(value, type, &number))
                    on = number != 0; // the older engine's true is -1
                else
                    return QStringLiteral("%1 nije da/ne vrednost").arg(name());
            }
            sqlite3_bind_int(insert, at, on ? 1 : 0);
            return {};
        }
        case Kind::Date: {
            if (!value.isValid()) {
                sqlite3_bind_null(insert, at);
                return {};
            }
            QString text;
            // A Real or Integer source value is passed to JetDate::toText just like a DateTime
            // value. A Text source leaves text empty and is refused below.
            if (type == SourceType::DateTime || type == SourceType::Real || type == SourceType::Integer)
                text = JetDate::toText(value.toDouble());
            if (text.isEmpty())
                return QStringLiteral("%1 je datum koji nova baza ne moze da drzi (%2)")
                    .arg(name(), type == SourceType::DateTime ? QString::number(value.toDouble(), 'g', 17)
                                                              : shownValue(value, type));
            bindText(insert, at, text);
            return {};
        }
        case Kind::Text:
        case Kind::Memo:
        case Kind::PlainText: {
            if (!value.isValid()) {
                sqlite3_bind_null(insert, at);
                return {};
            }
            // Measured as the column counts: characters of the composed form.
            const QString text = (type == SourceType::Text ? value.toString() : shownValue(value, type))
                                     .normalized(QString::NormalizationForm_C);
            // Counted in code points after NFC. An "e" followed by a combining acute accent
            // composes to one "é" and counts as 1, and a surrogate pair also counts as 1.
            const qsizetype length = text.toUcs4().size();
            if (column.maxLength > 0 && length > column.maxLength)
                return QStringLiteral("tekst u koloni %1 ima %2 znakova, a kolona prima najvise %3")
                    .arg(name())
                    .arg(length)
                    .arg(column.maxLength);
            bindText(insert, at, text);
            return {};
        }
        }
        return {};
    }

    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must because utf8 is destroyed when
    // bindText returns.
    static void bindText(sqlite3_stmt *insert, int at, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(insert, at, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }

    // number is count.read, the row's 1-based position in its source table. Every source column is
    // listed through shownValue, so binary fields show only their size.
    void report(const OpenTable &table, qint64 number, const QString &reason, const QVariantList &row)
    {
        ReportedRow reported;
        reported.table = QString::fromLatin1(table.target->name);
        reported.number = number;
        reported.reason = reason;
        for (int i = 0; i < table.sourceColumns.size(); ++i)
            reported.fields << QStringLiteral("%1 = %2").arg(table.sourceColumns.at(i).name,
                                                             shownValue(row.value(i), table.sourceColumns.at(i).type));
        m_reported << reported;
    }

    // New rows take numbers above every old one, copied or not.
    bool continueCounter(sqlite3 *db, const QString &table, qint64 highest)
    {
        // When no positive key was read, the counter is left as the schema tool made it.
        if (highest <= 0)
            return true;
        // sqlite_sequence holds SQLite's AUTOINCREMENT counters, and its name column is not
        // unique, so the old row is deleted before the new one is inserted. If the highest old id
        // is 120, the next new record gets 121, even if row 120 itself was reported. The table
        // name comes from targetTables.
        const QByteArray sql = QStringLiteral("DELETE FROM sqlite_sequence WHERE name = '%1';"
                                              "INSERT INTO sqlite_sequence (name, seq) VALUES ('%1', %2)")
                                   .arg(table)
                                   .arg(highest)
                                   .toUtf8();
        Writer writer(db);
        if (!writer.exec(sql.constData())) {
            m_result.error = writer.error();
            return false;
        }
        return true;
    }

    // A document is made on demand, so a record without one is told, not refused.
    void checkDocuments()
    {
        // An empty programFolder skips the whole check.
        if (m_options.programFolder.isEmpty())
            return;
        const QDir base(m_options.programFolder);
        QStringList absent;
        for (const QString &folder : {QStringLiteral("dokumenti"), QStringLiteral("sabloni")})
            if (!QFileInfo(base.filePath(folder)).isDir())
                absent << QDir::toNativeSeparators(base.filePath(folder));
        if (!absent.isEmpty())
            m_result.documentsNote = QStringLiteral("Nema foldera %1.").arg(absent.join(QStringLiteral(", ")));
        const auto check = [&](const QString &relative) {
            ++m_result.documentsExpected;
            if (!QFileInfo::exists(base.filePath(relative)))
                m_result.missingDocuments << QDir::toNativeSeparators(base.filePath(relative));
        };
        // Only copied ids are checked. A filing's path goes through filing to case to client:
        // filing 15 of case 4, which belongs to client 9, expects dokumenti/9/15.doc.
        for (qint64 filing : m_ids[QStringLiteral("Podnesak")]) {
            const qint64 client = m_caseClient.value(m_filingCase.value(filing));
            check(QStringLiteral("dokumenti/%1/%2.doc").arg(client).arg(filing));
        }
        for (qint64 sablon : m_ids[QStringLiteral("Sablon")])
            check(QStringLiteral("sabloni/%1.doc").arg(sablon));
        // Sorted so the report lists the paths in a stable order.
        m_result.missingDocuments.sort();
    }

    bool finish(const QString &temp)
    {
        // A report is written only when there are reported rows, notes or missing documents.
        // QSaveFile writes to a temporary file and gives it the report's name only on commit.
        if (!m_reported.isEmpty() || !m_result.notes.isEmpty() || !m_result.missingDocuments.isEmpty()) {
            m_result.reportPath = freeReportPath();
            QSaveFile file(m_result.reportPath);
            // reportPath is set before reportText runs, so the summary inside the report already
            // names the report's own path.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(reportText().toUtf8()) < 0 ||
                !file.commit()) {
                m_result.error = QStringLiteral("Izvestaj o prenosu \"%1\" ne moze da se upise: %2")
                                     .arg(QDir::toNativeSeparators(m_result.reportPath), file.errorString());
                m_result.reportPath.clear();
                return false;
            }
        }
        // rename never replaces an existing file.
        if (!QFile::rename(temp, m_options.target)) {
            m_result.error = QStringLiteral("Nova baza ne moze da dobije ime \"%1\" (mozda vec postoji).")
                                 .arg(QDir::toNativeSeparators(m_options.target));
            // The report is removed when the rename fails, so a failed import leaves neither file.
            if (!m_result.reportPath.isEmpty())
                QFile::remove(m_result.reportPath);
            m_result.reportPath.clear();
            return false;
        }
        return true;
    }

    // completeBaseName drops only the last suffix. For the target "kancelarija.db" it tries
    // kancelarija-prenos.txt, then kancelarija-prenos-2.txt, -3 and so on, until a name is free.
    QString freeReportPath() const
    {
        const QFileInfo info(m_options.target);
        const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral("-prenos"));
        QString path = stem + QStringLiteral(".txt");
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = QStringLiteral("%1-%2.txt").arg(stem).arg(n);
        return path;
    }

    // A header naming the source, the target and the current time, then the summary, the missing
    // documents, and each reported row with its reason and every field.
    QString reportText() const
    {
        QString text;
        text += QStringLiteral("Prenos podataka iz \"%1\" u \"%2\", %3\n\n")
                    .arg(QDir::toNativeSeparators(m_options.sourceName), QDir::toNativeSeparators(m_options.target),
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        text += m_result.summary() + QStringLiteral("\n");
        if (!m_result.missingDocuments.isEmpty()) {
            text += QStringLiteral("\nDokumenti koji nedostaju:\n");
            for (const QString &path : m_result.missingDocuments)
                text += QStringLiteral("  %1\n").arg(path);
        }
        if (!m_reported.isEmpty()) {
            text += QStringLiteral("\nRedovi koji nisu preneti (razlog i ceo sadrzaj):\n");
            for (const ReportedRow &row : m_reported) {
                text += QStringLiteral("\n%1, red %2: %3\n").arg(row.table).arg(row.number).arg(row.reason);
                for (const QString &field : row.fields)
                    text += QStringLiteral("  %1\n").arg(field);
            }
        }
        return text;
    }

    AccessSource &m_source;
    // Held by reference: Options must outlive the Import, as it does in run below.
    const Options &m_options;
    Result m_result;
    std::vector<OpenTable> m_tables;
    // Per table, the ids copied and the ids read; a map, so references stay valid.
    std::map<QString, QSet<qint64>> m_ids;
    // Ids of rows read with a valid key, whether they were copied or reported.
    std::map<QString, QSet<qint64>> m_seen;
    QHash<qint64, qint64> m_caseClient;
    QHash<qint64, qint64> m_filingCase;
    QList<ReportedRow> m_reported;
    qint64 m_total = 0;
    qint64 m_done = 0;
};

} // namespace

// The total of reported rows over all tables.
qint64 Result::reportedRows() const
{
    qint64 sum = 0;
    for (const TableCount &t : tables)
        sum += t.reported;
    return sum;
}

// One line per table, in a shorter form when nothing went into the report. The notes, the
// missing-folder note, the document count and the report path follow.
QString Result::summary() const
{
    QStringList lines;
    for (const TableCount &t : tables)
        lines << (t.reported > 0 ? QStringLiteral("%1: preneto %2 od %3 redova, %4 u izvestaju")
                                       .arg(t.table)
                                       .arg(t.copied)
                                       .arg(t.read)
                                       .arg(t.reported)
                                 : QStringLiteral("%1: preneto %2 redova").arg(t.table).arg(t.copied));
    lines << notes;
    if (!documentsNote.isEmpty())
        lines << documentsNote;
    if (documentsExpected > 0)
        lines << QStringLiteral("Dokumenti: nedostaje %1 od %2.").arg(missingDocuments.size()).arg(documentsExpected);
    if (!reportPath.isEmpty())
        lines << QStringLiteral("Izvestaj: %1").arg(QDir::toNativeSeparators(reportPath));
    return lines.join(u'\n');
}

// A fresh Import per call, so no state carries over from one import to the next.
Result run(AccessSource &source, const Options &options) { return Import(source, options).run(); }

} // namespace OfficeImport
