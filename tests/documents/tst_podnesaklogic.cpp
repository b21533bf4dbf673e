// The document store: where documents lie, copies that never overwrite, and
// a replacement that never loses the document it replaces.
#include "DocumentFixture.h"
#include "data/ReadQuery.h"
#include "documents/DPodnesakLogicUnit.h"

#ifdef Q_OS_LINUX
#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace DocumentTest;
using namespace TestSupport;

namespace {

#ifdef Q_OS_LINUX
// While it lives, the calling thread obeys file permissions even when it runs
// as root (as CI may): the capabilities that override them leave its
// effective set and come back afterwards.
class ObeyPermissions
{
public:
    // Capabilities are lowered in the effective set only. The permitted set keeps them, which lets
    // the destructor raise them again.
    ObeyPermissions()
    {
        // With the version 3 header, capget fills two 32-bit data words. If it fails, the
        // constructor returns and m_dropped stays false, so nothing is lowered or restored.
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, m_saved, sizeof lowered);
        // A capability's bit lives in word cap / 32 at position cap % 32. Capability 33, for
        // example, would be bit 1 of word 1.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        m_dropped = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~ObeyPermissions()
    {
        // The saved sets are put back only when the drop took effect.
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // Header for capability version 3; pid 0 means the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

// While it lives, no file of this process grows beyond `bytes`: a write past
// it fails as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // test process.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Only the soft limit is lowered. The saved hard limit stays, so the destructor can raise
        // the soft limit again.
        const rlimit lowered{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Restores the saved limits; SIGXFSZ remains ignored.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};
#endif

// Client 12 with case 50 and its filing 345; client 1 with case 10 and filing 40.
struct Store
{
    TestDatabase db{currentEngine()};
    ProgramFolder folder;
    ReadQuery query{&db.connection()};

    Store()
    {
        addClient(db, {.id = 1, .naziv = "Prvi"});
        addClient(db, {.id = 12, .naziv = "Dvanaesti"});
        addCase(db, 1, {.id = 10, .naziv = "A"});
        addCase(db, 12, {.id = 50, .naziv = "B"});
        addFiling(db, 10, {.id = 40, .imePodneska = "x"});
        addFiling(db, 50, {.id = 345, .imePodneska = "y"});
    }
    // A filing's store looks up its client through the read query. A template's store needs only
    // the base path.
    DPodnesakLogic filing(int id) { return DPodnesakLogic::CreateForPodnesak(id, query, folder.base); }
    DPodnesakLogic sablon(int id) { return DPodnesakLogic::CreateForSablon(id, folder.base); }
};

} // namespace

class TestPodnesakLogic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Filing 345 is in case 50 of client 12. Building its store resolves client 12 and creates
    // dokumenti/12. The path uses native separators, and the read query is closed again
    // afterwards.
    void filingPathAndClientFolder()
    {
        Store s;
        const DPodnesakLogic logic = s.filing(345);
        QCOMPARE(logic.PodnesakId, 345);
        QCOMPARE(logic.KlijentId, 12);
        QCOMPARE(logic.SablonId, 0);
        QCOMPARE(logic.BasePath, s.folder.base);
        QCOMPARE(logic.GetDocumentPath(),
                 s.folder.base + QString("dokumenti/12/345.doc").replace(u'/', QDir::separator()));
        QVERIFY(QFileInfo(s.folder.path("dokumenti/12")).isDir());
        QVERIFY(!logic.DocumentExists());
        QVERIFY(!s.query.isOpen());
        // Made again, the folder is simply there; nothing else appears.
        const QStringList before = s.folder.entries();
        s.filing(345);
        QCOMPARE(s.folder.entries(), before);
    }

    // Without dokumenti the client folder is not made either. Every operation then fails, and
    // MissingFolder names dokumenti. A template's store reports sabloni only once that folder is
    // gone.
    void filingFolderNeedsTheInstallationsFolder()
    {
        Store s;
        QVERIFY(QDir(s.folder.path("dokumenti")).removeRecursively());
        const DPodnesakLogic logic = s.filing(345);
        QVERIFY(!s.folder.exists("dokumenti")); // one level only: never dokumenti/ itself
        QVERIFY(!logic.DocumentExists());
        QVERIFY(!logic.CopyFromSablon(0));
        QCOMPARE(logic.MissingFolder(), s.folder.path("dokumenti"));
        QCOMPARE(s.sablon(7).MissingFolder(), QString());
        QVERIFY(QDir(s.folder.path("sabloni")).removeRecursively());
        QCOMPARE(s.sablon(7).MissingFolder(), s.folder.path("sabloni"));
    }

