#pragma once
#include "SearchFilters.h"

#include <QWidget>

class QCalendarWidget;
class QCheckBox;
class QLineEdit;
class QToolButton;

// The client search panel, shared by the dashboard and the chooser: first
// name, surname, company name, the check box that keeps only clients with an
// unfinished case (its caption differs between the two windows) and
// "Pretrazi". Closed (hidden, height 0) when made.
struct ClientSearchPanel
{
    static constexpr int OpenHeight = 88;

    ClientSearchPanel(QWidget *parent, const QString &activeCaption);

    // Empties the three fields and clears the check box.
    void reset();
    // The client search for what is typed and checked (the texts bound as parameters).
    SearchFilters::Statement filter() const;

    QWidget *KlijentSearchPanel;
    QLineEdit *KlijentImeEdit;
    QLineEdit *KlijentPrezimeEdit;
    QLineEdit *KlijentNazivEdit;
    QCheckBox *AktivanKlijent;
    QToolButton *SearchKlijentButton;
};

// The three search panels that slide down above the dashboard's list: the
// client panel (inherited) and the case and hearing panels. Closed panels
// have height 0.
struct SearchPanels : ClientSearchPanel
{
    static constexpr int KlijentOpenHeight = ClientSearchPanel::OpenHeight;
    static constexpr int PredmetOpenHeight = 73;
    static constexpr int RocisteOpenHeight = 168;

    explicit SearchPanels(QWidget *parent);

    QWidget *PredmetSearchPanel;
    QLineEdit *PredmetPosBrojEdit;
    QLineEdit *PredmetNazivEdit;
    QToolButton *SearchPredmetButton;

    QWidget *RocisteSearchPanel;
    QCalendarWidget *MonthCalendar;
};
