#pragma once
#include <QList>
#include <QObject>

class QRadioButton;

// The arrow keys in a group of radio buttons, as a keyboard or screen-reader
// user expects them whatever the layout: Down and Right choose the next
// button, Up and Left the one before, round the group, skipping one that is
// disabled or hidden. (Qt moves only towards a button that lies in the
// arrow's direction, so Down does nothing in a row of buttons.)
class RadioArrows : public QObject
{
public:
    // Watches `buttons` (in their order); owned by `parent`.
    RadioArrows(const QList<QRadioButton *> &buttons, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QRadioButton *> m_buttons;
};
