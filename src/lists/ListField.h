#pragma once
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>

class DQuery;
namespace DisplayFormat {
class Formatter;
}

// One field of a query's current row as a list needs it. Dates and times
// are read straight from their stored text into a day and a time of day:
// going through a local QDateTime costs a time zone lookup per cell,
// which dominates the fill of a long list.
struct ListField
{
    enum Kind { Null, Boolean, Number, Moment, Text };
    Kind kind = Null;
    bool boolean = false;
    double number = 0;
    QDate date;
    QTime time;
    QString text; // a Number field's decimal text; a Text field's text when it did not come from the engine
    // A Text field's UTF-8 bytes as the engine holds them, valid until the
    // query moves on; lists store these bytes without making a QString.
    QByteArrayView utf8;

    // The text of a Text or Number field.
    QString textValue() const { return utf8.isNull() ? text : QString::fromUtf8(utf8); }

    static ListField read(const DQuery &query, int i);

    // True for a boolean true, a non-zero number or the text "True".
    bool isTrue() const;
    // The text a list shows (booleans "True"/"False", null empty).
    QString shown(DisplayFormat::Formatter &format) const;
    // The day of a date field, or of a text in the storage or short date format; invalid otherwise.
    QDate day(const DisplayFormat::Formatter &format) const;
};

// Reads "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss"; false for anything else.
bool parseStoredMoment(QStringView text, QDate *date, QTime *time);
