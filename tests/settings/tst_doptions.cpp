/*
 * Exercises DOptions, which reads the program's settings key into public fields when it is
 * constructed, keeps later changes in memory and writes the whole key back only on Save. Each test
 * opens a TempSettingsScope, whose settingsFile is the file the key is read from and written to.
 * Values are seeded with store before a DOptions is built, because a later store is not seen by an
 * existing object. Password tests cover PASS holding the no-password marker, nothing, a pbkdf2
 * record, a clear legacy word or damaged text, plus a fallback password taken from an
 * Installation. Other tests pin integer parsing, fitting the window to a screen, the written
 * format and reading the installation file and environment.
 */
#include "TestSupport.h"
#include "settings/DOptions.h"
#include "settings/PasswordRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

using namespace TestSupport;

namespace {
// Made outside the program (Python's hashlib.pbkdf2_hmac) so the record
// format and the key derivation are pinned to the standard.
const QString TajnaRecord =
    QStringLiteral("pbkdf2-sha256$600000$AAECAwQFBgcICQoLDA0ODw==$vncvOU59CAJBrrgWVGGFHmTOx2yTyRe0XHzgIq4GL28=");
// This record has the same salt and count fields as TajnaRecord and differs only in the derived
// key. That key belongs to the non-ASCII password used in passRecordMatchesNonAsciiAsUtf8.
const QString DjordjeRecord =
    QStringLiteral("pbkdf2-sha256$600000$AAECAwQFBgcICQoLDA0ODw==$NhoPraqbj58iZ5TzdsSg8RoKMKkuh1Gaa+fqCYKivSA=");

// Opens the same organization and application names as store, so a test can read back what Save
// wrote. A new QSettings is returned on each call.
QSettings key() { return QSettings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0")); }

// The QSettings is destroyed at the end of the function, which syncs the value to the file before
// any DOptions built afterwards reads it.
void store(const QString &name, const QString &value)
{
    QSettings k(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0"));
    k.setValue(name, value);
}

// This is the folder DOptions uses when none is stored: the executable's folder, ending in a
// separator and in native form. On Windows, for example, C:/x becomes C:\x\.
QString programFolder() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/'); }
} // namespace

class TstDOptions : public QObject
{
    Q_OBJECT
private slots:
    void defaultsOnEmptyKeyAndNothingWritten();
    void databasePathFollowsStoredProgramFolder();
    void integers_data();
    void integers();
    void passMarkerAndEmpty();
    void passRecordIsExactAndCaseSensitive();
    void passRecordMatchesNonAsciiAsUtf8();
    void fallbackPasswordWhenPassIsEmpty();
    void clearLegacyPassIsHashedBySave_data();
    void clearLegacyPassIsHashedBySave();
    void damagedRecordMatchesNothing_data();
    void damagedRecordMatchesNothing();
    void damagedFallbackRecordMatchesNothing();
    void unreadableStoreIsReportedAndNeverWritten_data();
    void unreadableStoreIsReportedAndNeverWritten();
    void mainSizeFitsTheScreen_data();
    void mainSizeFitsTheScreen();
    void setPasswordMakesFreshRecordsAndEmptyMeansNone();
    void saveWritesTheWholeKeyAsTextAtOnce();
    void saveReportsAnUnwritableStore();
    void installationFileAndEnvironment();
};

void TstDOptions::defaultsOnEmptyKeyAndNothingWritten()
{
    TempSettingsScope scope;
    DOptions options;
    QCOMPARE(options.PUTANJA_PROGRAMA, programFolder());
    // With no PUTANJA_BAZE stored, the database path is the program folder plus the fixed file
    // name.
    QCOMPARE(options.PUTANJA_BAZE, programFolder() + QStringLiteral("vestara.mdb"));
    // A fresh installation fills the frame; 700x480 is the size it returns to.
    QCOMPARE(options.WINDOW_STATE, QStringLiteral("MAXIMIZED"));
    QCOMPARE(options.MAIN_WIDTH, 700);
    QCOMPARE(options.MAIN_HEIGHT, 480);
    QCOMPARE(options.DAYS_TO_WATCH, 3);
    QCOMPARE(options.MINUTES_TO_WATCH, 30);
    QCOMPARE(options.TODAY_SPLIT, 500);
    // When nothing is stored for PASS, the options report no password and PASS() returns the
    // marker rather than empty text.
    QVERIFY(options.NoPassword());
    QCOMPARE(options.PASS(), PasswordRecord::noPasswordMarker());
    // Construction only reads; no settings file may appear before Save runs.
    QVERIFY(!QFile::exists(scope.settingsFile()));
}

void TstDOptions::databasePathFollowsStoredProgramFolder()
{
    TempSettingsScope scope;
    store(QStringLiteral("PUTANJA_PROGRAMA"), QStringLiteral("/stari/folder/"));
    // When only the folder is stored, the database path is built from the stored folder, not from
    // the running executable's folder.
    QCOMPARE(DOptions().PUTANJA_BAZE, QStringLiteral("/stari/folder/vestara.mdb"));

    // A hand-edited folder without its separator still joins correctly.
    store(QStringLiteral("PUTANJA_PROGRAMA"), QStringLiteral("/stari/folder"));
    DOptions options;
    // The missing separator is added on load in native form, so both the folder and the database
    // path joined from it carry it.
    QCOMPARE(options.PUTANJA_PROGRAMA, QStringLiteral("/stari/folder") + QDir::separator());
    QCOMPARE(options.PUTANJA_BAZE, options.PUTANJA_PROGRAMA + QStringLiteral("vestara.mdb"));
}

void TstDOptions::integers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    // Only a whole decimal int32 is accepted. Text with hex, a decimal point, units or 2147483648
    // (one past the int32 maximum) leaves the default: 700 for width, 30 for minutes, 500 for the
    // split. Negative and zero values that parse are kept without any range check.
    QTest::newRow("width not a number") << "MAIN_WIDTH"
                                        << "sirina" << 700;
    QTest::newRow("width empty") << "MAIN_WIDTH"
                                 << "" << 700;
    QTest::newRow("width trailing junk") << "MAIN_WIDTH"
                                         << "640px" << 700;
    QTest::newRow("width decimal point") << "MAIN_WIDTH"
                                         << "640.5" << 700;
    QTest::newRow("width beyond 32 bits") << "MAIN_WIDTH"
                                          << "2147483648" << 700;
    QTest::newRow("width hexadecimal") << "MAIN_WIDTH"
                                       << "0x280" << 700;
    QTest::newRow("width valid") << "MAIN_WIDTH"
                                 << "1024" << 1024;
    QTest::newRow("height valid") << "MAIN_HEIGHT"
                                  << "600" << 600;
    QTest::newRow("days negative kept") << "DAYS_TO_WATCH"
                                        << "-5" << -5;
    QTest::newRow("days zero") << "DAYS_TO_WATCH"
                               << "0" << 0;
    QTest::newRow("minutes large kept") << "MINUTES_TO_WATCH"
                                        << "100000" << 100000;
    QTest::newRow("minutes not a number") << "MINUTES_TO_WATCH"
                                          << "pola sata" << 30;
    QTest::newRow("today split valid") << "TODAY_SPLIT"
                                       << "300" << 300;
    QTest::newRow("today split not a number") << "TODAY_SPLIT"
                                              << "pola" << 500;
}

void TstDOptions::integers()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, expected);
    TempSettingsScope scope;
    store(name, text);
    DOptions options;
    // Maps each key name to its parsed field, so one data-driven test covers all five integers.
    // QHash::value returns 0 for a name that is not in the table.
    const QHash<QString, qint32> values{{"MAIN_WIDTH", options.MAIN_WIDTH},
                                        {"MAIN_HEIGHT", options.MAIN_HEIGHT},
                                        {"DAYS_TO_WATCH", options.DAYS_TO_WATCH},
                                        {"MINUTES_TO_WATCH", options.MINUTES_TO_WATCH},
                                        {"TODAY_SPLIT", options.TODAY_SPLIT}};
    QCOMPARE(values.value(name), expected);
}

