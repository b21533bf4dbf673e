/*
 * Builds the main MDI frame TMain_BForm for each test on fresh DOptions inside a temporary
 * settings scope. The tests then check its menus, toolbar, new-record commands, window
 * arrangement, and what it writes to settings on close. init seeds the key with a 555 x 444 normal
 * window before DOptions is created, so the options start from those values. cleanup destroys the
 * frame, then the options, then the scope. The close tests pin down one rule. If the active child
 * is normal, the dashboard's normal size and NORMAL are saved. If it is maximized, only MAXIMIZED
 * is saved. If it is minimized, state and size stay as they were, but settings are still written.
 */
#include "TestSupport.h"
#include "settings/DOptions.h"
#include "shell/UputstvoUnit.h"
#include "shell/main_B.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace TestSupport;

namespace {
// Opens the same organization and application pair the frame writes to, inside the scope that init
// sets up.
QSettings key() { return QSettings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0")); }

// Renders each entry as its text and status tip joined by '|', or "-" for a separator, so a whole
// menu can be compared as one list.
QStringList captions(const QMenu *menu)
{
    QStringList result;
    for (const QAction *a : menu->actions())
        result << (a->isSeparator() ? QStringLiteral("-") : a->text() + u'|' + a->statusTip());
    return result;
}

// Lists object names rather than texts, with "-" for separators.
QStringList names(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *a : actions)
        result << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return result;
}

// Menus are found by object name beneath the menu bar, and a wrong name gives null.
QMenu *menuNamed(TMain_BForm &frame, const char *name) { return frame.menuBar()->findChild<QMenu *>(name); }
} // namespace

class TstMainB : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menusHintsAndToolBar();
    void newRecordCommandsAppearInTheirPlaces();
    void creationClosesTheSplash();
    void closeStoresDashboardSizeWhenActiveChildIsNormal();
    void closeStoresMaximizedOnly();
    void closeWithMinimizedChildChangesNothingButSaves();
    void dashboardSizeIsItsNormalSizeEvenWhenMinimized();
    void dashboardAddedMaximizedKeepsStoredSize();
    void closeWithoutDashboardStillSaves();
    void dashboardOnlyMinimizes();
    void tileOneAboveAnotherAndMinimizeAll();
    void windowListActivatesAChild();
    void commandsOpenTheirWindows();

private:
    QMdiSubWindow *addChild(const QString &title, QSize size);
    // cleanup resets these three by hand: the frame first, while the options and settings scope it
    // saves into still exist.
    std::unique_ptr<TempSettingsScope> m_scope;
    std::unique_ptr<DOptions> m_options;
    std::unique_ptr<TMain_BForm> m_frame;
};

void TstMainB::init()
{
    m_scope = std::make_unique<TempSettingsScope>();
    {
        QSettings k = key();
        k.setValue("MAIN_WIDTH", "555");
        k.setValue("MAIN_HEIGHT", "444");
        k.setValue("WINDOW_STATE", "NORMAL");
    }
    m_options = std::make_unique<DOptions>();
    m_frame = std::make_unique<TMain_BForm>(*m_options);
    // A fixed, shown size gives the MDI layout tests a real viewport to measure.
    m_frame->resize(1000, 800);
    m_frame->show();
}

void TstMainB::cleanup()
{
    m_frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(visibleTopLevelCount(), 0);
    m_options.reset();
    m_scope.reset();
}

QMdiSubWindow *TstMainB::addChild(const QString &title, QSize size)
{
    auto *widget = new QWidget;
    widget->setWindowTitle(title);
    // addSubWindow wraps the plain widget in a new sub-window owned by the MDI area, so it is
    // freed along with the frame.
    QMdiSubWindow *window = m_frame->mdiArea()->addSubWindow(widget);
    window->resize(size);
    window->show();
    return window;
}

