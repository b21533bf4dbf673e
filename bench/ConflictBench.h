#pragma once

class DatabaseConnection;
class Report;

// Times the conflict-of-interest check: a name typed in the check dialog
// (every client and every opposing party), the check after a client is
// saved (every opposing party) and after a case is saved (every client),
// beside the raw time of reading those candidates.
void benchConflictCheck(DatabaseConnection &connection, Report &report, int runs);
