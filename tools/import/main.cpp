// vestara-import OLD.mdb NEW.mdb [--program-folder FOLDER]
//   brings an office's data from the older program's Access file into a new
//   database; exit code 0 only when every row is copied or in the report.
// vestara-import --list OLD.mdb
//   prints each table of any Access file with its row count.
#include "import/AccessFile.h"
#include "import/MdbSource.h"
#include "import/OfficeImport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> interrupted{false};

void onInterrupt(int) { interrupted = true; }

int usage(QTextStream &err)
{
    err << "Upotreba: vestara-import STARA.mdb NOVA.sqlite [--program-folder FOLDER]\n"
           "          vestara-import --list STARA.mdb\n";
    return 2;
}

int list(const QString &path, QTextStream &out, QTextStream &err)
{
    QString message;
    const std::unique_ptr<MdbSource> source = MdbSource::open(path, &message);
    if (!source) {
        err << message << '\n';
        return 1;
    }
    out << AccessFile::formatName(AccessFile::format(path)) << '\n';
    int status = 0;
    for (const QString &name : source->tableNames()) {
        const std::unique_ptr<SourceTable> table = source->openTable(name);
        if (table) {
            out << name << '\t' << table->rowCount() << '\n';
        } else {
            out << name << "\t(ne moze da se procita)\n";
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == QLatin1String("--list"))
        return list(args.at(1), out, err);

    QString programFolder;
    const qsizetype folderAt = args.indexOf(QStringLiteral("--program-folder"));
    if (folderAt >= 0) {
        if (folderAt + 1 >= args.size())
            return usage(err);
        programFolder = args.at(folderAt + 1);
        args.remove(folderAt, 2);
    }
    if (args.size() != 2 || args.at(0).startsWith(u'-') || args.at(1).startsWith(u'-'))
        return usage(err);
    if (programFolder.isEmpty())
        programFolder = QFileInfo(args.at(0)).absolutePath();

    QString message;
    const std::unique_ptr<MdbSource> source = MdbSource::open(args.at(0), &message);
    if (!source) {
        err << message << '\n';
        return 1;
    }
    // Ctrl+C stops between two rows, so the unfinished file is removed.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    OfficeImport::Options options;
    options.target = args.at(1);
    options.programFolder = programFolder;
    options.sourceName = args.at(0);
    options.cancel = &interrupted;
    const OfficeImport::Result result = OfficeImport::run(*source, options);
    if (!result.ok) {
        err << result.error << '\n';
        return 1;
    }
    out << result.summary() << '\n';
    return 0;
}
