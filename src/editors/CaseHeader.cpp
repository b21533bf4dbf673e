/*
 * Reads a case and its client through two parameterized queries and shows the result in a pair of
 * header labels. predmetSql and klijentSql give the SQL text, one clause per line. read runs the
 * case query first and feeds the ID_Klijenta it returns into the client query, so the client is
 * only looked up once a case row exists. addLabels places the caption and value labels in a grid,
 * and show fills them and returns the case name.
 */
#include "CaseHeader.h"

#include "data/ReadQuery.h"
#include "ui/EditorFrame.h"

#include <QGridLayout>
#include <QLabel>

namespace CaseHeader {

QStringList predmetSql()
{
    return {QStringLiteral("SELECT Naziv, ID_Klijenta, ID_Predmeta "), QStringLiteral("FROM Predmet"),
            QStringLiteral("WHERE ID_Predmeta=:Predmet_Id;")};
}

QStringList klijentSql()
{
    return {QStringLiteral("SELECT ime,prezime,naziv,ID_Klijenta "), QStringLiteral("FROM Klijent"),
            QStringLiteral("WHERE ID_Klijenta=:Klijent_Id;")};
}

Texts read(ReadQuery &predmetQuery, ReadQuery &klijentQuery, int caseId)
{
    Texts texts;
    predmetQuery.setParam(QStringLiteral("Predmet_Id"), caseId);
    predmetQuery.open();
    // When no case matches caseId, the client query is never opened and both texts stay empty, so
    // the labels are cleared.
    if (!predmetQuery.eof()) {
        texts.caseName = predmetQuery.fieldByName(QStringLiteral("Naziv")).toString();
        // The client key is passed on as the value the case row returned, without conversion.
        klijentQuery.setParam(QStringLiteral("Klijent_Id"), predmetQuery.fieldByName(QStringLiteral("ID_Klijenta")));
        klijentQuery.open();
        if (!klijentQuery.eof())
            texts.client = EditorFrame::clientText(klijentQuery.fieldByName(QStringLiteral("ime")),
                                                   klijentQuery.fieldByName(QStringLiteral("prezime")),
                                                   klijentQuery.fieldByName(QStringLiteral("naziv")), 5);
    }
    // Both queries are closed on either path, whether or not the case was found.
    predmetQuery.close();
    klijentQuery.close();
    return texts;
}

void addLabels(QWidget *parent, QGridLayout *grid, int span, QLabel **klijentLabel, QLabel **predmetLabel)
{
    *klijentLabel = EditorFrame::headerValue(parent, "KlijentLabel");
    *predmetLabel = EditorFrame::headerValue(parent, "PredmetLabel");
    grid->addWidget(EditorFrame::headerCaption(parent, "CaptionKlijent", QStringLiteral("Klijent:")), 0, 0);
    grid->addWidget(*klijentLabel, 0, 1, 1, span);
    grid->addWidget(EditorFrame::headerCaption(parent, "CaptionPredmet", QStringLiteral("Predmet:")), 1, 0);
    grid->addWidget(*predmetLabel, 1, 1, 1, span);
}

QString show(QLabel *predmetLabel, QLabel *klijentLabel, ReadQuery &predmetQuery, ReadQuery &klijentQuery, int caseId)
{
    const Texts texts = read(predmetQuery, klijentQuery, caseId);
    predmetLabel->setText(texts.caseName);
    klijentLabel->setText(texts.client);
    // A screen reader reads the name: the caption with the value it shows.
    predmetLabel->setAccessibleName(QStringLiteral("Predmet: ") + texts.caseName);
    // simplified() turns each run of blanks in the client text into one blank and trims the ends,
    // so the gap that lays out the visible label does not reach the spoken name.
    klijentLabel->setAccessibleName(QStringLiteral("Klijent: ") + texts.client.simplified());
    return texts.caseName;
}

} // namespace CaseHeader
