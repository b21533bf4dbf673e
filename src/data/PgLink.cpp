#include "PgLink.h"

#include <QSocketNotifier>

#include "DbError.h"
#include "DbNames.h"
#include "DbValue.h"
#include "LinkState.h"
#include "SchemaVersions.h"
#include "TableChanges.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSocketNotifier>
#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

namespace {

QString shownServer(const QString &uri) { return PgLink::withoutPassword(uri); }

// The conninfo of a URI as libpq reads it: keyword -> value.
QHash<QString, QString> conninfo(const QString &uri)
{
    QHash<QString, QString> out;
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(uri.toUtf8().constData(), &error);
    PQfreemem(error);
    for (PQconninfoOption *o = options; o && o->keyword; ++o) {
        if (o->val)
            out.insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    return out;
}

// A host of libpq is a Unix socket when it is a path (or an abstract socket);
// no host at all means the default socket.
bool socketOnly(const QHash<QString, QString> &info)
{
    if (!info.value(QStringLiteral("hostaddr")).isEmpty())
        return false;
    const QString hosts = info.value(QStringLiteral("host"), qEnvironmentVariable("PGHOST"));
    if (hosts.isEmpty())
        return true;
    for (const QString &host : hosts.split(u',')) {
        if (!host.startsWith(u'/') && !host.startsWith(u'@'))
            return false;
    }
    return true;
}

bool rootCertificateConfigured(const QHash<QString, QString> &info)
{
    if (!info.value(QStringLiteral("sslrootcert")).isEmpty() || !qEnvironmentVariableIsEmpty("PGSSLROOTCERT"))
        return true;
    return QFileInfo::exists(QDir::home().filePath(QStringLiteral(".postgresql/root.crt")));
}

QString connectFailure(const QString &uri, const QByteArray &error)
{
    const QString server = shownServer(uri);
    const QString e = QString::fromUtf8(error).toLower();
    if (PgLink::refusesLogin(error))
        return QStringLiteral("Korisnicko ime ili lozinka za server baze podataka \"%1\" nisu ispravni.").arg(server);
    if (e.contains(u"does not support ssl") || e.contains(u"ssl was required") || e.contains(u"ssl off") ||
        e.contains(u"no encryption"))
        return QStringLiteral("Server baze podataka \"%1\" ne prihvata sifrovanu vezu (TLS), a bez nje program ne "
                              "salje podatke preko mreze. Administrator servera treba da ukljuci TLS.")
            .arg(server);
    if (e.contains(u"certificate"))
        return QStringLiteral("Sertifikat servera baze podataka \"%1\" nije potvrdjen sertifikatom kancelarije; "
                              "veza nije uspostavljena.")
            .arg(server);
    if (e.contains(u"permission denied") || e.contains(u"connect privilege"))
        return QStringLiteral("Korisnik nema pravo da se poveze na bazu podataka \"%1\". Administrator servera "
                              "treba da ga uclani u grupu vestara_korisnik.")
            .arg(server);
    if (e.contains(u"database") && e.contains(u"does not exist"))
        return QStringLiteral("Baza podataka \"%1\" ne postoji na serveru. Napravite je alatom vestara-initdb.")
            .arg(server);
    return QStringLiteral("Server baze podataka \"%1\" nije dostupan. Proverite da li je server ukljucen i da li je "
                          "racunar povezan na mrezu.")
        .arg(server);
}

QString lostConnectionMessage()
{
    return QStringLiteral("Veza sa serverom baze podataka je prekinuta, pa poslednja radnja nije izvrsena. "
                          "Proverite mrezu i server i pokusajte ponovo; program se ponovo povezuje sam.");
}

DbError lostConnection(const QString &detail)
{
    return DbError(lostConnectionMessage(), detail, DbError::LinkLostCode);
}

// A try to connect again that took longer than this waited for a host that
// does not answer; the next one comes no sooner than the pause after it.
constexpr qint64 SlowTryMs = 1000;
constexpr qint64 RetryPauseMs = 15000;

} // namespace

PgLink::~PgLink() { close(); }

bool PgLink::refusesLogin(const QByteArray &error)
{
    const QString e = QString::fromUtf8(error).toLower();
    return e.contains(u"authentication failed") || e.contains(u"no password supplied");
}

bool PgLink::isServerUri(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString PgLink::withoutPassword(const QString &uri)
{
    QUrl url(uri);
    if (!url.isValid())
        return uri.section(u'@', -1); // never show what stands before a host
    url.setPassword(QString());
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    return url.toString(QUrl::RemovePassword);
}

QList<QPair<QByteArray, QByteArray>> PgLink::parameters(const QString &uri, const QString &password)
{
    const QHash<QString, QString> info = conninfo(uri);
    QList<QPair<QByteArray, QByteArray>> out;
    auto add = [&out](const char *key, const QByteArray &value) { out.append(qMakePair(QByteArray(key), value)); };
    add("dbname", uri.toUtf8());
    if (!socketOnly(info)) {
        const QString asked = info.value(QStringLiteral("sslmode"));
        const bool verify = rootCertificateConfigured(info) || asked == u"verify-full";
        add("sslmode", verify ? "verify-full" : "require");
    }
    if (!info.contains(QStringLiteral("connect_timeout")))
        add("connect_timeout", "10");
    add("client_encoding", "UTF8");
    add("application_name", "Vestara");
    if (!password.isEmpty())
        add("password", password.toUtf8());
    return out;
}

pg_conn *PgLink::connectWith(const QList<QPair<QByteArray, QByteArray>> &params)
{
    QVector<const char *> keys, values;
    for (const auto &p : params) {
        keys << p.first.constData();
        values << p.second.constData();
    }
    keys << nullptr;
    values << nullptr;
    return PQconnectdbParams(keys.constData(), values.constData(), 1);
}

QString PgLink::open(const QString &uri, const QString &password, QString *detail)
{
    close();
    auto params = parameters(uri, password);
    // A statement waits for another desk's lock (a restore, a copy in
    // progress) as long as a file's engine waits for its lock, then fails as
    // busy; without it the window would hang until the other desk is done.
    const QString own = conninfo(uri).value(QStringLiteral("options"));
    params.append(qMakePair(QByteArray("options"),
                            (own + QStringLiteral(" -c lock_timeout=%1").arg(LockWaitMs)).trimmed().toUtf8()));
    pg_conn *conn = connectWith(params);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QByteArray error = PQerrorMessage(conn);
        PQfinish(conn);
        *detail = QString::fromUtf8(error).trimmed();
        return connectFailure(uri, error);
    }
    m_conn = conn;
    m_uri = uri;
    QString problem = readCatalogue();
    if (problem.isEmpty())
        problem = checkSchema();
    if (problem.isEmpty())
        problem = checkVersion();
    if (!problem.isEmpty()) {
        *detail = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        close();
    }
    return problem;
}

PgLink::PgLink() = default;

void PgLink::listenForChanges(TableChanges *changes)
{
    m_listener = changes;
    startListening();
}

void PgLink::startListening()
{
    m_notifier.reset();
    if (!m_conn || !m_listener)
        return;
    pg_result *r = PQexec(m_conn, (QByteArray("LISTEN ") + ChangesChannel).constData());
    const bool listening = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!listening || PQsocket(m_conn) < 0)
        return; // the lists are read again after this desk's own saves alone
    m_notifier = std::make_unique<QSocketNotifier>(PQsocket(m_conn), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { takeNotifications(); });
}

