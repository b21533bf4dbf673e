#pragma once
#include "DListViewUnit.h"
#include "ListViewType.h"
#include "data/ReadQuery.h"

#include <QWidget>
#include <array>

class DatabaseConnection;

// What a host shows in a frame: the kind of rows, the query (its statement
// and parameters set), the add-new row, the fields left out, the column
// widths and, for deadlines, the days within which one is marked.
struct ListSetup
{
    ListViewType kind = ListViewType::Klijent;
    ReadQuery *query = nullptr;
    int headerCounter = 1;
    QStringList hiddenFields;
    int firstWidth = 120;
    int otherWidth = 100;
    int daysToWatch = 0;
    // The same list shown again by the host's activation (an editor closed):
    // the selected row and the rows in view come back. Otherwise a deadline
    // list opens at today's first deadline.
    bool refresh = false;
};
class QAction;
class QMenu;
class QToolBar;
class QToolButton;

// The panel around every list: a toolbar and a popup menu with the delete
// command and the commands that open the selected row's record or its
// related client, case, deadline, hearing or filing; sorting by a clicked
// column; and the double-click (or Enter) on a row.
//
// Hosts give the frame the connection and show a list with showList(). The
// frame talks to its host by signals only:
// - a double-click on a record row, or a command that opens a record (its
//   related records found first), emits openRecordRequested;
// - a double-click on the add-new row emits addNewRowActivated, which the
//   host answers with a new record of its own choosing;
// - the delete command asks (naming the record), deletes it from the
//   database and takes its row out of the list, then emits recordDeleted;
//   with no record row selected it says so, and a delete the database
//   refuses because of dependent records is explained and keeps the row.
// With no row selected a double-click does nothing.
class TDFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TDFrame(QWidget *parent = nullptr);
    ~TDFrame() override;

    DListView *listView() const { return m_listView; }
    QToolBar *toolBar() const { return m_toolBar; }
    QMenu *popupMenu() const { return m_popupMenu; }
    ReadQuery *goQuery() { return &m_goQuery; }
    // Gives the lookup and delete statements the connection.
    void setConnection(DatabaseConnection *connection);

    QAction *deleteAction() const { return m_deleteAction; }
    QAction *klijentAction() const { return m_klijentAction; }
    QAction *predmetAction() const { return m_predmetAction; }
    QAction *rokAction() const { return m_rokAction; }
    QAction *rocisteAction() const { return m_rocisteAction; }
    QAction *podnesakAction() const { return m_podnesakAction; }
    QAction *sablonAction() const { return m_sablonAction; }

    // Left to the host: its click handler and enabled state.
    QToolButton *searchButton() const { return m_searchButton; }

    int sortColumn() const { return m_sortColumn; }
    int sortDirection() const { return m_sortDirection; }

    // Disables the delete and navigation commands and the search button.
    void disableActions();
    // Removes all rows and columns and forgets the sort.
    void resetList();
    // The one way a host shows a list: empties it, disables the commands,
    // sets kind, query, add-new row and days to watch, and fills it. A sort
    // by a column stays in force for the list's kind across fills (searches
    // and refreshes) until the frame is gone.
    void showList(const ListSetup &setup);
    // The key of the record of kind `target` related to record `id` of kind
    // `source`, or -1 after telling the user that it cannot be found.
    int targetPrimaryKey(ListViewType target, ListViewType source, int id);

    // The frame's own handlers.
    void listViewSelectItem();
    void listViewColumnClick(int column);
    void listViewDblClick();
    void deleteActionExecute();
    void klijentActionExecute();
    void predmetActionExecute();
    void rokActionExecute();
    void rocisteActionExecute();
    void podnesakActionExecute();
    void sablonActionExecute();

signals:
    // Open (or bring to the front) the editor of the stored record `id` of `kind`.
    void openRecordRequested(ListViewType kind, int id);
    // The add-new row was double-clicked (or Enter pressed on it).
    void addNewRowActivated();
    // The delete command removed the selected record (its row is gone).
    void recordDeleted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the user left in a list of one kind: the column sort, the
    // selected record and the first record row in view.
    struct KeptView
    {
        QString sortCaption; // empty: no sort by a column
        int sortDirection = 1;
        qint64 selectedId = -1;
        qint64 topId = -1;
    };
    KeptView &kept(ListViewType kind) { return m_kept[size_t(kind)]; }
    void rememberView();
    void applyKeptSort();
    void restoreView(const KeptView &view);
    void scrollToToday();

    QAction *makeAction(const char *name, const QString &caption, const QString &hint, int icon,
                        void (TDFrame::*handler)());
    QToolButton *makeButton(const char *name, const QString &caption, const QString &hint, int icon, QAction *action);
    void buildToolBar();
    void buildPopupMenu();
    // The id of the selected record row, or -1 when none is selected.
    int selectedId() const;
    void openOwnRecord(ListViewType kind);

    DListView *m_listView = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_popupMenu = nullptr;
    QToolButton *m_searchButton = nullptr;
    ReadQuery m_goQuery;
    ReadQuery m_deleteQuery;
    QAction *m_deleteAction = nullptr;
    QAction *m_klijentAction = nullptr;
    QAction *m_predmetAction = nullptr;
    QAction *m_rokAction = nullptr;
    QAction *m_rocisteAction = nullptr;
    QAction *m_podnesakAction = nullptr;
    QAction *m_sablonAction = nullptr;
    int m_sortColumn = 0;
    int m_sortDirection = 1;
    std::array<KeptView, 6> m_kept;
};
