/*
 * An event filter on each button given. An arrow key moves focus and the choice through the list
 * in its given order, wrapping around and skipping any button that is disabled or hidden.
 */
#include "RadioArrows.h"

#include <QKeyEvent>
#include <QRadioButton>

RadioArrows::RadioArrows(const QList<QRadioButton *> &buttons, QObject *parent) : QObject(parent), m_buttons(buttons)
{
    for (QRadioButton *button : m_buttons)
        button->installEventFilter(this);
}

bool RadioArrows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Any modifier other than the keypad lets the key through, so Shift+Down keeps its default
    // handling.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    default: return false;
    }
    const qsizetype count = m_buttons.size();
    const qsizetype at = m_buttons.indexOf(static_cast<QRadioButton *>(watched));
    if (at < 0)
        return false;
    for (qsizetype i = 1; i < count; ++i) {
        // Adding count*count keeps the sum non-negative when stepping back. With 3 buttons, at 0
        // and step -1, (0 - 1 + 9) % 3 is 2, the last button.
        QRadioButton *next = m_buttons.at((at + step * i + count * count) % count);
        if (next->isEnabled() && next->isVisibleTo(next->window())) {
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            next->click(); // chosen as it is reached, as Qt's own arrows do
            return true;
        }
    }
    // The key is consumed even when no other button can take it.
    return true; // the only usable button: the arrow stays with it
}
