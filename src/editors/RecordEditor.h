#pragma once
#include "DForm.h"
#include "binding/DataSource.h"
#include "data/Query.h"
#include "data/RowSet.h"

class DDBNavigator;

// The lifecycle every editor shares, on two row sets: one that only appends
// a new record (new-record mode) and one that holds the stored record.
//
// - a rejected save shows "Nekorektni podaci!" and keeps the values entered;
// - discarding a new record shows the editor's message and closes the window;
// - the first save reads the new key, turns the editor into the stored
//   record's and reloads it; later saves reload it;
// - closing drops an unconfirmed change silently;
// - a stored record that is gone (deleted from a list meanwhile) is said so
//   once, and the window closes instead of showing an empty row.
//
// Each editor names its row sets and handlers as its own and calls the
// helpers below from them.
class DRecordEditor : public DForm
{
    Q_OBJECT
public:
    DRecordEditor(const DEditorContext &context, ListViewType kind, quint8 mode, int id);

    DDataSource *dataSource() const { return m_dataSource; }
    DRowSet *insertQuery() const { return m_insertQuery; }
    DRowSet *recordQuery() const { return m_recordQuery; }

signals:
    // A save went through, the first one (RecordId then holds the new key) and every later one.
    void recordSaved();

protected:
    // Sets up the two row sets (statements as the editor writes them), the
    // key column, the parameter of the stored record and the discard message.
    void setUpQueries(DRowSet *insertQuery, DRowSet *recordQuery, const QString &keyField, const QString &recordParam,
                      const QString &discardMessage);
    // The fields painted aqua while editing or inserting.
    void setEditingLook(const QList<QWidget *> &fields) { m_lookFields = fields; }

    virtual void LoadData() = 0;
    // Called after the first save, once LoadData has run (the lists' refill).
    virtual void afterFirstSave() {}

    // LoadData's first steps: both row sets closed; then one of these two.
    void closeQueries();
    // Opens the stored record; false (the window closing) when it is gone.
    bool openStoredRecord();
    void startNewRecord();

    // The shared handlers.
    void QueryPostError(const DbError &error, DRowSet::PostErrorAction *action);
    void InsertAfterPost();
    void InsertAfterCancel();
    void DataSourceStateChange();
    void FormClose() override;

    // Opens the lookup query with the integer parameter; false when no row.
    static bool openLookup(DQuery &query, const QString &param, int id);

    DDataSource *m_dataSource;
    DRowSet *m_insertQuery = nullptr;
    DRowSet *m_recordQuery = nullptr;

private:
    QString m_keyField;
    QString m_recordParam;
    QString m_discardMessage;
    QList<QWidget *> m_lookFields;
    bool m_closing = false;
};
