#pragma once
#include <QFont>

// The font of the program's windows, Verdana at 8 points; a window sets it
// once and its controls inherit it.
inline QFont windowFont() { return QFont(QStringLiteral("Verdana"), 8); }
