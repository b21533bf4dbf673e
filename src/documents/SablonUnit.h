#pragma once
#include "editors/RecordEditor.h"

class BoundEdit;
class RecordBar;
class QDateEdit;
class QGroupBox;
class QToolButton;

// The editor of one template: its name and date, and its document, which
// "Dokument..." opens (made from another template first when missing) and
// "Povezi..." replaces by any outside file; "Polja..." lists the fields a
// .docx or .odt template may hold. The document commands work only on a
// stored template that is not being edited. A change of records reloads it unless
// it is being edited.
class TSablonForm : public RecordEditor
{
    Q_OBJECT
public:
    TSablonForm(const EditorContext &context, quint8 mode, int id);

    // The record bar of SablonQuery, or AllSablonQuery for a new template.
    RecordBar *DBNavigator1;
    QToolButton *AttachButton, *PoljaButton, *ExitButton;
    QToolButton *TextButton;   // "Dokument..."
    QGroupBox *GroupBox1;      // "Podaci"
    QDateEdit *DateTimePicker; // Datum_kreiranja, written before each save
    BoundEdit *DBEdit2;        // Ime_sablona
    RowSet *AllSablonQuery, *SablonQuery;

    void LoadData() override;

private:
    void DateTimePickerChange();
    void QueryBeforePost(RowSet *query);
    void SablonQueryAfterPost() { LoadData(); }
    void SablonQueryAfterCancel();
    void SablonDataSourceStateChange();
    void TextButtonClick();
    void AttachButtonClick();
    void enableDocumentButtons(bool enabled);
};
