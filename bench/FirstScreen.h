#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <vector>

class QAbstractItemView;

// When a list's first screenful is on the screen during a view switch: the
// first paint of the list's viewport that shows rows, timed from the start
// of the switch until that paint is done, beside the moment the switch had
// read its last row. Watches the viewports of one or more lists (the today
// view has two); the screenful is there once each has painted.
class FirstScreen : public QObject
{
public:
    explicit FirstScreen(std::vector<QAbstractItemView *> lists);
    ~FirstScreen() override;

    void start();    // the switch begins
    void rowsRead(); // the switch has returned: every row is read
    // Milliseconds from start(); negative when it did not happen.
    double paintedMs() const;
    double rowsReadMs() const { return m_rowsReadMs; }
    // The rows the first screenful showed, over all lists.
    int visibleRows() const { return m_visibleRows; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Watched
    {
        QPointer<QAbstractItemView> list;
        double paintedMs = -1;
    };
    std::vector<Watched> m_lists;
    QElapsedTimer m_clock;
    double m_rowsReadMs = -1;
    int m_visibleRows = 0;
    bool m_watching = false;
};
