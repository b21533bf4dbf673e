// vestara-calendar DATABASE FILE.ics [--office-id ID]
// Writes the office's calendar file (hearings and open deadlines) as the
// program keeps it in its calendar folder, for an office that publishes it
// from a server or a scheduled job. The UIDs carry the office id of the
// settings of the user who runs it (made and kept there when missing),
// unless one is given. Exit code 0 only when the file was written.
#include "calendar/CalendarFeed.h"
#include "data/DatabaseConnection.h"
#include "data/DbError.h"
#include "settings/DOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    QString officeId;
    const qsizetype option = args.indexOf(QStringLiteral("--office-id"));
    if (option > 0 && option + 1 < args.size()) {
        officeId = args.at(option + 1);
        args.remove(option, 2);
    }
    if (args.size() != 3 || (option > 0 && officeId.trimmed().isEmpty())) {
        err << "Upotreba: vestara-calendar BAZA DATOTEKA.ics [--office-id OZNAKA]\n";
        return 2;
    }
    DOptions options;
    if (!options.LoadError().isEmpty()) {
        err << options.LoadError() << '\n';
        return 1;
    }
    if (officeId.isEmpty()) {
        if (options.EnsureOfficeId() && !options.Save()) {
            err << "Oznaka kancelarije ne moze da se sacuva u podesavanjima.\n";
            return 1;
        }
        officeId = options.KALENDAR_ID;
    }
    DatabaseConnection connection;
    const QString refusal = connection.open(args.at(1), options.DatabasePassword());
    if (!refusal.isEmpty()) {
        err << refusal << '\n';
        return 1;
    }
    try {
        const QString error = CalendarFeed::write(connection, args.at(2), officeId, options.NAZIV_KANCELARIJE);
        if (!error.isEmpty()) {
            err << error << '\n';
            return 1;
        }
    } catch (const DbError &e) {
        err << e.message() << '\n';
        return 1;
    }
    QTextStream(stdout) << QDir::toNativeSeparators(QFileInfo(args.at(2)).absoluteFilePath()) << '\n';
    return 0;
}
