#pragma once

class DatabaseConnection;
class Report;

// The calendar file of the whole office: written new, and written again
// after a change (the previous file read for its stamps), beside the limit
// of its two statements stepped straight through SQLite.
void benchCalendar(DatabaseConnection &connection, Report &report, int runs);
