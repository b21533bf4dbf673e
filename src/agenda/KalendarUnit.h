#pragma once

class CalendarPublisher;
class DOptions;
class QWidget;

// "Kalendar za telefon...": chooses the folder the calendar file is kept
// in (asked once; the setting keeps it), writes the file there at once, or,
// when a folder is already chosen, offers another folder or switching the
// calendar off. The settings are saved as soon as the choice is made.
namespace KalendarUnit {
void ChooseCalendarFolder(QWidget *parent, DOptions &options, CalendarPublisher &publisher);
}
