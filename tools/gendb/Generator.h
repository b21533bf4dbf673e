#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Fills a new office database with a made-up but lifelike practice, for the
// benchmark: the same tier and the same day always give the same rows.
namespace GenDb {

struct Tier
{
    QString name;
    int clients;
    int cases;
    int deadlines;
    int hearings;
    int filings;
    int templates;
    int busyClientCases;  // the one client with many cases
    int busyCaseChildren; // deadlines and hearings of the one busy case; half as many filings
    int perDay;           // deadlines and hearings on today and on each of the next seven days
};

// "solo", "large", or "tiny" (a small office for quick checks).
std::optional<Tier> tierNamed(const QString &name);

struct Result
{
    QString error;                      // empty on success, else a message for the user
    QList<QPair<QString, qint64>> rows; // rows per table, as counted in the finished file
    qint64 busyClientId = 0;
    qint64 busyCaseId = 0;
};

// Makes the database at `path` (which must not exist) and fills it; dates run
// from ten years before `today` to one year after. A file that already exists
// is left untouched; a file made here and then not filled is removed.
Result generate(const QString &path, const Tier &tier, const QDate &today);

} // namespace GenDb
