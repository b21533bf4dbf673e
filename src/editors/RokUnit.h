#pragma once
#include "RecordEditor.h"

class DDBCheckBox;
class DDBEdit;
class DDBNavigator;
class QDateEdit;
class QGroupBox;
class QLabel;
class QToolButton;

// The editor of one deadline of a case: its date, description and whether
// it is settled. An activation reloads it unless it is being edited.
class TRokForm : public DRecordEditor
{
    Q_OBJECT
public:
    TRokForm(const DEditorContext &context, quint8 mode, int id);

    QLabel *KlijentLabel, *PredmetLabel;
    // The record bar of RokQuery, or AllRokQuery for a new deadline.
    DDBNavigator *DBNavigator1;
    QToolButton *ExitButton;
    QGroupBox *GroupBox1;      // "Podaci"
    QDateEdit *DateTimePicker; // Datum, written before each save
    DDBEdit *DBEdit2;          // Opis
    DDBCheckBox *DBCheckBox1;  // Status ("Rok regulisan")
    DRowSet *AllRokQuery, *RokQuery;
    DQuery PredmetQuery, KlijentQuery;

    void LoadData() override;

private:
    void DateTimePickerChange();
    void AllRokQueryBeforePost();
    void RokQueryBeforePost();
    void RokQueryAfterPost() { LoadData(); }
    void RokQueryAfterCancel();
    // Sets the case and client labels; the case's name, or a null string when it is gone.
    QString loadCaseHeader();
};
