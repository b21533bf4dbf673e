/*
 * Runs the dashboard as an MDI subwindow: a navigation bar next to a stacked widget that shows
 * either the TodayView or a background page of three search panels above one shared TDFrame. Each
 * view action has a loader in m_loaders. An action trigger, a navigation-bar choice or a
 * ViewCommand reaches loadView, which runs that loader and emits viewShown. List loaders set the
 * search panels through showList, then a Load*List sets the statement and calls loadList, which
 * fills Frame and emits listCountChanged. FormCreate must run after construction, because it sets
 * the list statements and loads the first view. reload runs the current loader again with
 * m_refreshing set.
 */
#include "main.h"

#include "ColumnWidth.h"
#include "NavigationBar.h"
#include "SearchFilters.h"
#include "SlidePanel.h"
#include "TodayView.h"
#include "data/Clock.h"
#include "lists/Frame.h"
#include "lists/ListRowModel.h"
#include "settings/DOptions.h"
#include "ui/DijalogUnit.h"
#include "ui/SlotGuard.h"
#include "ui/WindowFont.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SearchFilters;

// The queries receive the connection's address, so they are usable only as long as the connection
// reference passed in.
TMainForm::TMainForm(DOptions &options, DatabaseConnection &connection, QMdiArea *mdiArea)
    : m_options(options), m_connection(connection), Search(this), KlijentQuery(&m_connection),
      PredmetQuery(&m_connection), RokQuery(&m_connection), RocisteQuery(&m_connection), PodnesakQuery(&m_connection),
      SablonQuery(&m_connection)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Glavna forma"));
    setFont(windowFont());
    // The actions must exist before buildLayout adds them to the navigation bar and wires loaders
    // to them.
    buildActions();
    buildLayout();

    // Wraps the form in a QMdiSubWindow; the event filter installed on it turns a close into
    // minimising in eventFilter.
    m_subWindow = mdiArea->addSubWindow(this);
    m_subWindow->setObjectName(QStringLiteral("MainFormWindow"));
    m_subWindow->resize(700, 480);
    m_subWindow->installEventFilter(this);
}

TMainForm::~TMainForm() = default;

void TMainForm::buildActions()
{
    auto action = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    ShowKlijent = action("ShowKlijent", QStringLiteral("Klijenti"));
    ShowKlijent->setToolTip(QStringLiteral("Podaci o klijentu"));
    ShowKlijent->setStatusTip(ShowKlijent->toolTip());
    ShowPredmet = action("ShowPredmet", QStringLiteral("Predmeti"));
    ShowRok = action("ShowRok", QStringLiteral("Rokovi"));
    ShowRociste = action("ShowRociste", QStringLiteral("Rocista"));
    ShowPodnesak = action("ShowPodnesak", QStringLiteral("Podnesci"));
    ShowToday = action("ShowToday", QStringLiteral("Danas"));
    ShowSablon = action("ShowSablon", QStringLiteral("Sabloni"));

    // Rok, Podnesak and Sablon pass no panel or flag, so showList closes every search panel and
    // loadList disables the search button for them.
    connectListView(ShowKlijent, Search.KlijentSearchPanel, &KlijentSearchOpen, SearchPanels::KlijentOpenHeight,
                    &TMainForm::LoadKlijentList);
    connectListView(ShowPredmet, Search.PredmetSearchPanel, &PredmetSearchOpen, SearchPanels::PredmetOpenHeight,
                    &TMainForm::LoadPredmetList);
    connectListView(ShowRok, nullptr, nullptr, 0, &TMainForm::LoadRokList);
    connectListView(ShowRociste, Search.RocisteSearchPanel, &RocisteSearchOpen, SearchPanels::RocisteOpenHeight,
                    &TMainForm::LoadRocisteList);
    connectListView(ShowPodnesak, nullptr, nullptr, 0, &TMainForm::LoadPodnesakList);
    connectListView(ShowSablon, nullptr, nullptr, 0, &TMainForm::LoadSablonList);
    // Counts as a refresh only when a reload rebuilds the Today view itself. This loader does not
    // pass through loadList, so it sets CurrentView and emits the row count on its own.
    m_loaders.insert(ShowToday, [this] {
        const bool refresh = m_refreshing && CurrentView == ShowToday;
        m_views->setCurrentWidget(Today);
        Today->LoadTodayLists(m_options.DAYS_TO_WATCH, refresh);
        CurrentView = ShowToday;
        emit listCountChanged(listCountText());
    });
    for (QAction *view : {ShowKlijent, ShowPredmet, ShowRok, ShowRociste, ShowPodnesak, ShowSablon, ShowToday})
        connect(view, &QAction::triggered, this, guarded([this, view] { loadView(view); }));

    for (QAction *view : {ShowKlijent, ShowPredmet, ShowRok, ShowRociste, ShowPodnesak, ShowSablon, ShowToday}) {
        auto *command = new QAction(view->text(), this);
        // "Pregled" plus the view's object name after its first four characters: "ShowKlijent"
        // becomes "PregledKlijent".
        command->setObjectName(QStringLiteral("Pregled") + view->objectName().mid(4));
        command->setStatusTip(QStringLiteral("Prikazi: ") + view->text());
        connect(command, &QAction::triggered, this, guarded([this, view] { ShowView(view); }));
        ViewCommands << command;
    }
}

