#pragma once

class DOptions;
class DatabaseConnection;
class QMdiArea;
class QWidget;
class TMainForm;
class TMain_BForm;

// The one place that connects the program's windows: it makes the office's
// session (which opens the database) and then the dashboard, connects the
// session's recordsChanged to every window's reload, gives the lists the
// opener of stored records, answers the dashboard's requests for new
// records, adds the frame's new-record commands and starts what runs beside
// the windows once the main window is up.
namespace Program {

// The one reaction to changed records: the dashboard (when given) reads the
// view it shows, every editor and chooser in `area` what it shows (an
// editor keeps what the user is typing). While the server of `connection`
// is not reached nothing is read: the status bar says so, and once it is
// back every table counts as changed and this runs again.
void reloadEveryWindow(DatabaseConnection &connection, QMdiArea &area, TMainForm *dashboard = nullptr);

// Makes the windows in `frame` and returns the dashboard. Without a
// database the program cannot go on: a failed open (already reported to the
// user) returns nullptr and ends the run with exit code 1.
QWidget *CreateWindows(TMain_BForm *frame, DOptions &options);

} // namespace Program
