/*
 * Turns one engine cell into a ListField by the column's declared kind. Boolean-declared integers
 * become Boolean, well-formed stored dates become Moment, and other text and blobs stay as UTF-8
 * bytes. The remaining methods derive from that field the text shown, a truth value, or a day.
 */
#include "ListField.h"

#include "data/DbValue.h"
#include "data/ReadQuery.h"
#include "ui/DisplayFormat.h"

// Forwards to DbValue::parseStored.
bool parseStoredMoment(QStringView text, QDate *date, QTime *time) { return DbValue::parseStored(text, date, time); }

ListField ListField::read(const ReadQuery &query, int i) { return of(query.columnKind(i), query.cell(i)); }

ListField ListField::of(FieldKind declared, const DbCell &cell)
{
    // Straight from the engine's value, without a QVariant or a QString per
    // cell: this runs for every cell of lists of a hundred thousand rows.
    ListField field;
    switch (cell.type) {
    // A null cell keeps every default, with kind Null.
    case StorageType::Null: return field;
    case StorageType::Text:
        // A well-formed stored date is parsed from the engine's bytes.
        if (declared == FieldKind::DateTime && DbValue::parseStored(cell.utf8, &field.date, &field.time)) {
            field.kind = Moment;
            return field;
        }
        // Stored text in a date column that does not parse falls back to Text and shows as stored.
        field.kind = Text;
        field.utf8 = cell.utf8;
        return field;
    case StorageType::Integer:
        if (declared == FieldKind::Boolean) {
            field.kind = Boolean;
            // Any non-zero integer is true, so a stored 2 reads as true.
            field.boolean = cell.integer != 0;
        } else {
            field.kind = Number;
            // The exact integer is kept for the shown digits, while number holds the same value as
            // a double.
            field.integral = true;
            field.integer = cell.integer;
            field.number = double(cell.integer);
        }
        return field;
    case StorageType::Float:
        field.kind = Number;
        field.number = cell.real;
        return field;
    // Blob bytes are treated as text.
    case StorageType::Blob:
        field.kind = Text;
        field.utf8 = cell.utf8;
        return field;
    }
    // Reached only for a storage type outside the cases above, and gives Null.
    return field;
}

QString ListField::textValue() const
{
    switch (kind) {
    case Text: return QString::fromUtf8(utf8);
    // Non-integral numbers use up to 15 significant digits, so 0.1 shows as "0.1".
    case Number: return integral ? QString::number(integer) : QString::number(number, 'g', 15);
    default: return QString();
    }
}

bool ListField::isTrue() const
{
    switch (kind) {
    case Boolean: return boolean;
    case Number: return number != 0;
    // An exact, case-sensitive byte comparison, so "true" is false.
    case Text: return utf8 == "True";
    default: return false;
    }
}

QString ListField::shown(DisplayFormat::Formatter &format) const
{
    switch (kind) {
    case Null: return QString();
    // These are the words that appendCell turns into check images in sub-item columns.
    case Boolean: return boolean ? QStringLiteral("True") : QStringLiteral("False");
    case Moment: return format.dateTimeText(date, time);
    default: return textValue();
    }
}

QDate ListField::day(const DisplayFormat::Formatter &format) const
{
    if (kind == Moment)
        return date;
    // Null, Boolean and Number fields have no day.
    if (kind != Text)
        return QDate();
    QDate stored;
    QTime at;
    const QString value = textValue();
    // The storage format is tried first, then the formatter's own date format.
    if (parseStoredMoment(value, &stored, &at))
        return stored;
    return format.parseDate(value);
}
