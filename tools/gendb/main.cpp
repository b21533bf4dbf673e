// vestara-gendb PATH [--tier solo|large]: makes a new office database at PATH
// and fills it with generated data for the benchmark (default tier: large).
#include "Generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

const char Usage[] = "Upotreba: vestara-gendb PUTANJA [--tier solo|large|tiny]\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QString path;
    QString tierName = QStringLiteral("large");
    bool understood = true;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == u"--tier" && i + 1 < args.size())
            tierName = args.at(++i);
        else if (arg.startsWith(u"--tier="))
            tierName = arg.mid(7);
        else if (!arg.startsWith(u'-') && path.isEmpty())
            path = arg;
        else
            understood = false;
    }
    const std::optional<GenDb::Tier> tier = GenDb::tierNamed(tierName);
    if (!understood || path.isEmpty() || !tier) {
        err << Usage;
        return 2;
    }

    QElapsedTimer clock;
    clock.start();
    // A tool's own "today": the data is laid around the day it is made.
    const GenDb::Result result = GenDb::generate(path, *tier, QDate::currentDate());
    if (!result.error.isEmpty()) {
        err << result.error << '\n';
        return 1;
    }
    const double seconds = double(clock.elapsed()) / 1000.0;

    out << "Baza " << path << " (nivo " << tier->name << ")\n";
    for (const auto &[table, count] : result.rows)
        out << "  " << qSetFieldWidth(10) << Qt::left << table << qSetFieldWidth(0) << count << '\n';
    out << "Klijent sa mnogo predmeta: ID_Klijenta = " << result.busyClientId << '\n';
    out << "Predmet sa mnogo rokova, rocista i podnesaka: ID_Predmeta = " << result.busyCaseId << '\n';
    out << "Trajanje: " << QString::number(seconds, 'f', 2) << " s\n";
    return 0;
}
