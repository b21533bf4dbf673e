#include "BackupUnit.h"

#include "data/Backup.h"
#include "data/Clock.h"
#include "data/Connection.h"
#include "shell/DijalogUnit.h"
#include "shell/FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <atomic>

namespace BackupUnit {

namespace {

// Copies the files under `from` into `to`; false when one could not be copied or the user cancelled.
bool copyTree(const QString &from, const QString &to, QProgressDialog &progress, QString *failed)
{
    if (!QFileInfo(from).isDir())
        return true; // nothing of this kind yet
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target)) {
            *failed = QDir::toNativeSeparators(file);
            return false;
        }
        progress.setLabelText(
            QStringLiteral("Kopira se %1").arg(QDir::toNativeSeparators(source.relativeFilePath(file))));
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            return false;
    }
    return true;
}

// Runs the database copy on a thread of its own while the progress dialog answers the user.
QString copyDatabase(const QString &databasePath, const QString &target, QProgressDialog &progress)
{
    std::atomic<bool> cancel{false};
    QString error;
    QThread *worker = QThread::create([&] { error = DBackup::copyFile(databasePath, target, &cancel); });
    worker->start();
    while (!worker->wait(20)) {
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            cancel = true;
    }
    delete worker;
    return error;
}

} // namespace

QString MakeBackup(QWidget *parent, const QString &databasePath, const QString &programFolder)
{
    const QString chosen = FileDialogs::getExistingDirectory(
        parent, QStringLiteral("Izaberite folder za rezervnu kopiju"), QDir::homePath());
    if (chosen.isEmpty())
        return QString();
    const QString name =
        QStringLiteral("vestara-kopija-") + DClock::now().toString(QStringLiteral("yyyy-MM-dd-hhmmss"));
    const QString final = QDir(chosen).filePath(name);
    const QString partial = final + QStringLiteral(".delimicno");
    if (QFileInfo::exists(final)) {
        Dijalog::Greska(QStringLiteral("U folderu vec postoji \"%1\".").arg(name), parent);
        return QString();
    }
    QDir(partial).removeRecursively();
    if (!QDir().mkpath(partial)) {
        Dijalog::Greska(QStringLiteral("U folderu \"%1\" ne moze da se pise; rezervna kopija nije napravljena.")
                            .arg(QDir::toNativeSeparators(chosen)),
                        parent);
        return QString();
    }

    QProgressDialog progress(QStringLiteral("Kopira se baza podataka..."), QStringLiteral("Odustani"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("BackupProgress"));
    progress.setWindowTitle(QStringLiteral("Rezervna kopija"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();

    QString error = copyDatabase(databasePath, QDir(partial).filePath(QFileInfo(databasePath).fileName()), progress);
    QString failedFile;
    const QDir program(programFolder);
    for (const char *folder : {"dokumenti", "sabloni"}) {
        if (!error.isEmpty() || progress.wasCanceled())
            break;
        if (!copyTree(program.filePath(QLatin1String(folder)), QDir(partial).filePath(QLatin1String(folder)), progress,
                      &failedFile) &&
            !failedFile.isEmpty())
            error = QStringLiteral("Datoteka \"%1\" ne moze da se kopira; rezervna kopija nije napravljena.")
                        .arg(failedFile);
    }
    const bool cancelled = progress.wasCanceled();
    progress.close();
    if (error.isEmpty() && !cancelled && !QDir().rename(partial, final))
        error = QStringLiteral("Rezervna kopija ne moze da dobije ime \"%1\".").arg(name);
    if (!error.isEmpty() || cancelled) {
        QDir(partial).removeRecursively();
        if (!cancelled)
            Dijalog::Greska(error, parent);
        return QString();
    }
    Dijalog::Informacija(
        QStringLiteral("Rezervna kopija je napravljena u \"%1\".").arg(QDir::toNativeSeparators(final)), parent);
    return final;
}

bool RestoreBackup(QWidget *parent, DConnection &connection, const QString &databasePath, const RestoreSteps &steps)
{
    const QString chosen =
        FileDialogs::getOpenFileName(parent, QStringLiteral("Izaberite rezervnu kopiju baze"),
                                     DBackup::folderFor(databasePath), QStringLiteral("podaci (*.mdb)|*.mdb"));
    if (chosen.isEmpty())
        return false;
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(databasePath).canonicalFilePath()) {
        Dijalog::Greska(QStringLiteral("Izabrana je baza koja je vec otvorena."), parent);
        return false;
    }
    if (const QString problem = DBackup::check(chosen); !problem.isEmpty()) {
        Dijalog::Greska(problem + QStringLiteral(" Trenutna baza nije promenjena."), parent);
        return false;
    }
    if (!Dijalog::Potvrda(
            QStringLiteral("Trenutna baza podataka bice zamenjena izabranom kopijom \"%1\". Trenutna baza "
                           "se prethodno cuva u folderu rezervne_kopije. Svi otvoreni prozori bice "
                           "zatvoreni. Da li zelite da nastavite?")
                .arg(QDir::toNativeSeparators(chosen)),
            parent))
        return false;

    // The current database is kept first; without that copy nothing is replaced.
    const QString kept = QDir(DBackup::folderFor(databasePath)).filePath(DBackup::copyName(DClock::now()));
    if (const QString error = DBackup::copy(connection.handle(), kept); !error.isEmpty()) {
        Dijalog::Greska(error + QStringLiteral(" Trenutna baza nije promenjena."), parent);
        return false;
    }
    // The chosen copy is brought beside the database first, then renamed over it.
    const QString incoming = databasePath + QStringLiteral(".vracanje");
    QFile::remove(incoming);
    if (!QFile::copy(chosen, incoming)) {
        QFile::remove(incoming);
        Dijalog::Greska(
            QStringLiteral("Kopija ne moze da se prenese pored baze podataka. Trenutna baza nije promenjena."), parent);
        return false;
    }
    steps.closeWindows();
    steps.closeDatabase();
    bool replaced = QFile::remove(databasePath) && QFile::rename(incoming, databasePath);
    if (!replaced) {
        // The kept copy goes back where the database was.
        QFile::remove(databasePath);
        QFile::copy(kept, databasePath);
        QFile::remove(incoming);
    }
    const bool opened = steps.reopenDatabase();
    if (!replaced)
        Dijalog::Greska(QStringLiteral("Baza podataka nije zamenjena; vracena je baza kakva je bila."), parent);
    else if (opened)
        Dijalog::Informacija(QStringLiteral("Podaci su vraceni iz rezervne kopije. Prethodna baza je sacuvana kao "
                                            "\"%1\".")
                                 .arg(QDir::toNativeSeparators(kept)),
                             parent);
    return replaced && opened;
}

} // namespace BackupUnit
