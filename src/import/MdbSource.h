#pragma once
#include "SourceTable.h"

// An Access file (Jet 3, Jet 4, ACE) read through libmdb, only ever read.
// Values the library's text forms would lose are read raw from the row:
// dates as their double, numbers as numbers; text and memos come through
// the library's conversion to UTF-8 and are put in NFC.
class MdbSource : public AccessSource
{
public:
    // nullptr and a message for the user when the file cannot be read as an
    // Access database: not one, cut short, damaged, or encrypted.
    static std::unique_ptr<MdbSource> open(const QString &path, QString *message);
    ~MdbSource() override;

    QStringList tableNames() const override;
    std::unique_ptr<SourceTable> openTable(const QString &name) override;

private:
    struct Handle; // the library's handle; its type cannot be declared ahead
    explicit MdbSource(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};