void TMainForm::ShowView(QAction *view)
{
    QMdiArea *area = m_subWindow->mdiArea();
    // A minimised dashboard is restored and made the active subwindow before the view is shown.
    if (m_subWindow->isMinimized())
        m_subWindow->showNormal();
    if (area && area->activeSubWindow() != m_subWindow)
        area->setActiveSubWindow(m_subWindow);
    // Loads only when a different view is asked for or the stack shows another page. Asking again
    // for the view already shown just moves the focus and keeps the list as it is.
    if (CurrentView != view ||
        m_views->currentWidget() != (view == ShowToday ? static_cast<QWidget *>(Today) : BackgroundPanel))
        loadView(view);
    // The Today view focuses its Rociste list; every other view focuses the shared Frame list.
    QWidget *list = view == ShowToday ? static_cast<QWidget *>(Today->RocisteFrame->listView())
                                      : static_cast<QWidget *>(Frame->listView());
    list->setFocus(Qt::ShortcutFocusReason);
}

void TMainForm::loadView(QAction *view)
{
    // Each of the seven view actions has a loader inserted in buildActions.
    m_loaders.value(view)();
    emit viewShown(view);
}

// A list view: its search panel (if it has one) as the user left it, then the
// list; it becomes the current view only once the list is up, so a view that
// failed to load is not retried on every activation.
void TMainForm::connectListView(QAction *view, QWidget *searchPanel, const bool *searchOpen, int openHeight,
                                void (TMainForm::*load)())
{
    // The open flag is captured as a pointer and read at load time, so the panel opens as it is
    // then. The rollback puts m_refreshing back after the load.
    m_loaders.insert(view, [=, this] {
        // Only a reload of the same view is a refresh; choosing a view opens it.
        const QScopedValueRollback<bool> refresh(m_refreshing, m_refreshing && CurrentView == view);
        // A view without a flag pointer opens with its search closed; a view is searchable exactly
        // when it has a panel.
        showList(searchPanel, searchOpen && *searchOpen, openHeight, searchPanel != nullptr);
        (this->*load)();
        CurrentView = view;
    });
}