void TstMainB::menusHintsAndToolBar()
{
    QCOMPARE(m_frame->windowTitle(), QStringLiteral("Vestara 1.0"));
    QStringList titles;
    for (QAction *a : m_frame->menuBar()->actions())
        titles << a->text() + u'|' + a->statusTip();
    QCOMPARE(titles, (QStringList{"&Dokument|Glavne komande", "&Opcije|Opcije u programu",
                                  "&Prozor|Komande nad prozorima", "Pomo&c|Pomocne komande"}));
    QCOMPARE(captions(menuNamed(*m_frame, "Dokument1")),
             (QStringList{"&Novi...|Kreiraj novi...", "-", "&Izadji|Izlaz iz programa"}));
    QCOMPARE(captions(menuNamed(*m_frame, "Opcije1")), (QStringList{"Podesavanja|Podesavanja parametara programa"}));
    QCOMPARE(captions(menuNamed(*m_frame, "Prozor1")),
             (QStringList{"&Kaskadno|Kaskadno uredjenje prozora", "&Horizontalno|Horizontalno uredjenje prozora",
                          "&Minimiziraj sve|Minimiziraj sve"}));
    QCOMPARE(captions(menuNamed(*m_frame, "Pomoc1")),
             (QStringList{"Uputstvo|Uputstvo za koriscenje programa",
                          "&O programu|Podaci o programu (verzija, autori...)"}));

    const QList<QAction *> buttons = m_frame->ToolBar2->actions();
    // The first toolbar entry is the widget action for the New button, so names are checked from
    // index 1 on.
    QCOMPARE(names(buttons.mid(1)), (QStringList{"-", "WindowCascade1", "WindowTileHorizontal1", "-", "Podesavanja"}));
    QCOMPARE(m_frame->ToolBar2->widgetForAction(buttons.first()), m_frame->FileNewButton);
    QCOMPARE(m_frame->FileNewButton->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(m_frame->FileNewButton->menu(), m_frame->NoviMenu);
    QCOMPARE(m_frame->ToolBar2->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(m_frame->ToolBar2->widgetForAction(m_frame->Podesavanja)->accessibleName(),
             QStringLiteral("Podesavanja parametara programa"));
    // Every named action must have an icon, and the object name is printed when one does not.
    for (QAction *a : m_frame->findChildren<QAction *>())
        if (!a->objectName().isEmpty())
            QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));

    // Until the editors exist there is nothing to create: the entries are absent.
    QVERIFY(!m_frame->NoviSubMenu->menuAction()->isVisible());
    QVERIFY(!m_frame->FileNewButton->isVisible());
}

void TstMainB::newRecordCommandsAppearInTheirPlaces()
{
    QStringList ran;
    // Registered in an order unlike either menu, to show that each command lands in a fixed slot
    // whatever the registration order.
    for (const char *name : {"NoviSablon", "NoviRok", "NoviPodnesak", "NovoRociste", "NoviPredmet", "NoviKlijent"}) {
        const QString n = QString::fromLatin1(name);
        QVERIFY(m_frame->addNewRecordCommand(n, [&ran, n] { ran << n; }));
    }
    // A name outside the known set is refused with false and adds nothing.
    QVERIFY(!m_frame->addNewRecordCommand(QStringLiteral("NoviNesto"), [] {}));

    QCOMPARE(names(m_frame->NoviSubMenu->actions()),
             (QStringList{"NoviKlijent", "NoviPredmet", "NovoRociste", "NoviRok", "NoviPodnesak", "NoviSablon"}));
    // The drop-down lists the same commands as the submenu, but with "NoviRok" and "NovoRociste"
    // swapped.
    QCOMPARE(names(m_frame->NoviMenu->actions()),
             (QStringList{"NoviKlijent", "NoviPredmet", "NoviRok", "NovoRociste", "NoviPodnesak", "NoviSablon"}));
    QCOMPARE(captions(m_frame->NoviSubMenu),
             (QStringList{"&Klijent|Dodavanje novog klijenta", "&Predmet|Dodavanje novog predmeta",
                          "&Rociste|Dodavanje novog rocista", "Ro&k|Dodavanje novog roka",
                          "P&odnesak|Dodavanje novog podneska", "&Sablon|Dodavanje novog sablona"}));
    QVERIFY(m_frame->NoviSubMenu->menuAction()->isVisible());
    // Polled, since the button may not become visible at once.
    QTRY_VERIFY(m_frame->FileNewButton->isVisible());

    // The face of the New button makes a new client; the drop-down runs the chosen command.
    QTest::mouseClick(m_frame->FileNewButton, Qt::LeftButton, {}, QPoint(8, m_frame->FileNewButton->height() / 2));
    m_frame->NoviMenu->actions().at(2)->trigger();
    QCOMPARE(ran, (QStringList{"NoviKlijent", "NoviRok"}));
}

