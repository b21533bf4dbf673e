// The copy of the older program's six tables, fed through the reader's
// interface by a small source in memory with that program's column types:
// what is copied and how, what goes into the report, counters, documents,
// and the cases that must write nothing.
#include "OfficeFixture.h"
#include "data/DatabaseConnection.h"
#include "import/OfficeImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace OfficeFixture;

namespace {

// Reads the result directly through SQLite, opened read-only, so the program's own code does not
// stand between the test and the file. Each row becomes its columns joined by '|', with NULL
// written out so that NULL and empty text differ. A statement that fails to prepare stops the test
// program.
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

// Makes the parent folders and then an empty file, which closes when f goes out of scope.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

QStringList filesIn(const QTemporaryDir &dir)
{
    // Hidden files count too, so nothing the copy leaves behind escapes the emptiness checks.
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
        // Two of the three document files exist. dokumenti/8/11.doc is left out, and below it
        // appears as the one missing document.
        touch(program.filePath("dokumenti/3/10.doc"));
        touch(program.filePath("sabloni/2.doc"));
        MemorySource source = office();
        OfficeImport::Options options;
        options.target = dir.filePath("vestara.sqlite");
        options.programFolder = program.path();
        options.sourceName = "stara.mdb";
        // run works synchronously on the source and returns once the copy has finished or failed.
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY2(result.ok, qPrintable(result.error));
        const QString db = options.target;

        // Rows per table, in the order copied.
        QStringList counts;
        for (const OfficeImport::TableCount &t : result.tables)
            counts << QStringLiteral("%1 %2/%3/%4").arg(t.table).arg(t.copied).arg(t.reported).arg(t.read);
        // Each entry reads table copied/reported/read. For example, Klijent 2/1/3 means three rows
        // were read, two copied and one sent to the report, and Rok 1/2/3 sends two of its three
        // rows to the report.
        QCOMPARE(counts, QStringList({"Klijent 2/1/3", "Predmet 2/1/3", "Rok 1/2/3", "Rociste 1/1/2", "Podnesak 2/0/2",
                                      "Sablon 1/1/2"}));
        // The reported figures sum to 1 + 1 + 2 + 1 + 0 + 1 = 6.
        QCOMPARE(result.reportedRows(), 6);

        // Ids kept; text in NFC; booleans 1/0 (-1 is true); dates in the
        // one form; a time alone on 1899-12-30; the formation date as it was.
        QCOMPARE(rows(db, "SELECT ID_Klijenta, Ime, Prezime, Adresa FROM Klijent ORDER BY 1"),
                 QStringList({QStringLiteral("3|\u017darko|\u0110or\u0111evi\u0107|Kneza Milo\u0161a 5"),
                              "8|Ana|Jovanovic|NULL"}));
        // A Napomena of length 100000 shows that long text is not cut, and its last character
        // shows that the end arrives intact.
        QCOMPARE(rows(db, "SELECT ID_Predmeta, ID_Klijenta, Datum_formiranja, Zavrsen, Izmirene_obaveze, "
                          "length(Napomena), substr(Napomena, -1) FROM Predmet ORDER BY 1"),
                 QStringList({QStringLiteral("5|3|15.3.2004.|1|0|100000|\u010d"), "9|8|NULL|0|0|NULL|NULL"}));
        QCOMPARE(rows(db, "SELECT * FROM Rok"), QStringList({QStringLiteral("1|5|2004-01-14 00:00:00|\u017dalba|1")}));
        // The hearing's time alone lands on day 0, 1899-12-30.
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
        DatabaseConnection connection;
        // open returns an empty string when the program accepts the file as its own.
        QCOMPARE(connection.open(db, QString()), QString());
        connection.close();

        // The report: every reason and every value of each row left out.
        QFile reportFile(result.reportPath);
        QVERIFY2(reportFile.open(QIODevice::ReadOnly), qPrintable(result.reportPath));
        // The report lies in the same folder as the new database.
        QCOMPARE(QFileInfo(result.reportPath).absolutePath(), QFileInfo(db).absolutePath());
        const QString report = QString::fromUtf8(reportFile.readAll());
        // TooLongName from the fixture has the 51 characters that the first reason names. The
        // out-of-range date 1000000000 is shown both in its reason and among its row's values.
        for (const QString &expected :
             {QStringLiteral("Klijent, red 3: tekst u koloni Ime ima 51 znakova, a kolona prima najvise 50"),
              QStringLiteral("Ime = ") + TooLongName, QStringLiteral("Prezime = Petrovic"),
              QStringLiteral(
                  "Predmet, red 2: red broj 20 tabele Klijent (ID_Klijenta) nije prenet; i on je u izvestaju"),
              QStringLiteral("Rok, red 2: u tabeli Predmet nema reda broj 999 (ID_Predmeta)"),
              QStringLiteral("Rok, red 3: red broj 6 tabele Predmet (ID_Predmeta) nije prenet"),
              QStringLiteral("Rociste, red 2: Datum je datum koji nova baza ne moze da drzi (1000000000)\n"),
              QStringLiteral("Datum = (datum van opsega: 1000000000)"), QStringLiteral("Vreme = 1899-12-30 09:36:00"),
              QStringLiteral("Sablon, red 2: broj 2 vec ima jedan preneti red"),
              QStringLiteral("Ime_sablona = Drugi s istim brojem"),
              QDir::toNativeSeparators(program.filePath("dokumenti/8/11.doc"))})
            QVERIFY2(report.contains(expected), qPrintable(expected + "\n---\n" + report.left(3000)));

        // Documents: one of the three records has no file.
        QCOMPARE(result.documentsExpected, 3);
        // Document paths follow the rows. Filing 10 belongs to case 5 of client 3, hence
        // dokumenti/3/10.doc. Filing 11 belongs to case 9 of client 8, and that file is missing.
        QCOMPARE(result.missingDocuments,
                 QStringList(QDir::toNativeSeparators(program.filePath("dokumenti/8/11.doc"))));
        // The summary carries the same lines that the transfer form shows.
        QVERIFY(result.summary().contains("Dokumenti: nedostaje 1 od 3."));
        QVERIFY(result.summary().contains("Klijent: preneto 2 od 3 redova, 1 u izvestaju"));
        QVERIFY(result.summary().contains("Podnesak: preneto 2 redova"));
        // Nothing else is left in the folder.
        QCOMPARE(filesIn(dir), QStringList({"vestara-prenos.txt", "vestara.sqlite"}));
    }

