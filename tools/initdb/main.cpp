// vestara-initdb PATH: makes an empty office database at PATH.
// vestara-initdb URI: the same on a PostgreSQL server (postgresql://...).
// vestara-initdb --copy-from FILE URI: moves an office's file onto a server.
// vestara-initdb --upgrade FILE-OR-URI: brings a database to the newest
// schema version (a file after a copy aside); exit code 0 when it is there.
#include "Schema.h"
#include "ServerSchema.h"
#include "data/Clock.h"
#include "data/PgLink.h"
#include "data/SchemaUpgrade.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The password, when the server asks for one, comes from libpq's own
    // PGPASSWORD or ~/.pgpass; it is never an argument.
    QString error;
    if (args.size() == 3 && args.at(1) == u"--upgrade") {
        SchemaUpgrade::Result result;
        error = PgLink::isServerUri(args.at(2)) ? SchemaUpgrade::upgradeServer(args.at(2), QString(), &result)
                                                : SchemaUpgrade::upgradeFile(args.at(2), Clock::now(), &result);
        QTextStream out(stdout);
        if (result.before > 0)
            out << "Verzija baze: " << result.before << " -> " << result.after << '\n';
        if (!result.copy.isEmpty())
            out << "Kopija pre nadogradnje: " << result.copy << '\n';
        if (!result.detail.isEmpty())
            err << result.detail << '\n';
    } else if (args.size() == 4 && args.at(1) == u"--copy-from" && PgLink::isServerUri(args.at(3))) {
        error = ServerSchema::copyFromFile(args.at(2), args.at(3));
    } else if (args.size() == 2 && !args.at(1).startsWith(u"--")) {
        error = PgLink::isServerUri(args.at(1)) ? ServerSchema::createDatabase(args.at(1))
                                                : Schema::createDatabase(args.at(1));
    } else {
        err << "Upotreba: vestara-initdb PUTANJA\n"
               "          vestara-initdb postgresql://server/baza\n"
               "          vestara-initdb --copy-from DATOTEKA postgresql://server/baza\n"
               "          vestara-initdb --upgrade DATOTEKA-ILI-postgresql://server/baza\n";
        return 2;
    }
    if (!error.isEmpty()) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
