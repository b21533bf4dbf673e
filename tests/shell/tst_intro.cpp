/*
 * Drives the about and splash window TIntroForma through its public entry points and checks the
 * ten lines of its "Memo" text. Index 4 of that text is blank and indexes 5 to 9 hold labelled
 * version fields read from a file. Modal instances are handled by a ModalDriver callback that
 * copies the text and presses "Zatvori" from inside the nested event loop, which is what lets
 * exec() return. The splash is checked directly as a non-modal window. cleanup flushes deferred
 * deletions and then requires that no visible top-level window remains, so each test must close
 * whatever it opens.
 */
#include "TestSupport.h"
#include "VersionInfo.h"
#include "shell/intro.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace TestSupport;

namespace {
// Splits the text of the child named "Memo" into lines. findChild gives null when there is no such
// child, so every window passed here must have one.
QStringList memoLines(QWidget *window)
{
    return window->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText().split(u'\n');
}

// Shows a window for `source` modally, returns its text and closes it with "Zatvori".
QStringList aboutLinesFor(const QString &source)
{
    // Created without a parent, and the pointer is dropped once exec returns, so the window's
    // lifetime is left to the class itself.
    auto *window = new TIntroForma(nullptr, source);
    QStringList lines;
    ModalDriver driver;
    // The callback has to be registered before exec(), because exec() blocks until the dialog
    // closes. Pressing "Zatvori" inside the callback is what ends that loop.
    driver.onNextModal([&](QWidget *w) {
        lines = memoLines(w);
        pressButton(w, QStringLiteral("Zatvori"));
    });
    window->exec();
    return lines;
}
} // namespace

class TstIntro : public QObject
{
    Q_OBJECT
private slots:
    // Deferred deletions are delivered first, so windows closed through deleteLater are really
    // gone before the visible top-level windows are counted.
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(visibleTopLevelCount(), 0);
    }
    void aboutShowsProgramVersionBelowCredits();
    void aboutShowsAResourcesValuesAndEmptyLabels();
    void fileWithoutVersionDataShowsLabelsOnly();
    void splashIsBorderlessAndFreesItself();
};

void TstIntro::aboutShowsProgramVersionBelowCredits()
{
    QPointer<TIntroForma> about;
    QStringList lines;
    ModalDriver driver;
    driver.onNextModal([&](QWidget *w) {
        about = qobject_cast<TIntroForma *>(w);
        lines = memoLines(w);
        pressButton(w, QStringLiteral("Zatvori"));
    });
    ShowAbout(nullptr);
    QVERIFY(driver.handled());
    // Ten lines in all. The first is the name and version, index 4 is blank and indexes 5 to 9 are
    // the five version fields.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.first(), QStringLiteral("Vestara 1.0"));
    QCOMPARE(lines.mid(4), (QStringList{
                               QString(),
                               QStringLiteral("Proizvodjac: Kalvora"),
                               QStringLiteral("Ime proizvoda: Vestara"),
                               QStringLiteral("Verzija proizvoda: ") + VersionInfo::ProductVersion,
                               QStringLiteral("Verzija fajla: ") + VersionInfo::FileVersion,
                               QStringLiteral("Komentar: Program za advokatsku kancelariju"),
                           }));
    QCOMPARE(driver.seenTitle(), QStringLiteral("Kalvora"));
    QVERIFY(about.isNull()); // freed on closing
}

void TstIntro::aboutShowsAResourcesValuesAndEmptyLabels()
{
    // The test data path is a string literal joined to the file name at compile time. This file
    // carries values for all five labels, including non-ASCII letters.
    const QStringList program = aboutLinesFor(QStringLiteral(VESTARA_TEST_DATA "/versioninfo/versioninfo64.exe"));
    QCOMPARE(program.mid(5),
             (QStringList{"Proizvodjac: Advokatska kancelarija Đorđević", "Ime proizvoda: Proba",
                          "Verzija proizvoda: 2.5", "Verzija fajla: 2.5.0.17", "Komentar: Samo za testove"}));
    const QStringList library = aboutLinesFor(QStringLiteral(VESTARA_TEST_DATA "/versioninfo/versioninfo32.dll"));
    // A field with no value still leaves its label and trailing space in place.
    QCOMPARE(library.last(), QStringLiteral("Komentar: "));
}

void TstIntro::fileWithoutVersionDataShowsLabelsOnly()
{
    // A plain text file has no version data, so every field comes back as its bare label.
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("a.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("tekst");
    text.close();
    QCOMPARE(
        aboutLinesFor(text.fileName()).mid(4),
        (QStringList{"", "Proizvodjac: ", "Ime proizvoda: ", "Verzija proizvoda: ", "Verzija fajla: ", "Komentar: "}));
}

void TstIntro::splashIsBorderlessAndFreesItself()
{
    QPointer<TIntroForma> splash = ShowSplash();
    QVERIFY(splash->isVisible());
    QVERIFY(!splash->isModal());
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash->size(), QSize(400, 250));
    // The "Image" label must cover the whole client rect of the 400 x 250 window.
    QCOMPARE(splash->findChild<QLabel *>(QStringLiteral("Image"))->geometry(), splash->rect());
    QCOMPARE(memoLines(splash).size(), 10);
    splash->close();
    // close() only schedules the deletion. Flushing deferred deletes is what lets the QPointer
    // become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash.isNull());
}

QTEST_MAIN(TstIntro)
#include "tst_intro.moc"
