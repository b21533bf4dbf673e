#pragma once
#include "ServerLogin.h"

#include <functional>

class DOptions;
class QApplication;
class QWidget;
class TMain_BForm;
class VestaraApplication;

// The program's entry sequence: settings, login, database file, splash,
// main frame, dashboard, message loop. Every way out before the message
// loop writes no settings; it is silent, or shows one message when the
// settings cannot be read or the stored password is damaged.
namespace Startup {

// Makes the program's windows in the frame (the composition root) and
// returns the dashboard, or nullptr when there is none. The frame makes the
// returned widget its permanent child. The settings are the run's one object.
using DashboardFactory = std::function<QWidget *(TMain_BForm *frame, DOptions &options)>;

// Returns the exit code of the message loop, or 0 after a silent end.
// `checkServer` tries a password on a server (a test's stand-in replaces it).
int run(VestaraApplication &app, const DashboardFactory &createDashboard,
        const ServerLogin::Check &checkServer = ServerLogin::checkOnServer);

// A database on a server: the server password (from the keyring, or asked
// until the server takes it) in place of the database file's checks, then
// RunApplication; 1 when the server cannot be used.
int RunOnServer(VestaraApplication &app, DOptions &options, const DashboardFactory &createDashboard,
                const ServerLogin::Check &checkServer);

// The last step alone: splash, frame, dashboard, message loop.
int RunApplication(QApplication &app, DOptions &options, const DashboardFactory &createDashboard);

} // namespace Startup