void TMainForm::buildLayout()
{
    FEGXOutlookBar1 = new NavigationBar(this);
    const int obaveze = FEGXOutlookBar1->addGroup(QStringLiteral("Obaveze"));
    const int podaci = FEGXOutlookBar1->addGroup(QStringLiteral("Podaci"));
    auto icon = [](const char *name) {
        return QIcon(QStringLiteral(":/icons/dashboard/%1.png").arg(QLatin1String(name)));
    };
    FEGXOutlookBar1->addItem(obaveze, ShowToday, icon("danas"));
    FEGXOutlookBar1->addItem(podaci, ShowKlijent, icon("klijenti"));
    FEGXOutlookBar1->addItem(podaci, ShowPredmet, icon("predmeti"));
    FEGXOutlookBar1->addItem(podaci, ShowRok, icon("rokovi"));
    FEGXOutlookBar1->addItem(podaci, ShowRociste, icon("rocista"));
    FEGXOutlookBar1->addItem(podaci, ShowPodnesak, icon("podnesci"));
    FEGXOutlookBar1->addItem(podaci, ShowSablon, icon("sabloni"));
    // The navigation bar opens on the group that holds the Today item.
    FEGXOutlookBar1->setCurrentIndex(obaveze);
    connect(FEGXOutlookBar1, &NavigationBar::chosen, this, guarded([this](QAction *view) { loadView(view); }));
    // The bar marks the view shown even when the load came from a menu command or a reload.
    connect(this, &TMainForm::viewShown, FEGXOutlookBar1, &NavigationBar::showChosen);

    Today = new TodayView(&m_connection, this);

    BackgroundPanel = new QWidget(this);
    BackgroundPanel->setObjectName(QStringLiteral("BackgroundPanel"));
    // The three search panels sit above Frame in this order; Frame takes stretch 1, so the panels
    // get only their fixed heights.
    for (QWidget *panel : {Search.PredmetSearchPanel, Search.RocisteSearchPanel, Search.KlijentSearchPanel})
        panel->setParent(BackgroundPanel);
    Frame = new TDFrame(BackgroundPanel);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setConnection(&m_connection);
    auto *background = new QVBoxLayout(BackgroundPanel);
    background->setContentsMargins(0, 0, 0, 0);
    background->setSpacing(0);
    background->addWidget(Search.PredmetSearchPanel);
    background->addWidget(Search.RocisteSearchPanel);
    background->addWidget(Search.KlijentSearchPanel);
    background->addWidget(Frame, 1);

    // Page order: Today first, then the list page; switching goes through setCurrentWidget.
    m_views = new QStackedWidget(this);
    m_views->addWidget(Today);
    m_views->addWidget(BackgroundPanel);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FEGXOutlookBar1);
    layout->addWidget(m_views, 1);

    // Checkable so its checked state follows whether the current list's search panel is open.
    Frame->searchButton()->setCheckable(true);
    connect(Frame->searchButton(), &QToolButton::clicked, this, guarded(this, &TMainForm::FramePretragaButtonClick));
    connect(Search.SearchKlijentButton, &QToolButton::clicked, this,
            guarded(this, &TMainForm::SearchKlijentButtonClick));
    connect(Search.SearchPredmetButton, &QToolButton::clicked, this,
            guarded(this, &TMainForm::SearchPredmetButtonClick));
    connect(Search.MonthCalendar, &QCalendarWidget::clicked, this, guarded(this, &TMainForm::MonthCalendarClick));
    // The add-new row asks for a new record of the list's kind; record rows are the frame's own.
    connect(Frame, &TDFrame::addNewRowActivated, this,
            [this] { emit newRecordRequested(Frame->listView()->listType()); });

    // A delete removes one row without a reload; the count follows it.
    for (TDFrame *frame : listFrames())
        connect(frame->listView()->model(), &QAbstractItemModel::rowsRemoved, this,
                [this] { emit listCountChanged(listCountText()); });
    // The stored share is brought within 50–950 and laid out; each later user drag writes the new
    // share back to the options.
    Today->setSplitShare(m_options.TODAY_SPLIT);
    connect(Today, &TodayView::splitShareChanged, this, [this](int share) { m_options.TODAY_SPLIT = share; });
}

namespace {
// The add-new row is not a record: 11 rows with an add-new row count as 10.
int recordRows(const DListView *list) { return list->rowCount() - (list->rowModel()->hasAddNewRow() ? 1 : 0); }
} // namespace

QString TMainForm::listCountText() const
{
    // The text follows the page shown: two counts for Today, one for the shared list.
    if (m_views->currentWidget() == Today)
        return QStringLiteral("Prikazano rocista: %1, rokova: %2")
            .arg(recordRows(Today->RocisteFrame->listView()))
            .arg(recordRows(Today->RokFrame->listView()));
    return QStringLiteral("Prikazano redova: %1").arg(recordRows(Frame->listView()));
}

