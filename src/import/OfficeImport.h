#pragma once
#include "SourceTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Brings an office's six tables from the older program's database into a
// new database made with the schema tool's schema:
// - The six tables and their key and parent columns must all be there
//   (names in any letter case); otherwise nothing is written. Any other
//   missing column is reported and left empty (a boolean false).
// - Every row is accounted for: copied with its own id, or listed in the
//   report beside the new database with the reason and every value it held
//   (a text longer than its column, a date the schema cannot hold, a parent
//   that is missing, an id taken twice).
// - Each counter continues past the highest id the old table held, copied
//   or not, so that no new record takes the number (and the document) of an
//   old one.
// - The new database is written under a temporary name in the same folder
//   and renamed at the end: a failure or a cancel leaves nothing, and an
//   existing file is never written over.
namespace OfficeImport {

struct TableCount
{
    QString table;
    qint64 read = 0;
    qint64 copied = 0;
    qint64 reported = 0;
};

struct Result
{
    bool ok = false;
    bool cancelled = false;
    QString error;            // why nothing was written
    QList<TableCount> tables; // in the order copied
    QStringList notes;        // missing optional columns
    QString reportPath;       // empty when nothing needed a report
    qint64 documentsExpected = 0;
    QStringList missingDocuments;
    QString documentsNote; // a document folder that is not there at all

    qint64 reportedRows() const;
    // The outcome for the user: rows per table, what went into the report,
    // the documents.
    QString summary() const;
};

struct Options
{
    QString target;        // the new database; must not exist
    QString programFolder; // holds dokumenti/ and sabloni/; empty skips the check
    QString sourceName;    // named in the report
    std::function<void(qint64 done, qint64 total)> progress;
    const std::atomic<bool> *cancel = nullptr;
};

Result run(AccessSource &source, const Options &options);

} // namespace OfficeImport
