// vestara-backup DATABASE TARGET_FOLDER
// Writes a consistent copy of the office database into TARGET_FOLDER, named
// by date and time, as the program's daily copy does. Exit code 0 only when
// the copy is complete and passed its integrity check.
#include "data/Backup.h"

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
    const QString target = QDir(args.at(2)).filePath(DBackup::copyName(QDateTime::currentDateTime()));
    const QString error = DBackup::copyFile(args.at(1), target);
    if (!error.isEmpty()) {
        err << error << '\n';
        return 1;
    }
    QTextStream(stdout) << QDir::toNativeSeparators(target) << '\n';
    return 0;
}
