/*
 * An in-memory source feeds the import through its reader interface. MemorySource holds tables of
 * typed columns and rows, and openTable gives each table its own MemoryReader. Each reader walks
 * its copy of the table row by row, calls the source's hook before each row, and stops at a chosen
 * row with a message in error(). office() builds one fixed office whose values include edge cases:
 * a decomposed letter, an over-long name, a long memo, -1 as true, numeric dates, a reference to a
 * missing case and a duplicate key.
 */
#pragma once
// A small office in memory, with the older program's column types, fed to
// the import through the reader's interface.
#include "import/SourceTable.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace OfficeFixture {

struct MemoryTable
{
    QString name;
    QList<SourceColumn> columns;
    QList<QVariantList> rows;
    // The default of -1 never equals a row index, because the reader's position starts at 0 and
    // only grows, so such a table reads to its end.
    int damagedAt = -1; // the row at which reading fails, as in a damaged file
};

class MemoryReader : public SourceTable
{
public:
    using RowHook = std::function<void(const QString &table, int row)>;
    // The reader keeps a copy of the table, so changes made to the source after openTable, such as
    // dropColumn, do not reach a reader already open.
    MemoryReader(const MemoryTable &table, RowHook hook) : m_table(table), m_hook(std::move(hook)) {}
    QString name() const override { return m_table.name; }
    QList<SourceColumn> columns() const override { return m_table.columns; }
    qint64 rowCount() const override { return m_table.rows.size(); }
    QString error() const override { return m_error; }
    // The damage check comes before the end check. With 3 rows and damagedAt 1, the first call
    // returns row 0 and the second fails with the error set. The position stays at 1, so every
    // later call fails again. With damagedAt equal to the row count, reading fails after the last
    // row instead of ending without an error.
    bool next(QVariantList &row) override
    {
        if (m_at == m_table.damagedAt) {
            m_error = QStringLiteral("Tabela \"%1\" je ostecena.").arg(m_table.name);
            return false;
        }
        if (m_at >= m_table.rows.size())
            return false;
        // The hook runs before the row is handed over and receives that row's zero-based index.
        if (m_hook)
            m_hook(m_table.name, m_at);
        row = m_table.rows.at(m_at++);
        return true;
    }

private:
    MemoryTable m_table;
    RowHook m_hook;
    int m_at = 0;
    QString m_error;
};