void TstDOptions::passMarkerAndEmpty()
{
    TempSettingsScope scope;
    store(QStringLiteral("PASS"), PasswordRecord::noPasswordMarker());
    // The stored marker means no password, just as an absent value does.
    QVERIFY(DOptions().NoPassword());

    // Present but empty, with no fallback configured: no one is locked out.
    store(QStringLiteral("PASS"), QString());
    // Passing an empty Installation explicitly means no fallback password applies, so the empty
    // PASS alone decides.
    DOptions options(DOptions::defaultKeyPath(), Installation{});
    QVERIFY(options.NoPassword());
    // Having no password still lets no text match, not even empty text.
    QVERIFY(!options.PasswordMatches(QString()));
    QVERIFY(options.Save());
    // Save does not turn the empty value into the marker.
    QCOMPARE(key().value("PASS").toString(), QString()); // written back unchanged
}

void TstDOptions::passRecordIsExactAndCaseSensitive()
{
    TempSettingsScope scope;
    store(QStringLiteral("PASS"), TajnaRecord);
    DOptions options;
    QVERIFY(!options.NoPassword());
    QCOMPARE(options.PASS(), TajnaRecord);
    // Matching is exact. A different case, a trailing space or empty input all fail against the
    // same record.
    QVERIFY(options.PasswordMatches(QStringLiteral("Tajna-lozinka")));
    QVERIFY(!options.PasswordMatches(QStringLiteral("tajna-lozinka")));
    QVERIFY(!options.PasswordMatches(QStringLiteral("Tajna-lozinka ")));
    QVERIFY(!options.PasswordMatches(QString()));
}

