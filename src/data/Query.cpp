/*
 * Opens, closes and runs a query's statement: open() restarts it and marks it open, close() resets
 * it, and exec() runs it once, then resets it.
 */
#include "Query.h"

#include "DbError.h"

void DQuery::open()
{
    close();
    start();
    m_open = true;
}

void DQuery::close()
{
    reset();
    m_open = false;
}

QVariant DQuery::fieldByName(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Greska u radu sa bazom podataka."), QStringLiteral("Nema polja %1").arg(name));
    return value(i);
}

void DQuery::exec()
{
    close();
    start();
    reset();
}
