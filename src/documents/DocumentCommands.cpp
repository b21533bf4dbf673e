/*
 * Carries out the document commands for a filing or template, each given a DPodnesakLogic that
 * supplies the document's path, its folder, its lock file and the copy steps. openDocument checks
 * the folder, lets the user pick a template through SelectSablon, makes the document with
 * makeDocument, then hands the path to the system through openPath. attachDocument checks the
 * folder and the lock before asking for a file, and checks the lock again once a file is chosen.
 * Every failure shown ends in a message to the user and stops the command, and no state is kept
 * between calls. The three button factories all start from flatButton.
 */
#include "DocumentCommands.h"

#include "DPodnesakLogicUnit.h"
#include "NoviUnit.h"
#include "TemplateFields.h"
#include "TemplateFill.h"
#include "ui/DijalogUnit.h"
#include "ui/FileDialogs.h"
#include "ui/FileOpener.h"

#include <QFileInfo>
#include <QToolButton>

namespace DocumentCommands {

namespace {

void showFolder(const QString &path, QWidget *parent)
{
    // When the system cannot show the folder, the message names the folder part of the path rather
    // than the document itself.
    if (!FileOpener::showInFolder(path))
        Dijalog::Greska(QStringLiteral("Folder dokumenta nije moguce otvoriti:\n") + QFileInfo(path).absolutePath(),
                        parent);
}

// A document the system cannot open is said so with the reason, and the
// folder that holds it is offered instead.
void openPath(const QString &path, QWidget *parent)
{
    if (FileOpener::open(path))
        return;
    const QString message =
        QStringLiteral("Dokument nije moguce otvoriti:\n%1\n\n%2").arg(path, FileOpener::failureReason(path));
    // The Yes and No buttons carry the labels "Otvori folder" and "Zatvori", and only the first
    // one goes on to showFolder.
    if (MessageDlg(message, mtError, QMessageBox::Yes | QMessageBox::No,
                   {QStringLiteral("Otvori folder"), QStringLiteral("Zatvori")}, QStringLiteral("Greska"),
                   parent) == mrYes)
        showFolder(path, parent);
}

// Builds the flat, auto-raised tool button that the three public factories start from. The one
// hint text becomes the tooltip, the status tip and the accessible description, and each caller
// then sets its own style and size.
QToolButton *flatButton(QWidget *parent, const char *name, const QString &text, const QString &hint,
                        const QString &iconPath)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAccessibleDescription(hint);
    button->setIcon(QIcon(iconPath));
    button->setAutoRaise(true);
    return button;
}

// A document held open by an office suite is not replaced: the suite would
// save its own copy over the new one. A lock file left behind by a crash
// looks the same, so the message names it.
bool notOpenElsewhere(const DPodnesakLogic &logic, QWidget *parent)
{
    const QString lock = logic.LockFile();
    // An empty path means no lock file was found beside the document, so it may be replaced.
    if (lock.isEmpty())
        return true;
    Dijalog::Greska(QStringLiteral("Dokument \"%1\" je otvoren u drugom programu. Zatvorite ga u tom programu, pa "
                                   "pokusajte ponovo; dokument nije promenjen.\nAko dokument nije otvoren nigde, "
                                   "obrisite datoteku \"%2\" koja je ostala pored njega.")
                        .arg(logic.GetDocumentPath(), lock),
                    parent);
    return false;
}

// Makes the missing document from template `sablonId`. A filing's document
// gets the fields of a .docx or .odt template filled with its data; a
// template made from another keeps the fields as they are. Fields the
// program does not know are named once the document is there.
bool makeDocument(const DPodnesakLogic &logic, DatabaseConnection &connection, int sablonId, QWidget *parent)
{
    const QString source = DPodnesakLogic::SablonPath(logic.BasePath, sablonId);
    TemplateFill::Result made;
    // The fields are filled only when both conditions hold: the logic belongs to a filing
    // (PodnesakId is not 0) and TemplateFill recognises the template's format. A template's own
    // document (PodnesakId 0), or a filing whose template has the Other format, gets a plain copy
    // instead.
    if (logic.PodnesakId != 0 && TemplateFill::formatOf(source) != TemplateFill::Format::Other)
        made = logic.FillFromSablon(sablonId, TemplateFields::forPodnesak(connection, logic.PodnesakId));
    else
        made.ok = logic.CopyFromSablon(sablonId);
    // Never ask the system to open a file that is not there.
    if (!made.ok || !logic.DocumentExists()) {
        // When the result carries no error text, the message blames the template file and names
        // its path; otherwise it shows the fill's own error.
        Dijalog::Greska(made.error.isEmpty()
                            ? QStringLiteral("Dokument nije napravljen: datoteka izabranog sablona ne postoji ili "
                                             "ne moze da se kopira.\n") +
                                  source
                            : QStringLiteral("Dokument nije napravljen.\n") + made.error,
                        parent);
        return false;
    }
    // Unknown fields only inform the user; the function still returns true, so openDocument goes
    // on to open the document.
    if (!made.unknownFields.isEmpty())
        Dijalog::Informacija(QStringLiteral("Dokument je napravljen, ali sablon ima polja koja program ne poznaje; "
                                            "ostala su u dokumentu kako su napisana:\n%1\nIspravite ih u sablonu "
                                            "(spisak polja je pod dugmetom \"Polja...\" u prozoru sablona).")
                                 .arg(made.unknownFields.join(QStringLiteral(", "))),
                             parent);
    return true;
}

} // namespace

