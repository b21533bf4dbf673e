/*
 * Holds the dashboard's SQL texts and builds filtered statements from the base ones. The client
 * and case builders add Like conditions. Each typed text goes into Statement::params, under the
 * name the SQL uses, with a trailing %, so each field matches at the start of its column. The
 * hearing filter writes the day's numbers into the text itself. withClientStatus splices a
 * calculated column into a client statement just before its FROM. The base statements have no
 * ORDER BY or semicolon, so conditions and an order can still be appended.
 */
#include "SearchFilters.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace SearchFilters {

// This is the complete, ordered statement; a search starts from KlijentBaseSql instead.
const char *const KlijentSql = "SELECT Id_klijenta, Ime,Prezime,Naziv\nFROM klijent\nORDER BY Prezime, Ime;";
// The leading newline keeps it separate from whatever condition precedes it.
const char *const KlijentOrder = "\nORDER BY Prezime, Ime";
const char *const PredmetSql =
    "SELECT [ID_Predmeta], [Poslovni_broj] as [Poslovni broj], [Predmet].[Naziv] AS [Naziv predmeta], [Ime], "
    "[Prezime], "
    "[Klijent].[Naziv] AS [Naziv klijenta], [Zavrsen], [Izmirene_obaveze]\nFROM Klijent, Predmet\n"
    "WHERE Klijent.[ID_Klijenta]=Predmet.[ID_Klijenta]\n";
const char *const RokSql =
    "SELECT [Rok].[ID_Roka], [Rok].[Datum], [Rok].[Opis], [Rok].[Status], [Predmet].[Poslovni_broj] AS [Poslovni "
    "broj], "
    "[Predmet].[Naziv] AS [Naziv predmeta]\nFROM Predmet, Rok\nWHERE [Predmet].[ID_Predmeta]=[Rok].[ID_Predmeta]\n"
    "ORDER BY [Rok].[Datum]; ";
const char *const RocisteSql =
    "SELECT [Rociste].[ID_Rocista], [Rociste].[Datum], [Rociste].[Vreme], [Rociste].[Opis], [Predmet].[Sudija], "
    "[Predmet].[Poslovni_broj] AS [Poslovni broj predmeta], [Rociste].[Odrzano]\nFROM Predmet, Rociste\n"
    "WHERE [Predmet].[ID_Predmeta]=[Rociste].[ID_Predmeta] AND Rociste.[Datum]>=Date()\n"
    "ORDER BY [Rociste].[Datum], [Rociste].[Vreme];";
const char *const PodnesakSql =
    "SELECT [Podnesak].[ID_Podneska], [Podnesak].[Ime_podneska] AS [Ime podneska], [Podnesak].[Datum_kreiranja] AS "
    "[Datum kreiranja], [Klijent].[Ime] AS [Ime klijenta], [Klijent].[Prezime] AS [Prezime klijenta], "
    "[Klijent].[Naziv] AS [Naziv klijenta], [Predmet].[poslovni_broj]  AS [Poslovni broj predmeta]\n"
    "FROM (Klijent INNER JOIN Predmet ON [Klijent].[ID_Klijenta]=[Predmet].[ID_Klijenta]) INNER JOIN Podnesak ON "
    "[Predmet].[ID_Predmeta]=[Podnesak].[ID_Predmeta];";
const char *const SablonSql =
    "SELECT ID_Sablona, Ime_sablona AS [Ime sablona], Datum_kreiranja AS [Datum kreiranja]\nFROM Sablon;";
// This statement has no WHERE, so BuildKlijentFilter adds one; the case and hearing bases end
// inside a WHERE join, so their filters add " AND ".
const char *const KlijentBaseSql = "select Id_klijenta, Ime,Prezime,Naziv from klijent";
const char *const PredmetBaseSql =
    "SELECT [ID_Predmeta], [Poslovni_broj] as [Poslovni broj], [Predmet].[Naziv] AS [Naziv predmeta], [Ime], "
    "[Prezime], "
    "[Klijent].[Naziv] AS [Naziv klijenta], [Zavrsen], [Izmirene_obaveze] FROM Klijent, Predmet WHERE "
    "Klijent.[ID_Klijenta]=Predmet.[ID_Klijenta]";
const char *const RocisteBaseSql =
    "SELECT [Rociste].[ID_Rocista], [Rociste].[Datum], [Rociste].[Vreme], [Rociste].[Opis], [Predmet].[Sudija], "
    "[Predmet].[Poslovni_broj] AS [Poslovni broj predmeta], Rociste.Odrzano FROM Predmet, Rociste WHERE "
    "[Predmet].[ID_Predmeta]=[Rociste].[ID_Predmeta]";

