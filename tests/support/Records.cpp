/*
 * Implements the fixture builders declared in Records.h. Each add function pairs column names with
 * values, listing the key column first. insert drops a NULL key so the database numbers the row,
 * builds an INSERT with placeholders for the engine, and hands it to a raw SQLite statement or to
 * the server link with RETURNING. A failed insert is recorded through QTest::qFail and returns -1.
 * The helpers text and key turn a null string and a non-positive id into NULL, as the program's
 * editors leave an empty field.
 */
#include "Records.h"

#include "data/DbError.h"
#include "data/DbValue.h"
#include "data/PgLink.h"

#include <QTest>
#include <QVariant>
#include <sqlite3.h>

namespace TestSupport {

// Dates go through DbValue::toText, so a fixture stores exactly the text the program itself writes
// for a day, moment or time.
DateText::DateText(const QDate &day) : text(DbValue::toText(day)) {}
DateText::DateText(const QDateTime &moment) : text(DbValue::toText(moment)) {}
DateText::DateText(const QTime &time) : text(DbValue::toText(time)) {}

namespace {

// A null text or date is stored as NULL, as the editors store an empty field.
QVariant text(const QString &value) { return value.isNull() ? QVariant() : QVariant(value); }
// A default DateText holds a null QString, so a date the test leaves out is stored as NULL.
QVariant text(const DateText &value) { return text(value.text); }
// An id of 0 or below becomes NULL. For the row's own key this makes insert let the database
// number it; for a parent key such as a client it leaves the column NULL.
QVariant key(int id) { return id > 0 ? QVariant(id) : QVariant(); }

// Records the failure with the database's message and the statement. The callers then return -1
// rather than stop the test themselves.
void failFixture(const QString &error, const QByteArray &sql)
{
    QTest::qFail(qPrintable(QStringLiteral("fixture row failed: %1 in %2").arg(error, QString::fromUtf8(sql))),
                 __FILE__, __LINE__);
}

// Prepares the statement, binds the values by 1-based position and steps it once.
int insertIntoFile(TestDatabase &db, const QByteArray &sql, const QVariantList &values)
{
    sqlite3 *handle = db.connection().handle();
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr);
    // The loop stops at the first failed bind, and rc carries that failure past the step.
    for (int i = 0; rc == SQLITE_OK && i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        // A null value binds NULL and a string binds UTF-8 text. SQLITE_TRANSIENT makes SQLite
        // copy the text, because the temporary byte array dies at the end of the statement.
        // Everything else, such as ints and flags, binds as a 64-bit integer.
        if (value.isNull())
            rc = sqlite3_bind_null(stmt, i + 1);
        else if (value.typeId() == QMetaType::QString)
            rc = sqlite3_bind_text(stmt, i + 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_int64(stmt, i + 1, value.toLongLong());
    }
    // An INSERT must finish with SQLITE_DONE; any other step result is folded into SQLITE_ERROR.
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    // The message is read before the statement is finalized, while it still describes this
    // statement's failure.
    const QString error = QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        failFixture(error, sql);
        return -1;
    }
    return int(sqlite3_last_insert_rowid(handle));
}

// On a server the key comes back from RETURNING; a key given by the test
// moves the table's counter past it, so that a row numbered by the server
// later does not take it.
int insertOnServer(TestDatabase &db, const char *table, const QString &keyColumn, const QByteArray &sql,
                   const QVariantList &values, bool keyGiven)
{
    PgLink *server = db.connection().server();
    try {
        // The key column is returned by RETURNING, and lastInsertId reads it back. The
        // connection's change tracker goes along with the write.
        server->execute(sql + " RETURNING " + keyColumn.toUtf8(), QVector<QVariant>(values.begin(), values.end()),
                        db.connection().changes());
        const int id = int(server->lastInsertId());
        // Example: a test inserts id 5 into a fresh table, so the sequence is set to 5 and the
        // next row the server numbers gets 6. Names are lowercased because PostgreSQL folds
        // unquoted identifiers to lower case.
        if (keyGiven)
            db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), (SELECT max(%2) FROM %1))")
                        .arg(QString::fromLatin1(table).toLower(), keyColumn.toLower()));
        return id;
    } catch (const DbError &error) {
        failFixture(error.message() + u' ' + error.detail(), sql);
        return -1;
    }
}

