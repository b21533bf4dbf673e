#include "ListField.h"

#include "DisplayFormat.h"
#include "data/DbValue.h"
#include "data/Query.h"

bool parseStoredMoment(QStringView text, QDate *date, QTime *time) { return DbValue::parseStored(text, date, time); }

ListField ListField::read(const DQuery &query, int i)
{
    ListField field;
    if (query.isNull(i))
        return field;
    if (query.columnKind(i) == FieldKind::DateTime) {
        // Parsed from the engine's bytes: no text is made for a well-formed date.
        if (DbValue::parseStored(query.utf8(i), &field.date, &field.time)) {
            field.kind = Moment;
        } else {
            field.kind = Text;
            field.text = query.text(i);
        }
        return field;
    }
    // The common cases straight from the engine, without a QVariant per cell.
    switch (query.storageType(i)) {
    case StorageType::Text:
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
    default:
        break;
    }
    const QVariant value = query.value(i);
    switch (value.typeId()) {
    case QMetaType::Bool:
        field.kind = Boolean;
        field.boolean = value.toBool();
        break;
    case QMetaType::LongLong:
    case QMetaType::Int:
        field.kind = Number;
        field.number = double(value.toLongLong());
        field.text = QString::number(value.toLongLong());
        break;
    case QMetaType::Double:
        field.kind = Number;
        field.number = value.toDouble();
        field.text = QString::number(field.number, 'g', 15);
        break;
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        field.kind = Moment;
        field.date = moment.date();
        field.time = moment.time();
        break;
    }
    default:
        field.kind = Text;
        field.text = value.toString();
        break;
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
