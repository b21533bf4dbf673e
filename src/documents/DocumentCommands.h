#pragma once
#include <QString>

class DatabaseConnection;
class DPodnesakLogic;
class QToolButton;
class QWidget;

// The document commands that the filing and template editors share.
namespace DocumentCommands {

// "Dokument...": opens the document with the program the system associates
// with it; a missing document is first copied from the template the user
// chooses (`mode` and `excludedId` as SelectSablon takes them), with the
// suffix of the template's file. A filing's document made from a .docx or
// .odt template has the template's fields filled with the filing's data, and
// fields the program does not know are named. Cancelling the choice does
// nothing. A document that could not be made or opened is said so.
void openDocument(const DPodnesakLogic &logic, DatabaseConnection &connection, quint8 mode, int excludedId,
                  QWidget *parent);

struct AttachTexts
{
    QString replaceQuestion; // asked when a document exists
    QString dialogTitle;
    QString filter; // empty: every file
    QString done;
};
// "Povezi...": replaces the document by a file the user picks in the
// program folder, after a confirmation when one exists. A failed copy keeps
// the old document and is said so; so does a document that another program
// has open, which is left as it is until that program closes it.
void attachDocument(const DPodnesakLogic &logic, const AttachTexts &texts, QWidget *parent);

// Says so when the folder the document belongs under is missing; true when it is there.
bool folderIsThere(const DPodnesakLogic &logic, QWidget *parent);

// "Otvori folder": shows the folder that holds the document (the document
// need not exist yet); a missing folder is said so as above.
void showDocumentFolder(const DPodnesakLogic &logic, QWidget *parent);
QToolButton *folderButton(QWidget *parent, const char *name);

// The large "&Dokument..." button and the flat "Povezi..." button.
QToolButton *documentButton(QWidget *parent, const char *name, const QString &text);
QToolButton *attachButton(QWidget *parent, const char *name);

} // namespace DocumentCommands
