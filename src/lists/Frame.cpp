/*
 * Shows one list of records under a toolbar of commands and turns the user's choices on it into
 * record keys. showList fills the DListView for a setup; before clearing, it keeps the outgoing
 * list's top row, selected row and sort for that list's kind, then sorts and positions the new
 * list from what was kept for its own kind. Selection changes decide which actions are enabled,
 * and the toolbar buttons and popup menu follow those same actions. The commands look up related
 * keys through m_goQuery and emit openRecordRequested, or delete through m_deleteQuery; both
 * queries need setConnection first.
 */
#include "Frame.h"

#include "ListImages.h"
#include "ListKinds.h"
#include "ListMessages.h"
#include "data/Clock.h"
#include "data/DbError.h"
#include "ui/SlotGuard.h"
#include "ui/WindowFont.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TDFrame::TDFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame"));
    resize(574, 360);
    setFont(windowFont());

    // The actions come first because buildToolBar binds each button to one and buildPopupMenu
    // lists them, so this order must stay.
    m_deleteAction = makeAction("DeleteAction", QStringLiteral("Obrisi"), QStringLiteral("Obrisi podatak"),
                                ListImages::TbDelete, &TDFrame::deleteActionExecute);
    m_klijentAction = makeAction("KlijentAction", QStringLiteral("Klijent"), QStringLiteral("Podaci o klijentu"),
                                 ListImages::TbClient, &TDFrame::klijentActionExecute);
    m_predmetAction = makeAction("PredmetAction", QStringLiteral("Predmet"), QStringLiteral("Podaci o predmetu"),
                                 ListImages::TbCase, &TDFrame::predmetActionExecute);
    m_rokAction = makeAction("RokAction", QStringLiteral("Rok"), QStringLiteral("Podaci o roku"),
                             ListImages::TbDeadline, &TDFrame::rokActionExecute);
    m_rocisteAction = makeAction("RocisteAction", QStringLiteral("Rociste"), QStringLiteral("Podaci o rocistu"),
                                 ListImages::TbHearing, &TDFrame::rocisteActionExecute);
    m_podnesakAction = makeAction("PodnesakAction", QStringLiteral("Podnesak"), QStringLiteral("Podaci o podnesku"),
                                  ListImages::TbFiling, &TDFrame::podnesakActionExecute);
    // With icon -1 makeAction sets no icon, and this action gets neither a toolbar button nor a
    // popup menu entry.
    m_sablonAction = makeAction("SablonAction", QStringLiteral("Sablon"), QStringLiteral("Podaci o sablonu"), -1,
                                &TDFrame::sablonActionExecute);

    buildToolBar();

    // m_toolBar already exists here, so the list keeps a real pointer.
    m_listView = new DListView(this);
    m_listView->setObjectName(QStringLiteral("ListView"));
    m_listView->setAccessibleName(QStringLiteral("Lista"));
    m_listView->setToolBar(m_toolBar);
    m_listView->setContextMenuPolicy(Qt::CustomContextMenu);
    buildPopupMenu();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_listView, 1);

    // The view set its model in its own constructor, so its selection model exists to connect to.
    connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { listViewSelectItem(); });
    // A reload or a delete can drop the selection without a selection change.
    connect(m_listView->model(), &QAbstractItemModel::modelReset, this, [this] { listViewSelectItem(); });
    connect(m_listView->model(), &QAbstractItemModel::rowsRemoved, this, [this] { listViewSelectItem(); });
    connect(m_listView->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { listViewColumnClick(column); });
    connect(m_listView, &QAbstractItemView::doubleClicked, this, guarded(this, &TDFrame::listViewDblClick));
    // Enter on a row does what a double-click does, so a keyboard reaches every record and add-new row.
    m_listView->installEventFilter(this);
    connect(m_listView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_popupMenu->popup(m_listView->viewport()->mapToGlobal(at)); });

    // Every command starts disabled and is enabled only by listViewSelectItem, once a record row
    // is selected.
    disableActions();
}

