#pragma once
#include <QDateTime>

// The program's one clock. Everything that asks "what time is it" (the SQL
// date functions, the lists' "today", the pickers' defaults, the alarm)
// asks here, so that tests can fix the time.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Fixes the clock at `moment` until reset(); an invalid moment resets.
    static void setFixed(const QDateTime &moment);
    static void reset();
    static bool isFixed();
};
