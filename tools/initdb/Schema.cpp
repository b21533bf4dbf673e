#include "Schema.h"

#include "data/SchemaVersions.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace Schema {

// Text columns compare without regard to letter case (NOCASE, which the
// program replaces on its connection with a comparison that knows every
// letter). Plain text columns hold up to 255 characters, as the original
// engine's text type did; the multi-line remarks are unlimited. Dates and
// times have one form only, "yyyy-MM-dd hh:mm:ss" (a time of day alone on
// 1899-12-30), so that text order is time order; a bare date would compare
// as shorter text and fall out of "Datum >= Date()". The checks use only the
// engine's own GLOB, so any SQLite tool can still write the file; for the
// same reason every index is on plain columns, none on a text column (whose
// NOCASE the program replaces). The index of a client's cases also holds the
// two marks of the client list's status, which it then reads from the index
// alone.
QString ddl()
{
    return QStringLiteral(R"SQL(
CREATE TABLE Klijent (
  ID_Klijenta      INTEGER PRIMARY KEY AUTOINCREMENT,
  Ime              TEXT COLLATE NOCASE CHECK (length(Ime) <= 50),
  Prezime          TEXT COLLATE NOCASE CHECK (length(Prezime) <= 50),
  Naziv            TEXT COLLATE NOCASE CHECK (length(Naziv) <= 50),
  Broj_licne_karte TEXT COLLATE NOCASE CHECK (length(Broj_licne_karte) <= 255),
  Broj_pasosa      TEXT COLLATE NOCASE CHECK (length(Broj_pasosa) <= 255),
  Adresa           TEXT COLLATE NOCASE CHECK (length(Adresa) <= 255),
  Telefon          TEXT COLLATE NOCASE CHECK (length(Telefon) <= 255),
  Ziro_racun       TEXT COLLATE NOCASE CHECK (length(Ziro_racun) <= 255),
  Napomena         TEXT COLLATE NOCASE CHECK (length(Napomena) <= 255)
);
CREATE TABLE Predmet (
  ID_Predmeta      INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_Klijenta      INTEGER REFERENCES Klijent (ID_Klijenta),
  Poslovni_broj    TEXT COLLATE NOCASE CHECK (length(Poslovni_broj) <= 50),
  Naziv            TEXT COLLATE NOCASE CHECK (length(Naziv) <= 50),
  Datum_formiranja TEXT COLLATE NOCASE CHECK (length(Datum_formiranja) <= 255),
  Suprotna_strana  TEXT COLLATE NOCASE CHECK (length(Suprotna_strana) <= 255),
  Nadlezni_sud     TEXT COLLATE NOCASE CHECK (length(Nadlezni_sud) <= 255),
  Sudija           TEXT COLLATE NOCASE CHECK (length(Sudija) <= 255),
  Zavrsen          BOOLEAN NOT NULL DEFAULT 0 CHECK (Zavrsen IN (0, 1)),
  Izmirene_obaveze BOOLEAN NOT NULL DEFAULT 0 CHECK (Izmirene_obaveze IN (0, 1)),
  Napomena         TEXT COLLATE NOCASE
);
CREATE TABLE Rok (
  ID_Roka     INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_Predmeta INTEGER REFERENCES Predmet (ID_Predmeta),
  Datum       DATETIME CHECK (Datum GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  Opis        TEXT COLLATE NOCASE CHECK (length(Opis) <= 255),
  Status      BOOLEAN NOT NULL DEFAULT 0 CHECK (Status IN (0, 1))
);
CREATE TABLE Rociste (
  ID_Rocista  INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_Predmeta INTEGER REFERENCES Predmet (ID_Predmeta),
  Datum       DATETIME CHECK (Datum GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  Vreme       DATETIME CHECK (Vreme GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  Opis        TEXT COLLATE NOCASE CHECK (length(Opis) <= 255),
  Napomena    TEXT COLLATE NOCASE,
  Odrzano     BOOLEAN NOT NULL DEFAULT 0 CHECK (Odrzano IN (0, 1)),
  Alarm       INTEGER
);
CREATE TABLE Podnesak (
  ID_Podneska     INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_Predmeta     INTEGER REFERENCES Predmet (ID_Predmeta),
  Ime_podneska    TEXT COLLATE NOCASE CHECK (length(Ime_podneska) <= 255),
  Datum_kreiranja DATETIME CHECK (Datum_kreiranja GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')
);
CREATE TABLE Sablon (
  ID_Sablona      INTEGER PRIMARY KEY AUTOINCREMENT,
  Ime_sablona     TEXT COLLATE NOCASE CHECK (length(Ime_sablona) <= 50),
  Datum_kreiranja DATETIME CHECK (Datum_kreiranja GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
  Opis            TEXT COLLATE NOCASE CHECK (length(Opis) <= 50)
);
CREATE INDEX Predmet_Klijent_Status ON Predmet (ID_Klijenta, Zavrsen, Izmirene_obaveze);
CREATE INDEX Rok_ID_Predmeta ON Rok (ID_Predmeta);
CREATE INDEX Rok_Datum ON Rok (Datum);
CREATE INDEX Rociste_ID_Predmeta ON Rociste (ID_Predmeta);
CREATE INDEX Rociste_Datum ON Rociste (Datum, Vreme);
CREATE INDEX Podnesak_ID_Predmeta ON Podnesak (ID_Predmeta);
CREATE INDEX Podnesak_Datum_kreiranja ON Podnesak (Datum_kreiranja);
)SQL");
}

QString createDatabase(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("Nije zadata putanja baze podataka.");
    if (QFileInfo::exists(path))
        return QStringLiteral("Datoteka \"%1\" vec postoji; nova baza se ne pravi preko nje.").arg(path);

    sqlite3 *db = nullptr;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE,
                             nullptr);
    QString error;
    if (rc == SQLITE_OK) {
        char *message = nullptr;
        // Version 1, then every step: a new file is of the newest version.
        const QByteArray sql = (QStringLiteral("BEGIN;") + ddl() +
                                SchemaVersions::sqliteStatements(SchemaVersions::Unrecorded, SchemaVersions::newest()) +
                                QStringLiteral("COMMIT;"))
                                   .toUtf8();
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            error = QStringLiteral("Baza nije napravljena: %1").arg(QString::fromUtf8(message));
            sqlite3_free(message);
        }
    } else {
        error = QStringLiteral("Datoteka \"%1\" ne moze da se napravi: %2")
                    .arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    sqlite3_close(db);
    if (!error.isEmpty() && rc != SQLITE_CANTOPEN)
        QFile::remove(path);
    return error;
}

} // namespace Schema
