#include "DbError.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

bool DbError::isConstraint() const { return (m_code & 0xff) == SQLITE_CONSTRAINT; }
bool DbError::isForeignKey() const { return m_code == SQLITE_CONSTRAINT_FOREIGNKEY; }

QString dbErrorMessage(int code)
{
    switch (code) {
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("Zapis je povezan sa drugim zapisima i zato ne moze da se obrise.");
    case SQLITE_CONSTRAINT_CHECK:
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral(
            "Podaci nisu ispravni: neki tekst je duzi nego sto polje dozvoljava ili vrednost nije dozvoljena.");
    default: break;
    }
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return damagedDatabaseMessage();
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("Baza podataka je zauzeta: koristi je drugi program.");
    case SQLITE_READONLY: return QStringLiteral("Baza podataka je samo za citanje.");
    case SQLITE_FULL: return QStringLiteral("Na disku nema mesta za bazu podataka.");
    case SQLITE_CONSTRAINT: return QStringLiteral("Podaci nisu ispravni.");
    default: return QStringLiteral("Greska u radu sa bazom podataka.");
    }
}

QString damagedDatabaseMessage(const QString &path)
{
    const QString copies = QStringLiteral("rezervne_kopije");
    if (path.isEmpty())
        return QStringLiteral(
                   "Baza podataka je ostecena i ne moze pouzdano da se koristi. Zatvorite program i zamenite "
                   "datoteku baze poslednjom ispravnom kopijom iz foldera \"%1\" pored nje (ostecenu datoteku "
                   "prvo sacuvajte pod drugim imenom).")
            .arg(copies);
    const QFileInfo info(path);
    return QStringLiteral("Baza podataka \"%1\" je ostecena i ne moze da se koristi. Zatvorite program i zamenite je "
                          "poslednjom ispravnom kopijom iz foldera \"%2\" (ostecenu datoteku prvo sacuvajte pod drugim "
                          "imenom).")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.dir().filePath(copies)));
}