void TstDOptions::passRecordMatchesNonAsciiAsUtf8()
{
    TempSettingsScope scope;
    store(QStringLiteral("PASS"), DjordjeRecord);
    DOptions options;
    // The non-ASCII password is derived from its UTF-8 bytes, so an ASCII spelling of the same
    // name does not match.
    QVERIFY(options.PasswordMatches(QStringLiteral("Đorđe č")));
    QVERIFY(!options.PasswordMatches(QStringLiteral("Djordje c")));
}

void TstDOptions::fallbackPasswordWhenPassIsEmpty()
{
    TempSettingsScope scope;
    store(QStringLiteral("PASS"), QString());

    // The second Installation value supplies the fallback password. With PASS empty it becomes the
    // password, here as clear text compared exactly, case included.
    DOptions clear(DOptions::defaultKeyPath(), Installation{QString(), QStringLiteral("Rezerva-1")});
    QVERIFY(!clear.NoPassword());
    QVERIFY(clear.PasswordMatches(QStringLiteral("Rezerva-1")));
    QVERIFY(!clear.PasswordMatches(QStringLiteral("rezerva-1")));
    QVERIFY(!clear.PasswordMatches(QString()));

    DOptions hashed(DOptions::defaultKeyPath(), Installation{QString(), TajnaRecord});
    // A fallback that is a record is checked as a record. The password it was made from matches,
    // but the record text itself does not.
    QVERIFY(hashed.PasswordMatches(QStringLiteral("Tajna-lozinka")));
    QVERIFY(!hashed.PasswordMatches(TajnaRecord));

    // The fallback never reaches the key: the empty value stays empty.
    QVERIFY(hashed.Save());
    QCOMPARE(key().value("PASS").toString(), QString());

    // A stored record wins over the fallback.
    store(QStringLiteral("PASS"), TajnaRecord);
    DOptions withRecord(DOptions::defaultKeyPath(), Installation{QString(), QStringLiteral("Rezerva-1")});
    // A record in PASS takes precedence, so the fallback word no longer logs in.
    QVERIFY(!withRecord.PasswordMatches(QStringLiteral("Rezerva-1")));
}

void TstDOptions::clearLegacyPassIsHashedBySave_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain word") << "stara123";
    // Four dollar-separated fields with a numeric count alone do not make text a record. This
    // value is still read as a clear legacy password, while the short-salt row of
    // damagedRecordMatchesNothing is judged damaged.
    QTest::newRow("fields like a record's") << "a$600000$b$c";
}

void TstDOptions::clearLegacyPassIsHashedBySave()
{
    QFETCH(QString, stored);
    TempSettingsScope scope;
    store(QStringLiteral("PASS"), stored);
    DOptions options;
    QVERIFY(!options.NoPassword());
    // A clear legacy password is compared exactly, so its upper-case form is rejected.
    QVERIFY(options.PasswordMatches(stored));
    QVERIFY(!options.PasswordMatches(stored.toUpper()));
    // Save replaces the clear word with a newly made record.
    QVERIFY(options.Save());

    const QString written = key().value("PASS").toString();
    // The written value must no longer contain the word and must parse as a record. A DOptions
    // loaded afterwards must still accept the word, so the upgrade keeps the same login working.
    QVERIFY(!written.contains(stored));
    QVERIFY(PasswordRecord::parse(written).has_value());
    QVERIFY(DOptions().PasswordMatches(stored));
}

