/*
 * Flips the lost flag and emits lost() or restored() only on a change.
 */
#include "LinkState.h"

void LinkState::noteLost()
{
    if (m_lost)
        return;
    m_lost = true;
    emit lost();
}

void LinkState::noteRestored()
{
    if (!m_lost)
        return;
    m_lost = false;
    emit restored();
}
