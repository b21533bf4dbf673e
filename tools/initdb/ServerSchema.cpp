#include "ServerSchema.h"

#include "data/DbNames.h"
#include "data/PgLink.h"
#include "data/SchemaCheck.h"
#include "data/TextCollation.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace ServerSchema {

namespace {

// translate() looks each character up in its list from the front, so the
// characters an office's texts are mostly made of stand first (each as
// itself or its lower case): a digit or a letter is found in a few steps
// instead of a walk through all the characters of every script folded.
const char16_t CommonFirst[] = u"0123456789 /aeionrstjluvkmdpgzbchfčćšžPSKMJNDBRVTLGAZCOEIHUFČĆŠŽ.,-qwxyQWXY";

QString sqlLiteral(const QString &s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

// One character for one (or for none: `mapped` shorter than `from`) as
// translate() takes it, the common characters first.
struct CharacterMap
{
    QList<std::pair<QString, QString>> pairs; // character, what it becomes (empty: dropped)

    QString translateOf(const QString &text) const
    {
        QString from, to, dropped;
        QSet<QString> placed;
        auto place = [&](const QString &ch, const QString &mapped) {
            if (placed.contains(ch))
                return;
            placed.insert(ch);
            if (mapped.isEmpty()) {
                dropped += ch;
            } else {
                from += ch;
                to += mapped;
            }
        };
        QHash<QString, QString> byCharacter;
        for (const auto &[ch, mapped] : pairs)
            byCharacter.insert(ch, mapped);
        for (const char16_t *c = CommonFirst; *c; ++c) {
            const QString ch = QChar(*c);
            place(ch, byCharacter.value(ch, ch));
        }
        for (const auto &[ch, mapped] : pairs)
            place(ch, mapped);
        // The dropped characters last: translate() removes those of `from` past the end of `to`.
        return QStringLiteral("translate(%1, %2, %3)").arg(text, sqlLiteral(from + dropped), sqlLiteral(to));
    }
};

// A text of ASCII characters alone (as many bytes as characters), as most
// case numbers are, only changes its letter case: lower() in the "C"
// collation does that for A-Z alone, as the full translation would. Not
// STRICT, so that the server writes the body into each statement (and into
// the search indexes) instead of calling a function per row; a null still
// gives null.
QString asciiOrAll(const QString &name, const QString &all)
{
    return QStringLiteral("CREATE FUNCTION %1(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE\n"
                          "  RETURN CASE WHEN octet_length(t) = char_length(t) THEN lower(t COLLATE \"C\")\n"
                          "  ELSE %2 END;\n")
        .arg(name, all);
}

// The characters the server's folding and letter case know: the Basic
// Multilingual Plane, every script an office writes in.
constexpr char32_t FoldedFrom = 0x41, FoldedTo = 0xFFFD;

// The program's folding for Like (TextCollation::fold) as one SQL function:
// each character of those scripts, folded by the program itself, becomes a
// step of translate() (one character for one, or none) or of replace() (a
// character for several, as đ for "dj").
QString foldFunction()
{
    CharacterMap map;
    QList<std::pair<QString, QString>> longer; // a character folded into several
    for (char32_t c = FoldedFrom; c <= FoldedTo; ++c) {
        const QString ch = QString::fromUcs4(&c, 1);
        // The marks of Latin letters are dropped, as fold() drops them (a
        // mark alone too; only the Greek iota below becomes its letter).
        // Other marks and characters nobody writes stay.
        const bool latinMark = c >= 0x300 && c <= 0x36F;
        if (!latinMark && (QChar::isMark(c) || QChar::isSurrogate(c) || QChar::category(c) == QChar::Other_NotAssigned))
            continue;
        const QString folded = TextCollation::fold(ch);
        if (folded == ch)
            continue;
        if (folded.size() <= 1)
            map.pairs.append({ch, folded});
        else
            longer.append({ch, folded});
    }
    // The longer ones after translate(), so that what they become (a mark
    // among it) is not translated again.
    QString all = map.translateOf(QStringLiteral("t"));
    for (const auto &[ch, folded] : longer)
        all = QStringLiteral("replace(%1, %2, %3)").arg(all, sqlLiteral(ch), sqlLiteral(folded));
    return asciiOrAll(QStringLiteral("vestara_fold"), all);
}

// Letter case alone, for exact_like (the marks count there): case folded as
// the program compares letters (µ and Μ are one letter, as σ and ς).
QString lowerFunction()
{
    CharacterMap map;
    for (char32_t c = FoldedFrom; c <= FoldedTo; ++c) {
        const QString ch = QString::fromUcs4(&c, 1);
        const char32_t folded = QChar::toCaseFolded(c);
        if (folded != c && !QChar::isSurrogate(c))
            map.pairs.append({ch, QString::fromUcs4(&folded, 1)});
    }
    return asciiOrAll(QStringLiteral("vestara_lower"), map.translateOf(QStringLiteral("t")));
}

// The dialect's date functions on the stored text "yyyy-MM-dd hh:mm:ss", as
// the file's connection computes them (SqlFunctions): a text that is no date
// gives null.
const char *const DateFunctions = R"SQL(
CREATE FUNCTION jet_moment(x text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE y int; m int; d int; h int := 0; mi int := 0; s int := 0;
BEGIN
  IF x IS NULL OR x !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$' THEN RETURN NULL; END IF;
  y := substr(x, 1, 4)::int; m := substr(x, 6, 2)::int; d := substr(x, 9, 2)::int;
  IF length(x) > 10 THEN
    h := substr(x, 12, 2)::int; mi := substr(x, 15, 2)::int; s := substr(x, 18, 2)::int;
  END IF;
  IF y < 1 OR m < 1 OR m > 12 OR d < 1 OR h > 23 OR mi > 59 OR s > 59
     OR d > extract(day FROM make_date(y, m, 1) + interval '1 month' - interval '1 day') THEN
    RETURN NULL;
  END IF;
  RETURN make_timestamp(y, m, d, h, mi, s);
END $$;

CREATE FUNCTION jet_text(t timestamp) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  RETURN to_char(t, 'YYYY-MM-DD HH24:MI:SS');

CREATE FUNCTION jet_dateadd(i text, n bigint, x text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE t timestamp := jet_moment(x); u text := lower(i);
BEGIN
  IF t IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  t := CASE
    WHEN u IN ('d', 'y', 'w') THEN t + n * interval '1 day'
    WHEN u = 'ww' THEN t + n * interval '7 days'
    WHEN u = 'm' THEN t + make_interval(months => n::int)
    WHEN u = 'q' THEN t + make_interval(months => (3 * n)::int)
    WHEN u = 'yyyy' THEN t + make_interval(years => n::int)
    WHEN u = 'h' THEN t + n * interval '1 hour'
    WHEN u = 'n' THEN t + n * interval '1 minute'
    WHEN u = 's' THEN t + n * interval '1 second'
  END;
  RETURN jet_text(t);
EXCEPTION WHEN numeric_value_out_of_range OR datetime_field_overflow OR interval_field_overflow THEN
  RETURN NULL; -- past the calendar's end
END $$;

CREATE FUNCTION jet_datepart(i text, x text) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (SELECT CASE lower(i)
    WHEN 'd' THEN extract(day FROM t) WHEN 'm' THEN extract(month FROM t)
    WHEN 'yyyy' THEN extract(year FROM t) WHEN 'q' THEN extract(quarter FROM t)
    WHEN 'y' THEN extract(doy FROM t) WHEN 'w' THEN extract(dow FROM t) + 1
    WHEN 'h' THEN extract(hour FROM t) WHEN 'n' THEN extract(minute FROM t)
    WHEN 's' THEN floor(extract(second FROM t)) END::bigint
  FROM (SELECT jet_moment(x) AS t) AS m);

CREATE FUNCTION jet_minutes(t timestamp) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  RETURN (t::date - date '0001-01-01')::bigint * 1440 + extract(hour FROM t)::bigint * 60 + extract(minute FROM t)::bigint;

-- Calendar units count the boundaries crossed, not the time elapsed.
CREATE FUNCTION jet_datediff(i text, x text, y text) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (SELECT CASE lower(i)
    WHEN 'd' THEN b::date - a::date WHEN 'y' THEN b::date - a::date WHEN 'w' THEN b::date - a::date
    WHEN 'ww' THEN (b::date - a::date) / 7
    WHEN 'm' THEN (extract(year FROM b) - extract(year FROM a))::bigint * 12 + extract(month FROM b)::bigint
                  - extract(month FROM a)::bigint
    WHEN 'yyyy' THEN extract(year FROM b)::bigint - extract(year FROM a)::bigint
    WHEN 'h' THEN jet_minutes(b) / 60 - jet_minutes(a) / 60
    WHEN 'n' THEN jet_minutes(b) - jet_minutes(a)
    WHEN 's' THEN (b::date - a::date)::bigint * 86400 + extract(epoch FROM b::time)::bigint
                  - extract(epoch FROM a::time)::bigint END
  FROM (SELECT jet_moment(x) AS a, jet_moment(y) AS b) AS m);

-- Format(x, fmt) for the date codes yyyy yy mm m dd d hh h nn n ss s (letter
-- case ignored; "m" after an hour means minutes); a text that is no date as it is.
CREATE FUNCTION jet_format(x text, f text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE t timestamp := jet_moment(x); o text := ''; i int := 1; r int; c text; v int; after_hour bool := false;
BEGIN
  IF x IS NULL THEN RETURN NULL; END IF;
  IF t IS NULL OR f IS NULL THEN RETURN x; END IF;
  WHILE i <= length(f) LOOP
    c := lower(substr(f, i, 1));
    r := 1;
    WHILE i + r <= length(f) AND lower(substr(f, i + r, 1)) = c LOOP r := r + 1; END LOOP;
    IF c = 'y' THEN
      o := o || CASE WHEN r >= 4 THEN extract(year FROM t)::int::text
                     ELSE lpad((extract(year FROM t)::int % 100)::text, 2, '0') END;
    ELSIF c IN ('m', 'd', 'h', 'n', 's') THEN
      v := CASE WHEN c = 'm' AND after_hour THEN extract(minute FROM t) WHEN c = 'm' THEN extract(month FROM t)
                WHEN c = 'd' THEN extract(day FROM t) WHEN c = 'h' THEN extract(hour FROM t)
                WHEN c = 'n' THEN extract(minute FROM t) ELSE floor(extract(second FROM t)) END;
      o := o || CASE WHEN r >= 2 THEN lpad(v::text, 2, '0') ELSE v::text END;
    ELSE
      o := o || substr(f, i, r);
    END IF;
    IF c = 'h' THEN after_hour := true; ELSIF c NOT IN (':', ' ') THEN after_hour := false; END IF;
    i := i + r;
  END LOOP;
  RETURN o;
END $$;

-- Like with the marks counted (letter case still ignored, a letter written
-- with a combining mark the same as the composed one). A condition as
-- the server's conditions are; the rows that match as typed are put first by
-- a sum of such conditions, as on the file, where they are 1 and 0. Not
-- STRICT, so that it is written into the statement like vestara_lower.
CREATE FUNCTION exact_like(p text, t text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
  RETURN normalize(vestara_lower(t), NFC) COLLATE "C" LIKE normalize(vestara_lower(p), NFC) ESCAPE '';
CREATE FUNCTION vestara_sum(a boolean, b boolean) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
  RETURN a::integer + b::integer;
CREATE OPERATOR + (LEFTARG = boolean, RIGHTARG = boolean, FUNCTION = vestara_sum);
)SQL";

// The tables as the file has them (tools/initdb/Schema.cpp): names unquoted,
// so that the statements' names match in any letter case; text compared
// and sorted as the file's NOCASE does it, without regard to letter case
// and in the Serbian order (an ICU collation of that name, so that a
// statement's "COLLATE NOCASE" means the same on both); dates as the same
// text with the same check; yes/no as booleans; keys as identities that take
// a copied id.
const char *const Tables = R"SQL(
CREATE COLLATION nocase (provider = icu, locale = 'sr-Latn-u-ks-level2', deterministic = false);
CREATE DOMAIN vestara_datum AS varchar(19) COLLATE "C"
  CHECK (VALUE ~ '^[0-9]{4}-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$');

CREATE TABLE Klijent (
  ID_Klijenta      integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  Ime              varchar(50) COLLATE nocase,
  Prezime          varchar(50) COLLATE nocase,
  Naziv            varchar(50) COLLATE nocase,
  Broj_licne_karte varchar(255) COLLATE nocase,
  Broj_pasosa      varchar(255) COLLATE nocase,
  Adresa           varchar(255) COLLATE nocase,
  Telefon          varchar(255) COLLATE nocase,
  Ziro_racun       varchar(255) COLLATE nocase,
  Napomena         varchar(255) COLLATE nocase
);
CREATE TABLE Predmet (
  ID_Predmeta      integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  ID_Klijenta      integer REFERENCES Klijent (ID_Klijenta),
  Poslovni_broj    varchar(50) COLLATE nocase,
  Naziv            varchar(50) COLLATE nocase,
  Datum_formiranja varchar(255) COLLATE nocase,
  Suprotna_strana  varchar(255) COLLATE nocase,
  Nadlezni_sud     varchar(255) COLLATE nocase,
  Sudija           varchar(255) COLLATE nocase,
  Zavrsen          boolean NOT NULL DEFAULT false,
  Izmirene_obaveze boolean NOT NULL DEFAULT false,
  Napomena         text COLLATE nocase
);
CREATE TABLE Rok (
  ID_Roka     integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  ID_Predmeta integer REFERENCES Predmet (ID_Predmeta),
  Datum       vestara_datum,
  Opis        varchar(255) COLLATE nocase,
  Status      boolean NOT NULL DEFAULT false
);
CREATE TABLE Rociste (
  ID_Rocista  integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  ID_Predmeta integer REFERENCES Predmet (ID_Predmeta),
  Datum       vestara_datum,
  Vreme       vestara_datum,
  Opis        varchar(255) COLLATE nocase,
  Napomena    text COLLATE nocase,
  Odrzano     boolean NOT NULL DEFAULT false,
  Alarm       bigint
);
CREATE TABLE Podnesak (
  ID_Podneska     integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  ID_Predmeta     integer REFERENCES Predmet (ID_Predmeta),
  Ime_podneska    varchar(255) COLLATE nocase,
  Datum_kreiranja vestara_datum
);
CREATE TABLE Sablon (
  ID_Sablona      integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  Ime_sablona     varchar(50) COLLATE nocase,
  Datum_kreiranja vestara_datum,
  Opis            varchar(50) COLLATE nocase
);
CREATE INDEX Predmet_Klijent_Status ON Predmet (ID_Klijenta, Zavrsen, Izmirene_obaveze);
CREATE INDEX Rok_ID_Predmeta ON Rok (ID_Predmeta);
-- The dates in the order the program's statements ask for (an empty date
-- first), so that a list ordered by date is read from the index.
CREATE INDEX Rok_Datum ON Rok (Datum NULLS FIRST);
CREATE INDEX Rociste_ID_Predmeta ON Rociste (ID_Predmeta);
CREATE INDEX Rociste_Datum ON Rociste (Datum NULLS FIRST, Vreme NULLS FIRST);
CREATE INDEX Podnesak_ID_Predmeta ON Podnesak (ID_Predmeta);
CREATE INDEX Podnesak_Datum_kreiranja ON Podnesak (Datum_kreiranja NULLS FIRST);

-- Every desk hears which table another desk's committed write changed
-- (LISTEN vestara_izmene), so its lists are read again without a restart.
CREATE FUNCTION vestara_javi_izmenu() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_notify('vestara_izmene', TG_TABLE_NAME);
  RETURN NULL;
END $$;
CREATE TRIGGER Klijent_izmena AFTER INSERT OR UPDATE OR DELETE ON Klijent
  FOR EACH STATEMENT EXECUTE FUNCTION vestara_javi_izmenu();
CREATE TRIGGER Predmet_izmena AFTER INSERT OR UPDATE OR DELETE ON Predmet
  FOR EACH STATEMENT EXECUTE FUNCTION vestara_javi_izmenu();
CREATE TRIGGER Rok_izmena AFTER INSERT OR UPDATE OR DELETE ON Rok
  FOR EACH STATEMENT EXECUTE FUNCTION vestara_javi_izmenu();
CREATE TRIGGER Rociste_izmena AFTER INSERT OR UPDATE OR DELETE ON Rociste
  FOR EACH STATEMENT EXECUTE FUNCTION vestara_javi_izmenu();
CREATE TRIGGER Podnesak_izmena AFTER INSERT OR UPDATE OR DELETE ON Podnesak
  FOR EACH STATEMENT EXECUTE FUNCTION vestara_javi_izmenu();
CREATE TRIGGER Sablon_izmena AFTER INSERT OR UPDATE OR DELETE ON Sablon
  FOR EACH STATEMENT EXECUTE FUNCTION vestara_javi_izmenu();
)SQL";

// The search fields' Like reads vestara_fold(column) LIKE vestara_fold(typed)
// in the "C" collation (JetSql): a trigram index on that folded text serves
// it wherever the % stand, so a search reads the rows that match and not the
// whole table. The index's collation must be the statement's for the server
// to take it. pg_trgm is a trusted extension of the server's own package.
const char *const SearchIndexes = R"SQL(
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX Klijent_Ime_pretraga ON Klijent USING gin ((vestara_fold(Ime)) COLLATE "C" gin_trgm_ops);
CREATE INDEX Klijent_Prezime_pretraga ON Klijent USING gin ((vestara_fold(Prezime)) COLLATE "C" gin_trgm_ops);
CREATE INDEX Klijent_Naziv_pretraga ON Klijent USING gin ((vestara_fold(Naziv)) COLLATE "C" gin_trgm_ops);
CREATE INDEX Predmet_Poslovni_broj_pretraga ON Predmet
  USING gin ((vestara_fold(Poslovni_broj)) COLLATE "C" gin_trgm_ops);
CREATE INDEX Predmet_Naziv_pretraga ON Predmet USING gin ((vestara_fold(Naziv)) COLLATE "C" gin_trgm_ops);
)SQL";

struct ConnDeleter
{
    void operator()(pg_conn *c) const { PQfinish(c); }
};
using Conn = std::unique_ptr<pg_conn, ConnDeleter>;

// A connection by the program's own rules (TLS as PgLink sets it); `database`
// replaces the URI's database when given.
Conn connect(const QString &uri, const QString &password, const QByteArray &database, QString *error)
{
    auto params = PgLink::parameters(uri, password);
    if (!database.isEmpty())
        params.append(qMakePair(QByteArray("dbname"), database));
    Conn conn(PgLink::connectWith(params));
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        *error = QStringLiteral("Veza sa serverom nije uspostavljena: %1")
                     .arg(QString::fromUtf8(PQerrorMessage(conn.get())).trimmed());
        return nullptr;
    }
    return conn;
}

// Runs statements; empty on success, else the server's text.
QString run(pg_conn *conn, const QString &sql)
{
    pg_result *r = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    QString error;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    return error;
}

QString scalar(pg_conn *conn, const QString &sql)
{
    pg_result *r = PQexec(conn, sql.toUtf8().constData());
    const QString value =
        PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return value;
}

QByteArray databaseOf(const QString &uri)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(uri.toUtf8().constData(), &error);
    PQfreemem(error);
    QByteArray name;
    for (PQconninfoOption *o = options; o && o->keyword; ++o) {
        if (qstrcmp(o->keyword, "dbname") == 0 && o->val)
            name = o->val;
    }
    PQconninfoFree(options);
    return name;
}

