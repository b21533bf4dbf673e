#pragma once
#include "SearchPanels.h"
#include "data/DatabaseConnection.h"
#include "data/ReadQuery.h"
#include "lists/DListViewUnit.h"

#include <QAction>
#include <QHash>
#include <QWidget>
#include <functional>

class DOptions;
class QMdiArea;
class QMdiSubWindow;
class QStackedWidget;
class TDFrame;
class NavigationBar;
class TodayView;

// The dashboard: the one permanent child window of the main frame. It shows
// the today view or one of the six lists chosen in the navigation bar, on
// the session's connection, and reads the view it shows again when the
// session says records changed (reload).
class TMainForm : public QWidget
{
    Q_OBJECT
    // Declared first: the queries below are built on the connection.
    DOptions &m_options;
    DatabaseConnection &m_connection;

public:
    TMainForm(DOptions &options, DatabaseConnection &connection, QMdiArea *mdiArea);
    ~TMainForm() override;

    // Applies the stored window size and state and shows the today view (at
    // start-up, and after a restore put another database in place).
    void FormCreate();
    // Reads the view shown again; its lists keep their selection.
    void reload();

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
    // A view was shown (chosen, or read again): the navigation bar and the
    // print command follow it.
    void viewShown(QAction *view);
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
    // Shows `view`: fills its lists (the views' own loaders).
    void loadView(QAction *view);
    QHash<QAction *, std::function<void()>> m_loaders;
    // True while a reload rebuilds the view shown: its lists keep their selection.
    bool m_refreshing = false;

    QMdiSubWindow *m_subWindow;
    QStackedWidget *m_views;
    QWidget *BackgroundPanel;
};