TDFrame::~TDFrame() = default;

QAction *TDFrame::makeAction(const char *name, const QString &caption, const QString &hint, int icon,
                             void (TDFrame::*handler)())
{
    // The action is added to the frame, so the frame owns it and it also works where the frame
    // holds focus.
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    if (icon >= 0)
        action->setIcon(ListImages::actionIcon(icon));
    // A disabled action does not trigger, so a handler runs only while its action is enabled.
    connect(action, &QAction::triggered, this, guarded(this, handler));
    addAction(action);
    return action;
}

// Needs m_toolBar to exist; the button takes the toolbar icon, not the action's icon.
QToolButton *TDFrame::makeButton(const char *name, const QString &caption, const QString &hint, int icon,
                                 QAction *action)
{
    auto *button = new QToolButton(m_toolBar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAccessibleDescription(hint);
    // Grey at rest, in colour under the mouse.
    button->setIcon(ListImages::toolbarIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(70, 36);
    if (action) {
        // Bound by hand rather than as the default action, which would take the action's colour icon.
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        // enabledChanged fires only on a change, so the next line copies the state the action has
        // now.
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
        button->setEnabled(action->isEnabled());
    }
    m_toolBar->addWidget(button);
    return button;
}

void TDFrame::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    // The ampersand in each caption marks the Alt key mnemonic, so these captions differ from the
    // action captions.
    makeButton("DeleteButton", QStringLiteral("&Obrisi"), QStringLiteral("Obrisi podatak"), ListImages::TbDelete,
               m_deleteAction);
    m_toolBar->addSeparator();
    makeButton("KlijentButton", QStringLiteral("&Klijent"), QStringLiteral("Podaci o klijentu"), ListImages::TbClient,
               m_klijentAction);
    makeButton("PredmetButton", QStringLiteral("&Predmet"), QStringLiteral("Podaci o predmetu"), ListImages::TbCase,
               m_predmetAction);
    makeButton("RokButton", QStringLiteral("&Rok"), QStringLiteral("Podaci o roku"), ListImages::TbDeadline,
               m_rokAction);
    makeButton("RocisteButton", QStringLiteral("Ro&ciste"), QStringLiteral("Podaci o rocistu"), ListImages::TbHearing,
               m_rocisteAction);
    makeButton("PodnesakButton", QStringLiteral("Po&dnesak"), QStringLiteral("Podaci o podnesku"), ListImages::TbFiling,
               m_podnesakAction);
    m_toolBar->addSeparator();
    // The search button has no action, so disableActions switches it off directly and nothing here
    // connects its click.
    m_searchButton = makeButton("SearchButton", QStringLiteral("Pre&traga"), QStringLiteral("Pronadji podatak"),
                                ListImages::TbSearch, nullptr);
}

void TDFrame::buildPopupMenu()
{
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu"));
    for (QAction *action :
         {m_deleteAction, m_klijentAction, m_predmetAction, m_rokAction, m_rocisteAction, m_podnesakAction})
        m_popupMenu->addAction(action);
}

void TDFrame::setConnection(DatabaseConnection *connection)
{
    // Delete and the related-record lookups run on these queries, so both must share the list's
    // connection before any command runs.
    m_goQuery.setConnection(connection);
    m_deleteQuery.setConnection(connection);
}

void TDFrame::disableActions()
{
    for (QAction *action :
         {m_deleteAction, m_klijentAction, m_predmetAction, m_rokAction, m_rocisteAction, m_podnesakAction})
        action->setEnabled(false);
    m_searchButton->setEnabled(false);
}

void TDFrame::resetList()
{
    // The sort falls back to column 0 ascending; listViewColumnClick flips from this direction on
    // the first click.
    m_listView->clearList();
    m_sortColumn = 0;
    m_sortDirection = 1;
}

void TDFrame::showList(const ListSetup &setup)
{
    // rememberView reads the list still on screen, so it must run before resetList empties it.
    rememberView();
    resetList();
    disableActions();
    m_listView->setListType(setup.kind);
    m_listView->setQuery(setup.query);
    m_listView->setHeaderCounter(setup.headerCounter);
    m_listView->setDaysToWatch(setup.daysToWatch);
    // The first screenful shows before the rest is read when the list opens
    // at its top in the order read: not sorted after the fill, not scrolled
    // to today (a deadline list opened), and, shown again in place, when its
    // kept rows are among the first.
    const KeptView &view = kept(setup.kind);
    // A refresh passes the kept top and selected ids, so the early screenful is used only if they
    // are among the first rows read; a freshly opened deadline list scrolls to today afterwards
    // and so never paints early.
    if (setup.refresh)
        m_listView->setFirstScreenEarly(view.sortCaption.isEmpty(), view.topId, view.selectedId);
    else
        m_listView->setFirstScreenEarly(view.sortCaption.isEmpty() && setup.kind != ListViewType::Rok);
    // Whatever the fill reads before an error is shown, sorted as the user left it.
    struct AfterFill
    {
        // The destructor runs whether fillFromQuery returns or throws, so rows read before an
        // error are still sorted as the user left them.
        TDFrame *frame;
        ~AfterFill() { frame->applyKeptSort(); }
    };
    {
        AfterFill sortAfterFill{this};
        m_listView->fillFromQuery(setup.hiddenFields, setup.firstWidth, setup.otherWidth);
    }
    // Row numbers change with the sort, so the view is restored only after applyKeptSort has run.
    if (setup.refresh)
        restoreView(kept(setup.kind));
    else if (setup.kind == ListViewType::Rok)
        scrollToToday();
}

void TDFrame::rememberView()
{
    // A list with no columns has nothing to keep, so the kept values of every kind stay as they
    // were.
    if (m_listView->columnCount() == 0)
        return; // nothing shown yet
    KeptView &view = kept(m_listView->listType());
    const int selected = m_listView->selectedRow();
    // Ids are kept, not row numbers, because rows move between fills; the add-new row and no
    // selection both store -1.
    view.selectedId = selected >= 0 && m_listView->isRecordRow(selected) ? m_listView->rowId(selected) : -1;
    // indexAt(0, 0) is the row at the top of the viewport, which is where restoreView puts it
    // back.
    const QModelIndex top = m_listView->indexAt(QPoint(0, 0));
    view.topId = top.isValid() && m_listView->isRecordRow(top.row()) ? m_listView->rowId(top.row()) : -1;
}

void TDFrame::applyKeptSort()
{
    const KeptView &view = kept(m_listView->listType());
    // The column is looked up by caption because hidden fields can shift positions between fills;
    // a caption no longer shown leaves the order read.
    const int column = view.sortCaption.isEmpty() ? -1 : m_listView->columnOf(view.sortCaption);
    if (column < 0)
        return;
    m_sortColumn = column;
    m_sortDirection = view.sortDirection;
    // The header image is direction plus 6: ascending 1 gives image 7, descending -1 gives image
    // 5.
    m_listView->setSortImage(column, m_sortDirection + 6);
    m_listView->sortRows(column, m_sortDirection);
}

void TDFrame::restoreView(const KeptView &view)
{
    // The record that was at the top comes back there, then the selected one into view.
    const int top = m_listView->rowOfId(view.topId);
    // rowOfId gives -1 for an id of -1 or one no longer in the list, so a gone record is skipped.
    if (top >= 0)
        m_listView->scrollTo(m_listView->model()->index(top, 0), QAbstractItemView::PositionAtTop);
    const int selected = m_listView->rowOfId(view.selectedId);
    if (selected >= 0) {
        m_listView->selectRow(selected);
        // EnsureVisible scrolls only when the selected row lies outside the view, so the top row
        // set above usually stays.
        m_listView->scrollTo(m_listView->model()->index(selected, 0), QAbstractItemView::EnsureVisible);
    }
}

void TDFrame::scrollToToday()
{
    // The first row dated today or later; -1 when the list has no such row or the day is invalid.
    const int row = m_listView->firstRowFrom(m_listView->columnOf(QStringLiteral("Datum")), Clock::today());
    if (row < 0)
        return;
    const QModelIndex index = m_listView->model()->index(row, 0);
    // The keyboard starts there too, without selecting (which would enable the commands).
    m_listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_listView->scrollTo(index, QAbstractItemView::PositionAtTop);
}

bool TDFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the list itself are handled; every other event goes on to QWidget.
    if (watched == m_listView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A list reached by Tab has a current row (the one a screen reader
            // reads) but no selection yet: Enter acts on that row.
            const QModelIndex current = m_listView->currentIndex();
            if (m_listView->selectedRow() < 0 && current.isValid())
                m_listView->selectRow(current.row());
            if (m_listView->selectedRow() >= 0) {
                // Returning true consumes the key, so the view does not also handle Enter itself.
                SlotGuard::run([this] { listViewDblClick(); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDFrame::listViewSelectItem()
{
    const int row = m_listView->selectedRow();
    // No selection and the add-new row both disable every record command.
    if (row < 0 || !m_listView->isRecordRow(row)) {
        for (QAction *action :
             {m_deleteAction, m_klijentAction, m_predmetAction, m_rokAction, m_rocisteAction, m_podnesakAction})
            action->setEnabled(false);
        return;
    }
    m_deleteAction->setEnabled(true);
    const ListViewType kind = m_listView->listType();
    // A template list enables only delete; its other commands stay off.
    if (kind == ListViewType::Sablon)
        return; // a template has no client, case, deadline, hearing or filing
    m_klijentAction->setEnabled(true);
    // For example, a hearing row enables delete, client, case and hearing, while deadline and
    // filing stay off.
    m_predmetAction->setEnabled(kind != ListViewType::Klijent);
    m_rokAction->setEnabled(kind == ListViewType::Rok);
    m_rocisteAction->setEnabled(kind == ListViewType::Rociste);
    m_podnesakAction->setEnabled(kind == ListViewType::Podnesak);
}

void TDFrame::listViewColumnClick(int column)
{
    m_sortColumn = column;
    // The direction flips on every click, even on a new column: ascending on column 0, then a
    // click on column 2 sorts column 2 descending.
    m_sortDirection = m_sortDirection == 0 ? 1 : -m_sortDirection;
    m_listView->setSortImage(column, m_sortDirection + 6);
    m_listView->sortRows(column, m_sortDirection);
    KeptView &view = kept(m_listView->listType());
    // The caption and direction are kept per kind, and applyKeptSort applies them after the next
    // fill of that kind.
    view.sortCaption = m_listView->columnCaption(column);
    view.sortDirection = m_sortDirection;
}

void TDFrame::listViewDblClick()
{
    const int row = m_listView->selectedRow();
    if (row < 0)
        return;
    // A non-record row is the add-new row, since headerCounter is at most 1, so activating it asks
    // the host for a new record.
    if (m_listView->isRecordRow(row))
        openOwnRecord(m_listView->listType());
    else
        emit addNewRowActivated();
}

void TDFrame::deleteActionExecute()
{
    // The question names the record, so the selection is looked at first:
    // with none there is nothing to ask about.
    const int row = m_listView->selectedRow();
    if (row < 0 || !m_listView->isRecordRow(row)) {
        ListMessages::nothingSelected(this);
        return;
    }
    if (!ListMessages::confirmDelete(this, m_listView->deleteQuestion(row)))
        return;
    const ListViewType kind = m_listView->listType();
    // The id is a number read from the row, so nothing from outside reaches the statement text.
    m_deleteQuery.setSql(
        QStringLiteral("DELETE %1 FROM %2 WHERE %1=%3")
            .arg(ListKinds::keyName(kind), ListKinds::tableName(kind), QString::number(m_listView->rowId(row))));
    try {
        m_deleteQuery.exec();
    } catch (const DbError &error) {
        // A foreign key error means other records still refer to this one: the user is told and
        // the row stays; any other error propagates.
        if (!error.isForeignKey())
            throw;
        ListMessages::deleteRefused(this, ListKinds::deleteRefusedMessage(kind));
        return;
    }
    // The row goes only after the delete succeeded, and no neighbour is selected in its place.
    m_listView->removeRecordRow(row);
    emit recordDeleted();
}

int TDFrame::selectedId() const
{
    const int row = m_listView->selectedRow();
    return row >= 0 && m_listView->isRecordRow(row) ? m_listView->rowId(row) : -1;
}

// Reads the target's key from the source table's row with key `id`. The result counts only when
// exactly one row holds a non-null value; otherwise the user is told and -1 returned. For example,
// deadline 12 and target case select the case key from the deadline table where the deadline key
// is 12.
int TDFrame::targetPrimaryKey(ListViewType target, ListViewType source, int id)
{
    int result = -1;
    if (target != ListViewType::Sablon && source != ListViewType::Sablon) {
        // The id is an integer, so the statement text holds nothing typed by the user.
        m_goQuery.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4 ;")
                             .arg(ListKinds::keyName(target), ListKinds::tableName(source), ListKinds::keyName(source),
                                  QString::number(id)));
        m_goQuery.open();
        if (!m_goQuery.eof() && !m_goQuery.isNull(0)) {
            const int found = int(m_goQuery.value(0).toLongLong());
            m_goQuery.next();
            if (m_goQuery.eof())
                result = found;
        }
        m_goQuery.close();
    }
    // A template on either side also ends here, so it gets the not-found message too.
    if (result < 0)
        ListMessages::relatedRecordNotFound(this);
    return result;
}

void TDFrame::klijentActionExecute()
{
    const int id = selectedId();
    if (id < 0)
        return;
    const ListViewType kind = m_listView->listType();
    int client = -1;
    switch (kind) {
    case ListViewType::Klijent: client = id; break;
    case ListViewType::Predmet: client = targetPrimaryKey(ListViewType::Klijent, ListViewType::Predmet, id); break;
    case ListViewType::Rok:
    case ListViewType::Rociste:
    case ListViewType::Podnesak: {
        // A deadline, hearing or filing reaches its client through its case, so two lookups run;
        // if either fails the user is told once.
        const int matter = targetPrimaryKey(ListViewType::Predmet, kind, id);
        if (matter < 0)
            return; // told once already
        client = targetPrimaryKey(ListViewType::Klijent, ListViewType::Predmet, matter);
        break;
    }
    case ListViewType::Sablon: return;
    }
    if (client >= 0)
        emit openRecordRequested(ListViewType::Klijent, client);
}

void TDFrame::predmetActionExecute()
{
    const int id = selectedId();
    if (id < 0)
        return;
    const ListViewType kind = m_listView->listType();
    int matter = -1;
    switch (kind) {
    case ListViewType::Predmet: matter = id; break;
    case ListViewType::Rok:
    case ListViewType::Rociste:
    case ListViewType::Podnesak:
        matter = targetPrimaryKey(ListViewType::Predmet, kind, id);
        // A dangling case key must not open an editor on a case that is gone.
        if (matter >= 0)
            matter = targetPrimaryKey(ListViewType::Predmet, ListViewType::Predmet, matter);
        break;
    default: return;
    }
    if (matter >= 0)
        emit openRecordRequested(ListViewType::Predmet, matter);
}

void TDFrame::openOwnRecord(ListViewType kind)
{
    // The enabling rules make the action's kind match the list's kind, so the selected id is a key
    // of that kind.
    const int id = selectedId();
    if (id >= 0)
        emit openRecordRequested(kind, id);
}

void TDFrame::rokActionExecute() { openOwnRecord(ListViewType::Rok); }
void TDFrame::rocisteActionExecute() { openOwnRecord(ListViewType::Rociste); }
void TDFrame::podnesakActionExecute() { openOwnRecord(ListViewType::Podnesak); }
void TDFrame::sablonActionExecute() { openOwnRecord(ListViewType::Sablon); }