void TstDOptions::damagedRecordMatchesNothing_data()
{
    QTest::addColumn<QString>("stored");
    // Each row is text close enough to a record to be judged damaged: cut short, a count of 1, a
    // non-numeric count, a salt that is too short, or an extra fifth field.
    QTest::newRow("two characters cut off") << TajnaRecord.chopped(2);
    // Built by PasswordRecord::make itself, so the format is right, yet a count of 1 is still
    // rejected. The count is checked, not only the layout.
    QTest::newRow("one iteration") << PasswordRecord::make(QStringLiteral("Tajna-lozinka"),
                                                           QByteArray(PasswordRecord::SaltBytes, 's'), 1);
    QTest::newRow("count not a number") << QString(TajnaRecord).replace("600000", "nula");
    QTest::newRow("short salt") << "pbkdf2-sha256$600000$kratko$x";
    QTest::newRow("extra field") << TajnaRecord + "$x";
}

// Text shaped as a record that does not parse is damaged, never a clear
// password: neither the real password nor the text itself logs in, and
// Save keeps it as it was.
void TstDOptions::damagedRecordMatchesNothing()
{
    QFETCH(QString, stored);
    TempSettingsScope scope;
    store(QStringLiteral("PASS"), stored);
    DOptions options;
    QVERIFY(options.PasswordDamaged());
    QVERIFY(!options.NoPassword());
    QVERIFY(!options.PasswordMatches(QStringLiteral("Tajna-lozinka")));
    QVERIFY(!options.PasswordMatches(stored));
    // The message must name the damage, the PASS key, BEZ_LOZINKE and the settings file in native
    // form. The settings file is compared through toNativeSeparators, so the same check holds on
    // Windows paths.
    const QString message = options.PasswordDamagedMessage();
    QVERIFY2(message.contains("ostecena") && message.contains("PASS") && message.contains("BEZ_LOZINKE") &&
                 message.contains(QDir::toNativeSeparators(scope.settingsFile())),
             qPrintable(message));
    QVERIFY(options.Save());
    QCOMPARE(key().value("PASS").toString(), stored);
}

void TstDOptions::damagedFallbackRecordMatchesNothing()
{
    TempSettingsScope scope;
    store(QStringLiteral("PASS"), QString());
    // A damaged record that arrives as the fallback is handled the same way as a damaged PASS. The
    // message then names FallbackPassword instead.
    DOptions options(DOptions::defaultKeyPath(), Installation{QString(), TajnaRecord.chopped(2)});
    QVERIFY(options.PasswordDamaged());
    QVERIFY(!options.NoPassword());
    QVERIFY(!options.PasswordMatches(QStringLiteral("Tajna-lozinka")));
    QVERIFY(!options.PasswordMatches(TajnaRecord.chopped(2)));
    QVERIFY(options.PasswordDamagedMessage().contains("FallbackPassword"));
}

void TstDOptions::unreadableStoreIsReportedAndNeverWritten_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: a folder stands where the file should be
    // The file breaks off inside a second section header. The store is reported unreadable even
    // though a valid PASS line comes before the break, so that line must not be used.
    QTest::newRow("section header cut off") << QByteArray("[General]\nPASS=") + TajnaRecord.toLatin1() + "\n[Gener";
    QTest::newRow("folder in place of the file") << QByteArray();
}

