#pragma once
#include <QToolBox>

class QAction;
class QListWidget;
class QListWidgetItem;

// The bar along the dashboard's left edge: groups of large items, one group
// open at a time; choosing an item says which action it stands for.
class NavigationBar : public QToolBox
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget *parent = nullptr);

    // Adds a group and returns its index.
    int addGroup(const QString &caption);
    void addItem(int group, QAction *action, const QIcon &icon);
    QListWidget *group(int index) const;
    // Shows the item of `action` as the chosen one (a view chosen elsewhere:
    // the frame's menu, a shortcut).
    void showChosen(QAction *action);

signals:
    void chosen(QAction *action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(QListWidgetItem *item);
};