void PgLink::takeNotifications()
{
    if (!m_conn || !m_listener || m_streaming)
        return;
    if (!PQconsumeInput(m_conn)) {
        // The server is gone: a readable socket at its end would wake the
        // loop for nothing. The next statement connects again and listens.
        if (m_notifier)
            m_notifier->setEnabled(false);
        noteFailure();
        return;
    }
    QStringList tables;
    const int self = PQbackendPID(m_conn);
    while (PGnotify *note = PQnotifies(m_conn)) {
        // A desk hears its own writes too; those are announced as its own.
        if (note->be_pid != self)
            tables << schemaSpelling(QString::fromUtf8(note->extra).toLower());
        PQfreemem(note);
    }
    m_listener->noteElsewhere(tables);
}

void PgLink::close()
{
    m_notifier.reset();
    if (m_streaming)
        m_streaming->pgBufferRest();
    m_streaming = nullptr;
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_columns.clear();
}

// One query at open: every column of the schema's tables with its type, and
// whether this user may read and write each table.
QString PgLink::readCatalogue()
{
    static const char sql[] =
        "SELECT c.oid, c.relname, a.attnum, a.attname, t.typname, "
        "has_table_privilege(c.oid, 'SELECT, INSERT, UPDATE, DELETE') "
        "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "JOIN pg_type t ON t.oid = a.atttypid "
        "WHERE c.relkind = 'r' AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())";
    pg_result *r = PQexec(m_conn, sql);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        PQclear(r);
        return QStringLiteral("Baza podataka \"%1\" ne moze da se procita.").arg(shownServer(m_uri));
    }
    bool allowed = true;
    for (int row = 0; row < PQntuples(r); ++row) {
        const QString table = schemaSpelling(QString::fromUtf8(PQgetvalue(r, row, 1)));
        const QString type = QString::fromUtf8(PQgetvalue(r, row, 4));
        Column c{table, schemaSpelling(QString::fromUtf8(PQgetvalue(r, row, 3))), FieldKind::Unknown};
        if (type == u"vestara_datum")
            c.kind = FieldKind::DateTime;
        else if (type == u"bool")
            c.kind = FieldKind::Boolean;
        else if (type.startsWith(u"int"))
            c.kind = FieldKind::Integer;
        else if (type == u"text" || type == u"varchar")
            c.kind = FieldKind::Text;
        else if (type.startsWith(u"float") || type == u"numeric")
            c.kind = FieldKind::Float;
        const quint64 oid = QByteArray(PQgetvalue(r, row, 0)).toULongLong();
        const int number = QByteArray(PQgetvalue(r, row, 2)).toInt();
        if (DbNames::keyOf(table).isEmpty())
            continue; // a table of someone else's in the same schema
        m_columns.insert((oid << 16) | quint64(number), c);
        if (PQgetvalue(r, row, 5)[0] != 't')
            allowed = false;
    }
    PQclear(r);
    if (!allowed)
        return QStringLiteral("Korisnik \"%1\" nema prava na podatke u bazi \"%2\". Administrator servera treba da "
                              "ga uclani u grupu vestara_korisnik.")
            .arg(QString::fromUtf8(PQuser(m_conn)), shownServer(m_uri));
    return QString();
}

