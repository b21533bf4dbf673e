/*
 * Wraps one DRowSet at a time so controls can bind once: setDataSet forwards the row set's signals
 * as this object's own. Field reads give null and writes are ignored while no row set is set.
 */
#include "DataSource.h"

DDataSource::DDataSource(QObject *parent) : QObject(parent) {}

void DDataSource::setDataSet(DRowSet *dataSet)
{
    // Passing the current row set again changes nothing and emits nothing.
    if (dataSet == m_dataSet)
        return;
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        // fieldChanged is forwarded as rowChanged, so all bound controls refresh.
        m_connections << connect(dataSet, &DRowSet::stateChanged, this, &DDataSource::stateChanged)
                      << connect(dataSet, &DRowSet::rowChanged, this, &DDataSource::rowChanged)
                      << connect(dataSet, &DRowSet::fieldChanged, this, &DDataSource::rowChanged);
    }
    // Emitted also for a null row set, so the controls empty and the bar disables.
    emit stateChanged(state());
    emit rowChanged();
}

DRowSet::State DDataSource::state() const { return m_dataSet ? m_dataSet->state() : DRowSet::State::Closed; }

bool DDataSource::isEditing() const { return m_dataSet && m_dataSet->isEditing(); }

bool DDataSource::edit()
{
    if (!m_dataSet || !m_dataSet->isOpen())
        return false;
    // A browsing row at eof has nothing to edit. An editing or inserting row is kept, and the
    // result says whether editing holds.
    if (m_dataSet->state() == DRowSet::State::Browsing) {
        if (m_dataSet->eof())
            return false;
        m_dataSet->edit();
    }
    return m_dataSet->isEditing();
}

QVariant DDataSource::value(const QString &field) const
{
    // A missing field or row set yields an invalid QVariant.
    const int i = m_dataSet ? m_dataSet->fieldIndex(field) : -1;
    return i < 0 ? QVariant() : m_dataSet->value(i);
}

void DDataSource::setValue(const QString &field, const QVariant &value)
{
    if (m_dataSet)
        m_dataSet->setValue(field, value);
}