    // An unknown filing resolves to client 0 and an empty path, every operation fails, and no
    // folder appears.
    void aFilingNotStoredHasNoDocument()
    {
        Store s;
        const QStringList before = s.folder.entries();
        const DPodnesakLogic logic = s.filing(999);
        QCOMPARE(logic.KlijentId, 0);
        QVERIFY(logic.GetDocumentPath().isEmpty());
        QVERIFY(!logic.DocumentExists());
        QVERIFY(!logic.CopyFromSablon(0));
        QVERIFY(!logic.AttachDocument(s.folder.path("sabloni/0.doc")));
        QCOMPARE(s.folder.entries(), before); // no folder "0" for a client it does not know
    }

    // A template's store creates nothing, and DocumentExists needs a regular file under that name.
    void templatePathsTouchNothing()
    {
        Store s;
        const QStringList before = s.folder.entries();
        const DPodnesakLogic seven = s.sablon(7);
        QCOMPARE(seven.SablonId, 7);
        QCOMPARE(seven.PodnesakId, 0);
        QCOMPARE(seven.GetDocumentPath(), s.folder.base + QString("sabloni/7.doc").replace(u'/', QDir::separator()));
        QVERIFY(!seven.DocumentExists());
        QCOMPARE(s.folder.entries(), before);
        // A folder of that name is not a document.
        QDir(s.folder.path("sabloni")).mkdir("7.doc");
        QVERIFY(!seven.DocumentExists());
        QDir(s.folder.path("sabloni")).rmdir("7.doc");
        writeFile(s.folder.path("sabloni/7.doc"), "sedam");
        QVERIFY(seven.DocumentExists());
        // Template 0 is the blank document the fixture puts in sabloni.
        QVERIFY(s.sablon(0).DocumentExists()); // the blank document
    }

    void copiesNeverOverwrite()
    {
        Store s;
        writeFile(s.folder.path("sabloni/7.doc"), "sedam");
        const DPodnesakLogic filing = s.filing(345);

        // The first copy fills an empty place. A second copy over an existing document returns
        // false and leaves both files as they were.
        QVERIFY(filing.CopyFromSablon(0));
        QCOMPARE(readFile(filing.GetDocumentPath()), Blank);
        QVERIFY(!filing.CopyFromSablon(7));
        QCOMPARE(readFile(filing.GetDocumentPath()), Blank);
        QCOMPARE(readFile(s.folder.path("sabloni/7.doc")), QByteArray("sedam"));

        // CopyToSablon refuses an existing template id but fills a free one.
        QVERIFY(!filing.CopyToSablon(7));
        QCOMPARE(readFile(s.folder.path("sabloni/7.doc")), QByteArray("sedam"));
        QCOMPARE(readFile(filing.GetDocumentPath()), Blank);
        QVERIFY(filing.CopyToSablon(8));
        QCOMPARE(readFile(s.folder.path("sabloni/8.doc")), Blank);

        // A missing template: no copy, no document.
        const DPodnesakLogic other = s.filing(40);
        // With template 9 absent, filing 40 gets no document, and with no document there is
        // nothing to copy to template 10.
        QVERIFY(!other.CopyFromSablon(9));
        QVERIFY(!other.DocumentExists());
        QVERIFY(!other.CopyToSablon(10)); // nothing to copy
        QVERIFY(!s.folder.exists("sabloni/10.doc"));
    }

    // A document keeps the suffix of what it was copied from, and every
    // operation finds a record's document by its id whatever the suffix.
    void documentsKeepTheirSuffix()
    {
        Store s;
        writeFile(s.folder.path("sabloni/9.docx"), "docx sablon");
        writeFile(s.folder.path("sabloni/11.odt"), "odt sablon");
        // SablonPath finds template 9 by its id even though its suffix is .docx.
        QCOMPARE(DPodnesakLogic::SablonPath(s.folder.base, 9), s.folder.path("sabloni/9.docx"));
        QVERIFY(s.sablon(11).DocumentExists());

        const DPodnesakLogic filing = s.filing(345);
        QVERIFY(filing.CopyFromSablon(9));
        QCOMPARE(filing.GetDocumentPath(), s.folder.path("dokumenti/12/345.docx"));
        QVERIFY(filing.DocumentExists());
        // The existence check goes by id, so the .docx document blocks a .doc copy.
        QVERIFY(!filing.CopyFromSablon(0)); // a document of another suffix is there
        QVERIFY(!s.folder.exists("dokumenti/12/345.doc"));
        QVERIFY(!filing.CopyToSablon(11)); // template 11 has its .odt
        QVERIFY(filing.CopyToSablon(12));
        QCOMPARE(readFile(s.folder.path("sabloni/12.docx")), QByteArray("docx sablon"));
        QVERIFY(!s.folder.exists("sabloni/12.doc"));
        // A template made from another keeps that one's suffix, and its fields.
        QVERIFY(s.sablon(13).CopyFromSablon(11));
        QCOMPARE(readFile(s.folder.path("sabloni/13.odt")), QByteArray("odt sablon"));
        // A .doc template is copied as before, whatever values are at hand.
        QVERIFY(s.filing(40).FillFromSablon(0, {{"Danas", "15.12.2026."}}).ok);
        QCOMPARE(readFile(s.folder.path("dokumenti/1/40.doc")), Blank);
    }