void TstDOptions::unreadableStoreIsReportedAndNeverWritten()
{
    QFETCH(QByteArray, content);
    TempSettingsScope scope;
    const QString file = scope.settingsFile();
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    if (content.isEmpty()) {
        QVERIFY(QDir().mkpath(file));
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    DOptions options;
    // LoadError must carry the unreadable wording and the file's path in native form.
    QVERIFY2(options.LoadError().contains("ne mogu da se procitaju"), qPrintable(options.LoadError()));
    QVERIFY(options.LoadError().contains(QDir::toNativeSeparators(file)));
    // The stored password is unknown: none is taken as missing, none matches.
    QVERIFY(!options.NoPassword());
    QVERIFY(!options.PasswordMatches(QStringLiteral("Tajna-lozinka")));
    // Save refuses to write, so an unreadable store keeps its bytes, or stays a folder, exactly as
    // the checks below confirm.
    QVERIFY(!options.Save());
    if (content.isEmpty()) {
        QVERIFY(QFileInfo(file).isDir());
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }
}

void TstDOptions::mainSizeFitsTheScreen_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("fits as it is") << QSize(1024, 600) << QSize(1920, 1040) << QSize(1024, 600);
    // A zero or negative stored size takes the 700x480 default before it is fitted to the screen.
    QTest::newRow("zero takes the default") << QSize(0, 0) << QSize(1920, 1040) << QSize(700, 480);
    QTest::newRow("negative takes the default") << QSize(-640, -1) << QSize(1920, 1040) << QSize(700, 480);
    // Sizes that are too small grow to a usable minimum: 3x2 becomes 200x150.
    QTest::newRow("tiny grows to usable") << QSize(3, 2) << QSize(1920, 1040) << QSize(200, 150);
    QTest::newRow("largest integer shrinks to the screen")
        << QSize(2147483647, 2147483647) << QSize(1920, 1040) << QSize(1920, 1040);
    // The default is clamped as well: 700x480 on a 640x400 screen becomes 640x400.
    QTest::newRow("default on a small screen") << QSize(0, 0) << QSize(640, 400) << QSize(640, 400);
    // An invalid screen size sets no upper limit. The negative width still takes the default 700,
    // while the height of 900 stays as stored.
    QTest::newRow("no screen known") << QSize(-1, 900) << QSize() << QSize(700, 900);
}

void TstDOptions::mainSizeFitsTheScreen()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, screen);
    QFETCH(QSize, expected);
    TempSettingsScope scope;
    store(QStringLiteral("MAIN_WIDTH"), QString::number(stored.width()));
    store(QStringLiteral("MAIN_HEIGHT"), QString::number(stored.height()));
    DOptions options;
    // FitMainSize adjusts MAIN_WIDTH and MAIN_HEIGHT in place from the stored values and the given
    // screen size.
    options.FitMainSize(screen);
    QCOMPARE(QSize(options.MAIN_WIDTH, options.MAIN_HEIGHT), expected);
}

void TstDOptions::setPasswordMakesFreshRecordsAndEmptyMeansNone()
{
    TempSettingsScope scope;
    DOptions options;
    options.SetPassword(QStringLiteral("Nova"));
    // SetPassword replaces PASS in memory with a pbkdf2 record using 600000 iterations. The check
    // reads the count back through PasswordRecord::parse.
    const QString first = options.PASS();
    const auto parts = PasswordRecord::parse(first);
    QVERIFY(parts.has_value());
    QCOMPARE(parts->iterations, 600000);
    QVERIFY(!options.NoPassword());
    QVERIFY(options.PasswordMatches(QStringLiteral("Nova")));

    options.SetPassword(QStringLiteral("Nova"));
    QVERIFY(options.PASS() != first); // a fresh salt every time

    // Empty text removes the password, and PASS returns to the marker.
    options.SetPassword(QString());
    QVERIFY(options.NoPassword());
    QCOMPARE(options.PASS(), PasswordRecord::noPasswordMarker());
}

