#pragma once
#include "DForm.h"
#include "binding/BindingSource.h"
#include "data/ReadQuery.h"
#include "data/RowSet.h"

#include <QTimer>

class RecordBar;
class QToolButton;

// The lifecycle every editor shares, on two row sets: one that only appends
// a new record (new-record mode) and one that holds the stored record.
//
// - a rejected save shows "Nekorektni podaci!" and keeps the values entered;
// - discarding a new record shows the editor's message and closes the window;
// - the first save reads the new key, turns the editor into the stored
//   record's and reloads it; later saves reload it;
// - a change of records reloads a record that is not being edited or inserted
//   (only the lists, for an editor that says so); what the user is typing
//   stays, and only the lists beside it are refreshed;
// - closing with unconfirmed changes (a stored record being edited, or a new
//   record the user has typed into) asks "Sacuvati izmene?": save as
//   "Potvrdi izmene" does (a refused save keeps the window), discard, or
//   stay; without changes it closes silently;
// - a save that finds the record changed elsewhere meanwhile (another desk,
//   or another window) writes nothing and says so; the values entered stay,
//   and the user keeps them (the next save writes them over the newer
//   record, whose other fields the window then shows) or loads the newer
//   record instead;
// - a stored record that is gone (deleted from a list meanwhile) is said so
//   once: the window closes instead of showing an empty row, or, when the
//   user has typed into it, keeps the values on screen and offers no save;
// - the window opens with the focus in its first field; Ctrl+S confirms,
//   Esc closes.
//
// Each editor names its row sets and handlers as its own and calls the
// helpers below from them.
class RecordEditor : public DForm
{
    Q_OBJECT
public:
    RecordEditor(const EditorContext &context, ListViewType kind, quint8 mode, int id);

    BindingSource *dataSource() const { return m_dataSource; }
    RowSet *insertQuery() const { return m_insertQuery; }
    RowSet *recordQuery() const { return m_recordQuery; }

    bool hasUnconfirmedChanges() const override;
    // The record when it is not being edited, else only the lists (and
    // whether the record is still there).
    void reloadFromDatabase() override;
    // The field that has the focus when the window opens: the first of the
    // look fields that Tab reaches.
    QWidget *firstField() const;

signals:
    // A save went through, the first one (RecordId then holds the new key) and every later one.
    void recordSaved();

protected:
    // Sets up the two row sets (statements as the editor writes them), the
    // key column, the parameter of the stored record and the discard message.
    void setUpQueries(RowSet *insertQuery, RowSet *recordQuery, const QString &keyField, const QString &recordParam,
                      const QString &discardMessage);
    // The record bar (confirm and discard) bound to this editor's record.
    RecordBar *recordBar(QWidget *parent, const char *name);
    // The flat "&Zatvori" button, which closes the window.
    QToolButton *closeWindowButton(QWidget *parent, const char *name);
    // The fields painted aqua while editing or inserting.
    // The pickers among them count as the user's input when changed.
    void setEditingLook(const QList<QWidget *> &fields);

    virtual void LoadData() = 0;
    // LoadData, after which a new record counts as untouched.
    void reload();
    // Called after the first save, once LoadData has run (the lists' refill).
    virtual void afterFirstSave() { RefreshLists(); }
    // The lists of related records an editor shows beside its record.
    virtual void RefreshLists() {}
    // Whether a change of records reloads a record not being edited (else
    // it only refreshes the lists).
    virtual bool reloadsWhenChanged() const { return true; }

    // LoadData's first steps: both row sets closed; then one of these two.
    void closeQueries();
    // Opens the stored record; false (the window closing) when it is gone.
    bool openStoredRecord();
    void startNewRecord();

    // The shared handlers.
    void QueryPostError(const DbError &error, RowSet::PostErrorAction *action);
    void InsertAfterPost();
    void InsertAfterCancel();
    void DataSourceStateChange();
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    // Opens the lookup query with the integer parameter; false when no row.
    static bool openLookup(ReadQuery &query, const QString &param, int id);

    BindingSource *m_dataSource;
    RowSet *m_insertQuery = nullptr;
    RowSet *m_recordQuery = nullptr;

private:
    // Whether the stored record is still in the table.
    bool recordStillThere();
    // Says the record is gone and closes the window.
    void closeAsGone();
    // Says the record is gone; what was typed stays on screen, unsaveable.
    void keepAsGone();
    // Says the record changed elsewhere and asks whether to keep what was typed.
    void askAboutNewerRecord();
    void confirmShortcut();

    QString m_keyField;
    QString m_recordParam;
    QString m_discardMessage;
    QList<QWidget *> m_lookFields;
    ReadQuery m_presenceQuery;
    bool m_closing = false;
    bool m_recordGone = false;
    // A new record the user has typed into (or picked a date for).
    bool m_touched = false;
    bool m_loading = false;
    bool m_focusPlaced = false;
};