// Inserts one row; a key column given as NULL is numbered by the database.
int insert(TestDatabase &db, const char *table, QStringList columns, QVariantList values)
{
    // Every builder lists its key column first, which is why the first column and value are taken
    // as the key.
    const QString keyColumn = columns.first();
    const bool keyGiven = !values.first().isNull();
    // With no key given, both the key column and its NULL value are removed so the database
    // assigns the number.
    if (!keyGiven) {
        columns.removeFirst();
        values.removeFirst();
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << (db.onServer() ? QStringLiteral("$%1").arg(i + 1) : QStringLiteral("?"));
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QLatin1String(table), columns.join(u','), marks.join(u','))
                               .toUtf8();
    return db.onServer() ? insertOnServer(db, table, keyColumn, sql, values, keyGiven)
                         : insertIntoFile(db, sql, values);
}

} // namespace

// Only the key and text fields: a client row has no flags or dates.
int addClient(TestDatabase &db, const Client &f)
{
    return insert(db, "Klijent",
                  {"ID_Klijenta", "Ime", "Prezime", "Naziv", "Broj_licne_karte", "Broj_pasosa", "Adresa", "Telefon",
                   "Ziro_racun", "Napomena"},
                  {key(f.id), text(f.ime), text(f.prezime), text(f.naziv), text(f.brojLicneKarte), text(f.brojPasosa),
                   text(f.adresa), text(f.telefon), text(f.ziroRacun), text(f.napomena)});
}

// The client id goes through key, so 0 stores a case with no client. Flags are stored as 0 or 1,
// and the founding date is plain text.
int addCase(TestDatabase &db, int client, const Case &f)
{
    return insert(db, "Predmet",
                  {"ID_Predmeta", "ID_Klijenta", "Poslovni_broj", "Naziv", "Datum_formiranja", "Suprotna_strana",
                   "Nadlezni_sud", "Sudija", "Zavrsen", "Izmirene_obaveze", "Napomena"},
                  {key(f.id), key(client), text(f.poslovniBroj), text(f.naziv), text(f.datumFormiranja),
                   text(f.suprotnaStrana), text(f.nadlezniSud), text(f.sudija), int(f.zavrsen), int(f.izmireneObaveze),
                   text(f.napomena)});
}

// The matter id links the deadline to its case; status is stored as 0 or 1.
int addDeadline(TestDatabase &db, int matter, const Deadline &f)
{
    return insert(db, "Rok", {"ID_Roka", "ID_Predmeta", "Datum", "Opis", "Status"},
                  {key(f.id), key(matter), text(f.datum), text(f.opis), int(f.status)});
}

// An unset alarm stores NULL, while a set one stores its integer, zero included.
int addHearing(TestDatabase &db, int matter, const Hearing &f)
{
    return insert(db, "Rociste",
                  {"ID_Rocista", "ID_Predmeta", "Datum", "Vreme", "Opis", "Napomena", "Odrzano", "Alarm"},
                  {key(f.id), key(matter), text(f.datum), text(f.vreme), text(f.opis), text(f.napomena), int(f.odrzano),
                   f.alarm ? QVariant(*f.alarm) : QVariant()});
}

// Stores the filing's name and creation date against the given case.
int addFiling(TestDatabase &db, int matter, const Filing &f)
{
    return insert(db, "Podnesak", {"ID_Podneska", "ID_Predmeta", "Ime_podneska", "Datum_kreiranja"},
                  {key(f.id), key(matter), text(f.imePodneska), text(f.datumKreiranja)});
}

// Templates have no parent, so only their own key and fields are written.
int addTemplate(TestDatabase &db, const Template &f)
{
    return insert(db, "Sablon", {"ID_Sablona", "Ime_sablona", "Datum_kreiranja", "Opis"},
                  {key(f.id), text(f.imeSablona), text(f.datumKreiranja), text(f.opis)});
}

} // namespace TestSupport
