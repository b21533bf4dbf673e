// The program's language: Serbian Latin dates wherever the system asks for
// Serbian, and Qt's own texts in Serbian Latin. The process starts as the
// program does on a system set to "sr_RS.UTF-8@latin".
#include "shell/Language.h"
#include "shell/VestaraApplication.h"
#include "ui/DijalogUnit.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a locale name, as the system may spell it, with the territory the program
    // locale must keep. The script must come out Latin even for names that ask for Cyrillic.
    void serbianInAnySpellingIsLatin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("territory");
        QTest::newRow("the usual Linux name") << "sr_RS.UTF-8@latin" << int(QLocale::Serbia);
        QTest::newRow("Cyrillic by default") << "sr_RS.UTF-8" << int(QLocale::Serbia);
        QTest::newRow("modifier, no code set") << "sr_RS@latin" << int(QLocale::Serbia);
        QTest::newRow("language alone") << "sr" << int(QLocale::Serbia);
        QTest::newRow("language and modifier") << "sr@latin" << int(QLocale::Serbia);
        QTest::newRow("Qt's own name") << "sr_Latn_RS" << int(QLocale::Serbia);
        QTest::newRow("a BCP 47 tag in Cyrillic") << "sr-Cyrl-RS" << int(QLocale::Serbia);
        QTest::newRow("Montenegro") << "sr_ME.UTF-8" << int(QLocale::Montenegro);
        QTest::newRow("Bosnia, Cyrillic") << "sr_BA.UTF-8" << int(QLocale::BosniaAndHerzegovina);
        // An obsolete country code still has to map to Serbia, as the expected column shows.
        QTest::newRow("an old country code") << "sr_CS.UTF-8" << int(QLocale::Serbia);
        QTest::newRow("a spelled-out name") << "Serbian" << int(QLocale::Serbia);
    }

    // programLocale gets both the QLocale that Qt built from the name and the raw name, because
    // Qt's parse alone reads "@latin" names as Cyrillic. Month 12 and day 5 spelled in Latin show
    // that Latin formats are in use.
    void serbianInAnySpellingIsLatin()
    {
        QFETCH(QString, name);
        QFETCH(int, territory);
        QVERIFY(Language::namesSerbian(name));
        const QLocale locale = Language::programLocale(QLocale(name), name);
        QCOMPARE(locale.language(), QLocale::Serbian);
        QCOMPARE(locale.script(), QLocale::LatinScript);
        QCOMPARE(int(locale.territory()), territory);
        QCOMPARE(locale.monthName(12), QStringLiteral("decembar"));
        QCOMPARE(locale.dayName(5), QStringLiteral("petak"));
    }

    // Only Serbian is changed; any other locale keeps its formats.
    void otherLocalesStay_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << "en_US.UTF-8";
        QTest::newRow("Croatian") << "hr_HR.UTF-8";
        QTest::newRow("C") << "C.UTF-8";
        // Only a real language code counts, so a word that merely starts with "sr" must be
        // rejected.
        QTest::newRow("a word that begins like it") << "srb";
    }

    // A German system locale is passed in so that any change would show. For non-Serbian names,
    // programLocale must hand it back untouched.
    void otherLocalesStay()
    {
        QFETCH(QString, name);
        QVERIFY(!Language::namesSerbian(name));
        const QLocale system(QLocale::German, QLocale::Germany);
        QCOMPARE(Language::programLocale(system, name), system);
    }

    // The start-up of this process, under LC_ALL=sr_RS.UTF-8@latin (which Qt alone reads as
    // Serbian Cyrillic, "децембар").
    void startUpGivesLatinDates()
    {
        // The reported name must match the raw LC_ALL value set in main, modifier included.
        QCOMPARE(Language::systemLocaleName(), QStringLiteral("sr_RS.UTF-8@latin"));
        QCOMPARE(QLocale().script(), QLocale::LatinScript);
        QCOMPARE(QLocale().monthName(12), QStringLiteral("decembar"));
        // A calendar widget takes the default locale, so this checks that the Latin locale was
        // installed as the default before any widget is built. In Qt's numbering, day 7 is Sunday.
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().standaloneMonthName(12), QStringLiteral("decembar"));
        QCOMPARE(calendar.locale().dayName(7, QLocale::ShortFormat), QStringLiteral("ned"));
    }

    void messageBoxButtonsAreSerbian()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Potvrda"), QStringLiteral("Obrisati?"),
                        QMessageBox::Yes | QMessageBox::No);
        // Serbian captions on standard buttons depend on the application object set up in main;
        // otherwise Qt's default captions would appear.
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Da"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Ne"));
        QMessageBox cancel(QMessageBox::Warning, QString(), QString(), QMessageBox::Cancel);
        QCOMPARE(cancel.button(QMessageBox::Cancel)->text(), QStringLiteral("Odustani"));
    }

    void textFieldMenuIsSerbian()
    {
        QLineEdit field(QStringLiteral("tekst"));
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        // A shortcut follows a tab in an action's text, so only the part before the first tab is
        // compared.
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        QCOMPARE(texts, (QStringList{"&Opozovi", "&Ponovi", "Ise&ci", "&Kopiraj", "&Nalepi", "Obrisi", "Izaberi sve"}));
    }

    void fileDialogIsSerbian()
    {
        QFileDialog dialog(nullptr, QStringLiteral("Pronadji bazu podataka"));
        // Qt's own dialog is forced so that its child labels and button box exist and can be found
        // by object name.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        QCOMPARE(dialog.findChild<QLabel *>("lookInLabel")->text(), QStringLiteral("Trazi u:"));
        QCOMPARE(dialog.findChild<QLabel *>("fileNameLabel")->text(), QStringLiteral("&Ime datoteke:"));
        QCOMPARE(dialog.findChild<QLabel *>("fileTypeLabel")->text(), QStringLiteral("Vrsta datoteka:"));
        auto *buttons = dialog.findChild<QDialogButtonBox *>("buttonBox");
        QVERIFY(buttons);
        QStringList captions;
        for (QAbstractButton *button : buttons->buttons())
            captions << button->text();
        // Sorted, because the order of buttons in a button box follows the platform layout.
        captions.sort();
        QCOMPARE(captions, (QStringList{"&Otvori", "Odustani"}));
    }
};

int main(int argc, char **argv)
{
    // As the program starts on a Serbian Latin system; set before the
    // application object reads the locale.
    qputenv("LC_ALL", "sr_RS.UTF-8@latin");
    // The application object is built after LC_ALL is set and before qExec runs, so the locale and
    // translations are already in place for every test. That ordering is why QTEST_MAIN is not
    // used here.
    VestaraApplication app(argc, argv);
    TestLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
