#pragma once
#include <QByteArrayView>
#include <QDateTime>
#include <QVariant>

// How values are stored: dates and times as fixed-width text
// "yyyy-MM-dd hh:mm:ss" (text order is time order), a time of day alone on
// the day 1899-12-30, booleans as 0/1.
namespace DbValue {

inline constexpr const char *DateTimeFormat = "yyyy-MM-dd hh:mm:ss";
QDate timeOnlyDay(); // 1899-12-30

// Empty for an invalid day or time. A moment is written from its day and
// time of day as they read, whatever the local zone makes of them.
QString toText(const QDate &day, const QTime &time);
QString toText(const QDateTime &moment);
QString toText(const QDate &day);
QString toText(const QTime &time);

// Reads a stored date text into its day and time of day without building a
// QDateTime (whose time-zone lookup costs more than the rest of a list's
// fill); also accepts a bare "yyyy-MM-dd". False on anything else.
bool parseStored(QStringView text, QDate *date, QTime *time);
bool parseStored(QByteArrayView text, QDate *date, QTime *time);

// Reads a stored date text; also accepts a bare "yyyy-MM-dd". Invalid on anything else.
QDateTime parse(QStringView text);
QDateTime parseUtf8(const char *text, int length);

// Turns a value given by the program into what the engine stores.
QVariant toStorage(const QVariant &value);

} // namespace DbValue