// Every table and column of the schema tool must be there.
QString PgLink::checkSchema()
{
    QSet<QString> present;
    for (const Column &c : std::as_const(m_columns))
        present.insert(c.table + u'.' + c.column);
    for (int t = 0; t < DbNames::TableCount; ++t) {
        const QString table = QLatin1String(DbNames::tables()[t]);
        for (const QString &column : DbNames::columnsOf(table)) {
            if (!present.contains(table + u'.' + column))
                return QStringLiteral("Baza podataka \"%1\" na serveru nije baza programa Vestara (nema tabelu ili "
                                      "kolonu %2.%3). Napravite je alatom vestara-initdb.")
                    .arg(shownServer(m_uri), table, column);
        }
    }
    return QString();
}

// The version the database records must be this program's: a newer one is
// never written to, an older one is upgraded first (by a login that may).
QString PgLink::checkVersion()
{
    QString error;
    m_schemaVersion = SchemaVersions::versionOf(m_conn, &error);
    m_mayUpgradeSchema = false;
    if (m_schemaVersion < 0)
        return QStringLiteral("Verzija baze podataka \"%1\" na serveru ne moze da se procita.").arg(shownServer(m_uri));
    if (m_schemaVersion > SchemaVersions::newest())
        return SchemaVersions::newerMessage(shownServer(m_uri), m_schemaVersion);
    if (m_schemaVersion < SchemaVersions::newest()) {
        m_mayUpgradeSchema = SchemaVersions::mayUpgrade(m_conn);
        return m_mayUpgradeSchema ? SchemaVersions::olderMessage(shownServer(m_uri), m_schemaVersion)
                                  : SchemaVersions::olderForAdministratorMessage();
    }
    return QString();
}

