#pragma once
#include "data/ReadQuery.h"

#include <QWidget>

class DatabaseConnection;
class QSplitter;
class TDFrame;

// "Danas": today's hearings above, the deadlines due in the next days below,
// the height shared between them by a splitter the user moves.
class TodayView : public QWidget
{
    Q_OBJECT
public:
    TodayView(DatabaseConnection *connection, QWidget *parent = nullptr);

    // Fills both lists; deadlines are listed up to today + daysToWatch + 1
    // and marked up to today + daysToWatch. A refresh keeps each list's
    // selected row and the rows in view.
    void LoadTodayLists(int daysToWatch, bool refresh = false);

    // The hearing pane's share of the height, in thousandths; a share that
    // would leave a pane too small to use is brought back within 5-95%.
    int splitShare() const { return m_splitShare; }
    void setSplitShare(int share);

    QSplitter *Splitter;
    TDFrame *RocisteFrame;
    TDFrame *RokFrame;
    ReadQuery TodayRocisteQuery;
    ReadQuery TodayRokQuery;

signals:
    // The user moved the splitter.
    void splitShareChanged(int share);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void TodayRokQueryBeforeOpen(int daysToWatch);
    void applySplitShare();
    int m_splitShare = 500;
};
