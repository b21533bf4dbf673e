/*
 * Builds and runs the main frame, a multiple-document window around a QMdiArea. It creates the
 * fixed commands, then menus, toolbar and status bar, and lets other code add new-record, view and
 * document commands. Tables of names decide where each new-record command appears in the menu and
 * the drop-down. The dashboard child window is watched through an event filter: it is minimized
 * instead of closed, and its last normal size is tracked. On close, windows with unconfirmed
 * changes are asked first, then the state and size are written to the options. Focus is moved into
 * each child window that becomes active.
 */
#include "main_B.h"

#include "MdiArrange.h"
#include "OpcijeUnit.h"
#include "UputstvoUnit.h"
#include "intro.h"
#include "settings/DOptions.h"
#include "ui/DijalogUnit.h"
#include "ui/SlotGuard.h"
#include "ui/UnconfirmedChanges.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// One new-record command: its object name (also the key in the frame's command maps), menu caption
// with its & mnemonic, hint used as tooltip and status tip, and icon base name for iconPath.
struct NewCommand
{
    const char *name;
    const char *caption;
    const char *hint;
    const char *icon;
};

// In the order of the "&Novi..." menu; the toolbar's drop-down puts Rok before Rociste.
const NewCommand NewCommands[] = {
    {"NoviKlijent", "&Klijent", "Dodavanje novog klijenta", "klijent"},
    {"NoviPredmet", "&Predmet", "Dodavanje novog predmeta", "predmet"},
    {"NovoRociste", "&Rociste", "Dodavanje novog rocista", "rociste"},
    {"NoviRok", "Ro&k", "Dodavanje novog roka", "rok"},
    {"NoviPodnesak", "P&odnesak", "Dodavanje novog podneska", "podnesak"},
    {"NoviSablon", "&Sablon", "Dodavanje novog sablona", "sablon"},
};
// The names must match those in NewCommands, since RebuildNewMenus looks each one up in the added
// commands.
const QStringList ToolBarOrder{"NoviKlijent", "NoviPredmet", "NoviRok", "NovoRociste", "NoviPodnesak", "NoviSablon"};

// For example "rok" gives ":/icons/shell/rok.png" from the compiled-in resources.
QString iconPath(const QString &name) { return QStringLiteral(":/icons/shell/%1.png").arg(name); }

// The first control of `content` that Tab stops at: its focus proxy, or the
// first visible, enabled control of its focus chain that takes Tab.
QWidget *firstControl(QWidget *content)
{
    // A proxy is returned as it stands, without the visibility and enabled checks below.
    if (QWidget *proxy = content->focusProxy())
        return proxy;
    // The focus chain is circular and runs through the whole window, so the walk stops on coming
    // back to `content` or on a null link.
    for (QWidget *w = content->nextInFocusChain(); w && w != content; w = w->nextInFocusChain()) {
        // Widgets of the chain outside `content` are passed over.
        if (!content->isAncestorOf(w))
            continue;
        // Widgets that pass their focus on to a proxy of their own are skipped.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(content) && w->isEnabled() && !w->focusProxy())
            return w;
    }
    // No control qualifies; focusActivatedChild then focuses the child window itself.
    return nullptr;
}

// The hint shows in the status bar while the menu's title is highlighted.
QMenu *topMenu(QMenuBar *bar, const QString &name, const QString &title, const QString &hint)
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(name);
    menu->menuAction()->setStatusTip(hint);
    return menu;
}

} // namespace

