/*
 * Animates a widget's fixed height between two values with a QVariantAnimation that is parented to
 * the widget and found again by its object name, so a new slide or a direct height set deletes any
 * slide still running on that panel. The duration grows with the distance. When animation is
 * switched off, or the two heights are equal, the end height is set at once. The panel is hidden
 * when its final height is 0.
 */
#include "SlidePanel.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace {
// A slide from 0 to 80 pixels lasts 400 ms.
constexpr int MillisecondsPerPixel = 5;
// One flag for every panel in the program, changed only through SetSlidesAnimated.
bool g_animated = true;
const char *const SlideName = "SlidePanelAnimation";

void stopSlide(QWidget *panel)
{
    // Only a direct child still carrying SlideName counts. The finished handler clears that name,
    // so an animation already waiting for deleteLater is not deleted a second time here.
    if (auto *running = panel->findChild<QVariantAnimation *>(QLatin1String(SlideName), Qt::FindDirectChildrenOnly))
        delete running;
}
} // namespace

void SetPanelHeight(QWidget *panel, int height)
{
    // Stopping first keeps a running slide from overwriting this height on its next frame.
    stopSlide(panel);
    panel->setFixedHeight(height);
    panel->setVisible(height > 0);
}

void SetSlidesAnimated(bool animated) { g_animated = animated; }

void SlidePanel(QWidget *panel, int from, int to)
{
    stopSlide(panel);
    // The panel is shown at its start height before the first frame, so a slide from 0 grows out
    // of nothing.
    panel->setFixedHeight(from);
    panel->setVisible(true);
    if (from == to || !g_animated) {
        SetPanelHeight(panel, to);
        return;
    }
    auto *slide = new QVariantAnimation(panel);
    slide->setObjectName(QLatin1String(SlideName));
    slide->setStartValue(from);
    slide->setEndValue(to);
    // qAbs makes closing as long as opening: 80→0 and 0→80 both take 400 ms.
    slide->setDuration(MillisecondsPerPixel * qAbs(to - from));
    QObject::connect(slide, &QVariantAnimation::valueChanged, panel,
                     [panel](const QVariant &height) { panel->setFixedHeight(height.toInt()); });
    // Ends in the same state that SetPanelHeight(panel, to) leaves.
    QObject::connect(slide, &QVariantAnimation::finished, panel, [panel, to, slide] {
        slide->deleteLater();
        slide->setObjectName(QString()); // finished: no longer the running slide
        panel->setFixedHeight(to);
        panel->setVisible(to > 0);
    });
    slide->start();
}
