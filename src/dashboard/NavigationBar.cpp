/*
 * Builds the left bar as a QToolBox whose pages are icon-mode QListWidgets, one per group. Each
 * item keeps its QAction in Qt::UserRole: choose reads it back to emit chosen, and showChosen
 * searches for it to mark an item. The bar filters its lists' key presses, so the keyboard can
 * choose items and move across groups. addGroup redoes the focus policies and tab order after each
 * page. A group must exist before addItem, which finds its list by index.
 */
#include "NavigationBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollArea>

NavigationBar::NavigationBar(QWidget *parent) : QToolBox(parent)
{
    setObjectName(QStringLiteral("FEGXOutlookBar1"));
    setFixedWidth(97);
    setStyleSheet(
        QStringLiteral("QToolBox { background: palette(dark); }"
                       "QToolBox::tab { background: palette(button); color: black; font: 8pt 'Verdana'; }"
                       "QListWidget { background: palette(dark); color: white; border: none; font: 8pt 'Verdana'; }"
                       "QListWidget::item:hover { background: transparent; }"));
}

int NavigationBar::addGroup(const QString &caption)
{
    auto *list = new QListWidget(this);
    list->setObjectName(caption);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setMovement(QListView::Static);
    list->setIconSize(QSize(48, 48));
    list->setSpacing(5); // 10 pixels between items
    list->setWordWrap(false);
    list->setWrapping(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setGridSize(QSize(90, 72));
    list->setContentsMargins(0, 4, 0, 0);
    // A mouse click chooses through the same choose as Enter and Space in eventFilter.
    connect(list, &QListWidget::itemClicked, this, &NavigationBar::choose);
    // The arrow keys move between the items; Enter or Space chooses one.
    list->installEventFilter(this);
    list->setAccessibleName(caption);
    // The base is named explicitly because NavigationBar's own addItem hides QToolBox's overloads.
    const int index = QToolBox::addItem(list, caption);
    // Tab reaches the group buttons (Space or Enter opens a group) and the
    // items, not the scroll areas the groups are wrapped in.
    const QList<QAbstractButton *> buttons = findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
    // QToolBox makes a tab button for each page, so every button is set again on each call;
    // setting one twice changes nothing.
    for (QAbstractButton *button : buttons)
        button->setFocusPolicy(Qt::TabFocus);
    // The scroll areas are nested, so the search goes past direct children.
    for (QScrollArea *area : findChildren<QScrollArea *>())
        area->setFocusPolicy(Qt::NoFocus);
    // Each group button, then its items, then the next group's button.
    if (buttons.size() == count()) {
        if (index > 0)
            setTabOrder(group(index - 1), buttons.at(index));
        setTabOrder(buttons.at(index), list);
    }
    return index;
}

void NavigationBar::addItem(int group, QAction *action, const QIcon &icon)
{
    // The parameter named group hides the member function, hence this->group.
    auto *item = new QListWidgetItem(icon, action->text(), this->group(group));
    // The stored pointer is what choose reads back and showChosen compares.
    item->setData(Qt::UserRole, QVariant::fromValue(action));
    item->setToolTip(action->toolTip());
    item->setTextAlignment(Qt::AlignHCenter);
}

void NavigationBar::showChosen(QAction *action)
{
    // The first item holding the action wins; an action found in no group leaves the bar
    // unchanged.
    for (int index = 0; index < count(); ++index) {
        QListWidget *list = group(index);
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).value<QAction *>() == action) {
                setCurrentIndex(index);
                list->setCurrentRow(row);
                return;
            }
        }
    }
}

void NavigationBar::choose(QListWidgetItem *item)
{
    // Enter in a list with no current item passes null here.
    if (!item)
        return;
    // An item without a stored action yields a null pointer and emits nothing.
    if (auto *action = item->data(Qt::UserRole).value<QAction *>())
        emit chosen(action);
}

bool NavigationBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *list = qobject_cast<QListWidget *>(watched);
        // The key is consumed, so the list does not handle it as well.
        if (list && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            choose(list->currentItem());
            return true;
        }
        // Down past a group's last item opens the next group, Up past its first the one before.
        if (list && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            // For example, in a 3-item group, Down at row 2 opens the next group at row 0.
            // currentRow is -1 with nothing current, which Up treats as the edge.
            const int row = list->currentRow();
            const int next = indexOf(list) + (key == Qt::Key_Down ? 1 : -1);
            const bool atEdge = key == Qt::Key_Down ? row == list->count() - 1 : row <= 0;
            if (atEdge && next >= 0 && next < count()) {
                QListWidget *target = group(next);
                setCurrentIndex(next);
                // An empty target group is only opened and focused.
                if (target->count() > 0)
                    target->setCurrentRow(key == Qt::Key_Down ? 0 : target->count() - 1);
                target->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    // All other keys and events keep their default handling.
    return QToolBox::eventFilter(watched, event);
}

// A page that is not a QListWidget, or an index out of range, gives null; callers use the result
// unchecked.
QListWidget *NavigationBar::group(int index) const { return qobject_cast<QListWidget *>(widget(index)); }
