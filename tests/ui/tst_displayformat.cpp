// How dates, times and field values are shown: the user's short date format
// with a four-digit year, the long time format without a zone.
#include "ui/DisplayFormat.h"

#include <QLocale>
#include <QTest>

// Each test sets the default locale it needs, and cleanup puts it back.
class TestDisplayFormat : public QObject
{
    Q_OBJECT

private slots:
    void widenYear_data();
    void widenYear();
    void withoutTimeZone_data();
    void withoutTimeZone();
    void localeFormats_data();
    void localeFormats();
    void fieldTexts();
    void momentsFromFields();
    // Resets the default locale after each test so that one test's locale does not affect the
    // next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
};

// Only an unquoted two-letter "yy" is widened; an existing "yyyy" and quoted literal text stay as
// they are.
void TestDisplayFormat::widenYear_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("widened");
    QTest::newRow("serbian") << "d.M.yy."
                             << "d.M.yyyy.";
    QTest::newRow("german") << "dd.MM.yy"
                            << "dd.MM.yyyy";
    QTest::newRow("already four") << "d MMM yyyy"
                                  << "d MMM yyyy";
    QTest::newRow("quoted y stays") << "'yy' d.M.yy"
                                    << "'yy' d.M.yyyy";
}

void TestDisplayFormat::widenYear()
{
    QFETCH(QString, format);
    QFETCH(QString, widened);
    QCOMPARE(DisplayFormat::widenYear(format), widened);
}

// The zone token "t" is dropped together with the space before it; a format without a zone is
// returned unchanged.
void TestDisplayFormat::withoutTimeZone_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("plain");
    QTest::newRow("24 hours") << "HH:mm:ss t"
                              << "HH:mm:ss";
    QTest::newRow("12 hours") << "h:mm:ss AP t"
                              << "h:mm:ss AP";
    QTest::newRow("no zone") << "HH:mm:ss"
                             << "HH:mm:ss";
}

void TestDisplayFormat::withoutTimeZone()
{
    QFETCH(QString, format);
    QFETCH(QString, plain);
    QCOMPARE(DisplayFormat::withoutTimeZone(format), plain);
}

// "moment" is the widened short date, a space, then the locale's time format without a zone, e.g.
// "9:07:03 AM" for en_US.
void TestDisplayFormat::localeFormats_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("moment");
    QTest::newRow("sr_Latn") << QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia) << "5.1.2024."
                             << "5.1.2024. 09:07:03";
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "1/5/2024"
                           << "1/5/2024 9:07:03 AM";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "05.01.2024"
                           << "05.01.2024 09:07:03";
}

void TestDisplayFormat::localeFormats()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, date);
    QFETCH(QString, moment);
    // DisplayFormat reads the default locale, so it is set before each row's checks.
    QLocale::setDefault(locale);
    QCOMPARE(DisplayFormat::dateText(QDate(2024, 1, 5)), date);
    QCOMPARE(DisplayFormat::dateTimeText(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3))), moment);
    // Midnight is a date alone.
    QCOMPARE(DisplayFormat::dateTimeText(QDateTime(QDate(2024, 1, 5), QTime(0, 0))), date);
    // Read back with its century.
    QCOMPARE(DisplayFormat::parseDate(date), QDate(2024, 1, 5));
    // A 1931 date comes back unchanged, so parsing uses the four-digit year rather than guessing a
    // century.
    QCOMPARE(DisplayFormat::parseDate(DisplayFormat::dateText(QDate(1931, 12, 31))), QDate(1931, 12, 31));
}

// Integers appear without group separators and 2.5 keeps a dot even in Serbian; a midnight
// QDateTime shows as the date alone.
void TestDisplayFormat::fieldTexts()
{
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    QCOMPARE(DisplayFormat::fieldText(QVariant()), QString());
    QCOMPARE(DisplayFormat::fieldText(true), QStringLiteral("True"));
    QCOMPARE(DisplayFormat::fieldText(false), QStringLiteral("False"));
    QCOMPARE(DisplayFormat::fieldText(qlonglong(1234567)), QStringLiteral("1234567"));
    QCOMPARE(DisplayFormat::fieldText(2.5), QStringLiteral("2.5"));
    QCOMPARE(DisplayFormat::fieldText(QStringLiteral("P 12/2019")), QStringLiteral("P 12/2019"));
    QCOMPARE(DisplayFormat::fieldText(QDateTime(QDate(2024, 12, 31), QTime(0, 0))), QStringLiteral("31.12.2024."));
}

// toMoment accepts a QDateTime, stored "yyyy-MM-dd HH:mm:ss" text or the locale's date text, and
// gives an invalid moment for unreadable text or a null variant.
void TestDisplayFormat::momentsFromFields()
{
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    const QDateTime expected(QDate(2024, 2, 29), QTime(0, 0));
    QCOMPARE(DisplayFormat::toMoment(expected), expected);
    QCOMPARE(DisplayFormat::toMoment(QStringLiteral("2024-02-29 00:00:00")), expected);
    QCOMPARE(DisplayFormat::toMoment(QStringLiteral("29.2.2024.")), expected);
    QVERIFY(!DisplayFormat::toMoment(QStringLiteral("sutra")).isValid());
    QVERIFY(!DisplayFormat::toMoment(QVariant()).isValid());
}

QTEST_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
