/*
 * Tests the message-box wrapper MessageDlg, its Dijalog and StandardBox shortcuts, and
 * FileDialogs' filter conversion and open dialog. Each modal test arms a ModalDriver with a
 * callback for the next modal window, then calls the function under test. The callback inspects
 * the window and presses a button, accepts or rejects it. The driver records the window's title
 * and text for later checks. Because cleanup demands that no top-level window stays visible, every
 * callback must close the dialog it receives.
 */
#include "TestSupport.h"
#include "ui/DijalogUnit.h"
#include "ui/FileDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace TestSupport;
// Registers the flags type so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)

namespace {
// Takes only visible buttons, strips the mnemonic '&' and sorts the texts, so the expected lists
// are alphabetical and do not depend on the platform's button layout.
QStringList buttonCaptions(QWidget *box)
{
    QStringList captions;
    for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
        if (b->isVisible())
            captions << b->text().remove(u'&');
    captions.sort();
    return captions;
}
} // namespace

class TstDijalog : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function, so a test whose dialog stayed open fails there.
    void cleanup() { QCOMPARE(visibleTopLevelCount(), 0); }
    void captionsInStandardOrder_data();
    void captionsInStandardOrder();
    void kindSetsIconAndCaptionTheTitle();
    void threeForms();
    void escapeOnQuestionIsNo();
    void standardBoxes();
    void filterConversion_data();
    void filterConversion();
    void openDialogAcceptsAndCancels();
};

void TstDijalog::captionsInStandardOrder_data()
{
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");
    const auto yesNo = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No);
    // The "shown" column is alphabetical because buttonCaptions sorts; "captions" is in the order
    // MessageDlg assigns them.
    QTest::newRow("Da") << yesNo << QStringList{"Da", "Ne"} << QStringList{"Da", "Ne"} << "Da" << mrYes;
    QTest::newRow("Ne") << yesNo << QStringList{"Da", "Ne"} << QStringList{"Da", "Ne"} << "Ne" << mrNo;
    // Flags given in any order still take captions Yes, No, OK, Cancel.
    QTest::newRow("cancel before ok in the flags")
        << QMessageBox::StandardButtons(QMessageBox::Cancel | QMessageBox::Ok) << QStringList{"U redu", "Odustani"}
        << QStringList{"Odustani", "U redu"} << "Odustani" << mrCancel;
    // Only Yes gets a caption from the one-item list; No and Cancel keep their standard English
    // texts, and pressing "No" still returns mrNo.
    QTest::newRow("short list keeps standard caption")
        << QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << QStringList{"Da"}
        << QStringList{"Cancel", "Da", "No"} << "No" << mrNo;
    // A single OK button takes the first caption; the other two have no button to go to.
    QTest::newRow("surplus captions ignored")
        << QMessageBox::StandardButtons(QMessageBox::Ok) << QStringList{"Vazi", "visak", "jos"} << QStringList{"Vazi"}
        << "Vazi" << mrOk;
    // The first caption lands on Abort and the second on Retry, since pressing "Ponovo" must
    // return mrRetry.
    QTest::newRow("retry and abort") << QMessageBox::StandardButtons(QMessageBox::Retry | QMessageBox::Abort)
                                     << QStringList{"Prekini", "Ponovo"} << QStringList{"Ponovo", "Prekini"} << "Ponovo"
                                     << mrRetry;
}

void TstDijalog::captionsInStandardOrder()
{
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, shown);
    QFETCH(QString, press);
    QFETCH(int, result);
    ModalDriver driver;
    QStringList seen;
    // The captions are read before the press, because the box closes once a button is pressed.
    driver.onNextModal([&](QWidget *box) {
        seen = buttonCaptions(box);
        pressButton(box, press);
    });
    // MessageDlg returns the mr code of the pressed button, compared with the row's expected code.
    QCOMPARE(MessageDlg(QStringLiteral("Poruka"), mtConfirmation, buttons, captions, QStringLiteral("Naslov")), result);
    // Without this check, a box that never appeared would leave "seen" empty and fail only on the
    // caption comparison.
    QVERIFY(driver.handled());
    QCOMPARE(seen, shown);
}

void TstDijalog::kindSetsIconAndCaptionTheTitle()
{
    // Pairs each message type with the icon MessageDlg must set on the box.
    const QList<QPair<TMsgDlgType, QMessageBox::Icon>> kinds{{mtWarning, QMessageBox::Warning},
                                                             {mtError, QMessageBox::Critical},
                                                             {mtInformation, QMessageBox::Information},
                                                             {mtConfirmation, QMessageBox::Question}};
    for (const auto &[type, icon] : kinds) {
        // A new driver on each pass gives each box its own callback and recorded title.
        ModalDriver driver;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        driver.onNextModal([&](QWidget *w) {
            seenIcon = qobject_cast<QMessageBox *>(w)->icon();
            pressButton(w, "OK");
        });
        // An empty caption list keeps the standard "OK" text that the callback presses.
        MessageDlg(QStringLiteral("Tekst poruke"), type, QMessageBox::Ok, {}, QStringLiteral("Moj naslov"));
        QCOMPARE(seenIcon, icon);
        QCOMPARE(driver.seenTitle(), QStringLiteral("Moj naslov"));
        QCOMPARE(driver.seenText(), QStringLiteral("Tekst poruke"));
    }
}

