#include "DashboardStart.h"

#include "main.h"
#include "shell/DOptions.h"
#include "shell/main_B.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTimer>

QWidget *CreateDashboard(TMain_BForm *frame)
{
    auto *dashboard = new TMainForm(*DOptions::instance(), frame->mdiArea());
    if (!dashboard->FormCreate()) {
        delete dashboard->subWindow();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return nullptr;
    }
    // The benchmark times a whole start-up: it ends the run once the today view is up.
    if (qEnvironmentVariableIsSet("VESTARA_EXIT_WHEN_SHOWN"))
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return dashboard;
}
