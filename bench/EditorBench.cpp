/*
 * Times opening the client editor and the case editor, from the request until the window is laid
 * out and painted. The limit for each is the raw time of the editor's own statements. The setup
 * builds a context whose editor factory calls back into itself and picks the busiest client and
 * case by count queries. It then builds both editors once, only to read their statement texts.
 * Each one is opened once cold and then runs more times for a median.
 */
#include "EditorBench.h"

#include "Measure.h"
#include "Report.h"

#include "data/ReadQuery.h"
#include "editors/DForm.h"
#include "editors/KlijentUnit.h"
#include "editors/PredmetUnit.h"
#include "lists/DListViewUnit.h"
#include "lists/Frame.h"
#include "program/EditorFactory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace {

int scalar(DatabaseConnection &connection, const QString &sql)
{
    ReadQuery q(&connection);
    q.setSql(sql);
    q.open();
    // Reads the first column of the first row as an int.
    return q.eof() ? 0 : q.value(0).toInt();
}

// Opens the editor, lets it lay itself out and paints it; returns the milliseconds it took.
double openOnce(const EditorContext &context, ListViewType kind, int id)
{
    QElapsedTimer clock;
    clock.start();
    OpenRecordEditor(context, kind, id);
    // The opened editor is taken to be the active subwindow. With none, only the open call is
    // timed and nothing is closed.
    QMdiSubWindow *window = context.mdiArea.activeSubWindow();
    QCoreApplication::sendPostedEvents(); // layout requests
    if (window)
        window->repaint();
    const double ms = clock.nsecsElapsed() / 1e6;
    if (window) {
        window->close();
        // Delivers pending deferred deletions, so a window scheduled for deletion on close is gone
        // before the next open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return ms;
}

struct Figure
{
    const char *name;
    ListViewType kind;
    int id;
    QList<QPair<QString, QVariantMap>> statements; // the editor's own, for the limit
};

void measure(const EditorContext &context, Report &report, int runs, const Figure &figure, qint64 rows)
{
    // The first open is the cold figure and stays out of the median.
    const double cold = openOnce(context, figure.kind, figure.id);
    // Timed inside openOnce: closing an editor activates the dashboard, whose rebuild is not the editor's.
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times << openOnce(context, figure.kind, figure.id);
    std::sort(times.begin(), times.end());
    // Median of the later opens: with 5 runs the sorted index is 2, and with 4 it is 2, the upper
    // of the two middle values.
    const double warm = times.at(times.size() / 2);
    double limit = 0;
    // One term per statement, each its own raw time over the given runs.
    for (const auto &[sql, params] : figure.statements)
        limit += Measure::rawStatementMs(context.connection, sql, params, runs);
    report.add(QString("%1 (cold)").arg(QLatin1String(figure.name)), cold, limit, rows, "<= 2x limit, < 50 ms");
    report.add(QString("%1 (warm)").arg(QLatin1String(figure.name)), warm, limit, rows, "<= 2x limit, < 50 ms");
}

} // namespace

void benchEditors(DatabaseConnection &connection, DOptions &options, QMdiArea &area, Report &report, int runs)
{
    EditorContext context{options, connection, area, {}};
    // Captures the local context by reference, so it must not be called once this function has
    // returned.
    context.makeEditor = [&context](ListViewType kind, quint8 mode, int id) {
        return MakeEditor(context, kind, mode, id);
    };
    // When counts tie, the engine decides which client is picked.
    const int client =
        scalar(connection, "SELECT ID_Klijenta FROM Predmet GROUP BY ID_Klijenta ORDER BY count(*) DESC LIMIT 1");
    const int matter =
        scalar(connection, "SELECT ID_Predmeta FROM Rok GROUP BY ID_Predmeta ORDER BY count(*) DESC LIMIT 1");

    // The statements as the editors themselves hold them.
    TKlijentForm klijent(context, 1, client);
    TPredmetForm predmet(context, 1, matter);
    const QVariantMap byClient{{"Klijent_Id", client}};
    // The case editor's statements take both the case and its client, read here from the case row.
    const QVariantMap byCase{
        {"Predmet_Id", matter},
        {"Klijent_Id",
         scalar(connection, QString("SELECT ID_Klijenta FROM Predmet WHERE ID_Predmeta=%1").arg(matter))}};
    const Figure clientFigure{"open client editor",
                              ListViewType::Klijent,
                              client,
                              {{klijent.KlijentQuery->sql(), byClient}, {klijent.PredmetQuery.sql(), byClient}}};
    const Figure caseFigure{"open case editor",
                            ListViewType::Predmet,
                            matter,
                            {{predmet.PredmetQuery->sql(), byCase},
                             {predmet.KlijentQuery.sql(), byCase},
                             {predmet.RokQuery.sql(), byCase},
                             {predmet.RocisteQuery.sql(), byCase},
                             {predmet.PodnesakQuery.sql(), byCase}}};
    // Row counts for the report: the client's cases for the client editor, and the case's
    // deadlines, hearings and filings for the case editor.
    const qint64 cases = scalar(connection, QString("SELECT count(*) FROM Predmet WHERE ID_Klijenta=%1").arg(client));
    const qint64 rows = scalar(connection, QString("SELECT (SELECT count(*) FROM Rok WHERE ID_Predmeta=%1) + "
                                                   "(SELECT count(*) FROM Rociste WHERE ID_Predmeta=%1) + "
                                                   "(SELECT count(*) FROM Podnesak WHERE ID_Predmeta=%1)")
                                               .arg(matter));
    measure(context, report, runs, clientFigure, cases);
    measure(context, report, runs, caseFigure, rows);
}
