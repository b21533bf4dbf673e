/*
 * Watches client and case editors and warns after a save that may create a conflict of interest. A
 * client's name is checked against opposing parties, and a case's opposing party against clients.
 * m_checkedNames keeps, per editor, the name last checked, so a save that leaves the name
 * unchanged stays silent. The warning names up to WarningLines matches and can open the full list
 * in a new ConflictCasesDialog. openCheck() shows one reused manual check dialog. Both dialogs
 * pass caseRequested on.
 */
#include "ConflictWatch.h"

#include "ProveraSukobaUnit.h"
#include "SukobUnit.h"
#include "editors/RecordEditor.h"
#include "ui/DijalogUnit.h"
#include "ui/SlotGuard.h"

namespace {

// How many matches the warning names; the list shows them all.
constexpr int WarningLines = 8;

QString line(const ConflictMatch &m, bool client)
{
    QString text;
    if (client) {
        // A client's match is a case where the client is the opposing party, so the line leads
        // with the case and names both sides. An opposing party's match leads with the matching
        // client.
        text = QStringLiteral("%1 %2 (klijent %3, suprotna strana %4)")
                   .arg(m.caseNumber, m.caseName, m.clientName, m.name);
    } else {
        text = m.caseId ? QStringLiteral("%1: %2 %3").arg(m.clientName, m.caseNumber, m.caseName)
                        : QStringLiteral("%1 (bez predmeta)").arg(m.clientName);
    }
    if (m.finished)
        text += QStringLiteral(", zavrsen");
    if (m.rank == NameMatch::Rank::Possible)
        text += QStringLiteral(" - moguce isto ime");
    // simplified() collapses the double spaces empty fields leave. For example, case "P 12" with
    // an empty name gives "P 12  (klijent ...", which becomes "P 12 (klijent ...".
    return QStringLiteral("- ") + text.simplified();
}

} // namespace

ConflictWatch::ConflictWatch(DatabaseConnection *connection, QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_connection(connection), m_dialogParent(dialogParent), m_check(connection), m_name(connection)
{}

DForm *ConflictWatch::watch(DForm *editor)
{
    auto *recordEditor = qobject_cast<RecordEditor *>(editor);
    if (!recordEditor ||
        (editor->editorKind() != ListViewType::Klijent && editor->editorKind() != ListViewType::Predmet))
        return editor;
    // For an editor in Mode 1, the stored name is recorded now, so its first save compares against
    // it.
    if (editor->Mode == 1)
        m_checkedNames.insert(editor, storedName(editor));
    // The entry is dropped when the editor is destroyed, so a later editor at the same address
    // starts unrecorded.
    connect(editor, &QObject::destroyed, this, [this, editor] { m_checkedNames.remove(editor); });
    // After the save has finished and the editor has reloaded: the warning never stands in its way.
    connect(recordEditor, &RecordEditor::recordSaved, this, guarded([this, saved = QPointer(recordEditor)] {
                // The QPointer check skips the call when the editor was destroyed before the
                // queued call ran.
                if (saved)
                    recordSaved(saved);
            }),
            Qt::QueuedConnection);
    return editor;
}

QString ConflictWatch::storedName(const DForm *editor)
{
    const bool client = editor->editorKind() == ListViewType::Klijent;
    m_name.setSql(client ? QStringLiteral("SELECT Ime, Prezime, Naziv FROM Klijent WHERE ID_Klijenta=:Id")
                         : QStringLiteral("SELECT Suprotna_strana FROM Predmet WHERE ID_Predmeta=:Id"));
    m_name.setParam(QStringLiteral("Id"), editor->RecordId);
    m_name.open();
    QString name;
    if (!m_name.eof())
        name = client ? ConflictCheck::clientName(m_name.text(0), m_name.text(1), m_name.text(2)) : m_name.text(0);
    m_name.close();
    return name;
}

void ConflictWatch::recordSaved(RecordEditor *editor)
{
    const QString name = storedName(editor);
    const auto last = m_checkedNames.constFind(editor);
    // An editor with no recorded name always goes on to the check.
    if (last != m_checkedNames.cend() && *last == name)
        return; // saved, but not renamed
    // Recorded before the check, so later saves with this name do not warn again.
    m_checkedNames.insert(editor, name);
    const bool client = editor->editorKind() == ListViewType::Klijent;
    const QList<ConflictMatch> matches =
        client ? m_check.forClient(editor->RecordId) : m_check.forCase(editor->RecordId);
    if (!matches.isEmpty())
        warn(editor, name, matches);
}

void ConflictWatch::warn(RecordEditor *editor, const QString &name, const QList<ConflictMatch> &matches)
{
    const bool client = editor->editorKind() == ListViewType::Klijent;
    QString message =
        client ? QStringLiteral("Moguc sukob interesa: klijent \"%1\" je suprotna strana u predmetima:").arg(name)
               : QStringLiteral("Moguc sukob interesa: suprotna strana \"%1\" je klijent kancelarije:").arg(name);
    QStringList lines;
    for (int i = 0; i < matches.size() && i < WarningLines; ++i)
        lines << line(matches.at(i), client);
    // For example, 11 matches give 8 lines and then "... i jos 3.".
    if (matches.size() > WarningLines)
        lines << QStringLiteral("... i jos %1.").arg(matches.size() - WarningLines);
    message += u'\n' + lines.join(u'\n');
    const int answer =
        MessageDlg(message + QStringLiteral("\n\nPodaci su sacuvani. Prikazati listu predmeta?"), mtWarning,
                   QMessageBox::Yes | QMessageBox::No, {QStringLiteral("&Prikazi listu"), QStringLiteral("&Zatvori")},
                   QStringLiteral("Sukob interesa"), editor);
    // Only Yes opens the list. Any other answer leaves the warning as the only notice.
    if (answer != mrYes)
        return;
    // A new list dialog is made on each Yes, under the dialog parent rather than the editor.
    auto *list = new ConflictCasesDialog(message, matches, m_dialogParent);
    connect(list, &ConflictCasesDialog::caseRequested, this, &ConflictWatch::caseRequested);
    list->show();
    list->raise();
    list->activateWindow();
}

void ConflictWatch::openCheck()
{
    // Created on the first call and kept in m_checkDialog. Later calls bring the same dialog
    // forward with whatever it holds.
    if (!m_checkDialog) {
        m_checkDialog = new ConflictCheckDialog(m_connection, m_dialogParent);
        connect(m_checkDialog, &ConflictCheckDialog::caseRequested, this, &ConflictWatch::caseRequested);
    }
    m_checkDialog->show();
    m_checkDialog->raise();
    m_checkDialog->activateWindow();
}
