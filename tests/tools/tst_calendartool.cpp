// vestara-calendar DATABASE FILE.ics: exit code 0 only when the file was written.
#include "Records.h"
#include "TestSupport.h"

#include <QProcess>
#include <QtTest>

using namespace TestSupport;

// Each test runs the built tool as a separate process and reads only its exit code, its error
// output and the calendar file it writes.
class TestCalendarTool : public QObject
{
    Q_OBJECT

    static int run(const QStringList &args, const QString &settingsHome, QString *err = nullptr)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool's settings, where the office id is kept, go under the test's own folder through
        // XDG_CONFIG_HOME, so runs sharing `home` share one id.
        env.insert("XDG_CONFIG_HOME", settingsHome);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(VESTARA_CALENDAR_TOOL), args);
        // A run that does not end within a minute gives -1, which none of the expected exit codes
        // 0, 1 or 2 matches.
        if (!tool.waitForFinished(60000))
            return -1;
        if (err)
            *err = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitCode();
    }

private slots:
    void writesOnlyWhatItCan()
    {
        TestDatabase db;
        addClient(db, {.id = 1, .prezime = "Perić"});
        addCase(db, 1, {.id = 1, .naziv = "Zakup"});
        addDeadline(db, 1, {.datum = QDate(2099, 1, 5), .opis = "zalba"});
        QTemporaryDir dir;
        const QString home = dir.filePath("config");
        const QString out = dir.filePath("vestara.ics");

        QString err;
        // Too few arguments is a usage error (2) with the usage text; a missing database or an
        // output folder that does not exist gives 1.
        QCOMPARE(run({db.path()}, home, &err), 2);
        QVERIFY(err.contains("Upotreba"));
        QCOMPARE(run({dir.filePath("nema.mdb"), out}, home), 1);
        QCOMPARE(run({db.path(), dir.filePath("nema/vestara.ics")}, home), 1);
        // None of the failed runs leaves the output file behind.
        QVERIFY(!QFile::exists(out));

        // The office id is made once in the settings and used again; one given wins.
        QCOMPARE(run({db.path(), out}, home), 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray first = file.readAll();
        file.close();
        const qsizetype at = first.indexOf("UID:rok-1@");
        QVERIFY(at > 0);
        // "UID:rok-1@" is 10 bytes long, so the 32 bytes after it are the office id part of the
        // first deadline's UID.
        const QByteArray officeId = first.mid(at + 10, 32);
        QCOMPARE(run({db.path(), out}, home), 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // With the same settings folder, a second run writes byte for byte the same file.
        QCOMPARE(file.readAll(), first);
        file.close();
        QCOMPARE(run({db.path(), out, "--office-id", "kancelarija"}, home), 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray given = file.readAll();
        QVERIFY(given.contains("UID:rok-1@kancelarija\r\n"));
        QVERIFY(!given.contains(officeId));
    }
};

QTEST_GUILESS_MAIN(TestCalendarTool)
#include "tst_calendartool.moc"
