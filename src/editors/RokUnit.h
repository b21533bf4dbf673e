#pragma once
#include "RecordEditor.h"

class BoundCheckBox;
class BoundEdit;
class RecordBar;
class QDateEdit;
class QGroupBox;
class QLabel;
class QToolButton;

// The editor of one deadline of a case: its date, description and whether
// it is settled. A change of records reloads it unless it is being edited.
class TRokForm : public RecordEditor
{
    Q_OBJECT
public:
    TRokForm(const EditorContext &context, quint8 mode, int id);

    QLabel *KlijentLabel, *PredmetLabel;
    // The record bar of RokQuery, or AllRokQuery for a new deadline.
    RecordBar *DBNavigator1;
    QToolButton *ExitButton;
    QGroupBox *GroupBox1;       // "Podaci"
    QDateEdit *DateTimePicker;  // Datum, written before each save
    BoundEdit *DBEdit2;         // Opis
    BoundCheckBox *DBCheckBox1; // Status ("Rok regulisan")
    RowSet *AllRokQuery, *RokQuery;
    ReadQuery PredmetQuery, KlijentQuery;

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
