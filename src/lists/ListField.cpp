#include "ListField.h"

#include "DisplayFormat.h"
#include "data/DbValue.h"
#include "data/Query.h"

bool parseStoredMoment(QStringView text, QDate *date, QTime *time) { return DbValue::parseStored(text, date, time); }

ListField ListField::read(const DQuery &query, int i)
{
    // Straight from the engine, without a QVariant or a QString per cell:
    // this runs for every cell of lists of a hundred thousand rows.
    ListField field;
    // Text columns hold text or nothing: one call to the engine gives both.
    const FieldKind declared = query.columnKind(i);
    if (declared == FieldKind::Text || declared == FieldKind::DateTime) {
        const QByteArrayView bytes = query.utf8(i);
        if (bytes.isNull())
            return field;
        if (declared == FieldKind::DateTime && DbValue::parseStored(bytes, &field.date, &field.time)) {
            field.kind = Moment;
            return field;
        }
        if (query.storageType(i) == StorageType::Text) {
            field.kind = Text;
            field.utf8 = bytes;
            return field;
        }
    }
    switch (query.storageType(i)) {
    case StorageType::Null: return field;
    case StorageType::Text:
        // A well-formed stored date is parsed from the engine's bytes.
        if (query.columnKind(i) == FieldKind::DateTime &&
            DbValue::parseStored(query.utf8(i), &field.date, &field.time)) {
            field.kind = Moment;
            return field;
        }
        field.kind = Text;
        field.utf8 = query.utf8(i);
        return field;
    case StorageType::Integer:
        if (query.columnKind(i) == FieldKind::Boolean) {
            field.kind = Boolean;
            field.boolean = query.integer(i) != 0;
        } else {
            field.kind = Number;
            field.number = double(query.integer(i));
            field.text = QString::number(query.integer(i));
        }
        return field;
    case StorageType::Float:
        field.kind = Number;
        field.number = query.real(i);
        field.text = QString::number(field.number, 'g', 15);
        return field;
    case StorageType::Blob:
        field.kind = Text;
        field.text = query.value(i).toString();
        return field;
    }
    return field;
}

bool ListField::isTrue() const
{
    switch (kind) {
    case Boolean: return boolean;
    case Number: return number != 0;
    case Text: return utf8.isNull() ? text == QLatin1String("True") : utf8 == "True";
    default: return false;
    }
}

QString ListField::shown(DisplayFormat::Formatter &format) const
{
    switch (kind) {
    case Null: return QString();
    case Boolean: return boolean ? QStringLiteral("True") : QStringLiteral("False");
    case Moment: return format.dateTimeText(date, time);
    default: return textValue();
    }
}

QDate ListField::day(const DisplayFormat::Formatter &format) const
{
    if (kind == Moment)
        return date;
    if (kind != Text)
        return QDate();
    QDate stored;
    QTime at;
    const QString value = textValue();
    if (parseStoredMoment(value, &stored, &at))
        return stored;
    return format.parseDate(value);
}