// The order matters: the actions must exist before buildMenus and buildToolBar add them, and
// buildToolBar creates the drop-down, button action and separator that RebuildNewMenus uses. With
// no new-record command added yet, that first rebuild hides "&Novi..." and disables FileNew1.
TMain_BForm::TMain_BForm(DOptions &options, QWidget *splash) : m_options(options)
{
    setObjectName(QStringLiteral("Main_BForm"));
    setWindowTitle(QStringLiteral("Vestara 1.0"));
    setWindowIcon(QIcon(iconPath(QStringLiteral("app"))));

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    m_mdiArea->setBackground(palette().brush(QPalette::Dark)); // the workspace colour
    // Closing a window returns to the one the user came from (the chooser
    // after the editor it opened), not to the first one made.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdiArea);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // A permanent widget: the hints of the commands pass beside it, not over it.
    ListCountLabel = new QLabel(statusBar());
    ListCountLabel->setObjectName(QStringLiteral("ListCountLabel"));
    statusBar()->addPermanentWidget(ListCountLabel);
    // Hidden until ShowDatabaseReached(false). Inserted at index 0, so it sits left of the list
    // count.
    ServerLostLabel = new QLabel(QStringLiteral("Nema veze sa serverom baze podataka; program se ponovo povezuje "
                                                "pri sledecoj radnji."),
                                 statusBar());
    ServerLostLabel->setObjectName(QStringLiteral("ServerLostLabel"));
    statusBar()->insertPermanentWidget(0, ServerLostLabel);
    ServerLostLabel->hide();

    FileNew1 = command(QStringLiteral("FileNew1"), QStringLiteral("&Novi..."), QStringLiteral("Kreiraj novi..."),
                       QStringLiteral("new"));
    FileExit1 = command(QStringLiteral("FileExit1"), QStringLiteral("&Izadji"), QStringLiteral("Izlaz iz programa"),
                        QStringLiteral("exit"));
    Podesavanja = command(QStringLiteral("Podesavanja"), QStringLiteral("Podesavanja"),
                          QStringLiteral("Podesavanja parametara programa"), QStringLiteral("options"));
    HelpAbout1 = command(QStringLiteral("HelpAbout1"), QStringLiteral("&O programu"),
                         QStringLiteral("Podaci o programu (verzija, autori...)"), QStringLiteral("about"));
    Uputstvo1 = command(QStringLiteral("Uputstvo1"), QStringLiteral("Uputstvo"),
                        QStringLiteral("Uputstvo za koriscenje programa"), QStringLiteral("manual"));
    WindowCascade1 = command(QStringLiteral("WindowCascade1"), QStringLiteral("&Kaskadno"),
                             QStringLiteral("Kaskadno uredjenje prozora"), QStringLiteral("cascade"));
    WindowTileHorizontal1 =
        command(QStringLiteral("WindowTileHorizontal1"), QStringLiteral("&Horizontalno"),
                QStringLiteral("Horizontalno uredjenje prozora"), QStringLiteral("tile-horizontal"));
    WindowMinimizeAll1 = command(QStringLiteral("WindowMinimizeAll1"), QStringLiteral("&Minimiziraj sve"),
                                 QStringLiteral("Minimiziraj sve"), QStringLiteral("minimize-all"));

    // guarded wraps the handler so that an error it throws stops at this slot rather than reaching
    // the event loop.
    connect(FileNew1, &QAction::triggered, this, guarded(this, &TMain_BForm::FileNew1Execute));
    connect(FileExit1, &QAction::triggered, this, &QWidget::close);
    // optionsSaved is sent only when the options dialog reports a save.
    connect(Podesavanja, &QAction::triggered, this, [this] {
        if (ShowOpcije(m_options, this))
            emit optionsSaved();
    });
    connect(HelpAbout1, &QAction::triggered, this, [this] { ShowAbout(this); });
    connect(Uputstvo1, &QAction::triggered, this, [this] { ShowUputstvo(m_options.PUTANJA_PROGRAMA, this); });
    connect(WindowCascade1, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
    connect(WindowTileHorizontal1, &QAction::triggered, this, [this] { MdiArrange::tileOneAboveAnother(m_mdiArea); });
    connect(WindowMinimizeAll1, &QAction::triggered, this, [this] { MdiArrange::minimizeAll(m_mdiArea); });

    buildMenus();
    buildToolBar();
    RebuildNewMenus();
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMain_BForm::focusActivatedChild);

    // The splash stays until the frame is fully built; closing it also frees it.
    if (splash)
        splash->close();
}

// The child windows go with the base class's destructor, and the area
// activates another one as each goes: by then this class is gone.
TMain_BForm::~TMain_BForm() { disconnect(m_mdiArea, nullptr, this, nullptr); }