void TstDijalog::threeForms()
{
    ModalDriver driver;
    // Each press is armed for one modal only, so it is armed again before every call.
    driver.pressOnNextModal("Da");
    QVERIFY(Dijalog::Potvrda(QStringLiteral("Sigurno?")));
    QCOMPARE(driver.seenTitle(), QStringLiteral("Potvrda"));
    driver.pressOnNextModal("Ne");
    QVERIFY(!Dijalog::Potvrda(QStringLiteral("Sigurno?")));

    driver.pressOnNextModal("OK");
    Dijalog::Informacija(QStringLiteral("Gotovo."));
    QCOMPARE(driver.seenTitle(), QStringLiteral("Informacija"));
    QCOMPARE(driver.seenText(), QStringLiteral("Gotovo."));

    driver.pressOnNextModal("OK");
    Dijalog::Greska(QStringLiteral("Nekorektni podaci!"));
    QCOMPARE(driver.seenTitle(), QStringLiteral("Greska"));
    QCOMPARE(driver.seenText(), QStringLiteral("Nekorektni podaci!"));
}

void TstDijalog::escapeOnQuestionIsNo()
{
    ModalDriver driver;
    // Escape on a question box must count as "Ne", so Potvrda returns false.
    driver.onNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    QVERIFY(!Dijalog::Potvrda(QStringLiteral("Sigurno?")));
    QVERIFY(driver.handled());
}

void TstDijalog::standardBoxes()
{
    ModalDriver driver;
    QStringList seen;
    driver.onNextModal([&](QWidget *w) {
        seen = buttonCaptions(w);
        pressButton(w, "Yes");
    });
    // Confirm shows the standard English Yes and No, not translated captions.
    QVERIFY(StandardBox::Confirm(QStringLiteral("Da li ste sigurni da zelite da obrisete podatak?")));
    QCOMPARE(seen, (QStringList{"No", "Yes"}));
    driver.pressOnNextModal("No");
    QVERIFY(!StandardBox::Confirm(QStringLiteral("Obrisati?")));

    driver.pressOnNextModal("OK");
    StandardBox::Information(QStringLiteral("Niste selektovali nijedan podatak!"));
    QCOMPARE(driver.seenText(), QStringLiteral("Niste selektovali nijedan podatak!"));
}

// Input filters are pairs of description and patterns joined by '|'; the output joins filters with
// ";;". Patterns are added in parentheses unless the description already has them, and ';' between
// patterns becomes a space.
void TstDijalog::filterConversion_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pattern already named") << "podaci (*.mdb)|*.mdb"
                                           << "podaci (*.mdb)";
    QTest::newRow("pattern added") << "Word dokumenti|*.doc"
                                   << "Word dokumenti (*.doc)";
    QTest::newRow("two filters, several patterns") << "Dokumenti|*.doc;*.rtf|Svi fajlovi (*.*)|*.*"
                                                   << "Dokumenti (*.doc *.rtf);;Svi fajlovi (*.*)";
    QTest::newRow("no pattern") << "sve"
                                << "sve";
}

void TstDijalog::filterConversion()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(FileDialogs::qtFilter(filter), expected);
}

void TstDijalog::openDialogAcceptsAndCancels()
{
    // The dialog must find a real file to select, so an empty one is created in the temporary
    // folder.
    TempProgramFolder folder;
    const QString existing = QDir(folder.path()).filePath(QStringLiteral("kancelarija.mdb"));
    // The temporary QFile creates the empty file and closes it at the end of the statement.
    QFile(existing).open(QIODevice::WriteOnly);

    ModalDriver driver;
    QString seenFolder, seenFilter;
    // Folder and filter are read before accepting, while the dialog is still open.
    driver.onNextModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        seenFolder = dialog->directory().absolutePath();
        seenFilter = dialog->selectedNameFilter();
        dialog->selectFile(QStringLiteral("kancelarija.mdb"));
        static_cast<QDialog *>(dialog)->accept();
    });
    const QString chosen = FileDialogs::getOpenFileName(nullptr, QStringLiteral("Pronadji bazu podataka"),
                                                        folder.path(), QStringLiteral("podaci (*.mdb)|*.mdb"));
    // The result may use native separators, so it is normalised before comparing with the Qt-style
    // path.
    QCOMPARE(QDir::fromNativeSeparators(chosen), existing);
    QCOMPARE(driver.seenTitle(), QStringLiteral("Pronadji bazu podataka"));
    QCOMPARE(seenFolder, QDir(folder.path()).absolutePath());
    QCOMPARE(seenFilter, QStringLiteral("podaci (*.mdb)"));

    // A typed name that does not exist is accepted as it stands.
    driver.onNextModal([](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        // This only works with a widget-based dialog that has a line edit of this object name.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("nova.mdb"));
        static_cast<QDialog *>(dialog)->accept();
    });
    QCOMPARE(QDir::fromNativeSeparators(
                 FileDialogs::getOpenFileName(nullptr, "Naslov", folder.path(), "podaci (*.mdb)|*.mdb")),
             QDir(folder.path()).filePath(QStringLiteral("nova.mdb")));

    // A rejected dialog must give an empty string, not the earlier choice.
    driver.onNextModal([](QWidget *w) { qobject_cast<QFileDialog *>(w)->reject(); });
    QCOMPARE(FileDialogs::getOpenFileName(nullptr, "Naslov", folder.path(), "podaci (*.mdb)|*.mdb"), QString());
}

QTEST_MAIN(TstDijalog)
#include "tst_dijalog.moc"
