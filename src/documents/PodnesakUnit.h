#pragma once
#include "editors/RecordEditor.h"

class BoundEdit;
class RecordBar;
class QDateEdit;
class QGroupBox;
class QLabel;
class QToolButton;

// The editor of one filing of a case: its name and date, and its document,
// which "Dokument..." opens (made from a template first when missing),
// "Povezi..." replaces by an outside file and "-> Sablon" saves as a new
// template. The document commands work only on a stored filing that is not
// being edited. A change of records reloads it unless it is being edited.
class TpodnesakForm : public RecordEditor
{
    Q_OBJECT
public:
    TpodnesakForm(const EditorContext &context, quint8 mode, int id);

    QLabel *KlijentLabel, *PredmetLabel;
    // The record bar of PodnesakQuery, or AllpodnesakQuery for a new filing.
    RecordBar *DBNavigator1;
    QToolButton *AttachButton;       // "Povezi..."
    QToolButton *SaveAsSablonButton; // "-> Sablon"
    QToolButton *SpeedButton1;       // "&Zatvori"
    QToolButton *DokumentButton;     // "&Dokument..."
    QToolButton *FolderButton;       // "Otvori folder"
    QGroupBox *GroupBox1;            // "Podaci"
    QDateEdit *DateTimePicker;       // Datum_kreiranja, written before each save
    BoundEdit *DBEdit2;              // Ime_podneska
    RowSet *AllpodnesakQuery, *PodnesakQuery, *NewSablonQuery;
    ReadQuery PredmetQuery, KlijentQuery, TempQuery;

    void LoadData() override;

private:
    void DateTimePickerChange();
    void AllpodnesakQueryBeforePost();
    void PodnesakQueryBeforePost();
    void PodnesakQueryAfterPost() { LoadData(); }
    void PodnesakQueryAfterCancel();
    void podnesakDataSourceStateChange();
    void DokumentButtonClick();
    void AttachButtonClick();
    void FolderButtonClick();
    void SaveAsSablonButtonClick();
    void NewSablonQueryAfterPost();
    void enableDocumentButtons(bool enabled);
    QString loadCaseHeader();

    int m_newSablonId = 0;
};
