/*
 * Tests the reader of version resources in executable images. ReadFileVersionInfo takes a path and
 * ReadVersionInfoFromImage takes the bytes; both fill a TFileVersionInfo with text fields and
 * flags and return whether a resource was found. FileTypeText and FileFlagSet are checked on their
 * own, with a FixedFileInfo built by hand. The helpers load fixture files, list every text and
 * flag field for comparison and emptiness checks, and patch fixture bytes in place to build edge
 * cases. The last two tests read every prefix of each fixture and thousands of randomly damaged
 * copies.
 */
#include "shell/FileVersionInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {
// VESTARA_TEST_DATA has to be a string literal, because the compiler joins it to the folder name
// inside QStringLiteral.
QString fixture(const char *name) { return QStringLiteral(VESTARA_TEST_DATA "/versioninfo/") + QLatin1String(name); }

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A missing fixture aborts the whole run, since every test that uses one depends on its bytes.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return file.readAll();
}

// Lists all thirteen text fields in a fixed order, so two results compare as one list. FileType is
// left out because a failed read still fills it in.
QStringList texts(const TFileVersionInfo &i)
{
    return {i.CompanyName,     i.FileDescription,  i.FileVersion, i.InternalName,   i.LegalCopyright,
            i.LegalTradeMarks, i.OriginalFileName, i.ProductName, i.ProductVersion, i.Comments,
            i.SpecialBuildStr, i.PrivateBuildStr,  i.FileFunction};
}

// Lists the six flags in the same order used by the expected lists in the tests.
QList<bool> flags(const TFileVersionInfo &i)
{
    return {i.DebugBuild, i.PreRelease, i.SpecialBuild, i.PrivateBuild, i.Patched, i.InfoInferred};
}

// True when every listed text is empty and no flag is set. FileType is not considered.
bool isEmpty(const TFileVersionInfo &i)
{
    for (const QString &t : texts(i))
        if (!t.isEmpty())
            return false;
    return !flags(i).contains(true);
}

// Widens Latin-1 text to the UTF-16 bytes QString holds, two per character, with no terminator.
// For example, "ab" gives four bytes.
QByteArray utf16(const char *text)
{
    const QString s = QString::fromLatin1(text);
    return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
}

// Every occurrence of `from` in `bytes` replaced by `to` (same length); how many there were.
int patch(QByteArray &bytes, const QByteArray &from, const QByteArray &to)
{
    // bytes.replace overwrites to.size() bytes at each match, so the array keeps its length. The
    // next search starts one byte past the match, and each match adds one to the count.
    int count = 0;
    for (qsizetype at = bytes.indexOf(from); at >= 0; at = bytes.indexOf(from, at + 1), ++count)
        bytes.replace(at, to.size(), to);
    return count;
}

// A FixedFileInfo carrying the type and subtype pair that FileTypeText is tested on.
FixedFileInfo fixedOf(quint32 type, quint32 subtype)
{
    FixedFileInfo f;
    f.dwFileType = type;
    f.dwFileSubtype = subtype;
    return f;
}
} // namespace

class TstFileVersionInfo : public QObject
{
    Q_OBJECT
private slots:
    void programFixture();
    void libraryFixtureWithoutComments();
    void fileTypeText_data();
    void fileTypeText();
    void flagNeedsMaskAndFlags();
    void notAProgram();
    void translationNamingAMissingTable();
    void stringEntriesOfTypeZero();
    void everyTruncationIsEmptyOrComplete();
    void corruptedBytesNeverCrash();
};

void TstFileVersionInfo::programFixture()
{
    TFileVersionInfo info;
    // The fixture holds two string tables, and CompanyName must come from the one chosen by the
    // translation list.
    QVERIFY(ReadFileVersionInfo(fixture("versioninfo64.exe"), info));
    QVERIFY(!info.FileType.isEmpty());
    QVERIFY(info.FileType.size() <= 80);
    QCOMPARE(info.CompanyName, QStringLiteral("Advokatska kancelarija Đorđević")); // not the second table
    QCOMPARE(info.FileDescription, QStringLiteral("Probni program"));
    QCOMPARE(info.FileVersion, QStringLiteral("2.5.0.17"));
    QCOMPARE(info.InternalName, QStringLiteral("proba"));
    QCOMPARE(info.LegalCopyright, QStringLiteral("(c) 2024 Kancelarija"));
    QCOMPARE(info.LegalTradeMarks, QString());
    QCOMPARE(info.OriginalFileName, QStringLiteral("proba.exe"));
    QCOMPARE(info.ProductName, QStringLiteral("Proba"));
    QCOMPARE(info.ProductVersion, QStringLiteral("2.5"));
    QCOMPARE(info.Comments, QStringLiteral("Samo za testove"));
    QCOMPARE(info.SpecialBuildStr, QStringLiteral("posebno izdanje"));
    QCOMPARE(info.PrivateBuildStr, QString());
    QCOMPARE(info.FileFunction, QStringLiteral("Application"));
    // mask 0x2F, flags 0x32: pre-release and special build; 0x10 is outside the mask.
    QCOMPARE(flags(info), (QList<bool>{false, true, true, false, false, false}));
}