const PgLink::Column *PgLink::column(unsigned tableOid, int number) const
{
    const auto it = m_columns.constFind((quint64(tableOid) << 16) | quint64(number));
    return it == m_columns.cend() ? nullptr : &it.value();
}

QString PgLink::schemaSpelling(const QString &name)
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> map;
        for (int t = 0; t < DbNames::TableCount; ++t) {
            const QString table = QLatin1String(DbNames::tables()[t]);
            map.insert(table.toLower(), table);
            for (const QString &column : DbNames::columnsOf(table))
                map.insert(column.toLower(), column);
        }
        return map;
    }();
    return names.value(name, name);
}

void PgLink::makeReady(PreparedStatement *next)
{
    if (m_streaming && m_streaming != next)
        m_streaming->pgBufferRest();
    m_streaming = nullptr;
    if (!m_conn)
        throw DbError(QStringLiteral("Veza sa bazom podataka nije otvorena."));
    const bool inTransaction = m_inTransaction;
    readIdleInput();
    if (PQstatus(m_conn) == CONNECTION_BAD) {
        reconnect();
        // The statements before this one in the lost transaction are gone:
        // this one must not go on alone in the new session as if they were
        // not. It fails, and the caller's ROLLBACK finds the new session.
        if (inTransaction)
            throw lostConnection(QStringLiteral("transaction lost with the session"));
    }
    takeNotifications();
}

// A session the server ended while it sat idle (a stop, a restart) shows
// only once its socket is read: its last message, then the close, which
// libpq sees on the read after the message. Both are read before a
// statement, so that it goes to a new session rather than into the lost one.
void PgLink::readIdleInput()
{
    for (int reads = 0; reads < 2 && PQstatus(m_conn) == CONNECTION_OK; ++reads) {
        if (!PQconsumeInput(m_conn)) {
            noteFailure();
            return;
        }
        pollfd waiting{PQsocket(m_conn), POLLIN, 0};
        if (::poll(&waiting, 1, 0) <= 0)
            return; // nothing more has arrived
    }
}

void PgLink::noteFailure()
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_BAD && m_linkState)
        m_linkState->noteLost();
}