// Every fixed command is owned by the frame and shows its hint both as tooltip and in the status
// bar.
QAction *TMain_BForm::command(const QString &name, const QString &caption, const QString &hint, const QString &icon)
{
    auto *action = new QAction(QIcon(iconPath(icon)), caption, this);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

void TMain_BForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *dokument =
        topMenu(bar, QStringLiteral("Dokument1"), QStringLiteral("&Dokument"), QStringLiteral("Glavne komande"));
    DokumentMenu = dokument;
    NoviSubMenu = dokument->addMenu(QIcon(iconPath(QStringLiteral("new"))), QStringLiteral("&Novi..."));
    NoviSubMenu->setObjectName(QStringLiteral("Novi1"));
    NoviSubMenu->menuAction()->setStatusTip(QStringLiteral("Kreiraj novi..."));
    // The marker before which addDocumentCommand inserts, so added commands stay above "&Izadji".
    m_documentSeparator = dokument->addSeparator();
    dokument->addAction(FileExit1);

    QMenu *opcije =
        topMenu(bar, QStringLiteral("Opcije1"), QStringLiteral("&Opcije"), QStringLiteral("Opcije u programu"));
    opcije->addAction(Podesavanja);
    // Kept so that addViewCommands can put "P&regled" before this menu.
    m_opcijeMenu = opcije;

    ProzorMenu =
        topMenu(bar, QStringLiteral("Prozor1"), QStringLiteral("&Prozor"), QStringLiteral("Komande nad prozorima"));
    ProzorMenu->addAction(WindowCascade1);
    ProzorMenu->addAction(WindowTileHorizontal1);
    ProzorMenu->addAction(WindowMinimizeAll1);
    // Refilled each time the menu opens, so the titles and the checked window are current.
    connect(ProzorMenu, &QMenu::aboutToShow, this, &TMain_BForm::FillWindowList);

    QMenu *pomoc = topMenu(bar, QStringLiteral("Pomoc1"), QStringLiteral("Pomo&c"), QStringLiteral("Pomocne komande"));
    pomoc->addAction(Uputstvo1);
    pomoc->addAction(HelpAbout1);
}

void TMain_BForm::buildToolBar()
{
    ToolBar2 = addToolBar(QStringLiteral("Komande"));
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar2->setMovable(false);
    ToolBar2->setIconSize(QSize(24, 24));

    NoviMenu = new QMenu(this);
    NoviMenu->setObjectName(QStringLiteral("NoviMenu"));
    FileNewButton = new QToolButton(ToolBar2);
    FileNewButton->setObjectName(QStringLiteral("FileNew1Button"));
    FileNewButton->setDefaultAction(FileNew1);
    FileNewButton->setMenu(NoviMenu);
    // The button's main part runs FileNew1, which creates a client; its arrow opens the drop-down.
    FileNewButton->setPopupMode(QToolButton::MenuButtonPopup);
    FileNewButton->setAutoRaise(true);
    // A widget on a toolbar is shown or hidden through the action returned here, which
    // RebuildNewMenus uses.
    m_newButtonAction = ToolBar2->addWidget(FileNewButton);
    m_newSeparator = ToolBar2->addSeparator();
    ToolBar2->addAction(WindowCascade1);
    ToolBar2->addAction(WindowTileHorizontal1);
    ToolBar2->addSeparator();
    ToolBar2->addAction(Podesavanja);

    // Icon-only buttons are known by their hint.
    for (QAction *action : {FileNew1, WindowCascade1, WindowTileHorizontal1, Podesavanja}) {
        if (QWidget *button = ToolBar2->widgetForAction(action))
            button->setAccessibleName(action->toolTip());
    }
    FileNewButton->setAccessibleName(FileNew1->toolTip());
}

// Unknown names add nothing and return nullptr. Adding a name again deletes the earlier action,
// which also removes it from both menus, and replaces its run. Rebuilding after each add keeps the
// table order whatever order the commands come in.
QAction *TMain_BForm::addNewRecordCommand(const QString &name, std::function<void()> run)
{
    for (const NewCommand &c : NewCommands) {
        if (name != QLatin1String(c.name))
            continue;
        delete m_newCommands.take(name);
        QAction *action =
            command(name, QString::fromLatin1(c.caption), QString::fromLatin1(c.hint), QString::fromLatin1(c.icon));
        // The lambda takes its own copy of `run` before the move below hands the original to the
        // map.
        connect(action, &QAction::triggered, this, guarded([run] { run(); }));
        m_newCommands.insert(name, action);
        // FileNew1Execute finds the client command here.
        m_newCommandRuns.insert(name, std::move(run));
        RebuildNewMenus();
        return action;
    }
    return nullptr;
}

QMenu *TMain_BForm::addViewCommands(const QList<QAction *> &views)
{
    // Created on the first call only; later calls append to the same menu.
    if (!PregledMenu) {
        PregledMenu = new QMenu(QStringLiteral("P&regled"), menuBar());
        PregledMenu->setObjectName(QStringLiteral("Pregled1"));
        PregledMenu->menuAction()->setStatusTip(QStringLiteral("Pregledi glavne forme"));
        menuBar()->insertMenu(m_opcijeMenu->menuAction(), PregledMenu);
    }
    int number = 1;
    for (QAction *view : views) {
        // The count restarts with each call, and only the first nine views get a shortcut. For
        // example, the third view gives Key_0 + 3, so Ctrl+3; the tenth and later views get none.
        if (number <= 9)
            view->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + number++)));
        PregledMenu->addAction(view);
    }
    return PregledMenu;
}

