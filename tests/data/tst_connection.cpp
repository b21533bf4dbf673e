// Opening the office database, and making an empty one with the schema tool.
#include "Records.h"
#include "Schema.h"
#include "TestSupport.h"
#include "data/DatabaseConnection.h"
#include "data/DbError.h"
#include "data/ReadQuery.h"
#include "data/RowSet.h"

#include <QProcess>
#include <QtTest>
#include <filesystem>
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

    // Most of what is checked here is the file under the connection (its
    // permissions, damage, locks, replacement) and the schema tool's file:
    // those tests have no engine rows and run on SQLite; the two that
    // concern both engines name them in their rows.

private slots:

    void opensTheSchemaToolsDatabase_data() { addEngineRows(Engines::Both); }
    void opensTheSchemaToolsDatabase()
    {
        TestDatabase db(rowEngine());
        QVERIFY(db.connection().isOpen());
        QVERIFY(db.connection().connectionString().endsWith(db.path() + ";"));
        QVERIFY(!db.connection().connectionString().contains("Password"));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("expected");
        QByteArray access(64, '\0');
        access.replace(4, 15, "Standard Jet DB");
        QTest::newRow("missing file") << QByteArray() << "ne postoji";
        QTest::newRow("older Access file") << access << "Access";
        QTest::newRow("text file") << QByteArray("ime;prezime\n") << "nije baza podataka programa";
    }

    void refusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("vestara.mdb");
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QByteArray before = checksum(path);
        DatabaseConnection c;
        const QString error = c.open(path, "tajna");
        QVERIFY2(error.contains(expected), qPrintable(error));
        QVERIFY(!c.isOpen());
        QCOMPARE(QFileInfo::exists(path), !content.isEmpty()); // nothing created
        QCOMPARE(checksum(path), before);                      // nothing written
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), content.isEmpty() ? 0 : 1);
    }

    void readOnlyFile()
    {
        TestDatabase made;
        made.connection().close();
        QFile::setPermissions(made.path(), QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup);
        DatabaseConnection c;
        const QString error = c.open(made.path(), QString());
        QVERIFY2(error.contains("samo za citanje"), qPrintable(error));
        QVERIFY(!c.isOpen());
    }

    // Root may write anywhere, so the folder's bits are checked as the
    // file's are. A journal that cannot be made (here its name leads
    // nowhere) is found by a write that is rolled back.
    void readOnlyFolder_data()
    {
        QTest::addColumn<bool>("blockJournal");
        QTest::newRow("folder without write permission") << false;
        QTest::newRow("journal cannot be made") << true;
    }

    void readOnlyFolder()
    {
        QFETCH(bool, blockJournal);
        TestDatabase made;
        made.connection().close();
        const QByteArray before = checksum(made.path());
        const QFile::Permissions folderPermissions = QFileInfo(made.folder()).permissions();
        if (blockJournal)
            QVERIFY(QFile::link(QDir(made.folder()).filePath("nema/nista"), made.path() + "-journal"));
        else
            QVERIFY(QFile::setPermissions(made.folder(),
                                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser));
        const QStringList entries = QDir(made.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        DatabaseConnection c;
        const QString error = c.open(made.path(), QString());
        QFile::setPermissions(made.folder(), folderPermissions);
        QVERIFY2(error.contains("samo za citanje"), qPrintable(error));
        QVERIFY(error.contains(QDir::toNativeSeparators(made.folder())));
        QVERIFY(!c.isOpen());
        QCOMPARE(checksum(made.path()), before);
        QCOMPARE(QDir(made.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    }

    // A damaged file says so, with the way back to a copy; the engine's
    // own words only beneath.
    void damagedFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("truncated copy") << "truncate";
        QTest::newRow("schema page overwritten") << "schema";
    }

    void damagedFile()
    {
        QFETCH(QString, damage);
        TestDatabase made;
        const qint64 pageSize = made.scalar("PRAGMA page_size");
        made.connection().close();
        {
            QFile f(made.path());
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (damage == "truncate") {
                QVERIFY(f.size() > 3 * pageSize);
                QVERIFY(f.resize(2 * pageSize));
            } else {
                f.seek(100); // past the file header, into the schema table's page
                f.write(QByteArray(400, '\xA5'));
            }
        }
        const QByteArray before = checksum(made.path());
        DatabaseConnection c;
        const QString error = c.open(made.path(), QString());
        QVERIFY2(error.contains("ostecena"), qPrintable(error));
        QVERIFY(error.contains(QDir::toNativeSeparators(QDir(made.folder()).filePath("rezervne_kopije"))));
        QVERIFY(!error.contains("malformed"));
        QVERIFY2(c.errorDetail().contains("malformed"), qPrintable(c.errorDetail()));
        QVERIFY(!c.isOpen());
        QCOMPARE(checksum(made.path()), before);
    }

    // A page damaged while the program runs shows up on the statement that reads it.
    void pageDamagedLater()
    {
        TestDatabase made;
        addClient(made, {.ime = "Ana", .prezime = "Peric"});
        const qint64 page = made.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Klijent'");
        const qint64 pageSize = made.scalar("PRAGMA page_size");
        made.connection().close();
        {
            QFile f(made.path());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek((page - 1) * pageSize);
            f.write(QByteArray(int(pageSize), '\xA5'));
        }
        DatabaseConnection c;
        QCOMPARE(c.open(made.path(), QString()), QString());
        ReadQuery query(&c);
        query.setSql("SELECT Ime FROM Klijent");
        try {
            query.open();
            QFAIL("a damaged page was read without an error");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains("ostecena"), qPrintable(error.message()));
            QVERIFY(error.message().contains("rezervne_kopije"));
            QVERIFY2(error.detail().contains("malformed"), qPrintable(error.detail()));
            QCOMPARE(error.code() & 0xff, SQLITE_CORRUPT);
        }
    }

    void lockedFile()
    {
        TestDatabase made;
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(made.path().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        DatabaseConnection c;
        const QString error = c.open(made.path(), QString());
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY2(error.contains("zauzeta"), qPrintable(error));
    }

    // The file deleted or replaced while the connection is open: a write is
    // refused with the message and goes into no file, a read goes on from
    // the file still open, and a copy put back at the path takes over.
    void fileDeletedOrReplacedWhileOpen_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::newRow("deleted") << QString();
        QTest::newRow("a text file in its place") << "text";
        QTest::newRow("a database of another program in its place") << "foreign";
    }

    void fileDeletedOrReplacedWhileOpen()
    {
        QFETCH(QString, replacement);
        TestDatabase made;
        addClient(made, {.ime = "Ana", .prezime = "Peric"});
        const QString path = made.path();
        const QString copy = made.folder() + "/kopija.mdb";
        const QString opened = made.folder() + "/otvorena.mdb"; // the opened file, still reachable for the check
        QVERIFY(QFile::copy(path, copy));
        std::filesystem::create_hard_link(QFile::encodeName(path).toStdString(),
                                          QFile::encodeName(opened).toStdString());
        QVERIFY(QFile::remove(path));
        if (replacement == "text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ime;prezime\n");
        } else if (replacement == "foreign") {
            sqlite3 *other = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
            QCOMPARE(sqlite3_exec(other, "CREATE TABLE t(x)", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        }
        const QByteArray openedBefore = checksum(opened);
        const QByteArray atPathBefore = checksum(path);

        ReadQuery insert(&made.connection());
        insert.setSql("INSERT INTO Klijent (Ime, Prezime) VALUES ('Bora', 'Ilic')");
        try {
            insert.exec();
            QFAIL("the write went through");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains("obrisana ili zamenjena"), qPrintable(error.message()));
            QVERIFY(error.message().contains(QDir::toNativeSeparators(path)));
            QVERIFY2(!error.detail().isEmpty(), "the reason the file at the path will not do");
        }
        QCOMPARE(checksum(opened), openedBefore);
        QCOMPARE(checksum(path), atPathBefore);

        ReadQuery count(&made.connection());
        count.setSql("SELECT count(*) FROM Klijent");
        count.open();
        QCOMPARE(count.value(0).toInt(), 1);

        QFile::remove(path);
        QVERIFY(QFile::copy(copy, path));
        insert.exec();
        count.open();
        QCOMPARE(count.value(0).toInt(), 2);
        QCOMPARE(made.connection().path(), path);
        QCOMPARE(checksum(opened), openedBefore);
        QVERIFY(checksum(path) != checksum(copy)); // the write went into the copy put back
    }

    // A row read, then another file put under the connection: another
    // office's database renamed over it, or an older copy of the same
    // database written over the same file in place. Saving the row would write
    // its values into whatever record has its key there. The save is refused,
    // goes into no file, and the values typed stay; read again, it saves.
    void aSaveAfterTheFileWasReplacedIsRefused_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("another database renamed over") << false;
        QTest::newRow("an older copy written over in place") << true;
    }
    void aSaveAfterTheFileWasReplacedIsRefused()
    {
        QFETCH(bool, inPlace);
        TestDatabase made;
        const QString other = made.folder() + "/druga.mdb";
        if (inPlace) {
            addClient(made, {.id = 1, .naziv = "Drugi klijent"});
            QVERIFY(QFile::copy(made.path(), other)); // the older copy
            made.exec("DELETE FROM Klijent; INSERT INTO Klijent (ID_Klijenta, Naziv) VALUES (1, 'Ana')");
        } else {
            addClient(made, {.id = 1, .naziv = "Ana"});
            QCOMPARE(Schema::createDatabase(other), QString());
            sqlite3 *raw = nullptr;
            sqlite3_open(QFile::encodeName(other).constData(), &raw);
            sqlite3_exec(raw, "INSERT INTO Klijent (ID_Klijenta, Naziv) VALUES (1, 'Drugi klijent')", nullptr, nullptr,
                         nullptr);
            sqlite3_close(raw);
        }

        RowSet row(&made.connection());
        row.setSql("SELECT * FROM Klijent WHERE ID_Klijenta=1");
        row.open();
        row.edit();
        row.setValue("Naziv", "Ana Petrovic");
        if (inPlace) {
            QFile source(other);
            QVERIFY(source.open(QIODevice::ReadOnly));
            QFile target(made.path());
            QVERIFY(target.open(QIODevice::ReadWrite)); // the same file, written over
            target.write(source.readAll());
        } else {
            QVERIFY(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(made.path()).constData()) == 0);
        }
        const QByteArray before = checksum(made.path());
        try {
            row.post();
            QFAIL("the save went through");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains("zamenjena"), qPrintable(error.message()));
        }
        QVERIFY(row.isEditing());
        QCOMPARE(row.value("Naziv").toString(), QString("Ana Petrovic"));
        QCOMPARE(checksum(made.path()), before);

        RowSet again(&made.connection());
        again.setSql("SELECT * FROM Klijent WHERE ID_Klijenta=1");
        again.open();
        QCOMPARE(again.value("Naziv").toString(), QString("Drugi klijent"));
        again.edit();
        again.setValue("Napomena", "procitano iz nove baze");
        QVERIFY(again.post());
    }

    void statementMayOutliveItsConnection_data() { addEngineRows(Engines::Both); }
    void statementMayOutliveItsConnection()
    {
        TestDatabase made(rowEngine());
        auto connection = std::make_unique<DatabaseConnection>();
        QCOMPARE(connection->open(made.path(), QString()), QString());
        ReadQuery query(connection.get());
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

        DatabaseConnection c;
        QCOMPARE(c.open(path, QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
