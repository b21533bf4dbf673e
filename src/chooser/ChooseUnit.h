#pragma once
#include "dashboard/SearchPanels.h"
#include "data/ReadQuery.h"
#include "editors/DForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDFrame;

// The chooser: the child window through which the user picks a client and,
// for a new deadline, hearing or filing, one of the client's cases, before
// the new-record editor of the target kind opens under it. Stage 1 lists
// the clients (with the client search panel), stage 2 the chosen client's
// cases. Each activation rebuilds the list of the stage, so a client or case
// created meanwhile is listed and an earlier selection is forgotten.
class TChooseForm : public DForm
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 587;
    static constexpr int DesignHeight = 504;

    // `target`: Predmet, Rok, Rociste or Podnesak.
    TChooseForm(const EditorContext &context, ListViewType target);

    ListViewType target() const { return m_target; }
    int stage() const { return m_stage; }
    int chosenClient() const { return m_chosenClient; }
    int chosenCase() const { return m_chosenCase; }
    bool searchOpen() const { return m_searchOpen; }

    QLabel *KlijentLabel, *PredmetLabel;
    QLineEdit *KlijentEdit, *PredmetEdit;
    QPushButton *PreviusButton, *NextButton;
    ClientSearchPanel Search;
    TDFrame *Frame;
    ReadQuery KlijentQuery, PredmetQuery;

    // Shows the list of the current stage with the header and buttons reset.
    void StageRefresh();
    void NextButtonClick();
    void PreviusButtonClick();
    // The add-new row: a new client, or a new case of the chosen client.
    void FrameAddNewRowActivated();
    void FramePretragaButtonClick();
    void SearchKlijentButtonClick();

    // Records changed: the list is read again, the row chosen stays chosen.
    void reloadFromDatabase() override;

private:
    void buildLayout();
    void connectHandlers();
    void FrameListViewSelectItem();
    void LoadKlijentList();
    void LoadPredmetList();

    ListViewType m_target;
    int m_stage = 1;
    int m_chosenClient = 0;
    int m_chosenCase = 0;
    bool m_searchOpen = false;
    // The client statement: the base statement, or the search that is in force.
    QString m_klijentSql;
    // True while a reload rebuilds the stage: its list keeps the selected row.
    bool m_refreshing = false;
};

// Closes any open chooser and opens a new one, in stage 1, for a new record
// of `target` (Predmet, Rok, Rociste or Podnesak).
TChooseForm *OpenChooser(const EditorContext &context, ListViewType target);
