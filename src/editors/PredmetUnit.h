#pragma once
#include "RecordEditor.h"

class BoundCheckBox;
class BoundEdit;
class BoundMemo;
class RecordBar;
class QDateEdit;
class QLabel;
class QTabWidget;
class QToolButton;
class TDFrame;

// The editor of one case of a client: its data on the first tab, and the
// case's deadlines, hearings and filings on three more, from which new ones
// are started under this case. Loads itself when first shown and after
// saves; a change of records only refills the lists, so an unconfirmed change of
// the case stays.
class TPredmetForm : public RecordEditor
{
    Q_OBJECT
public:
    TPredmetForm(const EditorContext &context, quint8 mode, int id);

    QLabel *PredmetEdit; // the case's Naziv
    QLabel *Label9;      // "Klijent:"
    QLabel *KlijentEdit; // the client's Ime, Prezime, Naziv
    QTabWidget *PageControl;
    QWidget *General, *RokTab, *RocisteTab, *PodnesakTab;
    // The record bar of PredmetQuery, or AllPredmetQuery for a new case.
    RecordBar *DBNavigator;
    QToolButton *ExitButton;
    BoundEdit *DBEdit1;       // Poslovni_broj
    BoundEdit *DBEdit2;       // Naziv
    BoundEdit *DBEdit4;       // Suprotna_strana
    BoundEdit *DBEdit5;       // Nadlezni_sud
    BoundEdit *DBEdit6;       // Sudija
    BoundCheckBox *DBObaveze; // Izmirene_obaveze
    BoundCheckBox *DBZavrsen; // Zavrsen
    BoundMemo *DBMemo1;       // Napomena
    // Datum_formiranja, a text column: written before each save unless m_keepStoredDate.
    QDateEdit *DateTimePicker;
    // The stored formation text when it is not a readable date.
    QLabel *DatumFormiranjaTekst;
    TDFrame *RokFrame, *RocisteFrame, *PodnesakFrame;
    RowSet *PredmetQuery, *AllPredmetQuery;
    ReadQuery KlijentQuery, RokQuery, RocisteQuery, PodnesakQuery;

    void LoadData() override;
    void RefreshLists() override;

protected:
    void FormShow() override { reload(); }
    // A change of records refills the lists and keeps an unconfirmed change.
    bool reloadsWhenChanged() const override { return false; }

private:
    void buildGeneralTab();
    TDFrame *listTab(QWidget *&tab, const char *tabName, const char *frameName, const QString &caption);
    void showClient(int spaces);
    void setListTabsEnabled(bool enabled);
    // Puts the stored formation text into the picker, or beside it when unreadable.
    void showStoredDate();

    void DateTimePickerChange();
    void PredmetQueryBeforePost();
    void PredmetQueryAfterPost() { LoadData(); }
    void PredmetQueryAfterCancel() { showStoredDate(); }
    void AllPredmetQueryBeforePost();

    // The stored text is kept on save: it was not readable and the user left the picker alone.
    bool m_keepStoredDate = false;
};
