// The program killed in the middle of a burst of saves: the database stays
// sound and holds every save that had been confirmed.
#include "TestSupport.h"
#include "data/DatabaseConnection.h"
#include "data/ReadQuery.h"
#include "data/RowSet.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>
#include <QtTest>
#include <sqlite3.h>

using namespace TestSupport;

namespace {

// The child: saves clients one by one through a row set, as an editor does,
// and prints each key once its save is confirmed.
int writer(const QString &path)
{
    DatabaseConnection connection;
    if (!connection.open(path, QString()).isEmpty())
        return 3;
    RowSet row(&connection);
    row.setSql(QStringLiteral("select * from klijent;"));
    QTextStream out(stdout);
    for (int i = 0;; ++i) {
        row.open();
        row.insert();
        row.setValue(QStringLiteral("Naziv"), QStringLiteral("klijent %1").arg(i));
        row.setValue(QStringLiteral("Napomena"), QString(200, u'x'));
        if (!row.post())
            return 4;
        out << row.value(QStringLiteral("ID_Klijenta")).toLongLong() << Qt::endl;
    }
}

} // namespace

class TestKillSaves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }

    void killedDuringSavesLosesNothingConfirmed()
    {
        TestDatabase db(currentEngine());
        const QString path = db.path();
        db.connection().close();
        for (int round = 0; round < 8; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), path});
            QVERIFY(child.waitForStarted());
            // Once it is saving, the kill falls at a different moment each round.
            QByteArray confirmed;
            while (confirmed.count('\n') < 3 && child.waitForReadyRead(10000))
                confirmed += child.readAllStandardOutput();
            QTest::qWait(10 + 13 * round);
            child.kill();
            child.waitForFinished();
            confirmed += child.readAllStandardOutput();
            const QList<QByteArray> lines = confirmed.split('\n');
            QVERIFY2(lines.size() > 1, "the writer confirmed no save before it was killed");

            if (!db.onServer()) {
                sqlite3 *check = nullptr;
                // Read-write, as the program opens it: a journal left by the kill is rolled back.
                QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &check, SQLITE_OPEN_READWRITE, nullptr),
                         SQLITE_OK);
                sqlite3_stmt *stmt = nullptr;
                sqlite3_prepare_v2(check, "PRAGMA integrity_check", -1, &stmt, nullptr);
                QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
                QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))), QByteArray("ok"));
                sqlite3_finalize(stmt);
                sqlite3_close(check);
            }
            DatabaseConnection check;
            QCOMPARE(check.open(path, QString()), QString());
            for (const QByteArray &line : lines) {
                if (line.trimmed().isEmpty())
                    continue;
                ReadQuery saved(&check);
                saved.setSql("SELECT count(*) AS n FROM Klijent WHERE ID_Klijenta=" + line.trimmed());
                saved.open();
                QVERIFY2(saved.fieldByName("n").toLongLong() == 1, line.constData());
            }
        }
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--writer")
        return writer(QString::fromLocal8Bit(argv[2]));
    TestKillSaves test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_killsaves.moc"