    // One value of the hearing that is copied, in another type or form than
    // the usual: what lands in the column, or why the row goes to the report.
    void valueConversions_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored"); // empty: the row is reported
        QTest::addColumn<QString>("reason");
        // Types travel through the test data as int and are turned back into SourceType when the
        // column is changed.
        const auto real = int(SourceType::Real), text = int(SourceType::Text), integer = int(SourceType::Integer);
        // A real is stored only when it is whole. So 30.0 becomes 30, while 30.5 and 1e300 send
        // the row to the report.
        QTest::newRow("whole real number") << "Alarm" << real << QVariant(30.0) << "30"
                                           << "";
        QTest::newRow("real with a fraction") << "Alarm" << real << QVariant(30.5) << ""
                                              << "Alarm nije ceo broj";
        QTest::newRow("real beyond any integer") << "Alarm" << real << QVariant(1e300) << ""
                                                 << "Alarm nije ceo broj";
        // 1 << 40 needs more than 32 bits, so the row goes to the report.
        QTest::newRow("beyond 32 bits") << "Alarm" << integer << QVariant(qint64(1) << 40) << ""
                                        << "Alarm je veci broj nego sto kolona prima";
        // Text where a boolean or a date is expected is refused, and a refused date is quoted in
        // the reason.
        QTest::newRow("boolean as text") << "Odrzano" << text << QVariant("da") << ""
                                         << "Odrzano nije da/ne vrednost";
        QTest::newRow("date as text") << "Datum" << text << QVariant("2004-01-15") << ""
                                      << "Datum je datum koji nova baza ne moze da drzi (2004-01-15)";
        QTest::newRow("number into a text column") << "Opis" << integer << QVariant(42) << "42"
                                                   << "";
        // 255 letters c with a separate caron: 510 code points, 255 characters.
        QTest::newRow("255 decomposed letters fit")
            << "Opis" << text << QVariant(QStringLiteral("c\u030C").repeated(255)) << QString(255, QChar(0x010D)) << "";
        // 256 precomposed letters are one character each, which is one more than the column's
        // limit.
        QTest::newRow("256 letters do not") << "Opis" << text << QVariant(QString(256, QChar(0x010D))) << ""
                                            << "tekst u koloni Opis ima 256 znakova, a kolona prima najvise 255";
        // Spaces around a parent number given as text are dropped before it is stored.
        QTest::newRow("parent number as text") << "ID_Predmeta" << text << QVariant(" 5 ") << "5"
                                               << "";
    }

    void valueConversions()
    {
        QFETCH(QString, column);
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        MemorySource source = office();
        MemoryTable &hearings = source.table("Rociste");
        // Only the first hearing remains, so the changed value alone decides whether the table
        // gets one row or none.
        hearings.rows.removeLast(); // the one with a date out of range
        qsizetype at = -1;
        // The column is found by name. at stays -1 when the name is absent, and the check that
        // follows then fails.
        for (qsizetype i = 0; i < hearings.columns.size(); ++i)
            if (hearings.columns[i].name == column)
                at = i;
        QVERIFY(at >= 0);
        hearings.columns[at].type = SourceType(type);
        hearings.rows[0][at] = value;
        OfficeImport::Options options;
        options.target = dir.filePath("nova.sqlite");
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY2(result.ok, qPrintable(result.error));
        if (stored.isEmpty()) {
            // A refused value leaves the hearing table empty, and the report names its row as row
            // 1.
            QCOMPARE(rows(options.target, "SELECT count(*) FROM Rociste"), QStringList("0"));
            QFile report(result.reportPath);
            QVERIFY(report.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(report.readAll());
            QVERIFY2(text.contains("Rociste, red 1: " + reason), qPrintable(text));
        } else {
            // A stored value is read back from that one column as text.
            QCOMPARE(rows(options.target, "SELECT " + column + " FROM Rociste"), QStringList(stored));
        }
    }

    void missingOptionalColumnIsReported()
    {
        QTemporaryDir dir;
        MemorySource source = office();
        // Two optional columns are dropped, and the copy still succeeds. Each dropped column
        // becomes a note, listed in the order the tables are copied.
        source.dropColumn("Sablon", "Opis");
        source.dropColumn("Rociste", "Alarm");
        OfficeImport::Options options;
        options.target = dir.filePath("nova.sqlite");
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.notes, QStringList({"Tabela \"Rociste\" nema kolonu \"Alarm\"; ona ostaje prazna.",
                                            "Tabela \"Sablon\" nema kolonu \"Opis\"; ona ostaje prazna."}));
        // Alarm stays NULL in the copied row.
        QCOMPARE(rows(options.target, "SELECT ID_Rocista, Alarm FROM Rociste"), QStringList("4|NULL"));
        QFile report(result.reportPath);
        QVERIFY(report.open(QIODevice::ReadOnly));
        // The note about the missing column also goes into the report.
        QVERIFY(report.readAll().contains("nema kolonu \"Opis\""));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column"); // empty: the whole table is gone
        QTest::addColumn<QString>("says");
        // A missing table or a missing key or parent column refuses the whole copy.
        QTest::newRow("missing table") << "Sablon"
                                       << ""
                                       << "U datoteci nema tabele \"Sablon\"";
        QTest::newRow("missing key") << "Rok"
                                     << "ID_Roka"
                                     << "Tabela \"Rok\" nema kolonu \"ID_Roka\"";
        QTest::newRow("missing parent") << "Podnesak"
                                        << "ID_Predmeta"
                                        << "nema kolonu \"ID_Predmeta\"";
    }

    void refusalsWriteNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, says);
        QTemporaryDir dir;
        MemorySource source = office();
        // An empty column value removes the whole table; otherwise only that column is dropped.
        if (column.isEmpty())
            source.tables.removeIf([&](const MemoryTable &t) { return t.name == table; });
        else
            source.dropColumn(table, column);
        OfficeImport::Options options;
        options.target = dir.filePath("nova.sqlite");
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(says), qPrintable(result.error));
        // A refused copy leaves the folder empty, with no database and no report.
        QCOMPARE(filesIn(dir), QStringList());
    }

    // A table that breaks off midway (a damaged file) stops the whole copy.
    void damagedTableWritesNothing()
    {
        QTemporaryDir dir;
        MemorySource source = office();
        // Podnesak is the fifth table copied, after Klijent, Predmet, Rok and Rociste, so the
        // break comes late in the copy. Even so, no file may remain.
        source.table("Podnesak").damagedAt = 1;
        OfficeImport::Options options;
        options.target = dir.filePath("nova.sqlite");
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("Tabela \"Podnesak\" je ostecena. Nista nije preneto."));
        QCOMPARE(filesIn(dir), QStringList());
    }

    void existingTargetIsNeverWrittenOver()
    {
        QTemporaryDir dir;
        // The target already exists and holds four bytes of its own.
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
        // The copy is refused, the bytes are unchanged, and no report is written beside the
        // target.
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
        // 1000 more deadlines, with ids 100 to 1099, give 1015 rows in all: 3 + 3 + 3 + 2 + 2 + 2
        // from the office plus 1000.
        for (int id = 100; id < 1100; ++id)
            rok.rows << QVariantList{id, 5, 38000.0, "Rok", 0};
        std::atomic<bool> cancel{false};
        qint64 seen = 0;
        OfficeImport::Options options;
        options.target = dir.filePath("nova.sqlite");
        options.cancel = &cancel;
        // Every progress call sets cancel, so the copy must stop at its next check. seen keeps the
        // count of the last call.
        options.progress = [&](qint64 done, qint64 total) {
            seen = done;
            QCOMPARE(total, 1015);
            cancel = true;
        };
        const OfficeImport::Result result = OfficeImport::run(source, options);
        QVERIFY(!result.ok);
        QVERIFY(result.cancelled);
        // The last progress call came at 256 rows of 1015, and the cancelled copy may leave
        // nothing in the folder.
        QCOMPARE(seen, 256);
        QCOMPARE(filesIn(dir), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstOfficeImport)
#include "tst_officeimport.moc"
