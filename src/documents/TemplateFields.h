#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class DatabaseConnection;

// The fields a .docx or .odt template may hold (`{{Klijent.Ime}}`) and
// their values for one filing: its client, its case and the filing itself.
namespace TemplateFields {

struct Field
{
    QString name;        // as written between the braces
    QString description; // what it becomes, for the template editor's list
};

// Every field, in the order the template editor lists them.
const QList<Field> &all();

// `{{name}}`, as the field is typed into a template.
inline QString written(const QString &name) { return QStringLiteral("{{") + name + QStringLiteral("}}"); }

// A date in the Serbian form, "15.12.2026."; empty for an invalid date.
QString serbianDate(const QDate &date);

// The value of every field for filing `podnesakId` (a missing value is
// empty text): dates in the Serbian form, the next hearing as
// "15.12.2026. u 10:30" (the earliest not yet held and not yet begun, by
// the program's clock). A filing that is not stored gives every field empty.
QHash<QString, QString> forPodnesak(DatabaseConnection &connection, int podnesakId);

} // namespace TemplateFields