namespace {

// Like ignores the marks of letters (typed "cosic" finds Ćosić); the rows
// that match as typed, marks and all, come first. `exact` holds one
// exact_like term per searched column.
QString exactFirst(const QStringList &exact)
{
    // The exact_like terms are summed and sorted descending, so rows with the higher sum come
    // first, e.g. "ORDER BY exact_like(:PosBroj, Predmet.Poslovni_broj)+exact_like(:Naziv,
    // Predmet.Naziv) DESC".
    return exact.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + exact.join(u'+') + QStringLiteral(" DESC");
}

// A text of nothing but `%` matches as typed whatever it matches: ordering
// by it would only cost a sort of every row.
bool canMatchInexactly(const QString &typed)
{
    // "%%" gives false and "a%" gives true; callers never pass an empty text.
    return std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return c != u'%'; });
}

} // namespace

Statement BuildKlijentFilter(const QString &ime, const QString &prezime, const QString &naziv, bool samoUradu)
{
    Statement s{QLatin1String(KlijentBaseSql), {}};
    QStringList conditions;
    // A text is empty only when it has no characters; blanks count.
    auto beginsWith = [&](const QString &column, const QString &text) {
        if (text.isEmpty())
            return;
        // The column name doubles as the parameter name: typed "Pet" in Prezime gives "Prezime
        // Like :Prezime" with Prezime bound to "Pet%".
        conditions << QStringLiteral("%1 Like :%1").arg(column);
        s.params.insert(column, text + u'%');
    };
    beginsWith(QStringLiteral("Ime"), ime);
    beginsWith(QStringLiteral("Prezime"), prezime);
    beginsWith(QStringLiteral("Naziv"), naziv);
    if (samoUradu)
        conditions << QStringLiteral(
            "Exists (Select * from Predmet where Predmet.[ID_Klijenta] = klijent.[Id_klijenta] "
            "AND Predmet.[Zavrsen]=No)<>False");
    // With no conditions the statement is the base plus the order, which lists all clients.
    if (!conditions.isEmpty())
        s.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    s.sql += QLatin1String(KlijentOrder);
    return s;
}

Statement BuildPredmetFilter(const QString &poslovniBroj, const QString &naziv)
{
    Statement s{QLatin1String(PredmetBaseSql), {}};
    QStringList exact;
    if (!poslovniBroj.isEmpty()) {
        // :PosBroj appears in both the Like and the exact_like term; the one params entry serves
        // both.
        s.sql += QStringLiteral(" AND Predmet.Poslovni_broj Like :PosBroj");
        if (canMatchInexactly(poslovniBroj))
            exact << QStringLiteral("exact_like(:PosBroj, Predmet.Poslovni_broj)");
        s.params.insert(QStringLiteral("PosBroj"), poslovniBroj + u'%');
    }
    if (!naziv.isEmpty()) {
        s.sql += QStringLiteral(" AND Predmet.Naziv Like :Naziv");
        if (canMatchInexactly(naziv))
            exact << QStringLiteral("exact_like(:Naziv, Predmet.Naziv)");
        s.params.insert(QStringLiteral("Naziv"), naziv + u'%');
    }
    // With no exact terms there is no ORDER BY, and rows come in the database's order.
    s.sql += exactFirst(exact);
    return s;
}

// The numbers are written into the SQL, not bound. The .arg order (year, day, month) matches %1,
// %2, %3, so the day fills the "d" part and the month the "m" part.
QString BuildRocisteDateFilter(const QDate &day)
{
    return QLatin1String(RocisteBaseSql) +
           QStringLiteral(" AND DatePart(\"yyyy\",Rociste.[Datum])= %1 AND DatePart(\"d\",Rociste.[Datum])= %2"
                          " AND DatePart(\"m\",Rociste.[Datum])= %3 ORDER BY Rociste.[Vreme]")
               .arg(day.year())
               .arg(day.day())
               .arg(day.month());
}

QString withClientStatus(const QString &klijentSql)
{
    // The pattern is built once. It needs whitespace before "from" and a word boundary after
    // "klijent", and it ignores case, so "\nFROM klijent" in KlijentSql matches.
    static const QRegularExpression from(QStringLiteral("\\s+from\\s+klijent\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(klijentSql);
    // A statement without that FROM comes back unchanged, with no Status column.
    if (!m.hasMatch())
        return klijentSql;
    QString sql = klijentSql;
    // The column goes in before the matched whitespace, so that whitespace still separates it from
    // FROM: "...Naziv, Exists (...) AS Status\nFROM klijent".
    sql.insert(m.capturedStart(),
               QStringLiteral(", Exists (Select * from Predmet where Predmet.[id_klijenta] = klijent.[Id_klijenta] "
                              "AND [Zavrsen]=Yes AND [Izmirene_obaveze]=No) AS Status"));
    return sql;
}

} // namespace SearchFilters
