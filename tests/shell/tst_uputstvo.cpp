/*
 * Tests the manual viewer that ShowUputstvo opens, using a fresh program folder for each test that
 * holds three linked pages under uputstvo/. init writes the pages before each test, and cleanup
 * closes every viewer window and flushes deferred deletes, so no visible top-level window is left.
 * The tests navigate as a user does, with Tab and Return to follow a link and clicks on the back
 * and forward buttons. They then check the result through the shown source's file name and the
 * page's plain text.
 */
#include "TestSupport.h"
#include "shell/UputstvoUnit.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace TestSupport;

namespace {
// Creates the uputstvo subfolder if needed and truncates the file, so writing an existing page
// again replaces its body. A failed open records the failure and returns from this helper only.
void writePage(const QString &folder, const QString &name, const QString &body)
{
    QDir().mkpath(folder + QStringLiteral("/uputstvo"));
    QFile file(folder + QStringLiteral("/uputstvo/") + name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("<html><body>%1</body></html>").arg(body).toUtf8());
}

// Only the file name is compared, so the checks do not depend on where the temporary folder lives.
QString pageName(const TUputstvoForma *viewer) { return viewer->IE->source().fileName(); }
QString pageText(const TUputstvoForma *viewer) { return viewer->IE->toPlainText(); }

// Follows the first link of the page as a user does from the keyboard.
void followFirstLink(TUputstvoForma *viewer)
{
    // Focus comes first so the key clicks reach the page. Tab moves to the first link and Return
    // follows it; on index.htm that leads to klijent.htm.
    viewer->IE->setFocus();
    QTest::keyClick(viewer->IE, Qt::Key_Tab);
    QTest::keyClick(viewer->IE, Qt::Key_Return);
}
} // namespace

// Each private slot is a test, and QtTest runs init before each one and cleanup after it.
class TstUputstvo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensStartPageMaximized();
    void backRightAfterOpeningReloadsStartPage();
    void backAndForwardAfterALink();
    void missingManualShowsANotice();
    void viewersAreIndependentWindows();

private:
    // Replaced in every init, so each test starts in a new folder and the previous one is
    // destroyed with its unique_ptr.
    std::unique_ptr<TempProgramFolder> m_folder;
    QString programFolder() const { return m_folder->path() + u'/'; }
};

void TstUputstvo::init()
{
    m_folder = std::make_unique<TempProgramFolder>();
    // The pages form a chain index → klijent → predmet, and predmet has no link, which gives the
    // history tests a known path.
    writePage(m_folder->path(), "index.htm", "Pocetna strana <a href=\"klijent.htm\">Klijenti</a>");
    writePage(m_folder->path(), "klijent.htm", "Unos klijenta <a href=\"predmet.htm\">Predmeti</a>");
    writePage(m_folder->path(), "predmet.htm", "Unos predmeta");
}

void TstUputstvo::cleanup()
{
    // Closes only viewers. A window such as the owner in viewersAreIndependentWindows lives on the
    // test's stack and is already gone.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TUputstvoForma *>(w))
            w->close();
    // Closed viewers are deleted through deferred deletion; flushing here lets the count below
    // catch a viewer that stayed visible.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(visibleTopLevelCount(), 0);
}

void TstUputstvo::opensStartPageMaximized()
{
    // A QPointer lets the test see the viewer become null once closing has deleted it.
    QPointer<TUputstvoForma> viewer = ShowUputstvo(programFolder());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Uputstvo"));
    QVERIFY(viewer->isWindow());
    QVERIFY(viewer->windowState().testFlag(Qt::WindowMaximized));
    QVERIFY(!viewer->windowIcon().isNull());
    QCOMPARE(viewer->IE->source(), QUrl::fromLocalFile(programFolder() + "uputstvo/index.htm"));
    QVERIFY(pageText(viewer).contains("Pocetna strana"));
    viewer->close();
    // Runs the pending deleteLater now instead of on a later event loop turn, so the null check
    // below is meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(viewer.isNull());
}

void TstUputstvo::backRightAfterOpeningReloadsStartPage()
{
    auto *viewer = ShowUputstvo(programFolder());
    // The page is rewritten after opening, so finding the new text proves Back read the start page
    // from disk again.
    writePage(m_folder->path(), "index.htm", "Izmenjena pocetna strana");
    viewer->NazadDugme->click();
    QCOMPARE(pageName(viewer), QStringLiteral("index.htm"));
    QVERIFY(pageText(viewer).contains("Izmenjena pocetna strana"));

    writePage(m_folder->path(), "index.htm", "Jos jednom izmenjena");
    // Forward with no history also lands on the start page and reads it again.
    viewer->NapredDugme->click();
    QVERIFY(pageText(viewer).contains("Jos jednom izmenjena"));
}

// Builds the history index → klijent → predmet, walks it back and forth, then checks that Forward
// past the end opens the start page as a new history entry that Back leaves for predmet.
void TstUputstvo::backAndForwardAfterALink()
{
    auto *viewer = ShowUputstvo(programFolder());
    followFirstLink(viewer);
    QCOMPARE(pageName(viewer), QStringLiteral("klijent.htm"));
    followFirstLink(viewer);
    QCOMPARE(pageName(viewer), QStringLiteral("predmet.htm"));

    viewer->NazadDugme->click();
    QCOMPARE(pageName(viewer), QStringLiteral("klijent.htm"));
    viewer->NazadDugme->click();
    QCOMPARE(pageName(viewer), QStringLiteral("index.htm"));
    viewer->NapredDugme->click();
    QCOMPARE(pageName(viewer), QStringLiteral("klijent.htm"));
    viewer->NapredDugme->click();
    QCOMPARE(pageName(viewer), QStringLiteral("predmet.htm"));

    // Forward at the end of the history goes to the start page.
    viewer->NapredDugme->click();
    QCOMPARE(pageName(viewer), QStringLiteral("index.htm"));
    viewer->NazadDugme->click();
    QCOMPARE(pageName(viewer), QStringLiteral("predmet.htm"));
}

// A program folder with no pages: the viewer must still open and show the notice, and Back must
// keep showing it.
void TstUputstvo::missingManualShowsANotice()
{
    TempProgramFolder empty;
    auto *viewer = ShowUputstvo(empty.path() + u'/');
    QVERIFY(viewer->isVisible());
    QVERIFY(pageText(viewer).contains(QStringLiteral("Stranica nije pronadjena")));
    viewer->NazadDugme->click();
    QVERIFY(pageText(viewer).contains(QStringLiteral("Stranica nije pronadjena")));
}

// Two viewers with the same owner are separate windows, and following a link in one leaves the
// other on index.htm.
void TstUputstvo::viewersAreIndependentWindows()
{
    QWidget owner;
    owner.show();
    auto *first = ShowUputstvo(programFolder(), &owner);
    auto *second = ShowUputstvo(programFolder(), &owner);
    QVERIFY(first->isWindow() && second->isWindow());
    QCOMPARE(first->parentWidget(), &owner);
    followFirstLink(first);
    QCOMPARE(pageName(first), QStringLiteral("klijent.htm"));
    QCOMPARE(pageName(second), QStringLiteral("index.htm"));
    // The owner is destroyed on leaving the function, and the viewer it was checked to parent goes
    // with it, before cleanup counts windows.
    owner.close();
}

// QTEST_MAIN makes the application and runs the slots. The moc include is needed because Q_OBJECT
// is declared in this .cpp.
QTEST_MAIN(TstUputstvo)
#include "tst_uputstvo.moc"