    // The attached copy takes the chosen file's suffix in lower case when it is doc, docx or odt,
    // and .doc otherwise. For example, SPOLJA.ODT gives 345.odt and beleske.txt gives 345.doc.
    void attachTakesTheChosenFilesSuffix_data()
    {
        QTest::addColumn<QString>("existing"); // the filing's document before, in dokumenti/12
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("after");
        QTest::newRow("a .docx over a .doc") << "345.doc"
                                             << "spolja.docx"
                                             << "345.docx";
        QTest::newRow("suffix in capitals") << "345.doc"
                                            << "SPOLJA.ODT"
                                            << "345.odt";
        QTest::newRow("a .doc over an .odt") << "345.odt"
                                             << "spolja.doc"
                                             << "345.doc";
        QTest::newRow("any other file is the .doc") << "345.docx"
                                                    << "beleske.txt"
                                                    << "345.doc";
        QTest::newRow("no document yet") << ""
                                         << "spolja.odt"
                                         << "345.odt";
    }

    void attachTakesTheChosenFilesSuffix()
    {
        QFETCH(QString, existing);
        QFETCH(QString, chosen);
        QFETCH(QString, after);
        Store s;
        if (!existing.isEmpty())
            writeFile(s.folder.path("dokumenti/12/" + existing), "stari");
        writeFile(s.folder.path(chosen), "novi");
        const DPodnesakLogic filing = s.filing(345);
        QVERIFY(filing.AttachDocument(s.folder.path(chosen)));
        // A single entry remains, so an old document with another suffix was removed.
        QCOMPARE(QDir(s.folder.path("dokumenti/12")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{after}); // one document: the old one of another suffix is gone
        QCOMPARE(readFile(filing.GetDocumentPath()), QByteArray("novi"));
        QCOMPARE(filing.GetDocumentPath(), s.folder.path("dokumenti/12/" + after));
    }

    // The installation the build puts beside the program: an empty dokumenti/
    // and the blank document, a Word 97 file (an OLE compound document).
    void theBlankDocumentBesideTheProgram()
    {
        // Checks the folders the build places beside the test executable.
        const QDir program(QCoreApplication::applicationDirPath());
        QVERIFY(QFileInfo(program.filePath("dokumenti")).isDir());
        const QByteArray blank = readFile(program.filePath("sabloni/0.doc"));
        QVERIFY(blank.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
        // The installed blank document must match the one kept in the source tree's resources.
        QCOMPARE(blank, readFile(QStringLiteral(VESTARA_SOURCE_DIR "/resources/documents/0.doc")));
    }

    void attachReplacesTheDocument()
    {
        Store s;
        const DPodnesakLogic filing = s.filing(345);
        const QString outside = s.folder.path("spolja.doc");
        writeFile(outside, QByteArray(200000, 'n')); // more than one buffer
        QVERIFY(filing.AttachDocument(outside));     // no document yet
        QCOMPARE(readFile(filing.GetDocumentPath()), QByteArray(200000, 'n'));

        writeFile(outside, "drugi");
        QVERIFY(filing.AttachDocument(outside));
        QCOMPARE(readFile(filing.GetDocumentPath()), QByteArray("drugi"));
        // The source file is copied, not moved.
        QCOMPARE(readFile(outside), QByteArray("drugi"));
        // Nothing left beside it.
        QCOMPARE(QDir(s.folder.path("dokumenti/12")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"345.doc"});
        // A template's document, from a file of any type.
        writeFile(s.folder.path("beleske.txt"), "tekst");
        // A template's store also accepts a file of any type and stores it as .doc.
        QVERIFY(s.sablon(7).AttachDocument(s.folder.path("beleske.txt")));
        QCOMPARE(readFile(s.folder.path("sabloni/7.doc")), QByteArray("tekst"));
    }

    // A nonempty barrier selects a Linux setup. Result is true only when the source is the
    // document itself, which counts as attached without a change.
    void attachFailuresKeepTheDocument_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("barrier");
        QTest::addColumn<bool>("result");
        QTest::newRow("missing source") << "nema.doc"
                                        << "" << false;
        QTest::newRow("a folder as source") << "dokumenti"
                                            << "" << false;
        QTest::newRow("unreadable source") << "zakljucan.doc"
                                           << "unreadable" << false;
        QTest::newRow("the document itself") << "dokumenti/12/345.doc"
                                             << "" << true;
        QTest::newRow("the document by another path") << "dokumenti/12/../12/345.doc"
                                                      << "" << true;
        QTest::newRow("read-only folder") << "spolja.doc"
                                          << "read-only" << false;
        QTest::newRow("full disk") << "spolja.doc"
                                   << "full" << false;
    }

    void attachFailuresKeepTheDocument()
    {
        QFETCH(QString, source);
        QFETCH(QString, barrier);
        QFETCH(bool, result);
        Store s;
        const DPodnesakLogic filing = s.filing(345);
        writeFile(filing.GetDocumentPath(), "stari dokument");
        // 100000 bytes exceed the 4096-byte size limit of the "full" row.
        writeFile(s.folder.path("spolja.doc"), QByteArray(100000, 'n'));
        writeFile(s.folder.path("zakljucan.doc"), "tajna");
        const QString folder = s.folder.path("dokumenti/12");
        // Snapshot taken so the final check can spot any temporary file left behind.
        const QStringList before = s.folder.entries();

        bool attached = false;
        if (barrier.isEmpty()) {
            attached = filing.AttachDocument(s.folder.path(source));
        } else {
#ifdef Q_OS_LINUX
            // Every barrier row strips all permissions from zakljucan.doc, but only "unreadable"
            // uses it as the source.
            QFile::setPermissions(s.folder.path("zakljucan.doc"), {});
            if (barrier == "read-only")
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
            {
                // Capabilities are lowered only inside this scope: the probes and the attach.
                ObeyPermissions obey;
                // The probes skip a row when the barrier does not hold for this process, since the
                // row would then prove nothing.
                if (barrier == "unreadable" && QFile(s.folder.path(source)).open(QIODevice::ReadOnly))
                    QSKIP("this system lets the test read a file without permission");
                if (barrier == "read-only" && QFile(folder + "/probe").open(QIODevice::WriteOnly))
                    QSKIP("this system lets the test write into a read-only folder");
                if (barrier == "full") {
                    // The limit is lifted when this scope ends, before the result is checked.
                    FileSizeLimit limit(4096);
                    attached = filing.AttachDocument(s.folder.path(source));
                } else {
                    attached = filing.AttachDocument(s.folder.path(source));
                }
            }
            // Undoes both barriers, giving the folder its write bit back and the locked file read
            // and write.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(s.folder.path("zakljucan.doc"), QFile::ReadOwner | QFile::WriteOwner);
#else
            QSKIP("file barriers are set up on Linux only");
#endif
        }
        QCOMPARE(attached, result);
        QCOMPARE(readFile(filing.GetDocumentPath()), QByteArray("stari dokument"));
        QCOMPARE(s.folder.entries(), before); // no temporary file left behind
    }

    // The lock file an office suite keeps beside a document it has open;
    // Word's keeps at most the last six characters of a long base name.
    void aDocumentOpenElsewhereIsNotReplaced_data()
    {
        QTest::addColumn<int>("filing");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("openElsewhere");
        QTest::newRow("LibreOffice") << 345 << ".~lock.345.doc#" << true;
        QTest::newRow("Word") << 345 << "~$345.doc" << true;
        QTest::newRow("Word, a long name") << 12345678 << "~$345678.doc" << true;
        QTest::newRow("another document's lock") << 345 << ".~lock.3456.doc#" << false;
    }

    void aDocumentOpenElsewhereIsNotReplaced()
    {
        QFETCH(int, filing);
        QFETCH(QString, lock);
        QFETCH(bool, openElsewhere);
        Store s;
        // Filing 12345678 goes in case 50 too, so its document also lies in dokumenti/12.
        addFiling(s.db, 50, {.id = 12345678});
        const DPodnesakLogic logic = s.filing(filing);
        writeFile(logic.GetDocumentPath(), "stari dokument");
        writeFile(s.folder.path("dokumenti/12/" + lock), "zakljucao ga je drugi program");
        writeFile(s.folder.path("spolja.doc"), "novi");
        // LockFile returns the path of a matching lock file, or an empty string when none matches.
        QCOMPARE(logic.LockFile(), openElsewhere ? s.folder.path("dokumenti/12/" + lock) : QString());
        QCOMPARE(logic.AttachDocument(s.folder.path("spolja.doc")), !openElsewhere);
        QCOMPARE(readFile(logic.GetDocumentPath()), openElsewhere ? QByteArray("stari dokument") : QByteArray("novi"));
    }
};

QTEST_MAIN(TestPodnesakLogic)
#include "tst_podnesaklogic.moc"
