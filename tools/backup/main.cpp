// vestara-backup DATABASE TARGET_FOLDER
// Writes a consistent copy of the office database into TARGET_FOLDER, named
// by date and time, as the program's daily copy does. DATABASE is the file,
// or the server's libpq URI (postgresql://user@host/db): then the copy is
// pg_dump's archive, and the password comes as libpq takes it (PGPASSWORD or
// ~/.pgpass), never on the command line. Exit code 0 only when
// the copy is complete, passed its integrity check and was found again
// under its name. What killed runs left in TARGET_FOLDER is removed first.
#include "data/Clock.h"
#include "data/DatabaseCopies.h"
#include "data/ServerDump.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "Upotreba: vestara-backup BAZA CILJNI_FOLDER\n";
        return 2;
    }
    if (args.at(1).startsWith(QLatin1String("postgres"), Qt::CaseInsensitive)) {
        QString written, detail;
        const QString error = ServerDump::dump(args.at(1), QString(), args.at(2), Clock::now(), &written, &detail);
        if (!error.isEmpty()) {
            err << error << '\n';
            if (!detail.isEmpty())
                err << detail << '\n';
            return 1;
        }
        QTextStream(stdout) << QDir::toNativeSeparators(written) << '\n';
        return 0;
    }
    // Named by the program's clock; a copy of the same second takes the next free name.
    const QString target = QDir(args.at(2)).filePath(DatabaseCopies::copyName(Clock::now()));
    DatabaseCopies::Outcome outcome;
    const QString error = DatabaseCopies::copyFile(args.at(1), target, nullptr, &outcome);
    if (!error.isEmpty()) {
        err << error << '\n';
        if (!outcome.detail.isEmpty())
            err << outcome.detail << '\n';
        return 1;
    }
    QTextStream(stdout) << QDir::toNativeSeparators(outcome.written) << '\n';
    return 0;
}
