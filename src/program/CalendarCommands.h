#pragma once

class DOptions;
class TMainForm;
class TMain_BForm;
class CalendarPublisher;

namespace Program {

// Writes the session's calendar file at start-up when one is chosen (the
// session rewrites it after every change of its tables), says its failures
// over `frame`, and adds "Kalendar za telefon..." to the "&Dokument" menu.
void addCalendarFeed(TMain_BForm *frame, CalendarPublisher *publisher, DOptions &options);

// "Stampaj..." (Ctrl+P) on the today view and on the deadline and hearing lists.
void addPrintCommands(TMainForm *dashboard, DOptions &options);

} // namespace Program
