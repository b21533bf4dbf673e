#pragma once
#include <QString>
#include <QStringList>

class ReadQuery;
class QGridLayout;
class QLabel;
class QWidget;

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
Texts read(ReadQuery &predmetQuery, ReadQuery &klijentQuery, int caseId);

// Adds "Klijent:" and "Predmet:" (`CaptionKlijent`, `CaptionPredmet`) with
// their values (`KlijentLabel`, `PredmetLabel`) as the first two rows of
// `grid`, the values spanning `span` columns.
void addLabels(QWidget *parent, QGridLayout *grid, int span, QLabel **klijentLabel, QLabel **predmetLabel);

// Reads the case and shows it and its client in the labels; returns the case's name.
QString show(QLabel *predmetLabel, QLabel *klijentLabel, ReadQuery &predmetQuery, ReadQuery &klijentQuery, int caseId);

} // namespace CaseHeader