bool folderIsThere(const DPodnesakLogic &logic, QWidget *parent)
{
    // An empty name means no folder is missing.
    const QString folder = logic.MissingFolder();
    if (folder.isEmpty())
        return true;
    Dijalog::Greska(QStringLiteral("Folder \"%1\" ne postoji, pa dokument ne moze da se napravi ni poveze. Ako je "
                                   "folder premesten ili obrisan, vratite ga (na primer iz rezervne kopije); ako ga "
                                   "nikada nije bilo, napravite prazan folder tog imena.")
                        .arg(folder),
                    parent);
    return false;
}

void openDocument(const DPodnesakLogic &logic, DatabaseConnection &connection, quint8 mode, int excludedId,
                  QWidget *parent)
{
    // An existing document skips the folder check and the template choice and is opened at once.
    if (!logic.DocumentExists()) {
        if (!folderIsThere(logic, parent))
            return;
        const int sablonId = SelectSablon(connection, mode, excludedId, parent);
        // SelectSablon returns -1 on cancel; 0 (the blank document) goes on to makeDocument like
        // any other id.
        if (sablonId < 0)
            return;
        if (!makeDocument(logic, connection, sablonId, parent))
            return;
    }
    openPath(logic.GetDocumentPath(), parent);
}

void attachDocument(const DPodnesakLogic &logic, const AttachTexts &texts, QWidget *parent)
{
    // The lock is checked before the confirmation, so the user is not asked to approve a
    // replacement that would be refused anyway.
    if (!folderIsThere(logic, parent) || !notOpenElsewhere(logic, parent))
        return;
    if (logic.DocumentExists() && !Dijalog::Potvrda(texts.replaceQuestion, parent))
        return;
    // The file dialog opens in BasePath, and an empty result means the user cancelled.
    const QString source = FileDialogs::getOpenFileName(parent, texts.dialogTitle, logic.BasePath, texts.filter);
    // Opened meanwhile, while the user was choosing?
    if (source.isEmpty() || !notOpenElsewhere(logic, parent))
        return;
    // When AttachDocument fails, the message promises that the old document is unchanged, as the
    // header states for a failed copy.
    if (logic.AttachDocument(source))
        Dijalog::Informacija(texts.done, parent);
    else
        Dijalog::Greska(QStringLiteral("Izabrana datoteka nije povezana: ne moze da se procita ili kopira. "
                                       "Dosadasnji dokument je ostao nepromenjen."),
                        parent);
}

void showDocumentFolder(const DPodnesakLogic &logic, QWidget *parent)
{
    if (folderIsThere(logic, parent))
        showFolder(logic.GetDocumentPath(), parent);
}

QToolButton *folderButton(QWidget *parent, const char *name)
{
    QToolButton *button =
        flatButton(parent, name, QStringLiteral("Otvori folder"), QStringLiteral("Prikazi folder u kome je dokument"),
                   QStringLiteral(":/icons/documents/povezi.png"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAccessibleName(button->text());
    return button;
}

QToolButton *documentButton(QWidget *parent, const char *name, const QString &text)
{
    QToolButton *button = flatButton(parent, name, text, QStringLiteral("Otvori dokument"),
                                     QStringLiteral(":/icons/documents/dokument.png"));
    // A 48×48 icon with the text under it is what makes this the large button, unlike the
    // text-only folder button and the text-beside-icon attach button.
    button->setIconSize(QSize(48, 48));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return button;
}

QToolButton *attachButton(QWidget *parent, const char *name)
{
    QToolButton *button =
        flatButton(parent, name, QStringLiteral("Povezi..."), QStringLiteral("Povezi sa spoljnim dokumentom"),
                   QStringLiteral(":/icons/documents/povezi.png"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace DocumentCommands