QAction *TMain_BForm::addDocumentCommand(const QString &name, const QString &caption, const QString &hint,
                                         std::function<void()> run)
{
    // Unlike the fixed commands, these have no icon.
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    connect(action, &QAction::triggered, this, guarded([run = std::move(run)] { run(); }));
    // Each call inserts just above the separator, so the commands appear in the order they were
    // added.
    DokumentMenu->insertAction(m_documentSeparator, action);
    return action;
}

void TMain_BForm::RebuildNewMenus()
{
    // The actions belong to the frame, so clearing only takes them off the menus; both menus are
    // then refilled in their own orders.
    NoviSubMenu->clear();
    NoviMenu->clear();
    for (const NewCommand &c : NewCommands) {
        if (QAction *action = m_newCommands.value(QLatin1String(c.name)))
            NoviSubMenu->addAction(action);
    }
    for (const QString &name : ToolBarOrder) {
        if (QAction *action = m_newCommands.value(name))
            NoviMenu->addAction(action);
    }
    // Commands whose windows the program does not have are left out, not shown dead.
    const bool any = !m_newCommands.isEmpty();
    // For example, with only NoviPredmet added, "&Novi..." is shown but FileNew1 stays disabled,
    // since the button's main part creates a client.
    NoviSubMenu->menuAction()->setVisible(any);
    m_newButtonAction->setVisible(any);
    m_newSeparator->setVisible(any);
    FileNew1->setEnabled(m_newCommands.contains(QStringLiteral("NoviKlijent")));
}

void TMain_BForm::FileNew1Execute()
{
    // An empty function tests false, so without NoviKlijent this does nothing.
    if (const auto newClient = m_newCommandRuns.value(QStringLiteral("NoviKlijent")))
        newClient();
}

void TMain_BForm::FillWindowList()
{
    // Deleting the previous separator and entries removes them from the menu and leaves the three
    // fixed commands.
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowListActions << ProzorMenu->addSeparator();
    int number = 1;
    for (QMdiSubWindow *window : windows) {
        // Windows are numbered in creation order, and "&1" makes the digit the mnemonic.
        QAction *item = ProzorMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
        item->setCheckable(true);
        // Compared with activeChild, so the dashboard is checked when no child window is current.
        item->setChecked(window == activeChild());
        // An entry lives until the menu next opens, and its window may be closed in the meantime;
        // the QPointer then reads null.
        connect(item, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (!window)
                return;
            // A minimized window is restored first, otherwise it would be activated while still an
            // icon.
            if (window->isMinimized())
                window->showNormal();
            m_mdiArea->setActiveSubWindow(window);
        });
        m_windowListActions << item;
    }
}

void TMain_BForm::ShowListCount(const QString &text) { ListCountLabel->setText(text); }

void TMain_BForm::ShowDatabaseReached(bool reached)
{
    // A hidden label means "reached" is already shown, so a repeated state changes nothing. The
    // reconnection message therefore appears only after a loss; it lasts 10000 ms.
    if (reached == ServerLostLabel->isHidden())
        return; // said already
    ServerLostLabel->setVisible(!reached);
    if (reached)
        statusBar()->showMessage(QStringLiteral("Veza sa serverom baze podataka je ponovo uspostavljena."), 10000);
}
// A child window that becomes active gets the keyboard focus: where the user
// left it, or else its first control. Without this the focus stays where it
// was (the dashboard's list, or the menu bar that gives it back there when a
// command closes the menu), and the first key raises the old window again.
void TMain_BForm::focusActivatedChild(QMdiSubWindow *window)
{
    // Null when no child window is active any more; a minimized window or one without a widget has
    // nothing to focus.
    if (!window || window->isMinimized() || !window->widget())
        return;
    QWidget *current = focusWidget(); // the frame's focus child, kept while a menu is open
    // Focus that is already inside this window and visible stays where it is.
    if (current && window->isAncestorOf(current) && current->isVisible())
        return;
    QWidget *content = window->widget();
    // The control that last had focus inside the content, kept only if it can still take focus.
    QWidget *target = content->focusWidget();
    if (!target || !target->isVisible() || !target->isEnabled())
        target = firstControl(content);
    if (target)
        target->setFocus(Qt::ActiveWindowFocusReason);
    else
        window->setFocus(Qt::ActiveWindowFocusReason);
}

