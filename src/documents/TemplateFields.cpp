/*
 * Lists the fields a template may hold and builds their values for one filing. forPodnesak first
 * gives every field empty text and sets Danas. It then reads one joined row of the filing, its
 * case and its client, and formats dates as dd.MM.yyyy. with a trailing dot. Last, it asks
 * nextHearing for the case's earliest upcoming hearing. momentOf accepts a date that arrives
 * either as a QDateTime or as text.
 */
#include "TemplateFields.h"

#include "data/Clock.h"
#include "data/DbValue.h"
#include "data/ReadQuery.h"
#include "editors/FormationDate.h"

namespace TemplateFields {

namespace {

QDateTime momentOf(const QVariant &value)
{
    // A date column may come back either as a QDateTime or as text; text is parsed by
    // DbValue::parse.
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    return DbValue::parse(value.toString());
}

// A NULL value becomes empty text.
QString text(const ReadQuery &query, const QString &column) { return query.fieldByName(column).toString(); }

// The formation date is kept as text in the user's short date format; one
// that reads as no date at all goes into the document as it was typed.
QString formationDate(const QString &stored)
{
    const QDate date = FormationDate::fromText(stored, Clock::today());
    // Text that gives no valid date, such as "pocetkom godine", goes out unchanged.
    return date.isValid() ? serbianDate(date) : stored;
}

// The first hearing of the case from now on that is not marked as held. A
// hearing's day and its time of day are stored apart.
QString nextHearing(DatabaseConnection &connection, const QVariant &predmetId)
{
    ReadQuery query(&connection);
    // Date() is the database's date, so today's earlier hearings still come back. The loop below
    // drops them using the program's clock.
    query.setSql(QStringList{QStringLiteral("SELECT Rociste.Datum, Rociste.Vreme FROM Rociste"),
                             QStringLiteral("WHERE Rociste.ID_Predmeta=:Predmet_Id AND Rociste.Odrzano=False"),
                             QStringLiteral("AND Rociste.Datum>=Date()"),
                             QStringLiteral("ORDER BY Rociste.Datum, Rociste.Vreme;")});
    query.setParam(QStringLiteral("Predmet_Id"), predmetId);
    const QDateTime now = Clock::now();
    QString found;
    // The loop stops at the first accepted row, because found is then no longer empty.
    for (query.open(); !query.eof() && found.isEmpty(); query.next()) {
        const QDate day = momentOf(query.fieldByName(QStringLiteral("Datum"))).date();
        const QTime time = momentOf(query.fieldByName(QStringLiteral("Vreme"))).time();
        // A hearing with no valid time counts as midnight. With the clock at today 10:00, a
        // hearing today at 09:00 is skipped and one at 11:00 is taken. A hearing today without a
        // time is skipped too.
        if (!day.isValid() || QDateTime(day, time.isValid() ? time : QTime(0, 0)) < now)
            continue;
        found = serbianDate(day);
        // Without a valid time only the date is written, e.g. "15.12.2026.".
        if (time.isValid())
            found += QStringLiteral(" u ") + time.toString(QStringLiteral("HH:mm"));
    }
    query.close();
    // Empty when the case has no hearing left.
    return found;
}

} // namespace

const QList<Field> &all()
{
    // Built once, on the first call. The names must match the keys that forPodnesak fills; the
    // list order is the order in which the fields are shown.
    static const QList<Field> fields{
        {QStringLiteral("Klijent.Ime"), QStringLiteral("ime klijenta")},
        {QStringLiteral("Klijent.Prezime"), QStringLiteral("prezime klijenta")},
        {QStringLiteral("Klijent.Naziv"), QStringLiteral("naziv klijenta (firma)")},
        {QStringLiteral("Klijent.Adresa"), QStringLiteral("adresa klijenta")},
        {QStringLiteral("Klijent.Telefon"), QStringLiteral("telefon klijenta")},
        {QStringLiteral("Klijent.Broj_licne_karte"), QStringLiteral("broj licne karte klijenta")},
        {QStringLiteral("Klijent.Ziro_racun"), QStringLiteral("ziro racun klijenta")},
        {QStringLiteral("Predmet.Poslovni_broj"), QStringLiteral("poslovni broj predmeta")},
        {QStringLiteral("Predmet.Naziv"), QStringLiteral("naziv predmeta")},
        {QStringLiteral("Predmet.Nadlezni_sud"), QStringLiteral("nadlezni sud")},
        {QStringLiteral("Predmet.Sudija"), QStringLiteral("sudija")},
        {QStringLiteral("Predmet.Suprotna_strana"), QStringLiteral("suprotna strana")},
        {QStringLiteral("Predmet.Datum_formiranja"), QStringLiteral("datum formiranja predmeta")},
        {QStringLiteral("Podnesak.Ime_podneska"), QStringLiteral("ime podneska")},
        {QStringLiteral("Podnesak.Datum_kreiranja"), QStringLiteral("datum podneska")},
        {QStringLiteral("Danas"), QStringLiteral("danasnji datum")},
        {QStringLiteral("Sledece_rociste"), QStringLiteral("sledece rociste u predmetu, datum i vreme")},
    };
    return fields;
}

QString serbianDate(const QDate &date)
{
    // The format ends in a literal dot, as in "15.12.2026.".
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy.")) : QString();
}

QHash<QString, QString> forPodnesak(DatabaseConnection &connection, int podnesakId)
{
    QHash<QString, QString> values;
    // Every field starts out present with empty text, so a known field with no data is replaced by
    // nothing rather than reported as an unknown field.
    for (const Field &field : all())
        values.insert(field.name, QString());
    // Danas is set before the query, so it is filled even when the filing is not found.
    values[QStringLiteral("Danas")] = serbianDate(Clock::today());

    ReadQuery query(&connection);
    query.setSql(QStringList{
        QStringLiteral("SELECT Klijent.Ime, Klijent.Prezime, Klijent.Naziv, Klijent.Adresa, Klijent.Telefon,"),
        QStringLiteral("Klijent.Broj_licne_karte, Klijent.Ziro_racun, Predmet.ID_Predmeta, Predmet.Poslovni_broj,"),
        QStringLiteral("Predmet.Naziv AS Naziv_predmeta, Predmet.Nadlezni_sud, Predmet.Sudija,"),
        QStringLiteral("Predmet.Suprotna_strana, Predmet.Datum_formiranja, Podnesak.Ime_podneska,"),
        QStringLiteral("Podnesak.Datum_kreiranja"),
        QStringLiteral("FROM (Podnesak INNER JOIN Predmet ON Podnesak.ID_Predmeta = Predmet.ID_Predmeta)"),
        QStringLiteral("INNER JOIN Klijent ON Predmet.ID_Klijenta = Klijent.ID_Klijenta"),
        QStringLiteral("WHERE Podnesak.ID_Podneska=:Podnesak_Id;")});
    query.setParam(QStringLiteral("Podnesak_Id"), podnesakId);
    query.open();
    // No row means no such filing, or a filing whose case or client is missing under the inner
    // joins; only Danas is filled then.
    if (query.eof()) {
        query.close();
        return values;
    }
    // Each column name doubles as the field-name suffix, e.g. Adresa gives Klijent.Adresa.
    for (const char *column : {"Ime", "Prezime", "Naziv", "Adresa", "Telefon", "Broj_licne_karte", "Ziro_racun"})
        values[QStringLiteral("Klijent.") + QLatin1String(column)] = text(query, QLatin1String(column));
    for (const char *column : {"Poslovni_broj", "Nadlezni_sud", "Sudija", "Suprotna_strana"})
        values[QStringLiteral("Predmet.") + QLatin1String(column)] = text(query, QLatin1String(column));
    // Predmet.Naziv is read through its alias, since the client's Naziv is in the same row.
    values[QStringLiteral("Predmet.Naziv")] = text(query, QStringLiteral("Naziv_predmeta"));
    values[QStringLiteral("Predmet.Datum_formiranja")] = formationDate(text(query, QStringLiteral("Datum_formiranja")));
    values[QStringLiteral("Podnesak.Ime_podneska")] = text(query, QStringLiteral("Ime_podneska"));
    values[QStringLiteral("Podnesak.Datum_kreiranja")] =
        serbianDate(momentOf(query.fieldByName(QStringLiteral("Datum_kreiranja"))).date());
    // The case id is taken before close, while the row is still readable.
    const QVariant predmetId = query.fieldByName(QStringLiteral("ID_Predmeta"));
    query.close();
    // nextHearing opens its own query on the same connection.
    values[QStringLiteral("Sledece_rociste")] = nextHearing(connection, predmetId);
    return values;
}

} // namespace TemplateFields
