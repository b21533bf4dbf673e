#pragma once
#include "RecordEditor.h"

class BoundCheckBox;
class BoundEdit;
class BoundMemo;
class RecordBar;
class QDateEdit;
class QGroupBox;
class QLabel;
class QTimeEdit;
class QToolButton;

// The editor of one court hearing of a case: date and time, description,
// whether it was held, a note. A new hearing takes the alarm lead time from
// the settings at its first save, and so does a hearing moved to another
// date or time; otherwise the alarm window alone changes it.
class TRocisteForm : public RecordEditor
{
    Q_OBJECT
public:
    TRocisteForm(const EditorContext &context, quint8 mode, int id);

    QLabel *KlijentLabel, *PredmetLabel;
    // The record bar of RocisteQuery, or AllRocisteQuery for a new hearing.
    RecordBar *DBNavigator1;
    QToolButton *SpeedButton1;  // "&Zatvori"
    QGroupBox *GroupBox1;       // "Podaci"
    QDateEdit *DatePicker;      // Datum, written before each save
    QTimeEdit *TimePicker;      // Vreme, written before each save
    BoundEdit *DBEdit3;         // Opis
    BoundCheckBox *DBCheckBox1; // Odrzano ("Rociste odrzano")
    BoundMemo *DBMemo1;         // Napomena
    RowSet *AllRocisteQuery, *RocisteQuery;
    ReadQuery PredmetQuery, KlijentQuery;

    void LoadData() override;

private:
    void DatePickerChange();
    void AllRocisteQueryBeforePost();
    void RocisteQueryBeforePost();
    void RocisteQueryAfterPost() { LoadData(); }
    void RocisteQueryAfterCancel();
    void showStoredMoment();
    QString loadCaseHeader();
};
