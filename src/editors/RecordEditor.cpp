#include "RecordEditor.h"

#include "EditorFrame.h"
#include "data/DbError.h"
#include "shell/DijalogUnit.h"
#include "shell/SlotGuard.h"

#include <QMdiSubWindow>
#include <QTimer>

DRecordEditor::DRecordEditor(const DEditorContext &context, ListViewType kind, quint8 mode, int id)
    : DForm(context, kind, mode, id), m_dataSource(new DDataSource(this))
{
    connect(m_dataSource, &DDataSource::stateChanged, this, guarded([this] { DataSourceStateChange(); }));
}

void DRecordEditor::setUpQueries(DRowSet *insertQuery, DRowSet *recordQuery, const QString &keyField,
                                 const QString &recordParam, const QString &discardMessage)
{
    m_insertQuery = insertQuery;
    m_recordQuery = recordQuery;
    m_keyField = keyField;
    m_recordParam = recordParam;
    m_discardMessage = discardMessage;
    for (DRowSet *query : {insertQuery, recordQuery})
        connect(query, &DRowSet::postError, this, &DRecordEditor::QueryPostError);
    // The row set's own signals run inside a post or cancel that a guarded
    // handler started, so errors reach the display from there.
    connect(insertQuery, &DRowSet::afterPost, this, &DRecordEditor::InsertAfterPost);
    connect(insertQuery, &DRowSet::afterCancel, this, &DRecordEditor::InsertAfterCancel);
    for (DRowSet *query : {insertQuery, recordQuery})
        connect(query, &DRowSet::afterPost, this, &DRecordEditor::recordSaved);
}

void DRecordEditor::closeQueries()
{
    m_insertQuery->close();
    m_recordQuery->close();
}

bool DRecordEditor::openStoredRecord()
{
    m_dataSource->setDataSet(m_recordQuery);
    m_recordQuery->setParam(m_recordParam, RecordId);
    m_recordQuery->open();
    if (!m_recordQuery->eof())
        return true;
    m_recordQuery->close();
    if (!m_closing) {
        m_closing = true;
        Dijalog::Informacija(QStringLiteral("Podatak koji je otvoren u ovom prozoru vise ne postoji (obrisan je). "
                                            "Prozor ce biti zatvoren."),
                             this);
        // Closed once the handler that found it has returned.
        QTimer::singleShot(0, this, [this] {
            if (subWindow())
                subWindow()->close();
            else
                close();
        });
    }
    return false;
}

void DRecordEditor::startNewRecord()
{
    m_dataSource->setDataSet(m_insertQuery);
    m_insertQuery->open();
    m_insertQuery->insert();
}

bool DRecordEditor::openLookup(DQuery &query, const QString &param, int id)
{
    query.setParam(param, id);
    query.open();
    return !query.eof();
}

void DRecordEditor::QueryPostError(const DbError &error, DRowSet::PostErrorAction *action)
{
    // Values the database refuses are the user's to correct; anything else
    // (the file busy, read-only, full) is not bad data and is said as it is.
    if (error.isConstraint() || error.code() == 0)
        Dijalog::Greska(QStringLiteral("Nekorektni podaci!"), this);
    else
        Dijalog::Greska(error.message() +
                            QStringLiteral(" Podaci nisu sacuvani; uneto je zadrzano i cuvanje moze da se ponovi."),
                        this);
    *action = DRowSet::PostErrorAction::Abort;
}

void DRecordEditor::InsertAfterPost()
{
    Mode = 1;
    RecordId = int(m_insertQuery->value(m_keyField).toLongLong());
    m_insertQuery->close();
    LoadData();
    afterFirstSave();
}

void DRecordEditor::InsertAfterCancel()
{
    Dijalog::Informacija(m_discardMessage, this);
    m_closing = true;
    QTimer::singleShot(0, this, [this] {
        if (subWindow())
            subWindow()->close();
        else
            close();
    });
}

void DRecordEditor::DataSourceStateChange() { EditorFrame::paintEditing(m_lookFields, m_dataSource->isEditing()); }

void DRecordEditor::FormClose()
{
    m_closing = true;
    m_dataSource->setDataSet(nullptr);
    m_recordQuery->close();
    m_insertQuery->close();
}
