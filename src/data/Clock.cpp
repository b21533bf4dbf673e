#include "Clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime DClock::now()
{
    if (g_fixed.isValid())
        return g_fixed;
    const QDateTime current = QDateTime::currentDateTime();
    // Milliseconds play no part anywhere in the program.
    return current.addMSecs(-current.time().msec());
}

void DClock::setFixed(const QDateTime &moment) { g_fixed = moment; }
void DClock::reset() { g_fixed = QDateTime(); }
bool DClock::isFixed() { return g_fixed.isValid(); }
