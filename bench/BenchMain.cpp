// vestara-bench PATH [--runs N] [--json FILE]
// Drives the real dashboard offscreen on the database at PATH and reports
// how fast every view answers, beside the same statements run straight
// through SQLite (the limit for that view).
#include "CalendarBench.h"
#include "ConflictBench.h"
#include "EditorBench.h"
#include "FirstScreen.h"
#include "Measure.h"
#include "Report.h"

#include "alarm/DAlarm.h"
#include "dashboard/SearchFilters.h"
#include "dashboard/SearchPanels.h"
#include "dashboard/TodayView.h"
#include "dashboard/main.h"
#include "data/Clock.h"
#include "data/DatabaseConnection.h"
#include "data/DatabaseCopies.h"
#include "data/PgLink.h"
#include "data/RowSet.h"
#include "lists/Frame.h"
#include "program/OfficeSession.h"
#include "settings/DOptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <sqlite3.h>
#include <utility>

using namespace SearchFilters;

namespace {

const QStringList AlarmSql = DAlarm::DefaultSql();

// Lets the event loop lay out what changed and paints `widget` (offscreen
// rendering): a figure ends when the user would see the result.
void paint(QWidget *widget)
{
    QCoreApplication::sendPostedEvents();
    widget->repaint();
}

// Offscreen too, a window is painted only once the platform has exposed it,
// which it tells as a window-system event that the measured code never
// reads: until then every repaint() is skipped.
void showExposed(QWidget *window)
{
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (!window->windowHandle()->isExposed() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window->windowHandle()->isExposed())
        qFatal("the window was not exposed: nothing would be painted");
}

int columnNamed(DListView *list, const QString &caption)
{
    for (int c = 0; c < list->columnCount(); ++c)
        if (list->model()->headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    qFatal("no column %s", qPrintable(caption));
    return -1;
}

// A view's first screenful, gathered run by run (see FirstScreen).
struct ScreenTimes
{
    QString name;
    std::vector<double> painted, rowsRead;
    int rows = 0;

    void add(const FirstScreen &screen)
    {
        painted.push_back(screen.paintedMs());
        rowsRead.push_back(screen.rowsReadMs());
        rows = screen.visibleRows();
    }
};

struct Bench
{
    TMainForm &form;
    DatabaseConnection &connection;
    Report &report;
    int runs;
    QWidget *window;
    QString tier; // added to the names of the searches
    std::vector<ScreenTimes> screens = {};

    qint64 listedRows() const
    {
        const DListView *list = form.Frame->listView();
        return list->rowCount() - list->headerCounter();
    }
    void paintList() { paint(form.Frame->listView()); }

    // The cold run is the switch to the view, as the user first makes it;
    // the warm ones show it again.
    void view(const QString &name, QAction *action, const QString &sql, const QVariantMap &params = {})
    {
        Measure::RawStatement raw(connection, sql, params);
        FirstScreen screen({form.Frame->listView()});
        ScreenTimes times;
        times.name = name.section(": ", 1);
        bool shown = false;
        const auto [ms, limit] = Measure::interleaved(
            runs,
            [&] {
                screen.start();
                if (!std::exchange(shown, true))
                    action->trigger();
                else
                    form.reload();
                screen.rowsRead();
                paintList();
                times.add(screen);
            },
            [&] { raw.run(); });
        report.add(name, ms, limit, raw.rows(), "<= 1.5x limit");
        screens.push_back(times);
    }

    // Each view's first screenful beside the reading of its last row, as
    // the views above measured them.
    void reportFirstScreens()
    {
        for (const ScreenTimes &t : screens)
            report.addFirstScreen("first screenful: " + t.name, Measure::coldAndWarm(t.painted),
                                  Measure::coldAndWarm(t.rowsRead), t.rows);
    }

    // The engine's own first run of a statement in a new session beside its
    // second: on a server, what the first switch to a view pays before the
    // program reads a row (the session's catalogue and collation caches, the
    // server process's first use of its sort memory). The cold figure above
    // runs first, so this falls on it and not on its limit.
    void engineColdStart(const QString &database, const QString &name, const QString &sql)
    {
        DatabaseConnection fresh;
        if (const QString error = fresh.open(database, QString()); !error.isEmpty())
            qFatal("cannot open a second session: %s", qPrintable(error));
        Measure::RawStatement raw(fresh, sql);
        std::vector<double> times;
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer timer;
            timer.start();
            raw.run();
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        report.add("engine alone, new session: " + name, Measure::coldAndWarm(times), {}, raw.rows(), "");
    }

    void today()
    {
        Measure::RawStatement hearings(connection, form.Today->TodayRocisteQuery.sql());
        Measure::RawStatement deadlines(connection, form.Today->TodayRokQuery.sql(), {{"daysToWatch", 3}});
        FirstScreen screen({form.Today->RocisteFrame->listView(), form.Today->RokFrame->listView()});
        ScreenTimes times;
        times.name = "today";
        bool shown = false;
        const auto [ms, limit] = Measure::interleaved(
            runs,
            [&] {
                screen.start();
                if (!std::exchange(shown, true))
                    form.ShowToday->trigger();
                else
                    form.reload();
                screen.rowsRead();
                paint(form.Today);
                times.add(screen);
            },
            [&] {
                hearings.run();
                deadlines.run();
            });
        report.add("view: today (hearings + deadlines)", ms, limit, hearings.rows() + deadlines.rows(),
                   "<= 1.5x limit");
        screens.push_back(times);
    }

    // The list laid out and painted again with no row read: how much of a
    // view's time is the window's own, whatever the number of rows.
    void paintAlone(const QString &name, QAction *action)
    {
        action->trigger();
        form.reload();
        paintList();
        const Measure::Timing ms = Measure::timed(runs, [&] {
            form.Frame->listView()->doItemsLayout();
            paintList();
        });
        report.add("lay out and paint alone: " + name, ms, {}, listedRows(), "");
    }

    // A header click on the deadline list, through the paint; the direction
    // alternates from click to click as it does for the user.
    void headerSort(const QString &caption)
    {
        form.ShowRok->trigger();
        form.reload();
        paintList();
        const int column = columnNamed(form.Frame->listView(), caption);
        const Measure::Timing ms = Measure::timed(runs, [&] {
            form.Frame->listViewColumnClick(column);
            paintList();
        });
        report.add("sort deadlines by \"" + caption + "\"", ms, {}, listedRows(), "< 50 ms");
    }

    // The search button opens a panel and closes it again; closing the
    // clients' or the cases' panel also lists everything again.
    void searchPanel(const QString &name, QAction *action, bool *open)
    {
        action->trigger();
        form.reload();
        if (*open)
            form.Frame->searchButton()->click();
        paint(window);
        std::vector<double> opening, closing;
        auto time = [&](std::vector<double> &into) {
            QElapsedTimer timer;
            timer.start();
            form.Frame->searchButton()->click();
            paint(window);
            into.push_back(timer.nsecsElapsed() / 1e6);
        };
        for (int i = 0; i < runs; ++i) {
            time(opening);
            time(closing);
        }
        auto timing = [](std::vector<double> v) {
            Measure::Timing t{v.front(), v.front()};
            if (v.size() > 1) {
                v.erase(v.begin());
                std::sort(v.begin(), v.end());
                t.warm = v[v.size() / 2];
            }
            return t;
        };
        report.add("open search panel: " + name, timing(opening), {}, 0, "< 50 ms");
        report.add("close search panel: " + name, timing(closing), {}, listedRows(), "");
    }

    // A click on a day of the hearings calendar: the days of a week, one per run.
    void calendarClick()
    {
        form.ShowRociste->trigger();
        form.reload();
        if (!form.RocisteSearchOpen)
            form.Frame->searchButton()->click();
        paint(window);
        QCalendarWidget *calendar = form.Search.MonthCalendar;
        const QDate today = Clock::today();
        int clicks = 0, statements = 0;
        qint64 rows = 0;
        const auto [ms, limit] = Measure::interleaved(
            runs,
            [&] {
                const QDate day = today.addDays(clicks++ % 7);
                calendar->setSelectedDate(day);
                emit calendar->clicked(day);
                paintList();
                rows = listedRows();
            },
            [&] { // the statement of each day is a text of its own: prepared each time, as the list does
                Measure::RawStatement statement(connection, BuildRocisteDateFilter(today.addDays(statements++ % 7)));
                statement.run();
            });
        report.add("calendar day click (hearings of the day)", ms, limit, rows, "< 50 ms");
        form.Frame->searchButton()->click();
    }

    void clientSearch(const QString &label, const QString &surname)
    {
        search(
            "client surname " + label, form.ShowKlijent, &form.KlijentSearchOpen, form.Search.SearchKlijentButton, [&] {
                form.Search.KlijentPrezimeEdit->setText(surname); // the field keeps what its column holds
                Statement s = BuildKlijentFilter(QString(), form.Search.KlijentPrezimeEdit->text(), QString(), false);
                s.sql = withClientStatus(s.sql);
                return s;
            });
    }

    void caseSearch(const QString &label, const QString &number)
    {
        search("case number " + label, form.ShowPredmet, &form.PredmetSearchOpen, form.Search.SearchPredmetButton, [&] {
            form.Search.PredmetPosBrojEdit->setText(number);
            return BuildPredmetFilter(form.Search.PredmetPosBrojEdit->text(), QString());
        });
    }

    // A search from its open panel, through the paint, beside the statement it
    // runs; `fill` types into the panel and returns that statement. The panel
    // is closed after, which lists everything again.
    void search(const QString &name, QAction *view, const bool *panelOpen, QAbstractButton *searchButton,
                const std::function<Statement()> &fill)
    {
        view->trigger();
        form.reload();
        if (!*panelOpen)
            form.Frame->searchButton()->click();
        const Statement s = fill();
        Measure::RawStatement raw(connection, s.sql, s.params);
        const auto [ms, limit] = Measure::interleaved(
            runs,
            [&] {
                searchButton->click();
                paintList();
            },
            [&] { raw.run(); });
        report.add("search " + tier + ": " + name, ms, limit, raw.rows(), "<= 1.5x limit");
        form.Frame->searchButton()->click();
    }

    void alarmCheck()
    {
        RowSet alarm(&connection);
        alarm.setSql(AlarmSql);
        qint64 rows = 0;
        Measure::RawStatement raw(connection, AlarmSql.join('\n'));
        const auto [ms, limit] = Measure::interleaved(
            runs * 4,
            [&] {
                rows = 0;
                for (alarm.open(); !alarm.eof(); alarm.next())
                    ++rows;
                alarm.close();
            },
            [&] { raw.run(); });
        report.add("alarm check (its statement)", ms, limit, rows, "< 5 ms");
    }

    // One list at 1,000, 10,000 and 100,000 rows: the cost should grow linearly.
    void scaling()
    {
        TDFrame frame;
        frame.setConnection(&connection);
        frame.resize(1000, 700);
        showExposed(&frame);
        for (int n : {1000, 10000, 100000}) {
            const QString sql = QString(RokSql).trimmed().chopped(1) + QString(" LIMIT %1").arg(n);
            ReadQuery query(&connection);
            query.setSql(sql);
            Measure::RawStatement raw(connection, sql);
            const auto [ms, limit] = Measure::interleaved(
                runs,
                [&] {
                    frame.showList({ListViewType::Rok, &query, 1, {}, 120, 100, 3});
                    paint(frame.listView());
                },
                [&] { raw.run(); });
            report.add(QString("deadline list at %1 rows").arg(n), ms, limit, raw.rows(), "linear");
        }
    }
};

// The whole program started as a process, until the today view is shown.
// With `copyDue`, the daily copy of the database is due at every start.
double startupMs(const QString &program, const QString &database, int runs, bool copyDue = false)
{
    QTemporaryDir config;
    // Started on a copy in which no hearing calls for an alarm: a hearing due
    // soon would stop the start-up at its alarm window until someone answers.
    const QString quiet = config.filePath("vestara.mdb");
    if (const QString error = DatabaseCopies::copyFile(database, quiet); !error.isEmpty())
        qFatal("cannot copy the database: %s", qPrintable(error));
    {
        DatabaseConnection connection;
        if (const QString error = connection.open(quiet, QString()); !error.isEmpty())
            qFatal("cannot open the copy: %s", qPrintable(error));
        sqlite3_exec(connection.handle(), "UPDATE Rociste SET Alarm = 0", nullptr, nullptr, nullptr);
    }
    QSettings settings(config.filePath("Kalvora/Vestara 1.0.conf"), QSettings::NativeFormat);
    settings.setValue("PUTANJA_BAZE", quiet);
    settings.setValue("WINDOW_STATE", "MAXIMIZED");
    settings.sync();
    const QString copies = DatabaseCopies::folderFor(quiet);
    return Measure::medianMs(runs, [&] {
        if (copyDue)
            QDir(copies).removeRecursively();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VESTARA_EXIT_WHEN_SHOWN", "1");
        p.setProcessEnvironment(env);
        p.start(program, {});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qWarning("start-up run failed: %s", p.readAllStandardError().constData());
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument("PATH", "database made by vestara-gendb");
    parser.addOption({"runs", "repetitions per figure (median)", "N", "5"});
    parser.addOption({"json", "write the figures as JSON to FILE", "FILE", "bench-results.json"});
    parser.addOption({"tier", "name of the office's size, shown beside the searches", "NAME", "large"});
    parser.addOption({"skip-startup", "do not measure the start-up of the program as a process"});
    parser.addHelpOption();
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    // A file, or an office loaded into a server (vestara-initdb --copy-from): a libpq URI,
    // the password as libpq takes it (PGPASSWORD, ~/.pgpass).
    const QString given = parser.positionalArguments().first();
    const bool onServer = PgLink::isServerUri(given);
    const QString database = onServer ? given : QFileInfo(given).absoluteFilePath();
    const int runs = qMax(1, parser.value("runs").toInt());

    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    DOptions options;
    options.PUTANJA_BAZE = database;
    options.WINDOW_STATE = "MAXIMIZED";
    options.DAYS_TO_WATCH = 3;

    Report report;
    QMdiArea area;
    area.resize(1280, 900);
    showExposed(&area);
    OfficeSession session(options);
    if (!session.open(nullptr))
        return 1;
    TMainForm form(options, session.connection(), &area);
    form.FormCreate();
    Bench bench{form, *form.Connection(), report, runs, &area, parser.value("tier")};
    bench.view("view: clients (with status mark)", form.ShowKlijent, withClientStatus(KlijentSql));
    bench.view("view: cases", form.ShowPredmet, PredmetSql);
    bench.view("view: deadlines", form.ShowRok, RokSql);
    bench.view("view: hearings from today on", form.ShowRociste, RocisteSql);
    bench.view("view: filings", form.ShowPodnesak, PodnesakSql);
    bench.view("view: templates", form.ShowSablon, SablonSql);
    bench.today();
    bench.reportFirstScreens();
    bench.paintAlone("templates", form.ShowSablon);
    bench.paintAlone("hearings from today on", form.ShowRociste);
    bench.paintAlone("deadlines", form.ShowRok);
    if (onServer) {
        // The server's column: the dashboard's figures beside the same statements through libpq.
        bench.engineColdStart(database, "clients", withClientStatus(KlijentSql));
        bench.engineColdStart(database, "cases", PredmetSql);
        bench.engineColdStart(database, "deadlines", RokSql);
        bench.engineColdStart(database, "filings", PodnesakSql);
        bench.searchPanel("clients", form.ShowKlijent, &form.KlijentSearchOpen);
        bench.clientSearch("\"Pe\"", "Pe");
        bench.caseSearch("\"P 1\"", "P 1");
        bench.alarmCheck();
        report.note("engine", "PostgreSQL (libpq), limit = the same statement through PQexecParams");
        report.print();
        if (!report.writeJson(parser.value("json"), database))
            qWarning("cannot write %s", qPrintable(parser.value("json")));
        return 0;
    }
    const Measure::Memory afterViews = Measure::memoryNow(database);
    report.note("memory after every view: private / mapped file (MB)",
                QString("%1 / %2").arg(afterViews.privateMb, 0, 'f', 1).arg(afterViews.mappedFileMb, 0, 'f', 1));
    bench.headerSort("Datum");
    bench.headerSort("Naziv predmeta");
    bench.searchPanel("clients", form.ShowKlijent, &form.KlijentSearchOpen);
    bench.searchPanel("cases", form.ShowPredmet, &form.PredmetSearchOpen);
    bench.searchPanel("hearings", form.ShowRociste, &form.RocisteSearchOpen);
    bench.calendarClick();
    bench.clientSearch("\"Pe\"", "Pe");
    bench.clientSearch("of 32,767 '%' typed", QString(32767, u'%'));
    bench.caseSearch("\"P 1\"", "P 1");
    bench.caseSearch("of 32,767 '%' typed", QString(32767, u'%'));
    bench.alarmCheck();
    benchConflictCheck(*form.Connection(), report, runs);
    benchCalendar(*form.Connection(), report, runs);
    benchEditors(*form.Connection(), options, area, report, runs);
    report.note("peak memory (MB)", QString::number(Measure::peakMemoryMb(), 'f', 1));
    bench.scaling();
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("vestara");
    // The daily copy itself runs on a thread of its own beside the program; its length for the record.
    {
        QTemporaryDir copyDir;
        QElapsedTimer clock;
        clock.start();
        const QString error = DatabaseCopies::copyFile(database, QDir(copyDir.path()).filePath("kopija.mdb"));
        report.note("daily copy in the background (ms)", error.isEmpty() ? QString::number(clock.elapsed()) : error);
    }
    if (!parser.isSet("skip-startup")) {
        report.add("start-up to the today view (process)", startupMs(program, database, runs), -1, 0, "< 1000 ms");
        report.add("start-up with the daily copy due (process)", startupMs(program, database, runs, true), -1, 0,
                   "< 1000 ms");
    }

    report.print();
    if (!report.writeJson(parser.value("json"), database))
        qWarning("cannot write %s", qPrintable(parser.value("json")));
    return 0;
}