void TstFileVersionInfo::libraryFixtureWithoutComments()
{
    TFileVersionInfo info;
    QVERIFY(ReadFileVersionInfo(fixture("versioninfo32.dll"), info));
    QCOMPARE(info.FileFunction, QStringLiteral("Sound Driver"));
    QCOMPARE(info.Comments, QString());
    QCOMPARE(info.ProductName, QStringLiteral("Proba"));
}

void TstFileVersionInfo::fileTypeText_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<uint>("subtype");
    QTest::addColumn<QString>("text");
    // For types other than driver, font and virtual device, the subtype is ignored: unknown with
    // 7, application with 99 and static library with 3 all give the plain name.
    QTest::newRow("unknown") << 0u << 7u << "Unknown";
    QTest::newRow("application") << 1u << 99u << "Application";
    QTest::newRow("dll") << 2u << 0u << "DLL";
    const char *drivers[] = {"Unknown Driver",    "Printer Driver", "Keyboard Driver",      "Language Driver",
                             "Display Driver",    "Mouse Driver",   "Network Driver",       "System Driver",
                             "InstallableDriver", "Sound Driver",   "Communications Driver"};
    // Driver subtypes 0 to 10 each have a name, while 11, past the eleven names, gives empty text.
    for (uint i = 0; i < 11; ++i)
        QTest::addRow("driver %u", i) << 3u << i << drivers[i];
    QTest::newRow("driver 11") << 3u << 11u << "";
    const char *fonts[] = {"Unknown Font", "Raster Font", "Vector Font", "Truetype Font"};
    // Font subtypes 0 to 3 have names, while 4 gives empty text.
    for (uint i = 0; i < 4; ++i)
        QTest::addRow("font %u", i) << 4u << i << fonts[i];
    QTest::newRow("font 4") << 4u << 4u << "";
    // A virtual device shows its subtype as eight upper-case hex digits, so 255 becomes 000000FF.
    QTest::newRow("virtual device 255") << 5u << 255u << "Virtual Defice Identifier = 000000FF";
    QTest::newRow("virtual device large") << 5u << 0xABCDEF12u << "Virtual Defice Identifier = ABCDEF12";
    // Type 6, between known types, and type 8, past them, both give empty text.
    QTest::newRow("type 6") << 6u << 0u << "";
    QTest::newRow("static library") << 7u << 3u << "Static-link Library";
    QTest::newRow("type 8") << 8u << 0u << "";
}

void TstFileVersionInfo::fileTypeText()
{
    QFETCH(uint, type);
    QFETCH(uint, subtype);
    QFETCH(QString, text);
    QCOMPARE(FileTypeText(fixedOf(type, subtype)), text);
}

void TstFileVersionInfo::flagNeedsMaskAndFlags()
{
    FixedFileInfo f;
    f.dwFileFlagsMask = VS_FF_DEBUG | VS_FF_PATCHED;
    f.dwFileFlags = VS_FF_DEBUG | VS_FF_PRERELEASE;
    // A flag counts only when it is both in dwFileFlagsMask and set in dwFileFlags.
    QVERIFY(FileFlagSet(f, VS_FF_DEBUG));
    QVERIFY(!FileFlagSet(f, VS_FF_PRERELEASE)); // set, but outside the mask
    QVERIFY(!FileFlagSet(f, VS_FF_PATCHED));    // in the mask, but not set
}

void TstFileVersionInfo::notAProgram()
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("beleska.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text starts with the MZ signature of an executable but is not a valid image.
    file.write("MZ nije program");
    file.close();

    TFileVersionInfo info;
    // These stale values must be cleared by the failed read, not left in place.
    info.CompanyName = QStringLiteral("staro");
    info.Patched = true;
    QVERIFY(!ReadFileVersionInfo(text, info));
    QVERIFY(isEmpty(info));
    // FileType is still filled in when nothing is found.
    QVERIFY(!info.FileType.isEmpty());

    QVERIFY(!ReadFileVersionInfo(dir.filePath(QStringLiteral("nema.exe")), info));
    QVERIFY(isEmpty(info));
    QVERIFY(!ReadFileVersionInfo(QCoreApplication::applicationFilePath(), info)); // a Linux program
    QVERIFY(isEmpty(info));

    // Empty bytes must be rejected without reading past them.
    QVERIFY(!ReadVersionInfoFromImage(QByteArray(), info));
}

