#include "CalendarBench.h"

#include "Measure.h"
#include "Report.h"
#include "calendar/CalendarFeed.h"
#include "data/Clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

void benchCalendar(DatabaseConnection &connection, Report &report, int runs)
{
    const QString office = CalendarFeed::newOfficeId();
    const QStringList statements = CalendarFeed::statements();
    std::vector<std::unique_ptr<Measure::RawStatement>> raw;
    for (const QString &sql : statements)
        raw.push_back(std::make_unique<Measure::RawStatement>(connection, sql));
    const auto limit = [&] {
        for (auto &statement : raw)
            statement->run();
    };
    QByteArray file;
    const auto [fresh, freshLimit] = Measure::interleaved(
        runs, [&] { file = CalendarFeed::build(connection, office, QString(), QByteArray(), Clock::now()); }, limit);
    const qint64 rows = raw[0]->rows() + raw[1]->rows();
    report.add("calendar file, written new (in memory)", fresh, freshLimit, rows, "< 1000 ms");

    // The usual case: the file is there and most events keep their stamps.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(CalendarFeed::fileName());
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(file);
    out.close();
    const auto [again, againLimit] = Measure::interleaved(
        runs,
        [&] {
            // A new calendar name changes the file's header, so it is written each
            // run, while the events keep their stamps, as after a usual save.
            static int round = 0;
            CalendarFeed::write(connection, path, office, QStringLiteral("Kancelarija %1").arg(++round));
        },
        limit);
    report.add("calendar file, rewritten to disk", again, againLimit, rows, "< 1000 ms");
    report.note("calendar file size (MB)", QString::number(double(file.size()) / (1 << 20), 'f', 1));
}
