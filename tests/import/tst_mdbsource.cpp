// The Access reader on real files (Jet 3, Jet 4, ACE): every row of every
// table equals what mdb-json prints, dates compared as the raw double
// decoded; damaged and foreign files are refused with a message.
#include "import/JetDate.h"
#include "import/MdbSource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// Builds an absolute path under the source tree from VESTARA_SOURCE_DIR, so the tests do not
// depend on the working folder.
QString fixture(const QString &name) { return QStringLiteral(VESTARA_SOURCE_DIR "/tests/import/fixtures/") + name; }

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// mdb-json's rows; a null is a missing member.
QList<QJsonObject> referenceRows(const QString &file, const QString &table)
{
    // Runs mdb-json on one table with the given date format and reads one JSON object per output
    // line. A run that does not finish within 60 seconds, or that exits with an error, stops the
    // whole test program through qFatal, since without the reference nothing can be compared.
    QProcess json;
    json.start(QStringLiteral("mdb-json"), {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), file, table});
    if (!json.waitForFinished(60000) || json.exitCode() != 0)
        qFatal("mdb-json (package mdbtools) did not run on %s %s", qPrintable(file), qPrintable(table));
    QList<QJsonObject> rows;
    for (const QByteArray &line : json.readAllStandardOutput().split('\n')) {
        // Blank lines are skipped, including the one after the final newline.
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (!document.isObject())
            qFatal("mdb-json printed what is not JSON: %s", line.constData());
        rows << document.object();
    }
    return rows;
}

// The library's text loses these dates (it prints day 0 of 1900); here is
// each value worked out from its row's raw double by hand, keyed by
// table, row and column.
const QHash<QString, QString> &decodedByHand()
{
    // Row numbers in the keys count from 1, because the comparison loop builds each key after it
    // has counted the row.
    static const QHash<QString, QString> values = {
        {"DateTest/2/DateTimeCol", "9999-01-01 00:00:00"}, {"DateTest/2/DateCol", "9999-01-01 00:00:00"},
        {"DateTest/2/TimeCol", "9999-01-01 00:00:00"},     {"DateTest/3/DateTimeCol", "1898-01-01 00:00:00"},
        {"DateTest/3/DateCol", "1899-01-01 00:00:00"},     {"DateTest/4/DateTimeCol", "0632-01-01 00:00:00"},
        {"DateTest/4/DateCol", "0633-01-01 00:00:00"},     {"DateTest/4/TimeCol", "0634-01-01 00:00:00"},
    };
    return values;
}

} // namespace

class TstMdbSource : public QObject
{
    Q_OBJECT
private slots:
    void rowsEqualTheReference_data()
    {
        // Each row names a fixture and the number of tables its catalog must list.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("tables");
        QTest::newRow("Jet 3") << "nwind.mdb" << 9;
        QTest::newRow("Jet 4, dates before 1900 and in 9999") << "DateTestDatabase.mdb" << 1;
        QTest::newRow("ACE 12") << "ASampleDatabase.accdb" << 1;
    }

