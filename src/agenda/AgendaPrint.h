#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class DListView;
class QPrinter;
class QWidget;

// The printed agenda: lists as the user sees them (their columns, sort and
// search), under the office's name, a title and the date range, with the
// page number on every page; shown in a print preview that prints or saves
// a PDF.
namespace AgendaPrint {

struct Section
{
    QString title; // above the table; may be empty
    QStringList captions;
    QVector<int> widths; // the list's column widths, shared out over the page
    QVector<QStringList> rows;
};

struct Agenda
{
    QString office;
    QString title;
    QString range;
    QString fileName; // proposed for the PDF, without ".pdf"
    QVector<Section> sections;
};

// The record rows of `list` in the order shown; a true check box prints as
// "da" and a row marked as urgent gets "!" before its first cell.
Section sectionOf(const QString &title, const DListView &list);
// "first - last" of the list's "Datum" column (one date when they are the
// same day), or empty when the list has no such column or no rows.
QString dateRangeOf(const DListView &list);

// Paints the agenda on the pages of `printer` as it is set up; false when
// the printer could not be started (a PDF that cannot be written).
bool paint(const Agenda &agenda, QPrinter &printer);
// Writes the agenda as a PDF at `path` (a temporary file beside it, then a
// rename). Returns an empty string on success, else the reason in Serbian.
QString savePdf(const Agenda &agenda, const QString &path);
// The print preview ("Stampa"), with "Sacuvaj kao PDF" on its toolbar.
void preview(const Agenda &agenda, QWidget *parent);

} // namespace AgendaPrint