QString quotedName(pg_conn *conn, const QByteArray &name)
{
    char *q = PQescapeIdentifier(conn, name.constData(), size_t(name.size()));
    const QString out = QString::fromUtf8(q);
    PQfreemem(q);
    return out;
}

bool hasOfficeTables(pg_conn *conn)
{
    return scalar(conn, QStringLiteral("SELECT count(*) FROM pg_class c WHERE c.relkind = 'r' AND c.relname = "
                                       "'klijent' AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE "
                                       "nspname = current_schema())")) != u"0";
}

} // namespace

QString ddl()
{
    return QLatin1String(Tables) + foldFunction() + lowerFunction() + QLatin1String(DateFunctions) +
           QLatin1String(SearchIndexes);
}

QString grants(const QString &database)
{
    const QString role = QLatin1String(UserRole);
    QStringList tables;
    for (int t = 0; t < DbNames::TableCount; ++t)
        tables << QLatin1String(DbNames::tables()[t]);
    return QStringLiteral(
               "DO $$ BEGIN\n"
               "  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN CREATE ROLE %1 NOLOGIN; END IF;\n"
               "END $$;\n"
               "REVOKE ALL ON DATABASE %2 FROM PUBLIC;\n"
               "GRANT CONNECT ON DATABASE %2 TO %1;\n"
               "REVOKE ALL ON SCHEMA public FROM PUBLIC;\n"
               "GRANT USAGE ON SCHEMA public TO %1;\n"
               "GRANT SELECT, INSERT, UPDATE, DELETE ON %3 TO %1;\n"
               // The desks' own copies: pg_dump reads the counters, a restore sets them.
               "GRANT SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1;\n")
        .arg(role, database, tables.join(QStringLiteral(", ")));
}

