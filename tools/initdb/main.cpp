// vestara-initdb PATH: makes an empty office database at PATH.
#include "Schema.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Upotreba: vestara-initdb PUTANJA\n";
        return 2;
    }
    const QString error = Schema::createDatabase(args.at(1));
    if (!error.isEmpty()) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