void TMainForm::FormCreate()
{
    // A hand-edited or badly saved size must not hide the window or outgrow the screen.
    if (const QScreen *screen = m_subWindow->screen())
        m_options.FitMainSize(screen->availableGeometry().size());
    // Only the exact value "NORMAL" gives a normal window at the stored size; any other value
    // maximises.
    if (m_options.WINDOW_STATE == QLatin1String("NORMAL")) {
        m_subWindow->showNormal();
        m_subWindow->resize(m_options.MAIN_WIDTH, m_options.MAIN_HEIGHT);
    } else {
        m_subWindow->showMaximized();
    }
    // Every search starts closed, with panels and flags reset together so showList and the search
    // button agree.
    KlijentSearchOpen = PredmetSearchOpen = RocisteSearchOpen = false;
    for (QWidget *panel : {Search.KlijentSearchPanel, Search.PredmetSearchPanel, Search.RocisteSearchPanel})
        SetPanelHeight(panel, 0);
    // The Klijent statement is kept as text and wrapped by withClientStatus at each load; the
    // other statements go straight into their queries.
    m_klijentSql = QLatin1String(KlijentSql);
    PredmetQuery.setSql(QLatin1String(PredmetSql));
    RokQuery.setSql(QLatin1String(RokSql));
    RocisteQuery.setSql(QLatin1String(RocisteSql));
    PodnesakQuery.setSql(QLatin1String(PodnesakSql));
    SablonQuery.setSql(QLatin1String(SablonSql));
    // The calendar starts on today, so opening the Rociste search first filters on today's date.
    Search.MonthCalendar->setSelectedDate(Clock::today());
    // m_refreshing is false here, so the Today lists are filled fresh.
    loadView(ShowToday);
    // The program opens with the focus on the day's hearings, not on the navigation bar.
    Today->RocisteFrame->listView()->setFocus(Qt::OtherFocusReason);
}

