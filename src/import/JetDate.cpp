#include "JetDate.h"

#include <QDateTime>
#include <cmath>

namespace JetDate {

QString toText(double value)
{
    // 0100-01-01 and 9999-12-31 23:59:59, Jet's own bounds.
    constexpr double first = -657434.0;
    constexpr double last = 2958466.0;
    if (!std::isfinite(value) || value < first || value >= last)
        return {};
    const double days = std::trunc(value);
    const qint64 seconds = std::llround(std::fabs(value - days) * 86400.0);
    const QDateTime moment =
        QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)), QTime(0, 0), Qt::UTC).addSecs(seconds);
    const QDate date = moment.date();
    if (date.year() < 100 || date.year() > 9999)
        return {};
    // QDate writes a year below 1000 without its leading zeros; the column's
    // form has four digits.
    return QStringLiteral("%1-%2")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(moment.toString(QStringLiteral("MM-dd hh:mm:ss")));
}

} // namespace JetDate
