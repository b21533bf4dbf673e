#include "NavigationBar.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>

TNavigationBar::TNavigationBar(QWidget *parent) : QToolBox(parent)
{
    setObjectName(QStringLiteral("FEGXOutlookBar1"));
    setFixedWidth(97);
    setStyleSheet(
        QStringLiteral("QToolBox { background: palette(dark); }"
                       "QToolBox::tab { background: palette(button); color: black; font: 8pt 'Verdana'; }"
                       "QListWidget { background: palette(dark); color: white; border: none; font: 8pt 'Verdana'; }"
                       "QListWidget::item:hover { background: transparent; }"));
}

int TNavigationBar::addGroup(const QString &caption)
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
    connect(list, &QListWidget::itemClicked, this, &TNavigationBar::choose);
    // The arrow keys move between the items; Enter or Space chooses one.
    list->installEventFilter(this);
    list->setAccessibleName(caption);
    return QToolBox::addItem(list, caption);
}

void TNavigationBar::addItem(int group, QAction *action, const QIcon &icon)
{
    auto *item = new QListWidgetItem(icon, action->text(), this->group(group));
    item->setData(Qt::UserRole, QVariant::fromValue(action));
    item->setToolTip(action->toolTip());
    item->setTextAlignment(Qt::AlignHCenter);
}

void TNavigationBar::choose(QListWidgetItem *item)
{
    if (!item)
        return;
    if (auto *action = item->data(Qt::UserRole).value<QAction *>())
        action->trigger();
}

bool TNavigationBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *list = qobject_cast<QListWidget *>(watched);
        if (list && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            choose(list->currentItem());
            return true;
        }
    }
    return QToolBox::eventFilter(watched, event);
}

QListWidget *TNavigationBar::group(int index) const { return qobject_cast<QListWidget *>(widget(index)); }
