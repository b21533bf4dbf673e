#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

class QDateEdit;
class QLabel;
class QTimeEdit;
class QToolButton;
class QWidget;

// The pieces every editor window shares: the panel along the left edge
// with the record kind's picture and name, the close button, the pickers
// and the aqua look of the fields while a record is being edited.
namespace EditorFrame {

// `Panel1`: 97 pixels wide in the button-shadow colour, with `Image1` and `Label3`.
QWidget *sidePanel(QWidget *parent, const QString &kindName, const QString &iconPath);
// A flat "&Zatvori" button with the hint "Zatvori prozor".
QToolButton *closeButton(QWidget *parent, const char *name);
// A bold header label ("Klijent:") and the value beside it in the button-shadow colour.
QLabel *headerCaption(QWidget *parent, const char *name, const QString &text);
QLabel *headerValue(QWidget *parent, const char *name);
// Date only, the short date format with a four-digit year, a drop-down calendar.
QDateEdit *datePicker(QWidget *parent, const char *name);
QTimeEdit *timePicker(QWidget *parent, const char *name);
// Sets a picker without counting it as the user's change.
void setPickerDate(QDateEdit *picker, const QDate &date);
void setPickerTime(QTimeEdit *picker, const QTime &time);

// Aqua (0, 255, 255) while editing or inserting, else the system's window colour.
void paintEditing(const QList<QWidget *> &fields, bool editing);

// Ime, one blank, Prezime, `spaces` blanks and Naziv; a null part is empty.
QString clientText(const QVariant &ime, const QVariant &prezime, const QVariant &naziv, int spaces);

// A label with its field as buddy, so the label names the field and its
// mnemonic (if any) reaches it.
QLabel *fieldLabel(QWidget *parent, const char *name, const QString &text, QWidget *field);

} // namespace EditorFrame
