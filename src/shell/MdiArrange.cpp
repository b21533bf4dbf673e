/*
 * Arranges an MDI area's child windows. Minimized ones are packed in rows from the bottom-left
 * corner upward. Open ones are stacked full-width in the space above them. Both tiling and
 * minimizing call arrangeIcons, and tiling uses the height it returns to keep the icon rows free.
 */
#include "MdiArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace MdiArrange {

int arrangeIcons(QMdiArea *area)
{
    const QRect space = area->viewport()->rect();
    int x = 0;
    int rowHeight = 0;
    // y starts just below the viewport, and the first icon lifts it by its own height. With a
    // viewport 300 high and icons 30 high, the first row sits at 270 and returns 30; a wrap puts
    // the next row at 240 and returns 60. With no minimized windows it returns 0.
    int y = space.bottom() + 1;
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isVisible() || !window->isMinimized())
            continue;
        const QSize size = window->size();
        if (rowHeight == 0)
            y -= size.height();
        // A row wraps only when it already holds an icon, so one icon wider than the area still
        // gets a row of its own.
        if (x > 0 && x + size.width() > space.width()) { // next row, above this one
            x = 0;
            y -= size.height();
        }
        window->move(x, y);
        x += size.width();
        rowHeight = space.bottom() + 1 - y;
    }
    return rowHeight;
}

void tileOneAboveAnother(QMdiArea *area)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isVisible() && !window->isMinimized())
            windows << window;
    }
    const int iconsHeight = arrangeIcons(area);
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect().adjusted(0, 0, 0, -iconsHeight);
    // For 601 pixels and 4 windows each gets 150, and the last takes the remainder, 151. qMax
    // keeps the height at least 1 when there are more windows than pixels.
    const int height = qMax(1, space.height() / int(windows.size()));
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *window = windows.at(i);
        // Restored first, so the geometry is applied to a normal window.
        if (window->isMaximized())
            window->showNormal();
        const bool last = i == windows.size() - 1;
        window->setGeometry(space.left(), space.top() + i * height, space.width(),
                            last ? space.height() - i * height : height);
    }
}

void minimizeAll(QMdiArea *area)
{
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    // Minimizing activates a window, and the area maximizes whatever it
    // activates while one child is maximized: restore them first.
    for (QMdiSubWindow *window : windows) {
        if (window->isVisible() && window->isMaximized())
            window->showNormal();
    }
    for (QMdiSubWindow *window : windows) {
        if (window->isVisible())
            window->showMinimized();
    }
    arrangeIcons(area);
}

} // namespace MdiArrange
