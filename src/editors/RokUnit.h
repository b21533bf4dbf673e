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
    DDBNavigator *DBNavigator1;
    QToolButton *ExitButton;
    QGroupBox *GroupBox1;
    QDateEdit *DateTimePicker;
    DDBEdit *DBEdit2;
    DDBCheckBox *DBCheckBox1;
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