QString createDatabase(const QString &uri, const QString &password)
{
    const QByteArray database = databaseOf(uri);
    if (database.isEmpty())
        return QStringLiteral("U adresi servera nije zadata baza podataka (postgresql://server/baza).");
    QString error;
    Conn conn = connect(uri, password, QByteArray(), &error);
    bool created = false;
    if (!conn) {
        // Not there yet (or not reachable): made from the server's own database.
        Conn admin = connect(uri, password, "postgres", &error);
        if (!admin)
            return error;
        const QString made = run(admin.get(), QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' "
                                                             "LC_CTYPE 'C' TEMPLATE template0")
                                                  .arg(quotedName(admin.get(), database)));
        if (!made.isEmpty())
            return QStringLiteral("Baza \"%1\" nije napravljena: %2").arg(QString::fromUtf8(database), made);
        created = true;
        conn = connect(uri, password, QByteArray(), &error);
        if (!conn)
            return error;
    }
    if (hasOfficeTables(conn.get()))
        return QStringLiteral("Baza \"%1\" vec sadrzi tabele programa; nova baza se ne pravi preko nje.")
            .arg(QString::fromUtf8(database));
    const QString sql =
        QStringLiteral("BEGIN;\n") + ddl() + grants(quotedName(conn.get(), database)) + QStringLiteral("COMMIT;\n");
    const QString failed = run(conn.get(), sql);
    if (failed.isEmpty())
        return QString();
    run(conn.get(), QStringLiteral("ROLLBACK"));
    conn.reset();
    if (created) {
        if (Conn admin = connect(uri, password, "postgres", &error))
            run(admin.get(), QStringLiteral("DROP DATABASE %1").arg(quotedName(admin.get(), database)));
    }
    return QStringLiteral("Baza nije napravljena: %1").arg(failed);
}

} // namespace ServerSchema
