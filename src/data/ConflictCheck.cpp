/*
 * Finds name matches for conflict-of-interest checks. Each check first reads every candidate row
 * through m_candidates and ranks it in memory with NameKey::compare. It then reads the matched
 * cases or clients through m_details, using an IN list of their keys. sortMatches orders the
 * combined result. m_candidates is reused across statements, so forClient and forCase copy out
 * their keys and close it before the matching step sets new SQL on it.
 */
#include "ConflictCheck.h"

#include "TextCollation.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

using NameMatch::NameKey;
using NameMatch::Rank;

namespace {

// Reads every candidate of `sql` once (its key in the first column) and keeps
// the keys of the rows that `rankOf` finds a match, with their rank.
template <class RankOf>
QHash<int, NameMatch::Rank> matchingRows(ReadQuery &candidates, const char *sql, RankOf rankOf)
{
    QHash<int, NameMatch::Rank> found;
    candidates.setSql(QLatin1String(sql));
    for (candidates.open(); !candidates.eof(); candidates.next()) {
        // The row is passed read-only, so rankOf can only read its columns.
        const NameMatch::Rank rank = rankOf(std::as_const(candidates));
        if (rank != NameMatch::Rank::None)
            found.insert(int(candidates.integer(0)), rank);
    }
    candidates.close();
    return found;
}

// The cases named by key (`%1`, a list of numbers), with their clients.
const char *const CasesSql =
    "SELECT Predmet.ID_Predmeta, Predmet.Poslovni_broj, Predmet.Naziv, Predmet.Zavrsen, Predmet.Suprotna_strana, "
    "Klijent.ID_Klijenta, Klijent.Ime, Klijent.Prezime, Klijent.Naziv FROM Klijent INNER JOIN Predmet ON "
    "Klijent.ID_Klijenta=Predmet.ID_Klijenta WHERE Predmet.ID_Predmeta IN (%1)";
// The clients named by key, each with its cases (one row without a case when it has none).
const char *const ClientCasesSql =
    "SELECT Predmet.ID_Predmeta, Predmet.Poslovni_broj, Predmet.Naziv, Predmet.Zavrsen, Klijent.ID_Klijenta, "
    "Klijent.Ime, Klijent.Prezime, Klijent.Naziv FROM Klijent LEFT JOIN Predmet ON "
    "Klijent.ID_Klijenta=Predmet.ID_Klijenta WHERE Klijent.ID_Klijenta IN (%1)";
const char *const ClientSql = "SELECT Ime, Prezime, Naziv FROM Klijent WHERE ID_Klijenta=:Klijent_Id";
const char *const CaseSql = "SELECT Suprotna_strana FROM Predmet WHERE ID_Predmeta=:Predmet_Id";

// Joins the hash keys with commas, for example 3 and 17 give "3,17". Both callers return before
// this when the hash is empty, so the IN list is never empty.
template <typename Id>
QString keyList(const QHash<int, Id> &ids)
{
    QStringList out;
    out.reserve(ids.size());
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        out << QString::number(it.key());
    return out.join(u',');
}

// The higher rank wins; sortMatches likewise puts higher ranks first.
Rank best(Rank a, Rank b) { return a > b ? a : b; }

void sortMatches(QList<ConflictMatch> &matches)
{
    // Stable, so rows equal on all four keys keep the order the query returned. Client rows come
    // before opposing-party rows of the same rank, since Client is declared first.
    std::stable_sort(matches.begin(), matches.end(), [](const ConflictMatch &a, const ConflictMatch &b) {
        if (a.rank != b.rank)
            return a.rank > b.rank;
        if (a.source != b.source)
            return a.source < b.source;
        if (const int byName = TextCollation::compare(a.name, b.name))
            return byName < 0;
        return TextCollation::compare(a.caseNumber, b.caseNumber) < 0;
    });
}

} // namespace

const char *const ConflictCheck::OpposingPartiesSql =
    "SELECT ID_Predmeta, Suprotna_strana FROM Predmet WHERE Suprotna_strana Is Not Null";
const char *const ConflictCheck::ClientsSql = "SELECT ID_Klijenta, Ime, Prezime, Naziv FROM Klijent";

ConflictCheck::ConflictCheck(DatabaseConnection *connection) : m_candidates(connection), m_details(connection) {}

QString ConflictCheck::clientName(const QString &ime, const QString &prezime, const QString &naziv)
{
    QStringList parts;
    // Parts are trimmed and blank ones dropped, so (" A ", "", "B") gives "A B".
    for (const QString &part : {ime, prezime, naziv})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(u' ');
}

