#pragma once
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>

#include "data/PreparedStatement.h"

class ReadQuery;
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
    bool integral = false; // a Number that the engine held as an integer
    qint64 integer = 0;
    double number = 0;
    QDate date;
    QTime time;
    // A Text field's UTF-8 bytes as the engine holds them, valid until the
    // query moves on; lists store these bytes without making a QString.
    QByteArrayView utf8;

    // The text of a Text or Number field.
    QString textValue() const;

    static ListField read(const ReadQuery &query, int i);
    // The same from a value already read, for a column declared as `declared`.
    static ListField of(FieldKind declared, const DbCell &cell);

    // True for a boolean true, a non-zero number or the text "True".
    bool isTrue() const;
    // The text a list shows (booleans "True"/"False", null empty).
    QString shown(DisplayFormat::Formatter &format) const;
    // The day of a date field, or of a text in the storage or short date format; invalid otherwise.
    QDate day(const DisplayFormat::Formatter &format) const;
};

// Reads "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss"; false for anything else.
bool parseStoredMoment(QStringView text, QDate *date, QTime *time);
