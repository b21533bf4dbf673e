#pragma once
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

// The keys of the document dialogs, which have no cancel button: Escape
// does not close them, and Enter presses the button that has the focus and
// no other. True when the key was taken.
inline bool handleDialogKey(QWidget *dialog, QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QPushButton *>(dialog->focusWidget()))
            button->click();
        event->accept();
        return true;
    }
    return false;
}
