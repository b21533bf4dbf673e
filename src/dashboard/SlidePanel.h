#pragma once

class QWidget;

// Slides a panel's height one pixel at a time from `from` to `to`, pausing
// 5 ms per pixel. The pauses hold the user-interface thread on purpose: the
// slide is short and nothing else should happen while the panel moves.
void SlidePanel(QWidget *panel, int from, int to);
