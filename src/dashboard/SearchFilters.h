#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

// The statements of the dashboard's lists and the search filters built on
// them. A typed search text never becomes part of a statement: it is bound
// as a parameter, so a quote cannot break the statement.
namespace SearchFilters {

struct Statement
{
    QString sql;
    QVariantMap params;
};

extern const char *const KlijentSql; // all clients by surname and first name
// The order of every client list, searches included: surname, then first
// name, in the Serbian order of the columns' collation.
extern const char *const KlijentOrder;
extern const char *const PredmetSql;  // all cases with their client
extern const char *const RokSql;      // all deadlines by date
extern const char *const RocisteSql;  // hearings from today on
extern const char *const PodnesakSql; // all filings
extern const char *const SablonSql;   // all templates
extern const char *const KlijentBaseSql;
extern const char *const PredmetBaseSql;
extern const char *const RocisteBaseSql;

// A client search keeps the order of the client list (KlijentOrder). A
// search's Like ignores the marks of letters; in the case search, which has
// no order of its own, the rows that match as typed (marks counted) come first.
Statement BuildKlijentFilter(const QString &ime, const QString &prezime, const QString &naziv, bool samoUradu);
Statement BuildPredmetFilter(const QString &poslovniBroj, const QString &naziv);
QString BuildRocisteDateFilter(const QDate &day);

// The client list's statement with its calculated "Status" column: true
// when the client has a finished case whose obligations are not settled.
// The status is part of the list's one statement, so a long list costs no
// statement per client.
QString withClientStatus(const QString &klijentSql);

} // namespace SearchFilters
