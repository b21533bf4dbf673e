#pragma once

class DOptions;
class QWidget;
class TMain_BForm;

// The one place that connects the program's windows: it makes the
// dashboard (which opens the connection), gives the lists the opener of
// stored records, answers the dashboard's requests for new records, adds
// the frame's new-record commands and starts what runs beside the windows.
namespace Program {

// Makes the windows in `frame` and returns the dashboard. Without a
// database the program cannot go on: a failed open (already reported to the
// user) returns nullptr and ends the run with exit code 1.
QWidget *CreateWindows(TMain_BForm *frame, DOptions &options);

} // namespace Program
