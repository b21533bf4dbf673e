#pragma once

class DatabaseConnection;
class DOptions;
class QMdiArea;
class Report;

// Times opening the client editor of the client with the most cases and the
// case editor of the case with the most deadlines: from the request until
// the window is laid out and painted with its lists filled, the first open
// (cold) and the median of later ones (warm), beside the raw time of the
// editor's own statements.
void benchEditors(DatabaseConnection &connection, DOptions &options, QMdiArea &area, Report &report, int runs);
