/*
 * Decides whether an open SQLite file is the schema tool's database at the version the file
 * records. problem() reads the file's sqlite_master entries and its recorded version, then
 * compares them with a Reference. reference() builds that Reference by running the same DDL in an
 * in-memory database, and it keeps one per version behind a mutex so that checks on several
 * threads share it. Views and triggers must equal a reference entry exactly, and tables must exist
 * with the same columns. Index entries are skipped, and connections are hardened before problem()
 * reads them.
 */
#include "SchemaCheck.h"

#include "Schema.h"
#include "SchemaVersions.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <map>
#include <sqlite3.h>

namespace SchemaCheck {

namespace {

// A SQL NULL, such as a column without a default, gives a null pointer, which becomes an empty
// QString here.
QString text(sqlite3_stmt *stmt, int column)
{
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return chars ? QString::fromUtf8(chars) : QString();
}

// One column as the engine describes it: name, declared type, not null,
// default, key position and whether it is hidden or generated.
struct Column
{
    QString name, type, defaultValue;
    int notNull = 0, key = 0, hidden = 0;
    // Names and declared types compare case-insensitively, since the engine treats them so; the
    // default's text, not-null flag, key position and hidden flag must match exactly, so DEFAULT 0
    // and DEFAULT '0' differ.
    bool operator==(const Column &o) const
    {
        return name.compare(o.name, Qt::CaseInsensitive) == 0 && type.compare(o.type, Qt::CaseInsensitive) == 0 &&
               defaultValue == o.defaultValue && notNull == o.notNull && key == o.key && hidden == o.hidden;
    }
};

QList<Column> columnsOf(sqlite3 *db, const QString &table)
{
    QList<Column> columns;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1)";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        // The table name is bound as a value, never spliced into the SQL; SQLITE_TRANSIENT makes
        // the engine copy the bytes.
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            columns.append({text(stmt, 0), text(stmt, 1), text(stmt, 3), sqlite3_column_int(stmt, 2),
                            sqlite3_column_int(stmt, 4), sqlite3_column_int(stmt, 5)});
    }
    // Finalizing a null statement does nothing, so this line also covers a failed prepare.
    sqlite3_finalize(stmt);
    return columns;
}

struct Entry
{
    QString type, name, sql;
};

// The schema's entries, or false when the engine cannot read them.
bool entriesOf(sqlite3 *db, QList<Entry> *entries)
{
    sqlite3_stmt *stmt = nullptr;
    // Only reading to the end (SQLITE_DONE) counts as success; an error partway through returns
    // false even after some entries were appended.
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM main.sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            entries->append({text(stmt, 0), text(stmt, 1), text(stmt, 2)});
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// The schema tool's own database, made once in memory.
struct Reference
{
    QList<Entry> entries;
    QHash<QString, QList<Column>> tables; // by name in lower case
    // The tables in sqlite_master order and original spelling, used to walk them and to name a
    // missing one in a message.
    QStringList tableNames;
};

// The schema tool's database of `version`, made once in memory: version 1
// and the steps up to it. Copies check files on threads of their own.
const Reference &reference(int version)
{
    static QMutex guard;
    static std::map<int, Reference> made; // a node map: what it hands out stays where it is
    // The lock covers both the lookup and the building, so two threads asking for the same version
    // build it once.
    const QMutexLocker lock(&guard);
    if (const auto found = made.find(version); found != made.end())
        return found->second;
    Reference r;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const QByteArray ddl =
        (Schema::ddl() + SchemaVersions::sqliteStatements(SchemaVersions::Unrecorded, version)).toUtf8();
    sqlite3_exec(db, ddl.constData(), nullptr, nullptr, nullptr);
    entriesOf(db, &r.entries);
    for (const Entry &e : std::as_const(r.entries)) {
        // Tables named sqlite_… belong to the engine, such as sqlite_sequence, and are left out of
        // the reference.
        if (e.type == QLatin1String("table") && !e.name.startsWith(QLatin1String("sqlite_"))) {
            r.tables.insert(e.name.toLower(), columnsOf(db, e.name));
            r.tableNames << e.name;
        }
    }
    // Everything needed has been copied into r, so the in-memory database can go.
    sqlite3_close(db);
    // The map node is created only once r is complete, and std::map never moves nodes, so
    // references handed out earlier stay valid.
    return made.emplace(version, std::move(r)).first->second;
}

// A match needs the same type, the same name ignoring case and exactly the same stored SQL text,
// so an equivalent but reformatted definition does not match.
bool isReferenceEntry(const Reference &ref, const Entry &e)
{
    for (const Entry &r : ref.entries)
        if (r.type == e.type && r.name.compare(e.name, Qt::CaseInsensitive) == 0 && r.sql == e.sql)
            return true;
    return false;
}

} // namespace