class MemorySource : public AccessSource
{
public:
    QList<MemoryTable> tables;
    MemoryReader::RowHook onRow; // called on the reading thread before each row
    QStringList tableNames() const override
    {
        QStringList names;
        for (const MemoryTable &t : tables)
            names << t.name;
        return names;
    }
    // The name must match exactly, case included, unlike table(), which ignores case. An unknown
    // name gives nullptr.
    std::unique_ptr<SourceTable> openTable(const QString &name) override
    {
        for (const MemoryTable &t : tables)
            if (t.name == name)
                return std::make_unique<MemoryReader>(t, onRow);
        return nullptr;
    }
    // The lookup ignores case, so tests may write names as they like. A missing table ends the run
    // through qFatal instead of returning.
    MemoryTable &table(const QString &name)
    {
        for (MemoryTable &t : tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return t;
        qFatal("no table %s", qPrintable(name));
    }
    // Removing the same index from the column list and from every row keeps each row aligned with
    // its columns. Only the first matching column is removed, and an unknown column ends the run.
    void dropColumn(const QString &tableName, const QString &column)
    {
        MemoryTable &t = table(tableName);
        for (int i = 0; i < t.columns.size(); ++i) {
            if (t.columns[i].name.compare(column, Qt::CaseInsensitive) == 0) {
                t.columns.removeAt(i);
                for (QVariantList &row : t.rows)
                    row.removeAt(i);
                return;
            }
        }
        qFatal("no column %s", qPrintable(column));
    }
};

constexpr SourceType Int = SourceType::Integer;
constexpr SourceType Txt = SourceType::Text;
constexpr SourceType Bool = SourceType::Boolean;
constexpr SourceType Date = SourceType::DateTime;
// Null is a default-constructed, invalid QVariant, used for empty cells.
inline const QVariant Null;

// LongMemo is 100000 characters and ends in a non-ASCII letter; TooLongName is 51 characters.
inline const QString LongMemo = QString(99999, u'c') + QStringLiteral("\u010d");
inline const QString TooLongName = QString(50, u'a') + QStringLiteral("Z");

// An office as the older program kept it; names in the letter cases its
// statements used.
inline MemorySource office()
{
    MemorySource s;
    // Row values follow column order. Table and column names differ in letter case across tables,
    // for example klijent and ROK, or Id_Klijenta and id_klijenta.
    s.tables << MemoryTable{QStringLiteral("klijent"),
                            {{"Id_Klijenta", Int},
                             {"Ime", Txt},
                             {"Prezime", Txt},
                             {"Naziv", Txt},
                             {"Broj_licne_karte", Txt},
                             {"Broj_pasosa", Txt},
                             {"Adresa", Txt},
                             {"Telefon", Txt},
                             {"Ziro_racun", Txt},
                             {"Napomena", Txt}},
                            {{3, QStringLiteral("Z\u030Carko"), QStringLiteral("\u0110or\u0111evi\u0107"), Null, Null,
                              Null, QStringLiteral("Kneza Milo\u0161a 5"), Null, Null, Null},
                             {8, "Ana", "Jovanovic", Null, Null, Null, Null, Null, Null, Null},
                             {20, TooLongName, "Petrovic", Null, Null, Null, Null, Null, Null, Null}}};
    s.tables << MemoryTable{QStringLiteral("Predmet"),
                            {{"ID_Predmeta", Int},
                             {"id_klijenta", Int},
                             {"Poslovni_broj", Txt},
                             {"Naziv", Txt},
                             {"Datum_formiranja", Txt},
                             {"Suprotna_strana", Txt},
                             {"Nadlezni_sud", Txt},
                             {"Sudija", Txt},
                             {"Zavrsen", Bool},
                             {"Izmirene_obaveze", Bool},
                             {"Napomena", Txt}},
                            {{5, 3, "P 12/2004", QStringLiteral("Naknada \u0161tete"), "15.3.2004.", Null, Null, Null,
                              true, false, LongMemo},
                             {6, 20, "P 1/2005", "Dug", "1.2.2005.", Null, Null, Null, false, false, Null},
                             {9, 8, "P 7/2006", "Razvod", Null, Null, Null, Null, Null, Null, Null}}};
    // The older engine's true is -1.
    s.tables << MemoryTable{QStringLiteral("ROK"),
                            {{"ID_Roka", Int}, {"ID_Predmeta", Int}, {"Datum", Date}, {"Opis", Txt}, {"Status", Int}},
                            {{1, 5, 38000.0, QStringLiteral("\u017dalba"), -1},
                             {2, 999, 38001.0, "Bez predmeta", 0},
                             {3, 6, 38002.0, "Predmet nije prenet", 0}}};
    // Datum and Vreme hold plain numbers. The second row's Datum of 1e9 is far larger than any
    // other date in the office.
    s.tables << MemoryTable{QStringLiteral("Rociste"),
                            {{"ID_Rocista", Int},
                             {"ID_Predmeta", Int},
                             {"Datum", Date},
                             {"Vreme", Date},
                             {"Opis", Txt},
                             {"Napomena", Txt},
                             {"Odrzano", Bool},
                             {"Alarm", Int}},
                            {{4, 5, 38001.0, 0.5625, "Glavna rasprava", Null, false, 30},
                             {5, 9, 1e9, 0.4, "Datum van opsega", Null, true, 15}}};
    s.tables << MemoryTable{
        QStringLiteral("Podnesak"),
        {{"ID_Podneska", Int}, {"ID_Predmeta", Int}, {"Ime_podneska", Txt}, {"Datum_kreiranja", Date}},
        {{10, 5, QStringLiteral("Tu\u017eba"), 38000.0}, {11, 9, "Odgovor", Null}}};
    // Both rows carry ID_Sablona 2, so the key repeats.
    s.tables << MemoryTable{
        QStringLiteral("Sablon"),
        {{"ID_Sablona", Int}, {"Ime_sablona", Txt}, {"Datum_kreiranja", Date}, {"Opis", Txt}},
        {{2, QStringLiteral("Punomo\u0107je"), 38000.5, Null}, {2, "Drugi s istim brojem", Null, Null}}};
    return s;
}

} // namespace OfficeFixture
