#pragma once
#include "data/Query.h"

#include <QWidget>

class DConnection;
class TDFrame;

// "Danas": today's hearings above, the deadlines due in the next days below.
class TTodayView : public QWidget
{
    Q_OBJECT
public:
    TTodayView(DConnection *connection, QWidget *parent = nullptr);

    // Fills both lists; deadlines are listed up to today + daysToWatch + 1
    // and marked up to today + daysToWatch.
    void LoadTodayLists(int daysToWatch);
    void DisableActions();

    TDFrame *RocisteFrame;
    TDFrame *RokFrame;
    DQuery TodayRocisteQuery;
    DQuery TodayRokQuery;

private:
    void TodayRokQueryBeforeOpen(int daysToWatch);
};
