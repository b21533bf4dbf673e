#pragma once
#include <QString>
#include <QStringList>

class DQuery;

// The case and client lookups of the deadline, hearing and filing editors.
namespace CaseHeader {

// "SELECT Naziv, ID_Klijenta, ID_Predmeta ..." and "SELECT ime,prezime,naziv,ID_Klijenta ...".
QStringList predmetSql();
QStringList klijentSql();

struct Texts
{
    QString caseName; // the case's Naziv
    QString client;   // Ime, one blank, Prezime, five blanks, Naziv
};
// Reads the case `caseId` and its client; both queries are closed again.
Texts read(DQuery &predmetQuery, DQuery &klijentQuery, int caseId);

} // namespace CaseHeader
