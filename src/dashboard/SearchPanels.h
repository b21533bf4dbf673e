#pragma once
#include <QWidget>

class QCalendarWidget;
class QCheckBox;
class QLineEdit;
class QToolButton;

// The three search panels that slide down above the dashboard's list.
// Closed panels have height 0.
struct TSearchPanels
{
    static constexpr int KlijentOpenHeight = 88;
    static constexpr int PredmetOpenHeight = 73;
    static constexpr int RocisteOpenHeight = 168;

    explicit TSearchPanels(QWidget *parent);

    QWidget *KlijentSearchPanel;
    QLineEdit *KlijentImeEdit;
    QLineEdit *KlijentPrezimeEdit;
    QLineEdit *KlijentNazivEdit;
    QCheckBox *AktivanKlijent;
    QToolButton *SearchKlijentButton;

    QWidget *PredmetSearchPanel;
    QLineEdit *PredmetPosBrojEdit;
    QLineEdit *PredmetNazivEdit;
    QToolButton *SearchPredmetButton;

    QWidget *RocisteSearchPanel;
    QCalendarWidget *MonthCalendar;
};
