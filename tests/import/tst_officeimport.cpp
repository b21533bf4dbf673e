// The copy of the older program's six tables, fed through the reader's
// interface by a small source in memory with that program's column types:
// what is copied and how, what goes into the report, counters, documents,
// and the cases that must write nothing.
#include "data/Connection.h"
#include "import/OfficeImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

struct MemoryTable
{
    QString name;
    QList<SourceColumn> columns;
    QList<QVariantList> rows;
};

class MemoryReader : public DSourceTable
{
public:
    explicit MemoryReader(const MemoryTable &table) : m_table(table) {}
    QString name() const override { return m_table.name; }
    QList<SourceColumn> columns() const override { return m_table.columns; }
    qint64 rowCount() const override { return m_table.rows.size(); }
    bool next(QVariantList &row) override
    {
        if (m_at >= m_table.rows.size())
            return false;
        row = m_table.rows.at(m_at++);
        return true;
    }

private:
    MemoryTable m_table;
    int m_at = 0;
};

class MemorySource : public DAccessSource
{
public:
    QList<MemoryTable> tables;
    QStringList tableNames() const override
    {
        QStringList names;
        for (const MemoryTable &t : tables)
            names << t.name;
        return names;
    }
    std::unique_ptr<DSourceTable> openTable(const QString &name) override
    {
        for (const MemoryTable &t : tables)
            if (t.name == name)
                return std::make_unique<MemoryReader>(t);
        return nullptr;
    }
    MemoryTable &table(const QString &name)
    {
        for (MemoryTable &t : tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return t;
        qFatal("no table %s", qPrintable(name));
    }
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
const QVariant Null;

const QString LongMemo = QString(99999, u'c') + QStringLiteral("\u010d");
const QString TooLongName = QString(50, u'a') + QStringLiteral("Z");

// An office as the older program kept it; names in the letter cases its
// statements used.
MemorySource office()
{
    MemorySource s;
    s.tables << MemoryTable{QStringLiteral("klijent"),
                            {{"Id_Klijenta", Int}, {"Ime", Txt}, {"Prezime", Txt}, {"Naziv", Txt},
                             {"Broj_licne_karte", Txt}, {"Broj_pasosa", Txt}, {"Adresa", Txt}, {"Telefon", Txt},
                             {"Ziro_racun", Txt}, {"Napomena", Txt}},
                            {{3, QStringLiteral("Z\u030Carko"), QStringLiteral("\u0110or\u0111evi\u0107"), Null, Null,
                              Null, QStringLiteral("Kneza Milo\u0161a 5"), Null, Null, Null},
                             {8, "Ana", "Jovanovic", Null, Null, Null, Null, Null, Null, Null},
                             {20, TooLongName, "Petrovic", Null, Null, Null, Null, Null, Null, Null}}};
    s.tables << MemoryTable{QStringLiteral("Predmet"),
                            {{"ID_Predmeta", Int}, {"id_klijenta", Int}, {"Poslovni_broj", Txt}, {"Naziv", Txt},
                             {"Datum_formiranja", Txt}, {"Suprotna_strana", Txt}, {"Nadlezni_sud", Txt},
                             {"Sudija", Txt}, {"Zavrsen", Bool}, {"Izmirene_obaveze", Bool}, {"Napomena", Txt}},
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
    s.tables << MemoryTable{QStringLiteral("Rociste"),
                            {{"ID_Rocista", Int}, {"ID_Predmeta", Int}, {"Datum", Date}, {"Vreme", Date},
                             {"Opis", Txt}, {"Napomena", Txt}, {"Odrzano", Bool}, {"Alarm", Int}},
                            {{4, 5, 38001.0, 0.5625, "Glavna rasprava", Null, false, 30},
                             {5, 9, 1e9, 0.4, "Datum van opsega", Null, true, 15}}};
    s.tables << MemoryTable{QStringLiteral("Podnesak"),
                            {{"ID_Podneska", Int}, {"ID_Predmeta", Int}, {"Ime_podneska", Txt},
                             {"Datum_kreiranja", Date}},
                            {{10, 5, QStringLiteral("Tu\u017eba"), 38000.0}, {11, 9, "Odgovor", Null}}};
    s.tables << MemoryTable{QStringLiteral("Sablon"),
                            {{"ID_Sablona", Int}, {"Ime_sablona", Txt}, {"Datum_kreiranja", Date}, {"Opis", Txt}},
                            {{2, QStringLiteral("Punomo\u0107je"), 38000.5, Null}, {2, "Drugi s istim brojem", Null, Null}}};
    return s;
}

QStringList rows(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
    QStringList result;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            columns << (sqlite3_column_type(statement, i) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
        result << columns.join(u'|');
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TstOfficeImport : public QObject
{
    Q_OBJECT
private slots:
    void copiesTheOfficeAndReportsTheRest()
    {
        QTemporaryDir dir, program;
        touch(program.filePath("dokumenti/3/10.doc"));
        touch(program.filePath("sabloni/2.doc"));
        MemorySource source = office();
        OfficeImport::Options options;
        options.target = dir.filePath("vestara.sqlite");
        options.programFolder = program.path();
        options.sourceName = "stara.mdb";
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY2(result.ok, qPrintable(result.error));
        const QString db = options.target;

        // Rows per table, in the order copied.
        QStringList counts;
        for (const OfficeImport::TableCount &t : result.tables)
            counts << QStringLiteral("%1 %2/%3/%4").arg(t.table).arg(t.copied).arg(t.reported).arg(t.read);
        QCOMPARE(counts, QStringList({"Klijent 2/1/3", "Predmet 2/1/3", "Rok 1/2/3", "Rociste 1/1/2",
                                      "Podnesak 2/0/2", "Sablon 1/1/2"}));
        QCOMPARE(result.reportedRows(), 6);

        // Ids kept; text in NFC; booleans 1/0 (-1 is true); dates in the
        // one form; a time alone on 1899-12-30; the formation date as it was.
        QCOMPARE(rows(db, "SELECT ID_Klijenta, Ime, Prezime, Adresa FROM Klijent ORDER BY 1"),
                 QStringList({QStringLiteral("3|\u017darko|\u0110or\u0111evi\u0107|Kneza Milo\u0161a 5"),
                              "8|Ana|Jovanovic|NULL"}));
        QCOMPARE(rows(db, "SELECT ID_Predmeta, ID_Klijenta, Datum_formiranja, Zavrsen, Izmirene_obaveze, "
                          "length(Napomena), substr(Napomena, -1) FROM Predmet ORDER BY 1"),
                 QStringList({QStringLiteral("5|3|15.3.2004.|1|0|100000|\u010d"), "9|8|NULL|0|0|NULL|NULL"}));
        QCOMPARE(rows(db, "SELECT * FROM Rok"), QStringList({QStringLiteral("1|5|2004-01-14 00:00:00|\u017dalba|1")}));
        QCOMPARE(rows(db, "SELECT * FROM Rociste"),
                 QStringList({"4|5|2004-01-15 00:00:00|1899-12-30 13:30:00|Glavna rasprava|NULL|0|30"}));
        QCOMPARE(rows(db, "SELECT * FROM Podnesak ORDER BY 1"),
                 QStringList({QStringLiteral("10|5|Tu\u017eba|2004-01-14 00:00:00"), "11|9|Odgovor|NULL"}));
        QCOMPARE(rows(db, "SELECT * FROM Sablon"),
                 QStringList({QStringLiteral("2|Punomo\u0107je|2004-01-14 12:00:00|NULL")}));

        // Counters go on past every old id, also past those of rows in the report.
        QCOMPARE(rows(db, "SELECT name, seq FROM sqlite_sequence ORDER BY name"),
                 QStringList({"Klijent|20", "Podnesak|11", "Predmet|9", "Rociste|5", "Rok|3", "Sablon|2"}));

        // The program opens it as its own.
        DConnection connection;
        QCOMPARE(connection.open(db, QString()), QString());
        connection.close();

        // The report: every reason and every value of each row left out.
        QFile reportFile(result.reportPath);
        QVERIFY2(reportFile.open(QIODevice::ReadOnly), qPrintable(result.reportPath));
        QCOMPARE(QFileInfo(result.reportPath).absolutePath(), QFileInfo(db).absolutePath());
        const QString report = QString::fromUtf8(reportFile.readAll());
        for (const QString &expected :
             {QStringLiteral("Klijent, red 3: tekst u koloni Ime ima 51 znakova, a kolona prima najvise 50"),
              QStringLiteral("Ime = ") + TooLongName, QStringLiteral("Prezime = Petrovic"),
              QStringLiteral("Predmet, red 2: u tabeli Klijent nema reda broj 20"),
              QStringLiteral("Rok, red 2: u tabeli Predmet nema reda broj 999"),
              QStringLiteral("Rok, red 3: u tabeli Predmet nema reda broj 6"),
              QStringLiteral("Rociste, red 2: Datum je datum koji nova baza ne moze da drzi"),
              QStringLiteral("Datum = (datum van opsega: 1000000000)"), QStringLiteral("Vreme = 1899-12-30 09:36:00"),
              QStringLiteral("Sablon, red 2: broj 2 vec ima jedan preneti red"),
              QStringLiteral("Ime_sablona = Drugi s istim brojem"),
              QDir::toNativeSeparators(program.filePath("dokumenti/8/11.doc"))})
            QVERIFY2(report.contains(expected), qPrintable(expected + "\n---\n" + report.left(3000)));

        // Documents: one of the three records has no file.
        QCOMPARE(result.documentsExpected, 3);
        QCOMPARE(result.missingDocuments, QStringList(QDir::toNativeSeparators(program.filePath("dokumenti/8/11.doc"))));
        QVERIFY(result.summary().contains("Dokumenti: nedostaje 1 od 3."));
        QVERIFY(result.summary().contains("Klijent: preneto 2 od 3 redova, 1 u izvestaju"));
        QVERIFY(result.summary().contains("Podnesak: preneto 2 redova"));
        // Nothing else is left in the folder.
        QCOMPARE(filesIn(dir), QStringList({"vestara-prenos.txt", "vestara.sqlite"}));
    }

    void missingOptionalColumnIsReported()
    {
        QTemporaryDir dir;
        MemorySource source = office();
        source.dropColumn("Sablon", "Opis");
        source.dropColumn("Rociste", "Alarm");
        OfficeImport::Options options;
        options.target = dir.filePath("nova.sqlite");
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.notes, QStringList({"Tabela \"Rociste\" nema kolonu \"Alarm\"; ona ostaje prazna.",
                                           "Tabela \"Sablon\" nema kolonu \"Opis\"; ona ostaje prazna."}));
        QCOMPARE(rows(options.target, "SELECT ID_Rocista, Alarm FROM Rociste"), QStringList("4|NULL"));
        QFile report(result.reportPath);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(report.readAll().contains("nema kolonu \"Opis\""));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column"); // empty: the whole table is gone
        QTest::addColumn<QString>("says");
        QTest::newRow("missing table") << "Sablon" << "" << "U datoteci nema tabele \"Sablon\"";
        QTest::newRow("missing key") << "Rok" << "ID_Roka" << "Tabela \"Rok\" nema kolonu \"ID_Roka\"";
        QTest::newRow("missing parent") << "Podnesak" << "ID_Predmeta" << "nema kolonu \"ID_Predmeta\"";
    }

    void refusalsWriteNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, says);
        QTemporaryDir dir;
        MemorySource source = office();
        if (column.isEmpty())
            source.tables.removeIf([&](const MemoryTable &t) { return t.name == table; });
        else
            source.dropColumn(table, column);
        OfficeImport::Options options;
        options.target = dir.filePath("nova.sqlite");
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(says), qPrintable(result.error));
        QCOMPARE(filesIn(dir), QStringList());
    }

    void existingTargetIsNeverWrittenOver()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("nova.sqlite");
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mine");
        f.close();
        MemorySource source = office();
        OfficeImport::Options options;
        options.target = target;
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains("vec postoji"), qPrintable(result.error));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("mine"));
        QCOMPARE(filesIn(dir), QStringList("nova.sqlite"));
    }

    void cancelLeavesNothing()
    {
        QTemporaryDir dir;
        MemorySource source = office();
        MemoryTable &rok = source.table("Rok");
        for (int id = 100; id < 1100; ++id)
            rok.rows << QVariantList{id, 5, 38000.0, "Rok", 0};
        std::atomic<bool> cancel{false};
        qint64 seen = 0;
        OfficeImport::Options options;
        options.target = dir.filePath("nova.sqlite");
        options.cancel = &cancel;
        options.progress = [&](qint64 done, qint64 total) {
            seen = done;
            QCOMPARE(total, 1015);
            cancel = true;
        };
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY(!result.ok);
        QVERIFY(result.cancelled);
        QCOMPARE(seen, 256);
        QCOMPARE(filesIn(dir), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstOfficeImport)
#include "tst_officeimport.moc"