QList<ConflictMatch> ConflictCheck::findName(const QString &name)
{
    const NameKey key(name);
    // A name with no usable key matches nothing and runs no query.
    if (key.isEmpty())
        return {};
    QList<ConflictMatch> out = clients(key);
    out += opposingParties({key});
    sortMatches(out);
    return out;
}

QList<ConflictMatch> ConflictCheck::forClient(int klijentId)
{
    m_candidates.setSql(QLatin1String(ClientSql));
    m_candidates.setParam(QStringLiteral("Klijent_Id"), klijentId);
    m_candidates.open();
    if (m_candidates.eof())
        return {};
    // Two keys, the first name with surname and the name Naziv. Each opposing party takes the
    // better of its two ranks.
    const QList<NameKey> keys = {
        NameKey::fromUtf8({m_candidates.utf8(0), m_candidates.utf8(1)}),
        NameKey::fromUtf8({m_candidates.utf8(2)}),
    };
    m_candidates.close();
    QList<ConflictMatch> out = opposingParties(keys);
    sortMatches(out);
    return out;
}

QList<ConflictMatch> ConflictCheck::forCase(int predmetId)
{
    m_candidates.setSql(QLatin1String(CaseSql));
    m_candidates.setParam(QStringLiteral("Predmet_Id"), predmetId);
    m_candidates.open();
    if (m_candidates.eof())
        return {};
    const NameKey key = NameKey::fromUtf8({m_candidates.utf8(0)});
    m_candidates.close();
    // A case with no opposing party gives an empty key and no matches.
    if (key.isEmpty())
        return {};
    QList<ConflictMatch> out = clients(key);
    sortMatches(out);
    return out;
}

QList<ConflictMatch> ConflictCheck::opposingParties(const QList<NameKey> &keys)
{
    const QHash<int, Rank> found = matchingRows(m_candidates, OpposingPartiesSql, [&keys](const ReadQuery &row) {
        const NameKey party = NameKey::fromUtf8({row.utf8(1)});
        Rank rank = Rank::None;
        for (const NameKey &key : keys)
            rank = best(rank, key.compare(party));
        return rank;
    });
    if (found.isEmpty())
        return {};

    QList<ConflictMatch> out;
    m_details.setSql(QLatin1String(CasesSql).arg(keyList(found)));
    for (m_details.open(); !m_details.eof(); m_details.next()) {
        ConflictMatch m;
        m.source = ConflictMatch::Source::OpposingParty;
        m.caseId = int(m_details.integer(0));
        // The rank comes from the matching pass, looked up by case key.
        m.rank = found.value(m.caseId);
        m.caseNumber = m_details.text(1);
        m.caseName = m_details.text(2);
        m.finished = m_details.integer(3) != 0;
        m.name = m_details.text(4);
        m.clientId = int(m_details.integer(5));
        m.clientName = clientName(m_details.text(6), m_details.text(7), m_details.text(8));
        out << m;
    }
    m_details.close();
    return out;
}

QList<ConflictMatch> ConflictCheck::clients(const NameKey &key)
{
    const QHash<int, Rank> found = matchingRows(m_candidates, ClientsSql, [&key](const ReadQuery &row) {
        // A client matches on either its first name with surname or its name Naziv, whichever
        // ranks higher.
        return best(key.compare(NameKey::fromUtf8({row.utf8(1), row.utf8(2)})),
                    key.compare(NameKey::fromUtf8({row.utf8(3)})));
    });
    if (found.isEmpty())
        return {};

    QList<ConflictMatch> out;
    m_details.setSql(QLatin1String(ClientCasesSql).arg(keyList(found)));
    for (m_details.open(); !m_details.eof(); m_details.next()) {
        ConflictMatch m;
        m.source = ConflictMatch::Source::Client;
        // The LEFT JOIN gives a null case key for a client without cases, which is stored as 0.
        m.caseId = m_details.isNull(0) ? 0 : int(m_details.integer(0));
        m.caseNumber = m_details.text(1);
        m.caseName = m_details.text(2);
        m.finished = m_details.integer(3) != 0;
        m.clientId = int(m_details.integer(4));
        // Every case of one client carries that client's rank.
        m.rank = found.value(m.clientId);
        m.clientName = clientName(m_details.text(5), m_details.text(6), m_details.text(7));
        m.name = m.clientName;
        out << m;
    }
    m_details.close();
    return out;
}