void TMainForm::reload()
{
    // Does nothing before the first view is loaded or while the connection is closed.
    if (CurrentView && m_connection.isOpen()) {
        const QScopedValueRollback<bool> refresh(m_refreshing, true);
        loadView(CurrentView);
    }
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the dashboard only minimises it; it lives as long as the main frame.
    if (watched == m_subWindow && event->type() == QEvent::Close) {
        // Ignoring the event and returning true together swallow the close.
        event->ignore();
        m_subWindow->showMinimized();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::showList(QWidget *ownPanel, bool searchOpen, int openHeight, bool searchable)
{
    // Panels are set at once, with no slide: the view's own panel takes openHeight if its search
    // was open, all others 0.
    m_views->setCurrentWidget(BackgroundPanel);
    for (QWidget *panel : {Search.KlijentSearchPanel, Search.PredmetSearchPanel, Search.RocisteSearchPanel})
        SetPanelHeight(panel, panel == ownPanel && searchOpen ? openHeight : 0);
    QToolButton *search = Frame->searchButton();
    search->setChecked(searchable && searchOpen);
    // Read by loadList to enable or disable the search button after the fill.
    m_searchable = searchable;
}

void TMainForm::loadList(ListViewType kind, ReadQuery &query, const QStringList &hidden, int firstWidth)
{
    // Only the Rok list receives DAYS_TO_WATCH; m_refreshing tells the frame whether to keep its
    // selection.
    Frame->showList({kind, &query, 1, hidden, firstColumnWidth(Frame->listView(), kind, firstWidth), 100,
                     kind == ListViewType::Rok ? m_options.DAYS_TO_WATCH : 0, m_refreshing});
    Frame->searchButton()->setEnabled(m_searchable);
    emit listCountChanged(listCountText());
}

void TMainForm::LoadKlijentList()
{
    // The status wrapper is applied to the current statement on each load, and the Status column
    // is read as Boolean and kept hidden.
    KlijentQuery.setSql(withClientStatus(m_klijentSql));
    KlijentQuery.setColumnKind(QStringLiteral("Status"), FieldKind::Boolean);
    loadList(ListViewType::Klijent, KlijentQuery, {QStringLiteral("Status")}, 150);
}

void TMainForm::LoadPredmetList()
{
    loadList(ListViewType::Predmet, PredmetQuery, {QStringLiteral("Izmirene_obaveze")}, 120);
}
void TMainForm::LoadRokList() { loadList(ListViewType::Rok, RokQuery, {}, 120); }
void TMainForm::LoadRocisteList() { loadList(ListViewType::Rociste, RocisteQuery, {}, 120); }
void TMainForm::LoadPodnesakList() { loadList(ListViewType::Podnesak, PodnesakQuery, {}, 120); }
void TMainForm::LoadSablonList() { loadList(ListViewType::Sablon, SablonQuery, {}, 120); }

void TMainForm::FramePretragaButtonClick()
{
    QToolButton *button = Frame->searchButton();
    // Acts on the current list's type; lists without a search panel do nothing.
    switch (Frame->listView()->listType()) {
    case ListViewType::Klijent:
        // Opening slides the panel in and focuses its first field without reloading. Closing
        // resets the search, slides the panel out and reloads the full list with the base
        // statement and order.
        KlijentSearchOpen = !KlijentSearchOpen;
        button->setChecked(KlijentSearchOpen);
        if (KlijentSearchOpen) {
            SlidePanel(Search.KlijentSearchPanel, 0, SearchPanels::KlijentOpenHeight);
            Search.KlijentImeEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
        Search.reset();
        SlidePanel(Search.KlijentSearchPanel, SearchPanels::KlijentOpenHeight, 0);
        m_klijentSql = QLatin1String(KlijentBaseSql) + QLatin1String(KlijentOrder);
        LoadKlijentList();
        return;
    case ListViewType::Predmet:
        PredmetSearchOpen = !PredmetSearchOpen;
        button->setChecked(PredmetSearchOpen);
        if (PredmetSearchOpen) {
            SlidePanel(Search.PredmetSearchPanel, 0, SearchPanels::PredmetOpenHeight);
            Search.PredmetPosBrojEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Closing clears both fields and returns to the base statement before reloading.
        Search.PredmetPosBrojEdit->clear();
        Search.PredmetNazivEdit->clear();
        SlidePanel(Search.PredmetSearchPanel, SearchPanels::PredmetOpenHeight, 0);
        PredmetQuery.setSql(QLatin1String(PredmetBaseSql));
        LoadPredmetList();
        return;
    case ListViewType::Rociste:
        // Unlike the others, both directions reload: opening filters on the calendar date, closing
        // lists rows from today onward ordered by date and time.
        RocisteSearchOpen = !RocisteSearchOpen;
        button->setChecked(RocisteSearchOpen);
        if (RocisteSearchOpen) {
            SlidePanel(Search.RocisteSearchPanel, 0, SearchPanels::RocisteOpenHeight);
            RocisteQuery.setSql(BuildRocisteDateFilter(Search.MonthCalendar->selectedDate()));
        } else {
            SlidePanel(Search.RocisteSearchPanel, SearchPanels::RocisteOpenHeight, 0);
            RocisteQuery.setSql(QStringList{QLatin1String(RocisteBaseSql),
                                            QStringLiteral(" AND Rociste.[Datum]>=Date() ORDER BY [Rociste].[Datum], "
                                                           "[Rociste].[Vreme]")});
        }
        LoadRocisteList();
        return;
    default: return;
    }
}

void TMainForm::SearchKlijentButtonClick()
{
    const Statement s = Search.filter();
    // The statement is stored in m_klijentSql so later loads and reloads reuse the filter; its
    // parameters go to the query.
    m_klijentSql = s.sql;
    KlijentQuery.setParams(s.params);
    LoadKlijentList();
}

void TMainForm::SearchPredmetButtonClick()
{
    const Statement s = BuildPredmetFilter(Search.PredmetPosBrojEdit->text(), Search.PredmetNazivEdit->text());
    // Statement and parameters are set together before the list is filled.
    PredmetQuery.setSql(s.sql);
    PredmetQuery.setParams(s.params);
    LoadPredmetList();
}

void TMainForm::MonthCalendarClick()
{
    // Each calendar click reloads the list filtered on the date selected.
    RocisteQuery.setSql(BuildRocisteDateFilter(Search.MonthCalendar->selectedDate()));
    LoadRocisteList();
}

// The shared list first, then Today's Rociste and Rok lists.
QList<TDFrame *> TMainForm::listFrames() const { return {Frame, Today->RocisteFrame, Today->RokFrame}; }
