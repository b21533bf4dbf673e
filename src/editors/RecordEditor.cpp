/*
 * Shared base of the record editors: it owns a BindingSource that bound fields and record bars
 * follow, and switches it between a stored-record row set and an insert row set that a subclass
 * registers through setUpQueries. reload runs the subclass's LoadData under m_loading, so writes
 * made while loading do not count as the user's. Post errors, a record deleted or changed
 * elsewhere, changes of records and close requests are handled here, with m_closing, m_recordGone
 * and m_touched deciding what is asked or offered. After a first insert, the editor becomes a
 * stored-record editor with the new key.
 */
#include "RecordEditor.h"

#include "data/DatabaseConnection.h"

#include "binding/RecordBar.h"
#include "data/DbError.h"
#include "ui/DijalogUnit.h"
#include "ui/EditorFrame.h"
#include "ui/SlotGuard.h"

#include <QDateTimeEdit>
#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace {

// Shared by closeAsGone and keepAsGone, each adding its own ending.
const QString GoneText = QStringLiteral("Podatak koji je otvoren u ovom prozoru vise ne postoji (obrisan je).");

} // namespace

RecordEditor::RecordEditor(const EditorContext &context, ListViewType kind, quint8 mode, int id)
    : DForm(context, kind, mode, id), m_dataSource(new BindingSource(this)), m_presenceQuery(&context.connection)
{
    connect(m_dataSource, &BindingSource::stateChanged, this, guarded([this] { DataSourceStateChange(); }));
    // Within this window only: several editors are open at once.
    auto *confirm = new QShortcut(QKeySequence::Save, this);
    confirm->setContext(Qt::WidgetWithChildrenShortcut);
    connect(confirm, &QShortcut::activated, this, guarded([this] { confirmShortcut(); }));
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { closeWindow(); });
}

void RecordEditor::setUpQueries(RowSet *insertQuery, RowSet *recordQuery, const QString &keyField,
                                const QString &recordParam, const QString &discardMessage)
{
    m_insertQuery = insertQuery;
    m_recordQuery = recordQuery;
    m_keyField = keyField;
    m_recordParam = recordParam;
    m_discardMessage = discardMessage;
    // The presence check runs the record query's SQL in its own query, so it never moves or closes
    // the row set the fields are bound to.
    m_presenceQuery.setSql(recordQuery->sql());
    for (RowSet *query : {insertQuery, recordQuery})
        connect(query, &RowSet::postError, this, &RecordEditor::QueryPostError);
    // The row set's own signals run inside a post or cancel that a guarded
    // handler started, so errors reach the display from there.
    connect(insertQuery, &RowSet::afterPost, this, &RecordEditor::InsertAfterPost);
    connect(insertQuery, &RowSet::afterCancel, this, &RecordEditor::InsertAfterCancel);
    // Only a new record tracks touching; a stored record counts as changed while its row set is
    // editing, as hasUnconfirmedChanges shows.
    connect(insertQuery, &RowSet::fieldChanged, this, [this] {
        if (!m_loading)
            m_touched = true;
    });
    // Qt calls these slots in connection order, so for an insert InsertAfterPost has already set
    // Mode and RecordId when recordSaved runs.
    for (RowSet *query : {insertQuery, recordQuery})
        connect(query, &RowSet::afterPost, this, &RecordEditor::recordSaved);
}

RecordBar *RecordEditor::recordBar(QWidget *parent, const char *name)
{
    auto *bar = new RecordBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->bind(m_dataSource);
    return bar;
}

QToolButton *RecordEditor::closeWindowButton(QWidget *parent, const char *name)
{
    QToolButton *button = EditorFrame::closeButton(parent, name);
    connect(button, &QToolButton::clicked, this, &RecordEditor::closeWindow);
    return button;
}

// The list is kept for painting in DataSourceStateChange and for the first focus in firstField.
void RecordEditor::setEditingLook(const QList<QWidget *> &fields)
{
    m_lookFields = fields;
    // The editors set their pickers with the signals blocked, so a change
    // seen here is the user's.
    for (QWidget *field : fields) {
        if (auto *picker = qobject_cast<QDateTimeEdit *>(field))
            connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] {
                if (!m_loading)
                    m_touched = true;
            });
    }
}

