#include "DatabaseConnection.h"

#include "DbError.h"
#include "DbNames.h"
#include "PgLink.h"
#include "PreparedStatement.h"
#include "SchemaCheck.h"
#include "SchemaVersions.h"
#include "SqlFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>
#include <QtEndian>
#include <sqlite3.h>

namespace {

enum class FileKind { SQLite, Access, Other };

FileKind fileKind(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileKind::Other;
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::SQLite;
    if (head.mid(4).startsWith("Standard Jet DB") || head.mid(4).startsWith("Standard ACE DB"))
        return FileKind::Access;
    return FileKind::Other;
}

// The owner/group/other bits, not the access check: root may write anywhere,
// but a file its owner marked read-only is meant to stay so.
bool hasAnyWriteBit(const QFileInfo &info)
{
    return info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
}

QString notOurDatabaseMessage(const QString &path)
{
    return QStringLiteral("Datoteka \"%1\" nije baza podataka programa Vestara.").arg(QDir::toNativeSeparators(path));
}

QString readOnlyFileMessage(const QString &path)
{
    return QStringLiteral("Baza podataka \"%1\" je samo za citanje; izmene ne bi mogle da se sacuvaju.")
        .arg(QDir::toNativeSeparators(path));
}

QString readOnlyFolderMessage(const QString &path)
{
    return QStringLiteral("Folder baze podataka \"%1\" je samo za citanje; izmene ne bi mogle da se sacuvaju. "
                          "Bazu treba drzati u folderu u koji program moze da pise.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

// The engine's extended code met while opening, as the user reads it.
QString openFailureMessage(int code, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (code == SQLITE_READONLY_DIRECTORY || (code & 0xff) == SQLITE_CANTOPEN) // no journal beside the file
        return readOnlyFolderMessage(path);
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral(
                   "Baza podataka \"%1\" je zauzeta: koristi je drugi program. Zatvorite ga i pokusajte ponovo.")
            .arg(shown);
    case SQLITE_READONLY: return readOnlyFileMessage(path);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return damagedDatabaseMessage(path);
    default: return QStringLiteral("Baza podataka \"%1\" ne moze da se otvori.").arg(shown);
    }
}

} // namespace

DatabaseConnection::DatabaseConnection()
    : m_name(QStringLiteral("vestara-") + QUuid::createUuid().toString(QUuid::Id128))
{}

DatabaseConnection::~DatabaseConnection()
{
    close();
    // Statements that outlive the connection must not call back into it.
    for (PreparedStatement *s : std::as_const(m_statements))
        s->connectionGone();
    m_statements.clear();
    QSqlDatabase::removeDatabase(m_name);
}

QString DatabaseConnection::open(const QString &path, const QString &password, Purpose purpose)
{
    close();
    m_errorDetail.clear();
    m_loginRefused = m_needsUpgrade = m_mayUpgrade = false;
    m_schemaVersion = 0;
    if (PgLink::isServerUri(path)) {
        auto link = std::make_unique<PgLink>();
        const QString problem = link->open(path, password, &m_errorDetail);
        m_schemaVersion = link->schemaVersion();
        if (!problem.isEmpty()) {
            m_loginRefused = PgLink::refusesLogin(m_errorDetail.toUtf8());
            m_needsUpgrade = m_schemaVersion > 0 && m_schemaVersion < SchemaVersions::newest();
            m_mayUpgrade = link->mayUpgradeSchema();
            return problem;
        }
        m_server = std::move(link);
        m_server->listenForChanges(&m_changes);
        m_server->reportLinkTo(&m_linkState);
        m_linkState.noteRestored(); // opened anew, after a restore for instance
        m_path = PgLink::withoutPassword(path);
        ++m_opens;
        return QString();
    }
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (path.isEmpty())
        return QStringLiteral("Putanja baze podataka nije zadata.");
    if (!info.exists())
        return QStringLiteral("Baza podataka \"%1\" ne postoji.").arg(shown);
    if (!info.isFile() || !info.isReadable())
        return QStringLiteral("Baza podataka \"%1\" ne moze da se procita.").arg(shown);
    switch (fileKind(path)) {
    case FileKind::SQLite: break;
    case FileKind::Access:
        return QStringLiteral(
                   "Datoteka \"%1\" je baza starijeg formata (Access .mdb) koju ovaj program ne moze da "
                   "otvori. Podaci iz nje se prenose u novu bazu pri pokretanju programa ili alatom vestara-import.")
            .arg(shown);
    case FileKind::Other: return notOurDatabaseMessage(path);
    }
    if (!info.isWritable() || !hasAnyWriteBit(info))
        return readOnlyFileMessage(path);
    // The engine writes its journal beside the file: without a writable
    // folder every save would fail.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isWritable() || !hasAnyWriteBit(folder))
        return readOnlyFolderMessage(path);

    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    // mode=rw: the engine must never create the file.
    QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    db.setDatabaseName(uri + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=0"));
    db.setPassword(password);
    if (!db.open()) {
        m_errorDetail = db.lastError().driverText();
        return QStringLiteral("Baza podataka \"%1\" ne moze da se otvori.").arg(shown);
    }
    m_path = path;

    sqlite3 *h = handle();
    SchemaCheck::harden(h);
    ++m_opens;
    // The engine's code and text are taken before close() clears them.
    auto fail = [&](const QString &message) {
        m_errorDetail = QString::fromUtf8(sqlite3_errmsg(h));
        close();
        return message;
    };
    if (SqlFunctions::registerAll(h) != SQLITE_OK)
        return fail(QStringLiteral("Baza podataka \"%1\" ne moze da se pripremi za rad.").arg(shown));

    if (purpose == Purpose::Reading)
        sqlite3_busy_timeout(h, 2000);
    // The schema is read first on its own, so that a busy, locked or damaged
    // file is named as such; then it must be the schema tool's.
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(stmt) != SQLITE_ROW)
        rc = sqlite3_errcode(h);
    const int finalRc = sqlite3_finalize(stmt);
    if (rc == SQLITE_OK)
        rc = finalRc;
    if (rc != SQLITE_OK)
        return fail(openFailureMessage(sqlite3_extended_errcode(h), path));
    if (const QString problem = SchemaCheck::problem(h, path); !problem.isEmpty())
        return fail(problem);
    // An older version is upgraded before use, with a copy aside; this
    // connection writes nothing to it.
    m_schemaVersion = SchemaVersions::versionOf(h);
    if (m_schemaVersion < SchemaVersions::newest()) {
        m_needsUpgrade = m_mayUpgrade = true;
        return fail(SchemaVersions::olderMessage(shown, m_schemaVersion));
    }

    // A write that is rolled back: the engine takes the write lock and
    // writes its journal, so a file that another program holds and a folder
    // where no journal can be made show now, not at the first save. The
    // database file itself is left as it was. A reader writes nothing.
    if (purpose == Purpose::Work) {
        rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(openFailureMessage(sqlite3_extended_errcode(h), path));
        rc = sqlite3_exec(h, "CREATE TABLE main.vestara_write_check(x)", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            rc = sqlite3_extended_errcode(h);
        const QString detail = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            close();
            m_errorDetail = detail;
            return openFailureMessage(rc, path);
        }
    }

    sqlite3_exec(h, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    // The lists read whole tables on every reload: keep them in memory
    // (a 32 MB page cache, the file mapped) instead of re-reading the file.
    sqlite3_exec(h, "PRAGMA cache_size = -32768; PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(h, 2000);
    m_changes.attach(h);
    return QString();
}

bool DatabaseConnection::fileHasMoved() const
{
    sqlite3 *h = handle();
    int moved = 0;
    // The engine compares the file it holds with a fresh look at the path;
    // a system where an open file cannot be deleted answers "not moved".
    return h && sqlite3_file_control(h, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

bool DatabaseConnection::followFile(bool forWrite)
{
    if (m_server)
        return false; // a server's database does not move under the program
    if (!fileHasMoved())
        return false;
    const QString path = m_path;
    if (!forWrite && !QFileInfo(path).isFile())
        return false; // nothing put back yet: read on from the file still open
    const QString password = database().password();
    // Tried on a connection of its own first, so that a file that will not
    // do leaves this one on the file it has.
    QString refusal;
    {
        DatabaseConnection probe;
        refusal = probe.open(path, password);
    }
    if (refusal.isEmpty()) {
        refusal = open(path, password);
        if (refusal.isEmpty())
            return true;
    }
    if (forWrite || !isOpen())
        throw DbError(movedDatabaseMessage(path), refusal, SQLITE_READONLY_DBMOVED);
    return false;
}

quint64 DatabaseConnection::generation() const
{
    if (!isOpen())
        return 0;
    if (m_server)
        return quint64(m_opens) << 32;
    // The file change counter (bytes 24-27 of the header, big-endian): every
    // committed write, of this connection or of another program, raises it.
    // A lower one means an older file was written over this one in place.
    QFile file(m_path);
    quint32 counter = 0;
    if (file.open(QIODevice::ReadOnly) && file.seek(24)) {
        const QByteArray bytes = file.read(4);
        if (bytes.size() == 4)
            counter = qFromBigEndian<quint32>(bytes.constData());
    }
    return (quint64(m_opens) << 32) | counter;
}

void DatabaseConnection::requireGeneration(quint64 readAt)
{
    if (m_server)
        return;
    followFile(true);
    const quint64 now = generation();
    // Opened again (another file at the path) or an older file in its place.
    if ((now >> 32) != (readAt >> 32) || quint32(now) < quint32(readAt))
        throw DbError(replacedSinceReadMessage(m_path), QString(), SQLITE_READONLY_DBMOVED);
}

void DatabaseConnection::addStatement(PreparedStatement *statement) { m_statements.append(statement); }
void DatabaseConnection::removeStatement(PreparedStatement *statement) { m_statements.removeAll(statement); }

void DatabaseConnection::close()
{
    const QList<PreparedStatement *> statements = m_statements;
    for (PreparedStatement *s : statements)
        s->finalize();
    m_server.reset();
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    m_path.clear();
}

bool DatabaseConnection::isOpen() const
{
    if (m_server)
        return m_server->isOpen();
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QString DatabaseConnection::connectionString() const
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + m_path + u';';
}

sqlite3 *DatabaseConnection::handle() const
{
    if (m_server || !isOpen())
        return nullptr;
    const QVariant v = QSqlDatabase::database(m_name, false).driver()->handle();
    return v.isValid() ? *static_cast<sqlite3 *const *>(v.data()) : nullptr;
}

QSqlDatabase DatabaseConnection::database() const { return QSqlDatabase::database(m_name, false); }