void TstDOptions::saveWritesTheWholeKeyAsTextAtOnce()
{
    TempSettingsScope scope;
    // The unparsable width is in the store, but the object holds the default 700, which Save
    // writes back over it.
    store(QStringLiteral("MAIN_WIDTH"), QStringLiteral("sirina"));
    DOptions options;
    options.PUTANJA_BAZE = QStringLiteral("/izabrana/baza.mdb");
    options.WINDOW_STATE = QStringLiteral("MAXIMIZED");
    options.MAIN_HEIGHT = 555;
    options.DAYS_TO_WATCH = -2;

    // Changes stay in memory until Save, and Save overwrites outside edits.
    QCOMPARE(key().allKeys(), QStringList{"MAIN_WIDTH"});
    // This value is written after loading, so Save overwrites it with the -2 held in memory.
    store(QStringLiteral("DAYS_TO_WATCH"), QStringLiteral("9"));
    QVERIFY(options.Save());

    QSettings written = key();
    // There are no groups; every key sits at the top level of the file.
    QCOMPARE(written.childGroups(), QStringList());
    QStringList keys = written.allKeys();
    keys.sort();
    // Save writes every option, including ones this test never set, so the key holds exactly these
    // thirteen names and the outside edit leaves no extra key.
    QCOMPARE(keys, (QStringList{"BACKUP_DAYS", "DAYS_TO_WATCH", "KALENDAR_FOLDER", "KALENDAR_ID", "MAIN_HEIGHT",
                                "MAIN_WIDTH", "MINUTES_TO_WATCH", "NAZIV_KANCELARIJE", "PASS", "PUTANJA_BAZE",
                                "PUTANJA_PROGRAMA", "TODAY_SPLIT", "WINDOW_STATE"}));
    // The program folder written is the running executable's folder, since none was stored.
    QCOMPARE(written.value("PUTANJA_PROGRAMA").toString(), programFolder());
    QCOMPARE(written.value("PUTANJA_BAZE").toString(), QStringLiteral("/izabrana/baza.mdb"));
    QCOMPARE(written.value("WINDOW_STATE").toString(), QStringLiteral("MAXIMIZED"));
    QCOMPARE(written.value("PASS").toString(), PasswordRecord::noPasswordMarker());
    QCOMPARE(written.value("MAIN_WIDTH").toString(), QStringLiteral("700"));
    QCOMPARE(written.value("MAIN_HEIGHT").toString(), QStringLiteral("555"));
    QCOMPARE(written.value("DAYS_TO_WATCH").toString(), QStringLiteral("-2"));
    QCOMPARE(written.value("MINUTES_TO_WATCH").toString(), QStringLiteral("30"));
    QCOMPARE(written.value("TODAY_SPLIT").toString(), QStringLiteral("500"));

    // Integers are plain decimal text, not typed values.
    QFile file(scope.settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    // The raw file must show the number as plain decimal text after its key.
    QVERIFY(raw.contains("MAIN_HEIGHT=555"));
    QVERIFY(!raw.contains("@Variant"));
}

void TstDOptions::saveReportsAnUnwritableStore()
{
    TempSettingsScope scope;
    DOptions options;
    QVERIFY(QDir().mkpath(scope.settingsFile())); // a folder where the file should go
    QVERIFY(!options.Save());
}

void TstDOptions::installationFileAndEnvironment()
{
    TempProgramFolder folder;
    {
        // The inner block destroys the QSettings, so vestara.ini is on disk before
        // Installation::read opens it.
        QSettings ini(QDir(folder.path()).filePath("vestara.ini"), QSettings::IniFormat);
        ini.setValue("Vestara/DatabasePassword", "baza-tajna");
        ini.setValue("Vestara/FallbackPassword", "rezerva");
    }
    // Both variables are cleared first, so that what read returns comes from the file and not from
    // the surrounding environment.
    qunsetenv("VESTARA_DB_PASSWORD");
    qunsetenv("VESTARA_FALLBACK_PASSWORD");
    Installation fromFile = Installation::read(folder.path());
    QCOMPARE(fromFile.databasePassword, QStringLiteral("baza-tajna"));
    QCOMPARE(fromFile.fallbackPassword, QStringLiteral("rezerva"));

    // Environment variables take precedence over the file. The fallback variable, set but empty,
    // replaces the file's fallback with nothing.
    qputenv("VESTARA_DB_PASSWORD", "iz-okruzenja");
    qputenv("VESTARA_FALLBACK_PASSWORD", "");
    Installation fromEnvironment = Installation::read(folder.path());
    // The variables are unset before comparing. A failing QCOMPARE returns from the test, and they
    // must not stay set for the test after it.
    qunsetenv("VESTARA_DB_PASSWORD");
    qunsetenv("VESTARA_FALLBACK_PASSWORD");
    QCOMPARE(fromEnvironment.databasePassword, QStringLiteral("iz-okruzenja"));
    QCOMPARE(fromEnvironment.fallbackPassword, QString()); // set but empty switches it off

    TempSettingsScope scope;
    // DatabasePassword comes from the Installation passed to the constructor.
    QCOMPARE(DOptions(DOptions::defaultKeyPath(), fromFile).DatabasePassword(), QStringLiteral("baza-tajna"));
    // A folder with no vestara.ini yields an empty database password, given that both variables
    // were unset above.
    QCOMPARE(Installation::read(QDir(folder.path()).filePath("nema")).databasePassword, QString());
}

QTEST_GUILESS_MAIN(TstDOptions)
#include "tst_doptions.moc"