void TstMainB::creationClosesTheSplash()
{
    QWidget splash;
    splash.show();
    // Passing a splash widget to the constructor hides it by the time the constructor returns.
    TMain_BForm frame(*m_options, &splash);
    QVERIFY(!splash.isVisible());
}

void TstMainB::closeStoresDashboardSizeWhenActiveChildIsNormal()
{
    // setDashboard returns the sub-window that hosts the given content.
    QMdiSubWindow *dashboard = m_frame->setDashboard(new QWidget);
    dashboard->resize(640, 400);
    dashboard->show();
    QMdiSubWindow *editor = addChild(QStringLiteral("Klijent: Petrovic"), QSize(300, 200));
    m_frame->mdiArea()->setActiveSubWindow(editor);
    QCOMPARE(m_frame->activeChild(), editor);
    QCOMPARE(m_frame->activeChildState(), Qt::WindowNoState); // active, but neither minimized nor maximized
    m_options->PUTANJA_BAZE = QStringLiteral("/izabrana/baza.mdb");

    QVERIFY(m_frame->close());
    QSettings written = key();
    // The whole option set is written, not just the window keys, and the count fixes its size at
    // 13.
    QCOMPARE(written.allKeys().size(), 13);
    QCOMPARE(written.value("WINDOW_STATE").toString(), QStringLiteral("NORMAL"));
    // 640 x 400 is the dashboard's size, not that of the active 300 x 200 editor or the 1000 x 800
    // frame.
    QCOMPARE(written.value("MAIN_WIDTH").toString(), QStringLiteral("640"));
    QCOMPARE(written.value("MAIN_HEIGHT").toString(), QStringLiteral("400"));
    QCOMPARE(written.value("PUTANJA_BAZE").toString(), QStringLiteral("/izabrana/baza.mdb"));
}

void TstMainB::closeStoresMaximizedOnly()
{
    QMdiSubWindow *dashboard = m_frame->setDashboard(new QWidget);
    dashboard->resize(640, 400);
    dashboard->show();
    QMdiSubWindow *editor = addChild(QStringLiteral("Predmet"), QSize(300, 200));
    editor->showMaximized();
    m_frame->mdiArea()->setActiveSubWindow(editor);
    QVERIFY(m_frame->close());
    QCOMPARE(m_options->WINDOW_STATE, QStringLiteral("MAXIMIZED"));
    QCOMPARE(key().value("WINDOW_STATE").toString(), QStringLiteral("MAXIMIZED"));
    // With a maximized active child only the state changes, and the width and height keep the
    // seeded 555 x 444.
    QCOMPARE(key().value("MAIN_WIDTH").toString(), QStringLiteral("555"));
    QCOMPARE(key().value("MAIN_HEIGHT").toString(), QStringLiteral("444"));
}

