#pragma once

class QWidget;

// Slides a panel's height from `from` to `to` over 5 ms per pixel, without
// holding the event loop: the window repaints as the panel moves and the
// user may go on. A panel that slides to 0 is hidden at the end, so its
// fields take no Tab focus and a screen reader does not read them; a new
// slide of the same panel replaces one still running.
void SlidePanel(QWidget *panel, int from, int to);

// Sets a panel's height at once: shown at `height`, hidden at 0.
void SetPanelHeight(QWidget *panel, int height);

// Whether SlidePanel moves the panel or sets its height at once (the
// offscreen tests, which would otherwise wait for every slide).
void SetSlidesAnimated(bool animated);
