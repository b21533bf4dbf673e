#pragma once
#include "SearchPanels.h"
#include "data/DatabaseConnection.h"
#include "data/ReadQuery.h"
#include "lists/DListViewUnit.h"

#include <QAction>
#include <QTimer>
#include <QWidget>
#include <functional>

class DOptions;
class QMdiArea;
class QMdiSubWindow;
class QStackedWidget;
class TDFrame;
class NavigationBar;
class TodayView;

// The dashboard: the one permanent child window of the main frame. It owns
// the connection every window uses, shows the today view or one of the six
// lists chosen in the navigation bar, and rebuilds the view it shows each
// time it becomes the active window again.
class TMainForm : public QWidget
{
    Q_OBJECT
    // Declared first: the queries below are built on the connection.
    DOptions &m_options;
    DatabaseConnection m_connection;

public:
    TMainForm(DOptions &options, QMdiArea *mdiArea);
    ~TMainForm() override;

    // Opens the connection, applies the stored window size and state, runs
    // `beforeToday` (the alarm monitor's first check) and shows the today
    // view. On a failed open the message has been shown and false is
    // returned: the program cannot go on without its database.
    bool FormCreate(const std::function<void()> &beforeToday = {});
    void FormActivate();

    DatabaseConnection *Connection() { return &m_connection; }
    QMdiSubWindow *subWindow() const { return m_subWindow; }

    QAction *CurrentView = nullptr;
    bool KlijentSearchOpen = false;
    bool PredmetSearchOpen = false;
    bool RocisteSearchOpen = false;

    QAction *ShowKlijent, *ShowPredmet, *ShowRok, *ShowRociste, *ShowPodnesak, *ShowToday, *ShowSablon;
    // The views as commands of the frame's menu, in the order of their
    // shortcuts: each brings the dashboard to the front (restored when
    // minimized), shows the view and puts the focus into its list.
    QList<QAction *> ViewCommands;
    void ShowView(QAction *view);
    NavigationBar *FEGXOutlookBar1; // the navigation bar on the left
    TDFrame *Frame;
    TodayView *Today;
    SearchPanels Search;
    ReadQuery KlijentQuery, PredmetQuery, RokQuery, RocisteQuery, PodnesakQuery, SablonQuery;

    void LoadKlijentList();
    void LoadPredmetList();
    void LoadRokList();
    void LoadRocisteList();
    void LoadPodnesakList();
    void LoadSablonList();

    void FramePretragaButtonClick();
    void SearchKlijentButtonClick();
    void SearchPredmetButtonClick();
    void MonthCalendarClick();

    // Every list of the dashboard: the main list and the today view's two.
    QList<TDFrame *> listFrames() const;

    // What the status bar says about the view shown: how many rows it lists.
    QString listCountText() const;

signals:
    // The number of rows shown changed (a fill, a delete, another view).
    void listCountChanged(const QString &text);
    // A double-click on an add-new row: a new client or template (no parent),
    // or the chooser for a new case, deadline, hearing or filing.
    void newRecordRequested(ListViewType kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildLayout();
    void connectListView(QAction *view, QWidget *searchPanel, const bool *searchOpen, int openHeight,
                         void (TMainForm::*load)());
    void showList(QWidget *ownPanel, bool searchOpen, int openHeight, bool searchable);
    void loadList(ListViewType kind, ReadQuery &query, const QStringList &hidden, int firstWidth);
    // The client list's statement as the search left it; the status column is added on load.
    QString m_klijentSql;
    bool m_searchable = false;
    // True while an activation rebuilds the view shown: its lists keep their selection.
    bool m_refreshing = false;
    // Reads the view again after other desks' saves (see the constructor).
    static constexpr int ElsewhereRefreshDelayMs = 250;
    QTimer m_elsewhereRefresh;

    QMdiSubWindow *m_subWindow;
    QStackedWidget *m_views;
    QWidget *BackgroundPanel;
};
