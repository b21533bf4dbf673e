#pragma once

class QWidget;
class TMain_BForm;

// Makes the dashboard inside the main frame at start-up. The dashboard opens
// the one connection; without a database the program cannot go on, so a
// failed open (already reported to the user) ends the run with exit code 1.
QWidget *CreateDashboard(TMain_BForm *frame);