// Picks the first listed field that takes Tab focus and is enabled, then the first listed one, or
// null when none were listed.
QWidget *RecordEditor::firstField() const
{
    for (QWidget *field : m_lookFields) {
        if ((field->focusPolicy() & Qt::TabFocus) && field->isEnabled())
            return field;
    }
    return m_lookFields.value(0);
}

void RecordEditor::reload()
{
    // The scope guard clears both flags even when LoadData returns early, as it does for a record
    // that is gone.
    m_loading = true;
    const auto done = qScopeGuard([this] {
        m_loading = false;
        m_touched = false;
    });
    LoadData();
}

void RecordEditor::closeQueries()
{
    m_insertQuery->close();
    m_recordQuery->close();
}

// The data source is switched before opening, so the bound fields show this row. No row means the
// record was deleted: the window is closed and false tells LoadData to stop.
bool RecordEditor::openStoredRecord()
{
    m_dataSource->setDataSet(m_recordQuery);
    m_recordQuery->setParam(m_recordParam, RecordId);
    m_recordQuery->open();
    if (!m_recordQuery->eof())
        return true;
    m_recordQuery->close();
    closeAsGone();
    return false;
}

bool RecordEditor::recordStillThere()
{
    m_presenceQuery.setParam(m_recordParam, RecordId);
    m_presenceQuery.open();
    const bool there = !m_presenceQuery.eof();
    m_presenceQuery.close();
    return there;
}

// m_closing makes a second call do nothing, and also stops FormActivate, reloadFromDatabase and
// the close question.
void RecordEditor::closeAsGone()
{
    if (m_closing)
        return;
    m_closing = true;
    Dijalog::Informacija(GoneText + QStringLiteral(" Prozor ce biti zatvoren."), this);
    // Closed once the handler that found it has returned.
    QTimer::singleShot(0, this, [this] { closeWindow(); });
}

// Unlike closeAsGone, the window stays open with what was typed; m_recordGone makes the next
// announcement, the close question and the save shortcut do nothing.
void RecordEditor::keepAsGone()
{
    if (m_recordGone)
        return;
    m_recordGone = true;
    // A save would find nothing to update, so none is offered.
    for (RecordBar *bar : findChildren<RecordBar *>())
        bar->setEnabled(false);
    Dijalog::Informacija(GoneText + QStringLiteral(" Ono sto je uneto ostaje u prozoru, ali ne moze da se sacuva."),
                         this);
}

void RecordEditor::askAboutNewerRecord()
{
    const int answer = MessageDlg(
        rowChangedMessage() +
            QStringLiteral("\n\n\"Zadrzi moje izmene\": uneto ostaje u prozoru, polja koja niste menjali "
                           "prikazuju njegove vrednosti, a sledece cuvanje upisuje vase izmene preko njegovih."
                           "\n\"Ucitaj njihovu verziju\": prozor prikazuje zapis kakav je sada, a uneto se odbacuje."),
        mtWarning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        {QStringLiteral("Zadrzi moje izmene"), QStringLiteral("Ucitaj njihovu verziju"), QStringLiteral("Odustani")},
        QStringLiteral("Upozorenje"), this);
    // "Odustani" (and Esc) leaves everything as it is: the next save asks again.
    if (answer == mrYes)
        m_recordQuery->rebaseOnNewerRow();
    else if (answer == mrNo)
        reload();
}

// Switches the bound fields to the insert row set and starts a blank row in it.
void RecordEditor::startNewRecord()
{
    m_dataSource->setDataSet(m_insertQuery);
    m_insertQuery->open();
    m_insertQuery->insert();
}

// True when a row was found; the query stays open for the caller to read, and the caller closes
// it.
bool RecordEditor::openLookup(ReadQuery &query, const QString &param, int id)
{
    query.setParam(param, id);
    query.open();
    return !query.eof();
}

