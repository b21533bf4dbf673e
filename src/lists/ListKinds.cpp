/*
 * Maps each ListViewType to the strings and image a list needs for that kind: table and key names
 * from DbNames, the add-new caption, the row image, and the delete texts. Every function switches
 * over all six kinds, and the code after a switch runs only for a value outside the enum, giving
 * an empty string or ListImages::Empty. deleteQuestion reads cells by caption through the caller's
 * callback, so it works with whatever columns the row's list has. It falls back to a general
 * question when every cell it reads is blank.
 */
#include "ListKinds.h"

#include "ListImages.h"
#include "data/DbNames.h"

namespace ListKinds {

// The DbNames constants are converted with fromLatin1, so they are read as Latin-1 text.
QString tableName(ListViewType kind)
{
    switch (kind) {
    case ListViewType::Klijent: return QString::fromLatin1(DbNames::Klijent);
    case ListViewType::Predmet: return QString::fromLatin1(DbNames::Predmet);
    case ListViewType::Rok: return QString::fromLatin1(DbNames::Rok);
    case ListViewType::Rociste: return QString::fromLatin1(DbNames::Rociste);
    case ListViewType::Podnesak: return QString::fromLatin1(DbNames::Podnesak);
    case ListViewType::Sablon: return QString::fromLatin1(DbNames::Sablon);
    }
    // Reached only for a value cast outside the enum, since every named kind returns above.
    return QString();
}

// Gives the key column of the same table that tableName returns for this kind.
QString keyName(ListViewType kind)
{
    switch (kind) {
    case ListViewType::Klijent: return QString::fromLatin1(DbNames::ID_Klijenta);
    case ListViewType::Predmet: return QString::fromLatin1(DbNames::ID_Predmeta);
    case ListViewType::Rok: return QString::fromLatin1(DbNames::ID_Roka);
    case ListViewType::Rociste: return QString::fromLatin1(DbNames::ID_Rocista);
    case ListViewType::Podnesak: return QString::fromLatin1(DbNames::ID_Podneska);
    case ListViewType::Sablon: return QString::fromLatin1(DbNames::ID_Sablona);
    }
    return QString();
}

QString addNewCaption(ListViewType kind)
{
    switch (kind) {
    case ListViewType::Klijent: return QStringLiteral("Dodaj novog klijenta");
    case ListViewType::Predmet: return QStringLiteral("Dodaj novi predmet");
    case ListViewType::Rok: return QStringLiteral("Dodaj novi rok");
    case ListViewType::Rociste: return QStringLiteral("Dodaj novo rociste");
    case ListViewType::Podnesak: return QStringLiteral("Dodaj novi podnesak");
    case ListViewType::Sablon: return QStringLiteral("Dodaj novi sablon");
    }
    return QString();
}

// The image index shown at the start of each record row of this kind.
int rowImage(ListViewType kind)
{
    switch (kind) {
    case ListViewType::Klijent: return ListImages::Client;
    case ListViewType::Predmet: return ListImages::Case;
    case ListViewType::Rok: return ListImages::Deadline;
    case ListViewType::Rociste: return ListImages::Hearing;
    case ListViewType::Podnesak: return ListImages::Filing;
    case ListViewType::Sablon: return ListImages::Template;
    }
    return ListImages::Empty;
}

namespace {

// Texts joined by blanks, the empty ones left out.
QString joined(const QStringList &parts)
{
    // Each part is trimmed both for the test and when kept, so blanks never pile up: {" Ana ", "",
    // "Petrovic"} gives "Ana Petrovic".
    QStringList kept;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(u' ');
}

// "main (detail)", or whichever of the two there is.
QString withDetail(const QString &main, const QString &detail)
{
    // With main empty, detail is returned even when it is empty too, so two empty parts give an
    // empty string.
    if (main.isEmpty())
        return detail;
    return detail.isEmpty() ? main : main + QStringLiteral(" (") + detail + u')';
}

} // namespace

QString deleteQuestion(ListViewType kind, const std::function<QString(const QString &)> &cell)
{
    // Every lookup goes through the callback and is trimmed, so a cell of spaces counts as empty
    // in the checks below.
    auto at = [&cell](const char *caption) { return cell(QLatin1String(caption)).trimmed(); };
    QString what;
    QString name;
    switch (kind) {
    case ListViewType::Klijent:
        what = QStringLiteral("klijenta");
        name = joined({at("Ime"), at("Prezime")});
        // A client with neither Ime nor Prezime is named by Naziv alone; with a name, Naziv
        // becomes the bracketed detail, e.g. "Ana", "Petrovic" and "ABC" give "Ana Petrovic
        // (ABC)".
        name = name.isEmpty() ? at("Naziv") : withDetail(name, at("Naziv"));
        break;
    case ListViewType::Predmet:
        what = QStringLiteral("predmet");
        name = withDetail(at("Poslovni broj"), at("Naziv predmeta"));
        break;
    case ListViewType::Rok:
        what = QStringLiteral("rok");
        name = withDetail(at("Datum"), at("Opis"));
        break;
    case ListViewType::Rociste:
        what = QStringLiteral("rociste");
        // Date and time joined by a blank form the main part: Datum D, Vreme T and Opis O give "D
        // T (O)"; with only Opis, Opis alone is the name.
        name = withDetail(joined({at("Datum"), at("Vreme")}), at("Opis"));
        break;
    case ListViewType::Podnesak:
        what = QStringLiteral("podnesak");
        name = at("Ime podneska");
        break;
    case ListViewType::Sablon:
        what = QStringLiteral("sablon");
        name = at("Ime sablona");
        break;
    }
    // Empty when none of the kind's naming cells had text; the general question is asked then.
    if (name.isEmpty())
        return QStringLiteral("Da li ste sigurni da zelite da obrisete podatak?");
    // The kind word set above fills %1 and the built name fills %2, e.g. "Obrisati predmet P
    // (N)?".
    return QStringLiteral("Obrisati %1 %2?").arg(what, name);
}

QString deleteRefusedMessage(ListViewType kind)
{
    switch (kind) {
    case ListViewType::Klijent:
        return QStringLiteral("Klijent ne moze da se obrise jer ima predmete. Prvo obrisite njegove predmete.");
    case ListViewType::Predmet:
        return QStringLiteral("Predmet ne moze da se obrise jer ima rokove, rocista ili podneske. "
                              "Prvo obrisite njih.");
    // Every kind other than Klijent and Predmet gets the same general refusal text.
    default: return QStringLiteral("Podatak ne moze da se obrise jer je povezan sa drugim podacima.");
    }
}

} // namespace ListKinds
