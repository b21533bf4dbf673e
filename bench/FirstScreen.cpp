/*
 * Finds when each watched list first paints rows after start(). An event filter on each viewport
 * catches that paint, delivers it itself and stamps the time, then counts the rows in view. The
 * expected order is construction, start(), the work, rowsRead(), then painting. paintedMs() gives
 * the latest list's stamp, or -1 while any list has none.
 */
#include "FirstScreen.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>

FirstScreen::FirstScreen(std::vector<QAbstractItemView *> lists)
{
    for (QAbstractItemView *list : lists) {
        m_lists.push_back({list});
        list->viewport()->installEventFilter(this);
    }
}

FirstScreen::~FirstScreen()
{
    for (const Watched &w : m_lists)
        if (w.list)
            w.list->viewport()->removeEventFilter(this);
}

void FirstScreen::start()
{
    for (Watched &w : m_lists)
        w.paintedMs = -1;
    m_rowsReadMs = -1;
    m_visibleRows = 0;
    m_watching = true;
    m_clock.start();
}

void FirstScreen::rowsRead() { m_rowsReadMs = m_clock.nsecsElapsed() / 1e6; }

double FirstScreen::paintedMs() const
{
    double last = 0;
    for (const Watched &w : m_lists) {
        // One list still unpainted makes the whole screen unfinished.
        if (w.paintedMs < 0)
            return -1;
        last = std::max(last, w.paintedMs);
    }
    return last;
}

bool FirstScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_watching || event->type() != QEvent::Paint)
        return false;
    for (Watched &w : m_lists) {
        // A paint while the model is empty shows no rows, so it is left to pass and the list waits
        // for a later paint.
        if (!w.list || w.list->viewport() != watched || w.paintedMs >= 0 || !w.list->model() ||
            w.list->model()->rowCount() == 0)
            continue;
        // The paint itself, delivered here (without this filter), so that the
        // time taken ends when the rows are painted.
        QWidget *viewport = w.list->viewport();
        viewport->removeEventFilter(this);
        // The filter is removed for the send so that the resent event does not come back here.
        QCoreApplication::sendEvent(viewport, event);
        viewport->installEventFilter(this);
        w.paintedMs = m_clock.nsecsElapsed() / 1e6;
        const QModelIndex top = w.list->indexAt(QPoint(1, 1));
        const QModelIndex bottom = w.list->indexAt(QPoint(1, viewport->height() - 2));
        if (top.isValid())
            m_visibleRows += (bottom.isValid() ? bottom.row() : w.list->model()->rowCount() - 1) - top.row() + 1;
        // Stops watching once every list has a paint time.
        m_watching = paintedMs() < 0;
        // The event was already delivered above, so it is stopped here to avoid painting twice.
        return true;
    }
    return false;
}
