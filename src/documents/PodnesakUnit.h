#pragma once
#include "editors/RecordEditor.h"

class DDBEdit;
class DDBNavigator;
class QDateEdit;
class QGroupBox;
class QLabel;
class QToolButton;

// The editor of one filing of a case: its name and date, and its document,
// which "Dokument..." opens (made from a template first when missing),
// "Povezi..." replaces by an outside file and "-> Sablon" saves as a new
// template. The document commands work only on a stored filing that is not
// being edited. An activation reloads it unless it is being edited.
class TpodnesakForm : public DRecordEditor
{
    Q_OBJECT
public:
    TpodnesakForm(const DEditorContext &context, quint8 mode, int id);

    QLabel *KlijentLabel, *PredmetLabel;
    DDBNavigator *DBNavigator1;
    QToolButton *AttachButton, *SaveAsSablonButton, *SpeedButton1, *DokumentButton;
    QGroupBox *GroupBox1;
    QDateEdit *DateTimePicker;
    DDBEdit *DBEdit2;
    DRowSet *AllpodnesakQuery, *PodnesakQuery, *NewSablonQuery;
    DQuery PredmetQuery, KlijentQuery, TempQuery;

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
    void SaveAsSablonButtonClick();
    void NewSablonQueryAfterPost();
    void enableDocumentButtons(bool enabled);
    QString loadCaseHeader();

    int m_newSablonId = 0;
};