void harden(sqlite3 *db)
{
    // A null handle, as after a failed open, is ignored.
    if (!db)
        return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// Checks run in order: the schema can be read, the version can be read and is not newer than the
// program, each entry is checked against the reference, then each reference table's columns are
// compared; the first difference becomes the message.
QString problem(sqlite3 *db, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto notOurs = [&shown](const QString &why) {
        return QStringLiteral("Datoteka \"%1\" nije baza podataka programa Vestara (%2).").arg(shown, why);
    };
    QList<Entry> entries;
    // A file that is not SQLite, or is damaged, fails here, and the engine's own message is passed
    // on.
    if (!entriesOf(db, &entries))
        return QStringLiteral("Datoteka \"%1\" nije ispravna baza podataka: %2")
            .arg(shown, QString::fromUtf8(sqlite3_errmsg(db)));
    // The schema of the version the file records, and no other.
    QString versionError;
    const int version = SchemaVersions::versionOf(db, &versionError);
    if (version < 0)
        return QStringLiteral("Datoteka \"%1\" nije ispravna baza podataka: %2").arg(shown, versionError);
    if (version > SchemaVersions::newest())
        return SchemaVersions::newerMessage(shown, version);
    // The reference of exactly this version, so a version-1 file is compared with version 1's
    // tables, not the newest ones.
    const Reference &ref = reference(version);
    QStringList found;
    for (const Entry &e : std::as_const(entries)) {
        // True when the entry's name is a reference table; it tells a table made as a view apart
        // from an unknown view or trigger.
        const bool ours = ref.tables.contains(e.name.toLower());
        if (e.type == QLatin1String("view") || e.type == QLatin1String("trigger")) {
            if (isReferenceEntry(ref, e))
                continue;
            if (ours)
                return notOurs(QStringLiteral("tabela %1 je napravljena kao pogled").arg(e.name));
            return notOurs(e.type == QLatin1String("view")
                               ? QStringLiteral("sadrzi pogled %1 koji alat vestara-initdb ne pravi").arg(e.name)
                               : QStringLiteral("sadrzi okidac %1 koji alat vestara-initdb ne pravi").arg(e.name));
        }
        // Index entries and the engine's own sqlite_ tables pass here without a check.
        if (e.type != QLatin1String("table") || e.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        // A table with a reference name but made by CREATE VIRTUAL is refused like an unknown
        // table.
        if (!ours || e.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            return notOurs(QStringLiteral("sadrzi tabelu %1 koju alat vestara-initdb ne pravi").arg(e.name));
        // Stored in lower case so the later lookup by reference name ignores case.
        found << e.name.toLower();
    }
    for (const QString &table : ref.tableNames) {
        if (!found.contains(table.toLower()))
            return notOurs(QStringLiteral("nema tabele %1").arg(table));
        // Every name in tableNames was added to tables in the same loop, under its lower-case key.
        const QList<Column> expected = ref.tables.value(table.toLower());
        // The engine finds the table by name regardless of case, so the reference's spelling reads
        // the file's table.
        const QList<Column> present = columnsOf(db, table);
        // Each expected column must exist and be equal; the count check below then catches extras.
        // Example: 5 expected, 6 present, all 5 found and equal, so the table is refused for an
        // extra column.
        for (const Column &column : expected) {
            const auto same = std::find_if(present.begin(), present.end(), [&](const Column &c) {
                return c.name.compare(column.name, Qt::CaseInsensitive) == 0;
            });
            if (same == present.end())
                return notOurs(QStringLiteral("nema kolone %1 u tabeli %2").arg(column.name, table));
            if (!(*same == column))
                return notOurs(QStringLiteral("kolona %1 u tabeli %2 nije kakvu pravi alat vestara-initdb")
                                   .arg(column.name, table));
        }
        if (present.size() != expected.size())
            return notOurs(QStringLiteral("tabela %1 ima kolone koje alat vestara-initdb ne pravi").arg(table));
    }
    // An empty string means the file is accepted.
    return QString();
}

} // namespace SchemaCheck
