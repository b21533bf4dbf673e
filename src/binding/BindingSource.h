#pragma once
#include "data/RowSet.h"

#include <QObject>
#include <QPointer>

// Binds a window's data-bound controls and its record bar to one row set
// at a time. The controls show the current row's values and follow it; the
// window chooses the row set (a stored record's, or the one that appends a
// new record).
class BindingSource : public QObject
{
    Q_OBJECT
public:
    explicit BindingSource(QObject *parent = nullptr);

    void setDataSet(RowSet *dataSet);
    RowSet *dataSet() const { return m_dataSet; }
    RowSet::State state() const;
    bool isEditing() const;

    // Moves a browsing row into editing, as typing into a bound control
    // does. False when there is no row to edit.
    bool edit();
    QVariant value(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);

signals:
    void stateChanged(RowSet::State state);
    // The controls show the row again.
    void rowChanged();

private:
    QPointer<RowSet> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
};