QMdiSubWindow *TMain_BForm::setDashboard(QWidget *dashboard)
{
    // Takes the sub-window itself, a widget already inside a sub-window, or a bare widget. A
    // sub-window is reused only if it belongs to this area; anything else is wrapped by
    // addSubWindow.
    auto *window = qobject_cast<QMdiSubWindow *>(dashboard);
    if (!window)
        window = qobject_cast<QMdiSubWindow *>(dashboard->parentWidget());
    if (!window || !m_mdiArea->subWindowList().contains(window))
        window = m_mdiArea->addSubWindow(dashboard);
    m_dashboard = window;
    // Added already maximized or minimized, it has not shown a normal size
    // yet: until it does, the stored one stands.
    m_dashboardNormalSize = window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)
                                ? QSize(m_options.MAIN_WIDTH, m_options.MAIN_HEIGHT)
                                : window->size();
    // The filter turns the dashboard's close into a minimize and follows its resizes.
    window->installEventFilter(this);
    return window;
}

QMdiSubWindow *TMain_BForm::activeChild() const
{
    if (QMdiSubWindow *current = m_mdiArea->currentSubWindow())
        return current;
    // May still be null before setDashboard has run.
    return m_dashboard;
}

Qt::WindowStates TMain_BForm::activeChildState() const
{
    const QMdiSubWindow *child = activeChild();
    return child ? child->windowState() & ~Qt::WindowActive : Qt::WindowNoState;
}

bool TMain_BForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dashboard) {
        // m_closing is set only once the frame's close is accepted, so the dashboard can close
        // during shutdown.
        if (event->type() == QEvent::Close && !m_closing) {
            event->ignore(); // the dashboard lives as long as the frame
            m_dashboard->showMinimized();
            // Lines the minimized dashboard up with the other icons.
            MdiArrange::arrangeIcons(m_mdiArea);
            return true;
        }
        // Remember the size it has in the normal state, so that the size
        // stored at the end is never that of its minimized or maximized form.
        if (event->type() == QEvent::Resize &&
            !(m_dashboard->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            m_dashboardNormalSize = static_cast<QResizeEvent *>(event)->size();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Each child window holding unconfirmed changes is brought forward and
// closed, which asks its own question; "Odustani" in any of them keeps the
// program running. Windows without changes stay as they are until then.
bool TMain_BForm::closeWindowsWithChanges()
{
    // The list is taken once before any window closes.
    for (QMdiSubWindow *window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        // Widgets that do not implement UnconfirmedChanges are skipped.
        const auto *held = dynamic_cast<const UnconfirmedChanges *>(window->widget());
        if (!held || !held->hasUnconfirmedChanges())
            continue;
        if (window->isMinimized())
            window->showNormal();
        m_mdiArea->setActiveSubWindow(window);
        // False when the window refuses to close after its question; the windows after it are not
        // asked.
        if (!window->close())
            return false;
    }
    return true;
}

void TMain_BForm::closeEvent(QCloseEvent *event)
{
    // The state the user left, before the questions bring editors forward.
    const Qt::WindowStates state = activeChildState();
    // False only when no child is current and no dashboard is set; the window options are then
    // left as they were.
    const bool hasActiveChild = activeChild() != nullptr;
    if (!closeWindowsWithChanges()) {
        event->ignore();
        return;
    }
    // A minimized state leaves the stored state and size as they were. Maximized stores only the
    // state. Normal stores the dashboard's last normal size, even when another child was the
    // active one.
    if (hasActiveChild && !(state & Qt::WindowMinimized)) {
        if (state & Qt::WindowMaximized) {
            m_options.WINDOW_STATE = QStringLiteral("MAXIMIZED");
        } else {
            m_options.WINDOW_STATE = QStringLiteral("NORMAL");
            if (m_dashboard) {
                m_options.MAIN_WIDTH = m_dashboardNormalSize.width();
                m_options.MAIN_HEIGHT = m_dashboardNormalSize.height();
            }
        }
    }
    // A failed save is reported, but the program still closes.
    if (!m_options.Save())
        Dijalog::Greska(QStringLiteral("Podesavanja nije moguce sacuvati."), this);
    // Set before accepting, so the dashboard's close during teardown is not turned into a
    // minimize.
    m_closing = true;
    event->accept();
    emit closed();
}
