/*
 * Adapts one RowSet at a time for the bound controls and the record bar. setDataSet reroutes the
 * row set's signals through this object, so listeners connect once here and keep working when the
 * row set is switched. Reads give a null value, and writes do nothing, while no row set is set.
 */
#include "BindingSource.h"

BindingSource::BindingSource(QObject *parent) : QObject(parent) {}

void BindingSource::setDataSet(RowSet *dataSet)
{
    // Setting the same row set again emits nothing.
    if (dataSet == m_dataSet)
        return;
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        // A single field's change is forwarded as rowChanged, so every bound control reads its
        // value again.
        m_connections << connect(dataSet, &RowSet::stateChanged, this, &BindingSource::stateChanged)
                      << connect(dataSet, &RowSet::rowChanged, this, &BindingSource::rowChanged)
                      << connect(dataSet, &RowSet::fieldChanged, this, &BindingSource::rowChanged);
    }
    // Emitted even when the new row set is null, so the controls clear and the bar disables.
    emit stateChanged(state());
    emit rowChanged();
}

RowSet::State BindingSource::state() const { return m_dataSet ? m_dataSet->state() : RowSet::State::Closed; }

bool BindingSource::isEditing() const { return m_dataSet && m_dataSet->isEditing(); }

bool BindingSource::edit()
{
    if (!m_dataSet || !m_dataSet->isOpen())
        return false;
    // Only a browsing row is put into editing. A row already being edited or inserted is left as
    // it is, and the result reports whether editing now holds.
    if (m_dataSet->state() == RowSet::State::Browsing) {
        if (m_dataSet->eof())
            return false;
        m_dataSet->edit();
    }
    return m_dataSet->isEditing();
}

QVariant BindingSource::value(const QString &field) const
{
    // An unknown field or a missing row set gives an invalid QVariant, which the controls show as
    // empty text.
    const int i = m_dataSet ? m_dataSet->fieldIndex(field) : -1;
    return i < 0 ? QVariant() : m_dataSet->value(i);
}

void BindingSource::setValue(const QString &field, const QVariant &value)
{
    if (m_dataSet)
        m_dataSet->setValue(field, value);
}
