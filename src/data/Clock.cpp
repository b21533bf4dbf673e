/*
 * Returns the current time cut to whole seconds, or the moment fixed through setFixed. That moment
 * stays in a file-level variable until reset.
 */
#include "Clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    if (g_fixed.isValid())
        return g_fixed;
    const QDateTime current = QDateTime::currentDateTime();
    // Milliseconds play no part anywhere in the program.
    return current.addMSecs(-current.time().msec());
}

void Clock::setFixed(const QDateTime &moment) { g_fixed = moment; }
void Clock::reset() { g_fixed = QDateTime(); }
bool Clock::isFixed() { return g_fixed.isValid(); }