void TstFileVersionInfo::translationNamingAMissingTable()
{
    const QByteArray whole = bytesOf(fixture("versioninfo64.exe"));
    const QByteArray translation("\x1A\x08\xE2\x04\x09\x04\xB0\x04", 8); // 081A/1250, 0409/1200

    // The first pair names no table, the second does: the second one's table.
    QByteArray secondPair = whole;
    // Each patch must hit exactly one place, or the fixture is not what the test assumes. The
    // first pair's code page now names a table the file lacks, so the reader must move on to the
    // second pair. The second pair's table is recognised by its CompanyName and its missing
    // ProductName.
    QCOMPARE(patch(secondPair, translation, QByteArray("\x1A\x08\xB0\x04\x09\x04\xB0\x04", 8)), 1);
    TFileVersionInfo info;
    QVERIFY(ReadVersionInfoFromImage(secondPair, info));
    QCOMPARE(info.CompanyName, QStringLiteral("Wrong table"));
    QCOMPARE(info.ProductName, QString());

    // No pair names a table the file has (a launcher that names 040904B0 and
    // holds 080904B0): the first table, not empty strings.
    QByteArray noneNamed = whole;
    // The first table's key is renamed and both pairs now name a table the file does not hold.
    // With no pair matching, the reader falls back to the first table in the file.
    QCOMPARE(patch(noneNamed, utf16("081A04E2"), utf16("080904B0")), 1);
    QCOMPARE(patch(noneNamed, translation, QByteArray("\x09\x04\xE4\x04\x09\x04\xE4\x04", 8)), 1);
    QVERIFY(ReadVersionInfoFromImage(noneNamed, info));
    QCOMPARE(info.CompanyName, QStringLiteral("Advokatska kancelarija Đorđević"));
    QCOMPARE(info.SpecialBuildStr, QStringLiteral("posebno izdanje"));
    QCOMPARE(info.FileFunction, QStringLiteral("Application"));
}

void TstFileVersionInfo::stringEntriesOfTypeZero()
{
    const QByteArray whole = bytesOf(fixture("versioninfo64.exe"));
    TFileVersionInfo expected;
    QVERIFY(ReadVersionInfoFromImage(whole, expected));

    // The type word sits just before each entry's key.
    QByteArray typeZero = whole;
    for (const char *name : {"CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                             "OriginalFilename", "ProductName", "ProductVersion", "Comments", "SpecialBuild"}) {
        // Adding the UTF-16 terminator limits the search to complete keys.
        const QByteArray key = utf16(name) + QByteArray(2, '\0');
        for (qsizetype at = typeZero.indexOf(key); at >= 0; at = typeZero.indexOf(key, at + 1)) {
            // The word before each key must read 1, stored low byte first. Clearing that byte
            // makes it 0.
            QCOMPARE(typeZero.mid(at - 2, 2), QByteArray("\x01\x00", 2));
            typeZero[at - 2] = 0;
        }
    }
    TFileVersionInfo info;
    QVERIFY(ReadVersionInfoFromImage(typeZero, info));
    // Entries whose type word is 0 must still be read as text, so every field matches the
    // unpatched read.
    QCOMPARE(texts(info), texts(expected));
    QCOMPARE(info.CompanyName, QStringLiteral("Advokatska kancelarija Đorđević"));
}

void TstFileVersionInfo::everyTruncationIsEmptyOrComplete()
{
    for (const char *name : {"versioninfo64.exe", "versioninfo32.dll"}) {
        const QByteArray whole = bytesOf(fixture(name));
        TFileVersionInfo complete;
        QVERIFY(ReadVersionInfoFromImage(whole, complete));
        // Every prefix from zero bytes up to one byte short of the whole file is read. Each must
        // give either the complete result or nothing at all, never a mix of found and missing
        // fields.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            TFileVersionInfo info;
            const bool found = ReadVersionInfoFromImage(whole.left(length), info);
            // Being found is not enough: a prefix that reports success must also match every text
            // and flag of the whole file.
            const bool asWhole = found && texts(info) == texts(complete) && flags(info) == flags(complete);
            if (!asWhole && !isEmpty(info))
                QFAIL(qPrintable(QStringLiteral("%1 cut at %2 gives partial fields").arg(name).arg(length)));
        }
    }
}

void TstFileVersionInfo::corruptedBytesNeverCrash()
{
    const QByteArray whole = bytesOf(fixture("versioninfo64.exe"));
    // The fixed seed makes every run damage the same bytes, so a crash can be reproduced.
    QRandomGenerator random(20240);
    int stillFound = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray damaged = whole;
        // random.bounded(4) gives 0 to 3, so each round overwrites one to four random bytes.
        const int changes = 1 + random.bounded(4);
        for (int i = 0; i < changes; ++i)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        TFileVersionInfo info;
        // The bool result adds 0 or 1. The test fails only if no round at all still finds the
        // resource, and a crash ends the run.
        stillFound += ReadVersionInfoFromImage(damaged, info);
    }
    QVERIFY(stillFound > 0); // most damage misses the headers and the resource
}

QTEST_GUILESS_MAIN(TstFileVersionInfo)
#include "tst_fileversioninfo.moc"
