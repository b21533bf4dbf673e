// The statement translator takes any text: it must end and stay in bounds.
// And a text literal keeps its text exactly: whatever the literal holds, the
// engine reads back the same text from the translated statement.
#include "FuzzCheck.h"
#include "data/JetSql.h"

#include <QString>
#include <sqlite3.h>

namespace {
sqlite3 *engine()
{
    static sqlite3 *db = [] {
        sqlite3 *opened = nullptr;
        sqlite3_open(":memory:", &opened);
        return opened;
    }();
    return db;
}

void literalKeepsItsText(const QString &text)
{
    if (text.contains(QChar(0))) // the engine's text ends at a zero
        return;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    const QByteArray sql = JetSql::translate(QStringLiteral("SELECT \"") + quoted + u'"').toUtf8();
    sqlite3_stmt *stmt = nullptr;
    FUZZ_CHECK(sqlite3_prepare_v2(engine(), sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK);
    FUZZ_CHECK(sqlite3_column_count(stmt) == 1);
    FUZZ_CHECK(sqlite3_step(stmt) == SQLITE_ROW);
    const QString read =
        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    sqlite3_finalize(stmt);
    FUZZ_CHECK(read == text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString jet = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    JetSql::translate(jet);
    JetSql::translate(jet, JetSql::Target::PostgreSQL);
    JetSql::parameterName(jet);
    literalKeepsItsText(jet);
    return 0;
}
