#pragma once

class QMdiArea;

// Arrangements of the frame's child windows that QMdiArea lacks.
namespace MdiArrange {

// Every child that is not minimized gets the full width, one above the
// other, in the order they were opened; minimized ones line up along the bottom.
void tileOneAboveAnother(QMdiArea *area);

// Minimizes every child and lines them up along the bottom.
void minimizeAll(QMdiArea *area);

// Lines the minimized children up along the bottom edge; returns the height they take.
int arrangeIcons(QMdiArea *area);

} // namespace MdiArrange
