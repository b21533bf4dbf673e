#include "ServerFunctions.h"

#include "TextCollation.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace ServerFunctions {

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
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE\n"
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
CREATE OR REPLACE FUNCTION jet_moment(x text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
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

CREATE OR REPLACE FUNCTION jet_text(t timestamp) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  RETURN to_char(t, 'YYYY-MM-DD HH24:MI:SS');

CREATE OR REPLACE FUNCTION jet_dateadd(i text, n bigint, x text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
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

CREATE OR REPLACE FUNCTION jet_datepart(i text, x text) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (SELECT CASE lower(i)
    WHEN 'd' THEN extract(day FROM t) WHEN 'm' THEN extract(month FROM t)
    WHEN 'yyyy' THEN extract(year FROM t) WHEN 'q' THEN extract(quarter FROM t)
    WHEN 'y' THEN extract(doy FROM t) WHEN 'w' THEN extract(dow FROM t) + 1
    WHEN 'h' THEN extract(hour FROM t) WHEN 'n' THEN extract(minute FROM t)
    WHEN 's' THEN floor(extract(second FROM t)) END::bigint
  FROM (SELECT jet_moment(x) AS t) AS m);

CREATE OR REPLACE FUNCTION jet_minutes(t timestamp) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  RETURN (t::date - date '0001-01-01')::bigint * 1440 + extract(hour FROM t)::bigint * 60 + extract(minute FROM t)::bigint;

-- Calendar units count the boundaries crossed, not the time elapsed.
CREATE OR REPLACE FUNCTION jet_datediff(i text, x text, y text) RETURNS bigint LANGUAGE sql IMMUTABLE PARALLEL SAFE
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
CREATE OR REPLACE FUNCTION jet_format(x text, f text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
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
DROP FUNCTION IF EXISTS exact_like(text, text);
CREATE FUNCTION exact_like(p text, t text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
  RETURN normalize(vestara_lower(t), NFC) COLLATE "C" LIKE normalize(vestara_lower(p), NFC) ESCAPE '';
CREATE OR REPLACE FUNCTION vestara_sum(a boolean, b boolean) RETURNS integer LANGUAGE sql IMMUTABLE PARALLEL SAFE
  RETURN a::integer + b::integer;
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+' AND oprleft = 'boolean'::regtype
                 AND oprright = 'boolean'::regtype) THEN
    CREATE OPERATOR + (LEFTARG = boolean, RIGHTARG = boolean, FUNCTION = vestara_sum);
  END IF;
END $$;
)SQL";

// The search fields' Like reads vestara_fold(column) LIKE vestara_fold(typed)
// in the "C" collation (JetSql): a trigram index on that folded text serves
// it wherever the % stand, so a search reads the rows that match and not the
// whole table. The index's collation must be the statement's for the server
// to take it. pg_trgm is a trusted extension of the server's own package.
const char *const SearchIndexes = R"SQL(
CREATE EXTENSION IF NOT EXISTS pg_trgm;
DROP INDEX IF EXISTS Klijent_Ime_pretraga, Klijent_Prezime_pretraga, Klijent_Naziv_pretraga,
  Predmet_Poslovni_broj_pretraga, Predmet_Naziv_pretraga;
CREATE INDEX Klijent_Ime_pretraga ON Klijent USING gin ((vestara_fold(Ime)) COLLATE "C" gin_trgm_ops);
CREATE INDEX Klijent_Prezime_pretraga ON Klijent USING gin ((vestara_fold(Prezime)) COLLATE "C" gin_trgm_ops);
CREATE INDEX Klijent_Naziv_pretraga ON Klijent USING gin ((vestara_fold(Naziv)) COLLATE "C" gin_trgm_ops);
CREATE INDEX Predmet_Poslovni_broj_pretraga ON Predmet
  USING gin ((vestara_fold(Poslovni_broj)) COLLATE "C" gin_trgm_ops);
CREATE INDEX Predmet_Naziv_pretraga ON Predmet USING gin ((vestara_fold(Naziv)) COLLATE "C" gin_trgm_ops);
)SQL";

} // namespace

QString definitions() { return foldFunction() + lowerFunction() + QLatin1String(DateFunctions); }

QString searchIndexes() { return QLatin1String(SearchIndexes); }

} // namespace ServerFunctions
