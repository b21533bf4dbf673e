#include "SlidePanel.h"

#include <QThread>
#include <QWidget>

void SlidePanel(QWidget *panel, int from, int to)
{
    int height = from;
    panel->setFixedHeight(height);
    const int step = from < to ? 1 : -1;
    while (height != to) {
        height += step;
        panel->setFixedHeight(height);
        if (QWidget *window = panel->window(); window && window->isVisible())
            window->repaint();
        QThread::msleep(5);
    }
}
