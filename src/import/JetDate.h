#pragma once
#include <QString>

// A Jet date/time is a double: whole days since 1899-12-30 and the time of
// day as the fraction. Before that day the whole part counts back while the
// fraction still counts forward (-1.25 is 1899-12-29 06:00). A time of day
// alone is a value within day 0, 1899-12-30.
namespace JetDate {

// "yyyy-MM-dd hh:mm:ss", rounded to the second; an empty string for a value
// outside the years 100 to 9999 that Jet itself accepts (or not a number).
QString toText(double value);

} // namespace JetDate
