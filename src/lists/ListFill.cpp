#include "ListFill.h"

#include "ListField.h"
#include "ListStateRule.h"
#include "data/ReadQuery.h"
#include "ui/DisplayFormat.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr double NoKey = std::numeric_limits<double>::quiet_NaN();

bool isTimeField(const ReadQuery &query, int i)
{
    return query.fieldName(i).compare(QLatin1String("Vreme"), Qt::CaseInsensitive) == 0;
}

// Appends one field of a row to its column: the text it shows, its sort key
// and its check mark. `i` is the field's index in the query.
void appendCell(ListColumn &column, const ListField &field, int i, bool timeField, DisplayFormat::Formatter &format)
{
    if (timeField) {
        // A time of day alone; a missing one reads as midnight.
        QDate date;
        QTime time(0, 0);
        if (field.kind == ListField::Moment)
            time = field.time;
        else if (field.kind == ListField::Text && !parseStoredMoment(field.textValue(), &date, &time))
            time = QTime(0, 0);
        column.append(format.timeText(time), time.msecsSinceStartOfDay(), false);
        return;
    }
    QByteArrayView shown("", 0);
    char digits[24];
    double key = NoKey;
    switch (field.kind) {
    case ListField::Null: break;
    case ListField::Text: shown = field.utf8; break;
    case ListField::Boolean: shown = field.boolean ? QByteArrayView("True") : QByteArrayView("False"); break;
    case ListField::Moment:
        shown = format.dateTimeUtf8(field.date, field.time); // formatted once per moment, copied as bytes
        key = momentSortKey(field.date, field.time);
        break;
    case ListField::Number:
        key = field.number;
        if (!field.integral) {
            column.append(field.textValue(), key, false);
            return;
        }
        shown = QByteArrayView(digits, std::to_chars(digits, digits + sizeof digits, field.integer).ptr - digits);
        break;
    }
    // Sub-items (not the caption) show booleans, and texts that read exactly like one, as an image.
    if (i >= 2 && (shown == "True" || shown == "False")) {
        const bool checked = shown == "True";
        column.appendUtf8(QByteArrayView("", 0), checked ? 1 : 0, checked);
        return;
    }
    column.appendUtf8(shown, key, false);
}

// The last date text of a column and what it was read as: a list in date
// order holds the same day in row after row, and a comparison of a few bytes
// is cheaper than reading the date again.
class LastMoment
{
public:
    ListField read(FieldKind declared, const DbCell &cell)
    {
        if (declared != FieldKind::DateTime || cell.type != StorageType::Text ||
            cell.utf8.size() > qsizetype(sizeof m_text))
            return ListField::of(declared, cell);
        if (m_field.kind == ListField::Moment && cell.utf8 == QByteArrayView(m_text, m_size))
            return m_field;
        const ListField field = ListField::of(declared, cell);
        if (field.kind == ListField::Moment) {
            m_size = cell.utf8.size();
            std::memcpy(m_text, cell.utf8.data(), size_t(m_size));
            m_field = field;
            m_field.utf8 = QByteArrayView();
        }
        return field;
    }

private:
    char m_text[24] = {};
    qsizetype m_size = 0;
    ListField m_field;
};

// A field the state rule reads: the row's shown one when a column holds it, else read for the rule.
const ListField &ruleField(const ReadQuery &query, int field, const std::vector<ListField> &shown, int column,
                           ListField &own)
{
    if (column >= 0)
        return shown[size_t(column)];
    own = field >= 0 ? ListField::read(query, field) : ListField();
    return own;
}

} // namespace

std::vector<bool> hiddenFromNames(const ReadQuery &query, const QStringList &names)
{
    std::vector<bool> hidden(size_t(query.fieldCount()), false);
    for (const QString &name : names) {
        const int i = query.columnIndex(name);
        if (i >= 2)
            hidden[size_t(i)] = true;
    }
    return hidden;
}

void readQueryRows(ReadQuery &query, const ListFillOptions &options, ListContent &content, int rowLimit)
{
    const int fieldCount = query.fieldCount();
    std::vector<int> shown; // field indexes of the columns, in order
    for (int i = 1; i < fieldCount; ++i) {
        if (i >= 2 && i < int(options.hidden.size()) && options.hidden[size_t(i)])
            continue;
        shown.push_back(i);
    }
    const bool continuing = !content.columns.empty();
    std::vector<bool> timeField;
    for (const int i : shown) {
        if (!continuing)
            content.addColumn(query.fieldName(i), i == 1 ? options.firstWidth : options.otherWidth);
        timeField.push_back(isTimeField(query, i));
    }

    DisplayFormat::Formatter ownFormat;
    DisplayFormat::Formatter &format = options.format ? *options.format : ownFormat;
    std::optional<ListStateRule> rule;
    std::vector<ListField> fields(shown.size());
    std::vector<LastMoment> lastMoments(shown.size());
    std::vector<FieldKind> kinds;
    for (const int i : shown)
        kinds.push_back(query.columnKind(i));
    int ruleColumn = -1;           // the shown column that holds the field the state rule reads first
    ListField ownFirst, ownSecond; // fields of the rule that no column shows
    for (int read = 0; !query.eof() && read != rowLimit; query.next(), ++read) {
        if (!rule) {
            rule.emplace(options.kind, query, options.today, options.daysToWatch);
            const auto at = std::find(shown.begin(), shown.end(), rule->firstField());
            ruleColumn = rule->firstField() >= 0 && at != shown.end() ? int(at - shown.begin()) : -1;
        }
        // Each field is read once, for its cell and for the state rule; reading
        // cannot fail once the row is there, so no half row is ever stored.
        for (size_t c = 0; c < shown.size(); ++c)
            fields[c] = lastMoments[c].read(kinds[c], query.cell(shown[c]));
        const int state = rule->stateOf(format, ruleField(query, rule->firstField(), fields, ruleColumn, ownFirst),
                                        ruleField(query, rule->secondField(), fields, -1, ownSecond));
        const qint64 id = query.storageType(0) == StorageType::Integer ? query.integer(0) : query.text(0).toLongLong();
        for (size_t c = 0; c < shown.size(); ++c)
            appendCell(content.columns[c], fields[c], shown[c], timeField[c], format);
        content.ids.push_back(id);
        content.states.push_back(qint8(state));
    }
}
