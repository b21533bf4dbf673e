#include "ListFill.h"

#include "DisplayFormat.h"
#include "ListField.h"
#include "ListStateRule.h"
#include "data/Query.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double NoKey = std::numeric_limits<double>::quiet_NaN();

bool isTimeField(const DQuery &query, int i)
{
    return query.fieldName(i).compare(QLatin1String("Vreme"), Qt::CaseInsensitive) == 0;
}

// Dates sort by their moment, so a day-first format still sorts by day.
double momentKey(const QDate &date, const QTime &time)
{
    return double(date.toJulianDay()) * 86400000.0 + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

struct Cell
{
    QString text;
    QByteArrayView utf8; // the engine's bytes of a plain text value, stored as they are
    double key = NoKey;
    bool checked = false;
};

Cell cellOf(const ListField &field, int i, bool timeField, DisplayFormat::Formatter &format)
{
    Cell cell;
    if (timeField) {
        // A time of day alone; a missing one reads as midnight.
        QDate date;
        QTime time(0, 0);
        if (field.kind == ListField::Moment)
            time = field.time;
        else if (field.kind == ListField::Text && !parseStoredMoment(field.text, &date, &time))
            time = QTime(0, 0);
        cell.text = format.timeText(time);
        cell.key = time.msecsSinceStartOfDay();
        return cell;
    }
    if (field.kind == ListField::Text && !field.utf8.isNull())
        cell.utf8 = field.utf8;
    else if (field.kind == ListField::Moment)
        cell.utf8 = format.dateTimeUtf8(field.date, field.time); // formatted once per moment, copied as bytes
    else
        cell.text = field.shown(format);
    // Sub-items (not the caption) show booleans, and texts that read exactly like one, as an image.
    const bool isTrue = cell.utf8.isNull() ? cell.text == QLatin1String("True") : cell.utf8 == "True";
    const bool isFalse = cell.utf8.isNull() ? cell.text == QLatin1String("False") : cell.utf8 == "False";
    if (i >= 2 && (isTrue || isFalse)) {
        cell.checked = isTrue;
        cell.key = cell.checked ? 1 : 0;
        cell.text.clear();
        cell.utf8 = QByteArrayView();
        return cell;
    }
    if (field.kind == ListField::Number)
        cell.key = field.number;
    else if (field.kind == ListField::Moment)
        cell.key = momentKey(field.date, field.time);
    return cell;
}

} // namespace

std::vector<bool> hiddenFromMask(quint32 mask, int fieldCount)
{
    std::vector<bool> hidden(size_t(qMax(fieldCount, 0)), false);
    for (int i = 2; i < fieldCount && i < 32; ++i)
        hidden[size_t(i)] = (mask >> i) & 1u;
    return hidden;
}

std::vector<bool> hiddenFromNames(const DQuery &query, const QStringList &names)
{
    std::vector<bool> hidden(size_t(query.fieldCount()), false);
    for (const QString &name : names) {
        const int i = query.columnIndex(name);
        if (i >= 2)
            hidden[size_t(i)] = true;
    }
    return hidden;
}

void readQueryRows(DQuery &query, const ListFillOptions &options, ListContent &content)
{
    const int fieldCount = query.fieldCount();
    std::vector<int> shown; // field indexes of the columns, in order
    for (int i = 1; i < fieldCount; ++i) {
        if (i >= 2 && i < int(options.hidden.size()) && options.hidden[size_t(i)])
            continue;
        shown.push_back(i);
    }
    const size_t firstColumn = content.columns.size();
    std::vector<bool> timeField;
    for (const int i : shown) {
        content.addColumn(query.fieldName(i), i == 1 ? options.firstWidth : options.otherWidth);
        timeField.push_back(isTimeField(query, i));
    }

    DisplayFormat::Formatter format;
    std::optional<ListStateRule> rule;
    std::vector<Cell> row(shown.size());
    std::vector<ListField> fields(shown.size());
    int ruleColumn = -1; // the shown column that holds the field the state rule reads
    for (; !query.eof(); query.next()) {
        if (!rule) {
            rule.emplace(options.kind, query, options.today, options.daysToWatch);
            const auto at = std::find(shown.begin(), shown.end(), rule->firstField());
            ruleColumn = rule->firstField() >= 0 && at != shown.end() ? int(at - shown.begin()) : -1;
        }
        // The whole row is read before any of it is stored, so an error leaves no half row;
        // each field is read once, for its cell and for the state rule.
        for (size_t c = 0; c < shown.size(); ++c)
            fields[c] = ListField::read(query, shown[c]);
        const int state = rule->stateOf(query, format, ruleColumn >= 0 ? &fields[size_t(ruleColumn)] : nullptr);
        for (size_t c = 0; c < shown.size(); ++c)
            row[c] = cellOf(fields[c], shown[c], timeField[c], format);
        const qint64 id = query.storageType(0) == StorageType::Integer ? query.integer(0) : query.text(0).toLongLong();

        for (size_t c = 0; c < shown.size(); ++c)
            if (!row[c].utf8.isNull())
                content.columns[firstColumn + c].appendUtf8(row[c].utf8, row[c].key, row[c].checked);
            else
                content.columns[firstColumn + c].append(row[c].text, row[c].key, row[c].checked);
        content.ids.push_back(id);
        content.states.push_back(qint8(state));
    }
}