// One try to connect again, with the parameters the connection was made with.
void PgLink::reconnect()
{
    if (!m_nextTry.hasExpired()) {
        noteFailure();
        throw lostConnection(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
    }
    QElapsedTimer tried;
    tried.start();
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_nextTry = QDeadlineTimer(tried.elapsed() > SlowTryMs ? RetryPauseMs : 0);
        noteFailure();
        throw lostConnection(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
    }
    m_inTransaction = false;
    startListening(); // a new session, a new socket
    if (m_linkState)
        m_linkState->noteRestored();
    if (m_listener) {
        QStringList tables;
        for (int t = 0; t < DbNames::TableCount; ++t)
            tables << QLatin1String(DbNames::tables()[t]);
        m_listener->noteElsewhere(tables);
    }
}

void PgLink::setStreaming(PreparedStatement *statement)
{
    m_streaming = statement;
    // While rows stream the socket is readable for them; the server's
    // messages wait behind the rows and are read once the statement ends.
    if (m_notifier)
        m_notifier->setEnabled(false);
}

void PgLink::statementGone(PreparedStatement *statement)
{
    if (m_streaming != statement)
        return;
    m_streaming = nullptr;
    if (m_notifier && PQstatus(m_conn) == CONNECTION_OK)
        m_notifier->setEnabled(true);
    takeNotifications();
}

PgLink::Values PgLink::textValues(const QVector<QVariant> &values)
{
    Values out;
    out.texts.resize(values.size());
    out.pointers.resize(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant v = DbValue::toStorage(values[i]);
        if (!v.isValid() || v.isNull()) {
            out.pointers[i] = nullptr;
            continue;
        }
        if (v.typeId() == QMetaType::Double)
            out.texts[i] = QByteArray::number(v.toDouble(), 'g', 17);
        else
            out.texts[i] = v.toString().toUtf8();
        out.pointers[i] = out.texts[i].constData();
    }
    return out;
}

int PgLink::execute(const QByteArray &sql, const QVector<QVariant> &values, TableChanges *changes)
{
    makeReady(nullptr);
    const Values v = textValues(values);
    pg_result *r = PQexecParams(m_conn, sql.constData(), int(v.pointers.size()), nullptr, v.pointers.constData(),
                                nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        noteFailure();
        check(r, m_conn);
    }
    noteWrite(sql, r, changes);
    const int changed = QByteArray(PQcmdTuples(r)).toInt();
    m_lastKey = (status == PGRES_TUPLES_OK && PQntuples(r) > 0) ? QByteArray(PQgetvalue(r, 0, 0)).toLongLong() : 0;
    PQclear(r);
    return changed;
}

void PgLink::check(pg_result *result, pg_conn *conn)
{
    const ExecStatusType status = PQresultStatus(result);
    if (result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE))
        return;
    const DbError error = errorOf(result, conn);
    PQclear(result);
    throw error;
}

DbError PgLink::errorOf(pg_result *result, pg_conn *conn)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QString detail = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
    if (detail.isEmpty())
        detail = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    const QByteArray s(state ? state : "");
    if (s.isEmpty() || s.startsWith("08") || s.startsWith("57P"))
        return lostConnection(detail);
    const int code = sqliteCode(state);
    return DbError(dbErrorMessage(code), detail, code);
}

int PgLink::sqliteCode(const char *sqlState)
{
    const QByteArray s(sqlState ? sqlState : "");
    if (s == "23503")
        return SQLITE_CONSTRAINT_FOREIGNKEY;
    if (s == "23502")
        return SQLITE_CONSTRAINT_NOTNULL;
    if (s == "23505")
        return SQLITE_CONSTRAINT_PRIMARYKEY;
    // A check, a text longer than its column, a value the column's type
    // does not take: the same refusal as a check on SQLite.
    if (s == "23514" || s == "22001" || s == "22P02" || s == "22007" || s == "22008" || s == "22003")
        return SQLITE_CONSTRAINT_CHECK;
    if (s.startsWith("23"))
        return SQLITE_CONSTRAINT;
    if (s == "40001" || s == "40P01" || s == "55P03")
        return SQLITE_BUSY;
    if (s == "42501")
        return SQLITE_AUTH;
    if (s == "53100")
        return SQLITE_FULL;
    if (s == "25006")
        return SQLITE_READONLY;
    return SQLITE_ERROR;
}

void PgLink::noteWrite(const QByteArray &sql, pg_result *result, TableChanges *changes)
{
    m_inTransaction = PQtransactionStatus(m_conn) != PQTRANS_IDLE;
    if (!changes || !result)
        return;
    static const QRegularExpression target(QStringLiteral(R"(^\s*(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+"?(\w+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = target.match(QString::fromUtf8(sql));
    if (m.hasMatch() && QByteArray(PQcmdTuples(result)).toInt() > 0)
        changes->noteWritten(schemaSpelling(m.captured(1).toLower()));
    switch (PQtransactionStatus(m_conn)) {
    case PQTRANS_IDLE:
        // Outside a transaction every statement commits on its own; a
        // ROLLBACK ends with the connection idle too.
        if (QByteArray(PQcmdStatus(result)).startsWith("ROLLBACK"))
            changes->noteRolledBack();
        else
            changes->noteCommitted();
        break;
    default: break;
    }
}

qint64 PgLink::lastInsertId() { return m_lastKey; }
