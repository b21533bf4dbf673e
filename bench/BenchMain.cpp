// vestara-bench PATH [--runs N] [--json FILE]
// Drives the real dashboard offscreen on the database at PATH and reports
// how fast every view answers, beside the same statements run straight
// through SQLite (the limit for that view).
#include "EditorBench.h"
#include "Measure.h"
#include "Report.h"

#include "alarm/DAlarm.h"
#include "dashboard/SearchFilters.h"
#include "dashboard/SearchPanels.h"
#include "dashboard/TodayView.h"
#include "dashboard/main.h"
#include "data/Backup.h"
#include "data/RowSet.h"
#include "lists/Frame.h"
#include "shell/DOptions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

using namespace SearchFilters;

namespace {

const QStringList AlarmSql = DAlarm::DefaultSql();

struct Bench
{
    TMainForm &form;
    DConnection &connection;
    Report &report;
    int runs;

    qint64 listedRows(TDFrame *frame) { return frame->listView()->rowCount() - frame->listView()->headerCounter(); }

    void view(const QString &name, QAction *action, const QString &sql, const QVariantMap &params = {})
    {
        action->trigger();
        const double ms = Measure::medianMs(runs, [&] { form.FormActivate(); });
        qint64 rows = 0;
        const double limit = Measure::rawStatementMs(connection, sql, params, runs, &rows);
        report.add(name, ms, limit, rows, "<= 2x limit");
    }

    void today()
    {
        form.ShowToday->trigger();
        const double ms = Measure::medianMs(runs, [&] { form.FormActivate(); });
        qint64 hearings = 0, deadlines = 0;
        const double limit =
            Measure::rawStatementMs(connection, form.Today->TodayRocisteQuery.sql(), {}, runs, &hearings)
            + Measure::rawStatementMs(connection, form.Today->TodayRokQuery.sql(), {{"daysToWatch", 3}}, runs, &deadlines);
        report.add("view: today (hearings + deadlines)", ms, limit, hearings + deadlines, "<= 2x limit");
    }

    void clientSearch(const QString &surname)
    {
        form.ShowKlijent->trigger();
        if (!form.KlijentSearchOpen)
            form.Frame->searchButton()->click();
        form.Search.KlijentPrezimeEdit->setText(surname);
        const double ms = Measure::medianMs(runs, [&] { form.Search.SearchKlijentButton->click(); });
        const Statement s = BuildKlijentFilter(QString(), surname, QString(), false);
        qint64 rows = 0;
        const double limit = Measure::rawStatementMs(connection, withClientStatus(s.sql), s.params, runs, &rows);
        report.add("search: client surname \"" + surname + "\"", ms, limit, rows, "<= 2x limit");
        form.Frame->searchButton()->click(); // close: back to all clients
    }

    void caseSearch(const QString &number)
    {
        form.ShowPredmet->trigger();
        if (!form.PredmetSearchOpen)
            form.Frame->searchButton()->click();
        form.Search.PredmetPosBrojEdit->setText(number);
        const double ms = Measure::medianMs(runs, [&] { form.Search.SearchPredmetButton->click(); });
        const Statement s = BuildPredmetFilter(number, QString());
        qint64 rows = 0;
        const double limit = Measure::rawStatementMs(connection, s.sql, s.params, runs, &rows);
        report.add("search: case number \"" + number + "\"", ms, limit, rows, "<= 2x limit");
        form.Frame->searchButton()->click();
    }

    void alarmCheck()
    {
        DRowSet alarm(&connection);
        alarm.setSql(AlarmSql);
        qint64 rows = 0;
        const double ms = Measure::medianMs(runs * 4, [&] {
            rows = 0;
            for (alarm.open(); !alarm.eof(); alarm.next())
                ++rows;
            alarm.close();
        });
        const double limit = Measure::rawStatementMs(connection, AlarmSql.join('\n'), {}, runs * 4);
        report.add("alarm check (its statement)", ms, limit, rows, "< 5 ms");
    }

    // One list at 1,000, 10,000 and 100,000 rows: the cost should grow linearly.
    void scaling()
    {
        for (int n : {1000, 10000, 100000}) {
            const QString sql = QString(RokSql).trimmed().chopped(1) + QString(" LIMIT %1").arg(n);
            DQuery query(&connection);
            query.setSql(sql);
            TDFrame frame;
            frame.setConnection(&connection);
            const double ms = Measure::medianMs(runs, [&] {
                frame.showList({ListViewType::Rok, &query, 1, {}, 120, 100, 3});
            });
            qint64 rows = 0;
            const double limit = Measure::rawStatementMs(connection, sql, {}, runs, &rows);
            report.add(QString("deadline list at %1 rows").arg(n), ms, limit, rows, "linear");
        }
    }
};

// The whole program started as a process, until the today view is shown.
// With `copyDue`, the daily copy of the database is due at every start.
double startupMs(const QString &program, const QString &database, int runs, bool copyDue = false)
{
    QTemporaryDir config;
    QSettings settings(config.filePath("Kalvora/Vestara 1.0.conf"), QSettings::NativeFormat);
    settings.setValue("PUTANJA_BAZE", database);
    settings.setValue("WINDOW_STATE", "MAXIMIZED");
    settings.sync();
    const QString copies = DBackup::folderFor(database);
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
    parser.addOption({"skip-startup", "do not measure the start-up of the program as a process"});
    parser.addHelpOption();
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString database = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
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
    area.show();
    TMainForm form(options, &area);
    if (!form.FormCreate())
        return 1;
    Bench bench{form, *form.Connection(), report, runs};
    bench.view("view: clients (with status mark)", form.ShowKlijent, withClientStatus(KlijentSql));
    bench.view("view: cases", form.ShowPredmet, PredmetSql);
    bench.view("view: deadlines", form.ShowRok, RokSql);
    bench.view("view: hearings from today on", form.ShowRociste, RocisteSql);
    bench.view("view: filings", form.ShowPodnesak, PodnesakSql);
    bench.view("view: templates", form.ShowSablon, SablonSql);
    bench.today();
    bench.clientSearch("Pe");
    bench.caseSearch("P 1");
    bench.alarmCheck();
    benchEditors(*form.Connection(), options, area, report, runs);
    report.note("peak memory after every view (MB)", QString::number(Measure::peakMemoryMb(), 'f', 1));
    bench.scaling();
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("vestara");
    // The daily copy itself runs on a thread of its own beside the program; its length for the record.
    {
        QTemporaryDir copyDir;
        QElapsedTimer clock;
        clock.start();
        const QString error = DBackup::copyFile(database, QDir(copyDir.path()).filePath("kopija.mdb"));
        report.note("daily copy in the background (ms)", error.isEmpty() ? QString::number(clock.elapsed()) : error);
    }
    if (!parser.isSet("skip-startup")) {
        report.add("start-up to the today view (process)", startupMs(program, database, runs), -1, 0, "< 1000 ms");
        report.add("start-up with the daily copy due (process)", startupMs(program, database, runs, true), -1, 0,
                   "< 1000 ms");
        QDir(DBackup::folderFor(database)).removeRecursively();
    }

    report.print();
    if (!report.writeJson(parser.value("json"), database))
        qWarning("cannot write %s", qPrintable(parser.value("json")));
    return 0;
}