void RecordEditor::QueryPostError(const DbError &error, RowSet::PostErrorAction *action)
{
    *action = RowSet::PostErrorAction::Abort;
    // Values the database refuses are the user's to correct; a record that
    // is gone cannot be saved again; anything else (the file busy,
    // read-only, full) is not bad data and is said as it is.
    if (error.isRowGone())
        keepAsGone();
    else if (error.isRowChanged())
        askAboutNewerRecord();
    else if (error.isConstraint() || error.code() == 0)
        Dijalog::Greska(QStringLiteral("Nekorektni podaci!"), this);
    else
        Dijalog::Greska(error.message() +
                            QStringLiteral(" Podaci nisu sacuvani; uneto je zadrzano i cuvanje moze da se ponovi."),
                        this);
}

// The key is read before the insert row set is closed. A new case saved with key 42 becomes Mode 1
// with RecordId 42, and reload opens the record query for 42.
void RecordEditor::InsertAfterPost()
{
    Mode = 1;
    RecordId = int(m_insertQuery->value(m_keyField).toLongLong());
    m_insertQuery->close();
    reload();
    afterFirstSave();
}

void RecordEditor::InsertAfterCancel()
{
    Dijalog::Informacija(m_discardMessage, this);
    // Set before the deferred close, so the close question is not asked again for the cancelled
    // record.
    m_closing = true;
    QTimer::singleShot(0, this, [this] { closeWindow(); });
}

void RecordEditor::DataSourceStateChange() { EditorFrame::paintEditing(m_lookFields, m_dataSource->isEditing()); }

void RecordEditor::FormActivate()
{
    if (m_closing)
        return;
    // The focus is placed only on the first activation, so later activations keep where the user
    // was.
    if (!m_focusPlaced && !m_closing) {
        m_focusPlaced = true;
        if (QWidget *field = firstField())
            field->setFocus(Qt::OtherFocusReason);
    }
}

// After a change of records: an editing window keeps its values and refreshes only its lists, a
// subclass may ask for a full reload, and otherwise a stored record that is gone closes the
// window.
void RecordEditor::reloadFromDatabase()
{
    if (m_closing || !m_recordQuery)
        return;
    if (m_dataSource->isEditing()) {
        // What the user is typing stays; a stored record deleted meanwhile
        // is still announced.
        if (Mode == 1 && !m_recordGone && !recordStillThere())
            keepAsGone();
        if (Mode == 1)
            RefreshLists();
    } else if (reloadsWhenChanged()) {
        reload();
    } else if (Mode == 1) {
        if (recordStillThere())
            RefreshLists();
        else
            closeAsGone();
    }
}

bool RecordEditor::hasUnconfirmedChanges() const
{
    if (m_closing || m_recordGone)
        return false;
    // A stored record is unconfirmed while editing; a new one only when inserting and touched by
    // the user, so a new record holding only its loaded defaults closes without a question.
    if (Mode == 1)
        return m_recordQuery->state() == RowSet::State::Editing;
    return m_insertQuery->state() == RowSet::State::Inserting && m_touched;
}

bool RecordEditor::FormCloseQuery()
{
    if (!hasUnconfirmedChanges())
        return true;
    const int answer = MessageDlg(QStringLiteral("Sacuvati izmene?"), mtConfirmation,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  {QStringLiteral("Sacuvaj"), QStringLiteral("Ne cuvaj"), QStringLiteral("Odustani")},
                                  QStringLiteral("Potvrda"), this);
    // "Ne cuvaj" closes without saving; "Odustani" or Esc keeps the window open.
    if (answer == mrNo)
        return true;
    if (answer != mrYes)
        return false;
    // As "Potvrdi izmene": a refused save has said why and keeps the values.
    RowSet *rows = m_dataSource->dataSet();
    // The window closes only when the post succeeds; a refused post has shown its message and
    // keeps the window open.
    return rows && rows->post();
}

void RecordEditor::confirmShortcut()
{
    if (m_recordGone || !m_dataSource->isEditing())
        return;
    m_dataSource->dataSet()->post();
}

void RecordEditor::FormClose()
{
    m_closing = true;
    // The fields are detached first, so closing the row sets is not shown in them.
    m_dataSource->setDataSet(nullptr);
    m_recordQuery->close();
    m_insertQuery->close();
}
