#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// What an import reads from an older database, whatever holds it: a file read
// through libmdb, or a small source built in memory by a test.
//
// A value arrives as its column's type says:
// - null: an invalid QVariant (the file's null, or an empty text, which the
//   file format does not tell apart);
// - Boolean: bool; Integer: qint64; Real: double;
// - Decimal (currency, numeric): the exact decimal text;
// - DateTime: the raw double (days since 1899-12-30, the fraction the time
//   of day), never a text, so that no date is lost to a formatter;
// - Text and memo: QString in NFC; Binary: QByteArray.
enum class SourceType { Boolean, Integer, Real, Decimal, DateTime, Text, Binary };

struct SourceColumn
{
    QString name;
    SourceType type = SourceType::Text;
};

class SourceTable
{
public:
    virtual ~SourceTable() = default;
    virtual QString name() const = 0;
    virtual QList<SourceColumn> columns() const = 0;
    // The number of rows the table says it holds; reading fewer means a damaged file.
    virtual qint64 rowCount() const = 0;
    // Fills `row` with the next row's values, in the order of columns().
    // False at the end of the table, or on a read error (error() says which).
    virtual bool next(QVariantList &row) = 0;
    virtual QString error() const { return {}; }
};

class AccessSource
{
public:
    virtual ~AccessSource() = default;
    // The user tables, in the file's order.
    virtual QStringList tableNames() const = 0;
    // The table of that exact name, from its first row; nullptr when it cannot be read.
    virtual std::unique_ptr<SourceTable> openTable(const QString &name) = 0;
};