    void rowsEqualTheReference()
    {
        QFETCH(QString, file);
        QFETCH(int, tables);
        const QString path = fixture(file);
        // The hash taken before opening proves at the end that reading did not change the file.
        const QByteArray before = fileHash(path);
        QString message;
        std::unique_ptr<MdbSource> source = MdbSource::open(path, &message);
        QVERIFY2(source, qPrintable(message));
        const QStringList names = source->tableNames();
        QCOMPARE(names.size(), tables);
        int handDecoded = 0;
        for (const QString &name : names) {
            const QList<QJsonObject> reference = referenceRows(path, name);
            std::unique_ptr<SourceTable> table = source->openTable(name);
            QVERIFY(table);
            const QList<SourceColumn> columns = table->columns();
            // The row count the table reports must equal the reference before any row is read, so
            // the count taken from the file and the rows actually read agree.
            QCOMPARE(table->rowCount(), reference.size());
            QVariantList row;
            int at = 0;
            while (table->next(row)) {
                QVERIFY2(at < reference.size(), qPrintable(name));
                const QJsonObject &expected = reference.at(at++);
                for (int c = 0; c < columns.size(); ++c) {
                    // at has already been counted up at this point, so for the second row where
                    // reads, for example, "DateTest/2/DateCol", matching the hand-decoded keys.
                    const QString where = QStringLiteral("%1/%2/%3").arg(name).arg(at).arg(columns[c].name);
                    const QVariant value = row.at(c);
                    const QJsonValue want = expected.value(columns[c].name);
                    // A member missing from the reference is a null, so the reader must give an
                    // invalid QVariant for it.
                    if (want.isUndefined()) {
                        QVERIFY2(!value.isValid(), qPrintable(where));
                        continue;
                    }
                    QVERIFY2(value.isValid(), qPrintable(where));
                    switch (columns[c].type) {
                    case SourceType::DateTime: {
                        QString text = want.toString();
                        // For dates it cannot show, mdb-json prints day 0 of 1900. Those values
                        // are compared with the hand-decoded text instead, and each one is
                        // counted.
                        if (text.startsWith(QLatin1String("1900-01-00"))) {
                            text = decodedByHand().value(where);
                            ++handDecoded;
                        }
                        QCOMPARE(JetDate::toText(value.toDouble()), text);
                        break;
                    }
                    // The reference prints booleans as numbers, so true must match 1 and false
                    // must match 0.
                    case SourceType::Boolean: QCOMPARE(value.toBool() ? 1 : 0, want.toInt()); break;
                    // JSON numbers are doubles, so the reference value is converted to a 64-bit
                    // integer before comparing.
                    case SourceType::Integer: QCOMPARE(value.toLongLong(), qint64(want.toDouble())); break;
                    case SourceType::Real:
                        // A real may differ in its last digits after passing through text, so a
                        // relative error up to 1e-6 is allowed. A reference of 0 leaves no
                        // tolerance and must match exactly.
                        QVERIFY2(std::fabs(value.toDouble() - want.toDouble()) <= 1e-6 * std::fabs(want.toDouble()),
                                 qPrintable(where));
                        break;
                    // The reader gives decimals as text, and both sides are compared as doubles.
                    case SourceType::Decimal: QCOMPARE(value.toString().toDouble(), want.toDouble()); break;
                    case SourceType::Binary:
                        // Binary values are compared in base64, the form the reference gives in
                        // its "$binary" member.
                        QCOMPARE(value.toByteArray().toBase64(),
                                 want.toObject().value("$binary").toString().toLatin1());
                        break;
                    case SourceType::Text:
                        // Only the reference is normalized here, so the reader's text must already
                        // be in NFC.
                        QCOMPARE(value.toString(), want.toString().normalized(QString::NormalizationForm_C));
                        break;
                    }
                }
            }
            // An empty error after next has returned false means the table ended normally rather
            // than broke off. Then the next line requires that every reference row was seen.
            QVERIFY2(table->error().isEmpty(), qPrintable(table->error()));
            QCOMPARE(at, reference.size());
        }
        if (file == QLatin1String("DateTestDatabase.mdb"))
            QCOMPARE(handDecoded, decodedByHand().size());
        // The source is closed before the file is hashed again.
        source.reset();
        QCOMPARE(fileHash(path), before); // only read
    }

    void nonAsciiNamesAndText()
    {
        QString message;
        std::unique_ptr<MdbSource> source = MdbSource::open(fixture("nwind.mdb"), &message);
        QVERIFY(source);
        // The table name from the Jet 3 file must come through with its non-ASCII letter intact.
        QVERIFY(source->tableNames().contains(QStringLiteral("Ums\u00e4tze")));
    }