void TstMainB::closeWithMinimizedChildChangesNothingButSaves()
{
    // Preset to MAXIMIZED, so the test shows that a minimized active child leaves it alone instead
    // of resetting it to NORMAL.
    m_options->WINDOW_STATE = QStringLiteral("MAXIMIZED");
    QMdiSubWindow *dashboard = m_frame->setDashboard(new QWidget);
    dashboard->resize(640, 400);
    dashboard->show();
    dashboard->showMinimized();
    m_frame->mdiArea()->setActiveSubWindow(dashboard);
    m_options->PUTANJA_BAZE = QStringLiteral("/izabrana/baza.mdb");
    QVERIFY(m_frame->close());
    QSettings written = key();
    QCOMPARE(written.allKeys().size(), 13);
    QCOMPARE(written.value("WINDOW_STATE").toString(), QStringLiteral("MAXIMIZED"));
    QCOMPARE(written.value("MAIN_WIDTH").toString(), QStringLiteral("555"));
    QCOMPARE(written.value("PUTANJA_BAZE").toString(), QStringLiteral("/izabrana/baza.mdb"));
}

void TstMainB::dashboardSizeIsItsNormalSizeEvenWhenMinimized()
{
    QMdiSubWindow *dashboard = m_frame->setDashboard(new QWidget);
    dashboard->resize(620, 410);
    dashboard->show();
    // Going through maximized and normal sets the normal geometry. After minimizing, the saved
    // size is still that 620 x 410 normal size.
    dashboard->showMaximized();
    dashboard->showNormal();
    dashboard->showMinimized();
    QMdiSubWindow *editor = addChild(QStringLiteral("Rok"), QSize(300, 200));
    m_frame->mdiArea()->setActiveSubWindow(editor);
    QVERIFY(m_frame->close());
    QCOMPARE(m_options->WINDOW_STATE, QStringLiteral("NORMAL"));
    QCOMPARE(QSize(m_options->MAIN_WIDTH, m_options->MAIN_HEIGHT), QSize(620, 410));
}

void TstMainB::dashboardAddedMaximizedKeepsStoredSize()
{
    auto *content = new QWidget;
    // The content is added and maximized before it becomes the dashboard, and setDashboard reuses
    // that existing sub-window. Since the test never gave it a normal size, the stored 555 x 444
    // stays.
    QMdiSubWindow *own = m_frame->mdiArea()->addSubWindow(content);
    own->showMaximized();
    m_frame->setDashboard(content);
    own->showMinimized();
    QMdiSubWindow *editor = addChild(QStringLiteral("Rociste"), QSize(300, 200));
    editor->showNormal();
    m_frame->mdiArea()->setActiveSubWindow(editor);
    QVERIFY(m_frame->close());
    QCOMPARE(m_options->WINDOW_STATE, QStringLiteral("NORMAL"));
    QCOMPARE(QSize(m_options->MAIN_WIDTH, m_options->MAIN_HEIGHT), QSize(555, 444));
}

void TstMainB::closeWithoutDashboardStillSaves()
{
    // With no dashboard at all, closing still writes every key and keeps the seeded size.
    QVERIFY(m_frame->close());
    QCOMPARE(key().allKeys().size(), 13);
    QCOMPARE(key().value("MAIN_WIDTH").toString(), QStringLiteral("555"));
}

void TstMainB::dashboardOnlyMinimizes()
{
    auto *content = new QWidget;
    content->setWindowTitle(QStringLiteral("Glavna forma"));
    QPointer<QMdiSubWindow> dashboard = m_frame->setDashboard(content);
    QCOMPARE(m_frame->setDashboard(content), dashboard.data()); // already a child: not added twice
    QCOMPARE(m_frame->mdiArea()->subWindowList().size(), 1);
    dashboard->show();
    // Closing the dashboard is refused: close() returns false and the window is minimized instead.
    // After deferred deletes are flushed, the pointer is still alive.
    QVERIFY(!dashboard->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dashboard.isNull());
    QVERIFY(dashboard->isMinimized());
}

