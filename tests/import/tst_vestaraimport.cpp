// vestara-import as a script runs it: --list on any Access file, the exit
// codes, and a file that is not the older program's (or not sound) refused
// with nothing written.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Appends the name to the source-tree path fixed at build time, so the test finds its fixtures
// from any working folder; the name is used as given, with no check that the file exists.
QString fixture(const QString &name) { return QStringLiteral(VESTARA_SOURCE_DIR "/tests/import/fixtures/") + name; }
} // namespace

class TstVestaraImport : public QObject
{
    Q_OBJECT
private slots:
    void run_data()
    {
        QTest::addColumn<QStringList>("args"); // %d is the test's empty folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Output is matched as a substring, so one row checks the detected format line and two
        // adjacent tab-separated table lines without naming every table.
        QTest::newRow("list Jet 3") << QStringList{"--list", fixture("nwind.mdb")} << 0
                                    << QStringLiteral("Jet 3 (Access 97)\nOrder Details\t2155\nOrders\t830\n") << "";
        QTest::newRow("list, a table name with an umlaut")
            << QStringList{"--list", fixture("nwind.mdb")} << 0 << QStringLiteral("Ums\u00e4tze\t830\n") << "";
        QTest::newRow("list ACE") << QStringList{"--list", fixture("ASampleDatabase.accdb")} << 0
                                  << "ACE (Access 2007 i noviji)\nAsset Items\t65\n"
                                  << "";
        // Exit code 1 marks a refused file; the folder check at the end of run shows the refusal
        // left no nova.sqlite behind.
        QTest::newRow("not the older program's") << QStringList{fixture("nwind.mdb"), "%d/nova.sqlite"} << 1 << ""
                                                 << "U datoteci nema tabele \"Klijent\"";
        QTest::newRow("cut short") << QStringList{"%d/kratka.mdb", "%d/nova.sqlite"} << 1 << ""
                                   << "ostecena";
        QTest::newRow("list, cut short") << QStringList{"--list", "%d/kratka.mdb"} << 1 << ""
                                         << "ostecena";
        QTest::newRow("list, not Access") << QStringList{"--list", VESTARA_SOURCE_DIR "/README.md"} << 1 << ""
                                          << "nije Access baza";
        // A wrong argument count exits with 2, kept apart from the 1 of a refused file.
        QTest::newRow("no arguments") << QStringList{} << 2 << ""
                                      << "Upotreba";
        QTest::newRow("one argument") << QStringList{fixture("nwind.mdb")} << 2 << ""
                                      << "Upotreba";
    }

    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        {
            // The inner scope closes both files before the tool starts, so the first 700000 bytes
            // of nwind.mdb reach kratka.mdb; every row gets this copy, which is why the last check
            // expects it.
            QFile original(fixture("nwind.mdb"));
            QVERIFY(original.open(QIODevice::ReadOnly));
            QFile cut(dir.filePath("kratka.mdb"));
            QVERIFY(cut.open(QIODevice::WriteOnly));
            cut.write(original.read(700000));
        }
        for (QString &a : args)
            a.replace("%d", dir.path());
        QProcess tool;
        tool.start(QStringLiteral(VESTARA_IMPORT_TOOL), args);
        QVERIFY(tool.waitForFinished(60000));
        const QString stdOut = QString::fromUtf8(tool.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitCode(), exitCode);
        // An empty expected text is contained in any string, so "" leaves that stream unchecked;
        // on failure the whole stream is printed.
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // Only the cut copy may remain, hidden files included, so any file the tool wrote into the
        // folder fails the row.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList("kratka.mdb"));
    }
};

QTEST_GUILESS_MAIN(TstVestaraImport)
#include "tst_vestaraimport.moc"