    // Cut at a page boundary, the catalog still reads but tables do not:
    // a table that gives fewer rows than it says, or none, is noticed.
    void tableCutShortIsNoticed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("kratka.mdb");
        QFile original(fixture("nwind.mdb"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QFile cut(path);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Only the first 500 pages of 2048 bytes are kept, so the file ends exactly on a page
        // boundary.
        cut.write(original.read(500 * 2048));
        cut.close();
        QString message;
        std::unique_ptr<MdbSource> source = MdbSource::open(path, &message);
        QVERIFY2(source, qPrintable(message));
        QStringList damaged;
        for (const QString &name : source->tableNames()) {
            std::unique_ptr<SourceTable> table = source->openTable(name);
            // A table that cannot be opened is recorded by its name, and one that breaks off while
            // reading is recorded by its error text. Both go into the same list.
            if (!table) {
                damaged << name;
                continue;
            }
            QVariantList row;
            while (table->next(row)) {
            }
            if (!table->error().isEmpty())
                damaged << table->error();
        }
        QVERIFY(
            damaged.contains("Tabela \"Orders\" kaze da ima 830 redova, a procitano je 132: datoteka je ostecena."));
        QVERIFY(damaged.contains("Products"));
    }

    void jetDates_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Values are days counted from 1899-12-30, and the fraction is the time of day. For
        // example, 0.5625 of a day is 13 hours 30 minutes, and 9:59:59.6 rounds up to 10:00:00.
        QTest::newRow("day 0") << 0.0 << "1899-12-30 00:00:00";
        QTest::newRow("time of day alone") << 0.5625 << "1899-12-30 13:30:00";
        QTest::newRow("time alone, rounded to the second")
            << (9 * 3600 + 59 * 60 + 59.6) / 86400.0 << "1899-12-30 10:00:00";
        // For a negative value, the whole part picks the day and the fraction still runs forward
        // from that day's midnight. So -1.25 is 1899-12-29 at 06:00, and -0.5 falls on day 0 at
        // 12:00.
        QTest::newRow("before 1899-12-30 the fraction still counts forward") << -1.25 << "1899-12-29 06:00:00";
        QTest::newRow("minus a half is the same moment as a half") << -0.5 << "1899-12-30 12:00:00";
        QTest::newRow("date and time") << 44532.75 << "2021-12-02 18:00:00";
        QTest::newRow("last second Jet holds") << 2958465 + 86399 / 86400.0 << "9999-12-31 23:59:59";
        // -657434 is the first day accepted. One day earlier gives empty text, as do values past
        // 9999-12-31 and NaN.
        QTest::newRow("first day Jet holds") << -657434.0 << "0100-01-01 00:00:00";
        QTest::newRow("before year 100") << -657435.0 << "";
        QTest::newRow("after 9999") << 2958466.0 << "";
        QTest::newRow("not a number") << std::nan("") << "";
    }

    void jetDates()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(JetDate::toText(value), text);
    }

    void badFilesGiveAMessage_data()
    {
        // kind chooses how the good Jet 4 file is damaged, and says is a part that the message
        // must contain.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("cut short") << "truncated"
                                   << "ostecena";
        QTest::newRow("cut at a page boundary") << "pages"
                                                << "ostecena";
        QTest::newRow("catalog overwritten") << "overwritten"
                                             << "ostecena";
        QTest::newRow("only the signature") << "signature"
                                            << "ostecena";
        QTest::newRow("text named .mdb") << "text"
                                         << "nije Access baza";
        QTest::newRow("missing") << "missing"
                                 << "ne postoji";
    }

    void badFilesGiveAMessage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("old.mdb");
        QFile original(fixture("DateTestDatabase.mdb"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray bytes = original.readAll();
        // truncated cuts into the middle of a page, and pages keeps only the first two 4096-byte
        // pages. overwritten fills the third page with one letter, signature keeps the first 0x20
        // bytes and fills the rest up to three pages, and text replaces the file with a few lines
        // of plain text.
        if (kind == "truncated")
            bytes.truncate(bytes.size() / 2 + 1000);
        else if (kind == "pages")
            bytes.truncate(2 * 4096);
        else if (kind == "overwritten")
            bytes.replace(2 * 4096, 4096, QByteArray(4096, 'K'));
        else if (kind == "signature")
            bytes = bytes.left(0x20) + QByteArray(3 * 4096 - 0x20, '\x5a');
        else if (kind == "text")
            bytes = QByteArray("Klijent;Predmet\nPetar;P 1/2004\n");
        // For missing, no file is written, so open is given a path that does not exist.
        if (kind != "missing") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QString message;
        QVERIFY(!MdbSource::open(path, &message));
        QVERIFY2(message.contains(says), qPrintable(message));
        // Every message must name the file, with native separators.
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TstMdbSource)
#include "tst_mdbsource.moc"
