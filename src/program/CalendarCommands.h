#pragma once

class DOptions;
class TMainForm;
class TMain_BForm;
class CalendarPublisher;

namespace Program {

// Keeps the calendar file current (at start-up and after every committed
// change of its tables) and adds "Kalendar za telefon..." to the
// "&Dokument" menu. Returns the publisher, owned by the dashboard.
CalendarPublisher *addCalendarFeed(TMain_BForm *frame, TMainForm *dashboard, DOptions &options);

// "Stampaj..." (Ctrl+P) on the today view and on the deadline and hearing lists.
void addPrintCommands(TMainForm *dashboard, DOptions &options);

} // namespace Program