void TstMainB::tileOneAboveAnotherAndMinimizeAll()
{
    QMdiSubWindow *a = addChild(QStringLiteral("A"), QSize(200, 100));
    QMdiSubWindow *b = addChild(QStringLiteral("B"), QSize(250, 150));
    QMdiSubWindow *c = addChild(QStringLiteral("C"), QSize(250, 150));
    c->showMinimized();
    b->showMaximized();
    // Tiling takes b out of maximized and stacks the normal windows at full width from the top,
    // while the minimized c keeps its place at the bottom.
    m_frame->WindowTileHorizontal1->trigger();
    const QRect area = m_frame->mdiArea()->viewport()->rect();
    QVERIFY(!a->isMaximized() && !b->isMaximized());
    QVERIFY(c->isMinimized());
    QCOMPARE(a->geometry().top(), 0);
    QCOMPARE(a->width(), area.width());
    QCOMPARE(b->width(), area.width());
    QCOMPARE(b->geometry().top(), a->geometry().bottom() + 1);
    QCOMPARE(c->geometry().bottom(), area.bottom());       // the minimized one waits at the bottom
    QVERIFY(b->geometry().bottom() < c->geometry().top()); // and nothing covers it

    // Restored first so that minimize-all is checked starting from a maximized window.
    c->showNormal();
    c->showMaximized();
    m_frame->WindowMinimizeAll1->trigger();
    for (QMdiSubWindow *w : {a, b, c})
        QVERIFY(w->isMinimized());
    QVERIFY(c->geometry().bottom() <= area.bottom()); // lined up, inside the area
}

void TstMainB::windowListActivatesAChild()
{
    QMdiSubWindow *first = m_frame->setDashboard(new QWidget);
    first->setWindowTitle(QStringLiteral("Glavna forma"));
    first->show();
    first->showMinimized();
    QMdiSubWindow *second = addChild(QStringLiteral("Klijent: Jovanovic"), QSize(300, 200));
    m_frame->mdiArea()->setActiveSubWindow(second);

    // The window list is built when the menu is about to show, and emitting the signal runs that
    // step without a visible menu. The entries from index 4 on are one per sub-window, numbered in
    // order, with the active one checked.
    emit m_frame->ProzorMenu->aboutToShow();
    const QList<QAction *> items = m_frame->ProzorMenu->actions().mid(4);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->text(), QStringLiteral("&1 Glavna forma"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("&2 Klijent: Jovanovic"));
    QVERIFY(items.at(1)->isChecked());
    // Triggering an entry activates its window and restores it from minimized.
    items.at(0)->trigger();
    QCOMPARE(m_frame->activeChild(), first);
    QVERIFY(!first->isMinimized());

    emit m_frame->ProzorMenu->aboutToShow(); // filled afresh, not appended
    // Six entries means the four fixed ones plus the two windows, so the old list was replaced
    // rather than added to.
    QCOMPARE(m_frame->ProzorMenu->actions().size(), 6);
}

void TstMainB::commandsOpenTheirWindows()
{
    // Each trigger opens a separate viewer instead of reusing one, which leaves two visible
    // viewers.
    m_frame->Uputstvo1->trigger();
    m_frame->Uputstvo1->trigger();
    int viewers = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        viewers += qobject_cast<TUputstvoForma *>(w) && w->isVisible();
    QCOMPARE(viewers, 2);

    ModalDriver driver;
    // The driver must be armed before the trigger, because the settings dialog runs modally and
    // the trigger returns only after "Zatvori" is pressed.
    driver.pressOnNextModal(QStringLiteral("Zatvori"));
    m_frame->Podesavanja->trigger();
    QVERIFY(driver.handled());
    QCOMPARE(driver.seenTitle(), QStringLiteral("Podesavanje opcija"));

    driver.pressOnNextModal(QStringLiteral("Zatvori"));
    m_frame->HelpAbout1->trigger();
    QVERIFY(driver.handled());
    QCOMPARE(driver.seenTitle(), QStringLiteral("Kalvora"));

    // The spy is attached before the exit action, which must hide the frame and emit closed
    // exactly once.
    QSignalSpy closed(m_frame.get(), &TMain_BForm::closed);
    m_frame->FileExit1->trigger();
    QVERIFY(!m_frame->isVisible());
    QCOMPARE(closed.count(), 1);
}

QTEST_MAIN(TstMainB)
#include "tst_main_b.moc"
