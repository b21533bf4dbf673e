/*
 * Turns engine result codes into Serbian messages for the user, and words the messages for a
 * damaged, moved or replaced database file. DbError's tests compare the stored code: isConstraint
 * looks only at the low byte (the primary code), while the others need an exact match.
 * dbErrorMessage tries a few extended codes first and then falls back on the primary code. The
 * damaged and moved messages both go through withCopies, so they name the copies' folder the same
 * way.
 */
#include "DbError.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

// Extended codes keep their primary code in the low byte, so SQLITE_CONSTRAINT_FOREIGNKEY also
// counts as a constraint; the program's own codes (0x10000, 0x20000) mask to 0 and never do.
bool DbError::isConstraint() const { return (m_code & 0xff) == SQLITE_CONSTRAINT; }
bool DbError::isRowGone() const { return m_code == SQLITE_NOTFOUND; }
bool DbError::isRowChanged() const { return m_code == RowChangedCode; }
// An exact match: a plain SQLITE_CONSTRAINT, or another kind of constraint, is not a foreign key.
bool DbError::isForeignKey() const { return m_code == SQLITE_CONSTRAINT_FOREIGNKEY; }

QString dbErrorMessage(int code)
{
    // Extended codes are checked before masking, since masking loses which constraint failed; a
    // constraint not listed here, such as SQLITE_CONSTRAINT_UNIQUE, reaches the second switch and
    // gets the general "Podaci nisu ispravni."
    switch (code) {
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("Zapis je povezan sa drugim zapisima i zato ne moze da se obrise.");
    case SQLITE_CONSTRAINT_CHECK:
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral(
            "Podaci nisu ispravni: neki tekst je duzi nego sto polje dozvoljava ili vrednost nije dozvoljena.");
    default: break;
    }
    // The program's own codes mask to 0 and, like 0 itself, end in the general message.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return damagedDatabaseMessage();
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("Baza podataka je zauzeta: koristi je drugi program.");
    case SQLITE_READONLY: return QStringLiteral("Baza podataka je samo za citanje.");
    case SQLITE_AUTH:
        return QStringLiteral("Nemate prava na ovu radnju u bazi podataka. Administrator servera treba da vas "
                              "uclani u grupu vestara_korisnik.");
    case SQLITE_FULL: return QStringLiteral("Na disku nema mesta za bazu podataka.");
    case SQLITE_CONSTRAINT: return QStringLiteral("Podaci nisu ispravni.");
    default: return QStringLiteral("Greska u radu sa bazom podataka.");
    }
}

namespace {

// A message that ends in where the daily copies lie: `unnamed` takes the
// copies' folder name (%1), `named` the file (%1) and the copies' folder (%2).
QString withCopies(const QString &path, const QString &unnamed, const QString &named)
{
    const QString copies = QStringLiteral("rezervne_kopije");
    // With no path, only the folder's bare name can be given.
    if (path.isEmpty())
        return unnamed.arg(copies);
    // The folder is taken beside the database file: "C:/kancelarija/vestara.mdb" gives
    // "C:\kancelarija\rezervne_kopije" on Windows.
    return named.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(QFileInfo(path).dir().filePath(copies)));
}

} // namespace

QString damagedDatabaseMessage(const QString &path)
{
    return withCopies(path,
                      QStringLiteral("Baza podataka je ostecena i ne moze pouzdano da se koristi. Zatvorite program i "
                                     "zamenite datoteku baze poslednjom ispravnom kopijom iz foldera \"%1\" pored nje "
                                     "(ostecenu datoteku prvo sacuvajte pod drugim imenom)."),
                      QStringLiteral("Baza podataka \"%1\" je ostecena i ne moze da se koristi. Zatvorite program i "
                                     "zamenite je poslednjom ispravnom kopijom iz foldera \"%2\" (ostecenu datoteku "
                                     "prvo sacuvajte pod drugim imenom)."));
}

QString movedDatabaseMessage(const QString &path)
{
    return withCopies(path,
                      QStringLiteral("Datoteka baze podataka je obrisana ili zamenjena dok je program radio, pa izmene "
                                     "ne mogu da se sacuvaju. Vratite bazu na njeno mesto (na primer poslednju "
                                     "ispravnu kopiju iz foldera \"%1\" pored nje) i pokusajte ponovo."),
                      QStringLiteral("Datoteka baze podataka \"%1\" je obrisana ili zamenjena dok je program radio, "
                                     "pa izmene ne mogu da se sacuvaju. Vratite bazu na njeno mesto (na primer "
                                     "poslednju ispravnu kopiju iz foldera \"%2\") i pokusajte ponovo."));
}

QString replacedSinceReadMessage(const QString &path)
{
    // No copies are named here: the fix is to reopen the row, not to restore a file.
    const QString file = path.isEmpty()
                             ? QStringLiteral("Datoteka baze podataka")
                             : QStringLiteral("Datoteka baze podataka \"%1\"").arg(QDir::toNativeSeparators(path));
    return file + QStringLiteral(" je zamenjena drugom datotekom posto je ovaj prozor procitao zapis, "
                                 "pa zapis u njoj mozda nije isti. Izmene nisu upisane; zatvorite prozor i otvorite "
                                 "zapis ponovo.");
}

QString rowChangedMessage()
{
    return QStringLiteral("Zapis je u medjuvremenu izmenio drugi korisnik. Vase izmene nisu sacuvane.");
}
