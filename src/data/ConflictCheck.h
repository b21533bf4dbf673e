#pragma once
#include "NameMatch.h"
#include "ReadQuery.h"

#include <QList>
#include <QString>

class DatabaseConnection;

// One row of a conflict-of-interest check: a client of the office or a
// case's opposing party whose name matches, with one case of it.
struct ConflictMatch
{
    enum class Source : quint8 { Client, OpposingParty };
    Source source = Source::Client;
    NameMatch::Rank rank = NameMatch::Rank::None;
    QString name;   // the name that matched, as stored
    int caseId = 0; // 0: a client who has no case
    QString caseNumber;
    QString caseName;
    bool finished = false;
    int clientId = 0; // the client of the case (the matching client itself for Source::Client)
    QString clientName;
};

// Compares a name with the office's clients and the cases' opposing parties
// (NameMatch). Each check reads the candidates once, with one statement per
// table, compares them in memory, and reads the cases of the matches by key.
// Rows come the same names first, then the clients before the opposing
// parties, then by name and case number.
class ConflictCheck
{
public:
    explicit ConflictCheck(DatabaseConnection *connection);

    // Every client (with each of its cases) and every case whose opposing
    // party matches `name`: a prospective client before anything is entered.
    QList<ConflictMatch> findName(const QString &name);
    // The cases whose opposing party matches the client `klijentId` (its
    // first name and surname, or its name `Naziv`).
    QList<ConflictMatch> forClient(int klijentId);
    // The clients, with their cases, matching the opposing party of the case `predmetId`.
    QList<ConflictMatch> forCase(int predmetId);

    // The candidates each check reads: every case's opposing party, every client.
    static const char *const OpposingPartiesSql;
    static const char *const ClientsSql;

    // The client's name as the lists show it: first name, surname, name.
    static QString clientName(const QString &ime, const QString &prezime, const QString &naziv);

private:
    QList<ConflictMatch> opposingParties(const QList<NameMatch::NameKey> &keys);
    QList<ConflictMatch> clients(const NameMatch::NameKey &key);

    ReadQuery m_candidates;
    ReadQuery m_details;
};
