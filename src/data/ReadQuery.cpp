/*
 * Opens, closes and runs a read query's statement: open() restarts it and marks it open, close()
 * resets it, and exec() runs it once, then resets it.
 */
#include "ReadQuery.h"

#include "DbError.h"

void ReadQuery::open()
{
    close();
    start();
    m_open = true;
}

void ReadQuery::close()
{
    reset();
    m_open = false;
}

QVariant ReadQuery::fieldByName(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Greska u radu sa bazom podataka."), QStringLiteral("Nema polja %1").arg(name));
    return value(i);
}

void ReadQuery::exec()
{
    close();
    start();
    reset();
}
