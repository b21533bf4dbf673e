#include "dashboard/main.h"
#include "shell/DOptions.h"
#include "shell/Startup.h"
#include "shell/VestaraApplication.h"
#include "shell/main_B.h"

#include <QTimer>

namespace {

// The dashboard opens the one connection; without a database the program
// cannot go on, so a failed open (already reported) ends the run.
QWidget *createDashboard(TMain_BForm *frame)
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

} // namespace

int main(int argc, char **argv)
{
    TVestaraApplication app(argc, argv);
    return Startup::run(app, createDashboard);
}
