// Opening the office database, and making an empty one with the schema tool.
#include "TestSupport.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Query.h"

#include <QProcess>
#include <QtTest>
#include <sqlite3.h>

using namespace TestSupport;

class TestConnection : public QObject
{
    Q_OBJECT

    static QByteArray checksum(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }

private slots:
    void opensTheSchemaToolsDatabase()
    {
        TestDatabase db;
        QVERIFY(db.connection().isOpen());
        QVERIFY(db.connection().connectionString().endsWith(db.path() + ";"));
        QVERIFY(!db.connection().connectionString().contains("Password"));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("expected");
        QByteArray access(64, '\0');
        access.replace(4, 15, "Standard Jet DB");
        QTest::newRow("missing file") << QByteArray() << false << "ne postoji";
        QTest::newRow("older Access file") << access << false << "Access";
        QTest::newRow("text file") << QByteArray("ime;prezime\n") << false << "nije baza podataka programa";
    }

    void refusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readOnly);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("vestara.mdb");
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QByteArray before = checksum(path);
        DConnection c;
        const QString error = c.open(path, "tajna");
        QVERIFY2(error.contains(expected), qPrintable(error));
        QVERIFY(!c.isOpen());
        QCOMPARE(QFileInfo::exists(path), !content.isEmpty()); // nothing created
        QCOMPARE(checksum(path), before);                       // nothing written
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), content.isEmpty() ? 0 : 1);
    }

    void readOnlyFile()
    {
        TestDatabase made;
        made.connection().close();
        QFile::setPermissions(made.path(), QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup);
        DConnection c;
        const QString error = c.open(made.path(), QString());
        QVERIFY2(error.contains("samo za citanje"), qPrintable(error));
        QVERIFY(!c.isOpen());
    }

    void lockedFile()
    {
        TestDatabase made;
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(made.path().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        DConnection c;
        const QString error = c.open(made.path(), QString());
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY2(error.contains("zauzeta"), qPrintable(error));
    }

    void statementMayOutliveItsConnection()
    {
        TestDatabase made;
        auto connection = std::make_unique<DConnection>();
        QCOMPARE(connection->open(made.path(), QString()), QString());
        DQuery query(connection.get());
        query.setSql("SELECT count(*) FROM Klijent");
        query.open();
        connection.reset();
        QVERIFY_THROWS_EXCEPTION(DbError, query.open());
    }

    void schemaToolRefusesExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("nova.mdb");
        QCOMPARE(QProcess::execute(VESTARA_INITDB, {path}), 0);
        const QByteArray before = checksum(path);
        QProcess again;
        again.start(VESTARA_INITDB, {path});
        QVERIFY(again.waitForFinished());
        QCOMPARE(again.exitCode(), 1);
        QVERIFY(again.readAllStandardError().contains("vec postoji"));
        QCOMPARE(checksum(path), before);

        DConnection c;
        QCOMPARE(c.open(path, QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
