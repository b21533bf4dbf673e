#include "BackupUnit.h"

#include "data/BackgroundTask.h"
#include "data/Clock.h"
#include "data/DatabaseCopies.h"
#include "data/PgLink.h"
#include "data/ServerDump.h"
#include "ui/DijalogUnit.h"
#include "ui/FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <atomic>
#include <functional>
#include <memory>

namespace BackupUnit {

namespace {

const char *const DocumentFolders[] = {"dokumenti", "sabloni"};

// Copies the files under `from` into `to` (any thread); false when one could
// not be copied (named in `failed`) or `cancel` was set.
bool copyTree(const QString &from, const QString &to, const std::atomic<bool> &cancel, QString *failed)
{
    if (!QFileInfo(from).isDir())
        return true; // nothing of this kind yet
    if (!QDir().mkpath(to)) {
        *failed = QDir::toNativeSeparators(to);
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        if (cancel)
            return false;
        const QString file = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target)) {
            *failed = QDir::toNativeSeparators(file);
            return false;
        }
    }
    return true;
}

std::unique_ptr<QProgressDialog> showProgress(QWidget *parent, const QString &title, const QString &label)
{
    auto progress = std::make_unique<QProgressDialog>(label, QStringLiteral("Odustani"), 0, 0, parent);
    progress->setObjectName(QStringLiteral("BackupProgress"));
    progress->setWindowTitle(title);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    progress->show();
    return progress;
}

// Runs `work` as a background task while the window-modal progress dialog
// answers the user; its "Odustani" sets `cancel`, which the work reads
// between steps. The session holds the alarm and the windows' reloads
// meanwhile (the composition root's commands), so nothing else reads the
// database while it is copied or replaced.
void runWithProgress(QProgressDialog &progress, std::atomic<bool> &cancel, const std::function<void()> &work)
{
    QEventLoop loop;
    BackgroundTask *task = BackgroundTask::start<bool>(
        &progress,
        [&work](TaskControl &) {
            work();
            return true;
        },
        [&loop](bool) { loop.quit(); });
    const QMetaObject::Connection cancelled =
        QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    loop.exec();
    QObject::disconnect(cancelled);
    Q_UNUSED(task);
}

// Whether `inner` is `outer` or lies beneath it (both as they are on disk).
bool isWithin(const QString &inner, const QString &outer)
{
    const QString a = QFileInfo(inner).canonicalFilePath();
    const QString b = QFileInfo(outer).canonicalFilePath();
    return !a.isEmpty() && !b.isEmpty() && (a == b || a.startsWith(b + u'/'));
}

} // namespace

QString MakeBackup(QWidget *parent, const QString &databasePath, const QString &programFolder,
                   const QString &serverPassword)
{
    const bool onServer = PgLink::isServerUri(databasePath);
    // On a server the database part is the server's dump; the documents are copied as for a file.
    const QDateTime dumpMoment = Clock::now(); // read here: the copy runs on another thread
    const QString databaseFile = onServer ? ServerDump::dumpName(dumpMoment) : QFileInfo(databasePath).fileName();
    const QString chosen = FileDialogs::getExistingDirectory(
        parent, QStringLiteral("Izaberite folder za rezervnu kopiju"), QDir::homePath());
    if (chosen.isEmpty())
        return QString();
    const QDir program(programFolder);
    for (const char *folder : DocumentFolders) {
        const QString copied = program.filePath(QLatin1String(folder));
        if (isWithin(chosen, copied)) {
            Dijalog::Greska(QStringLiteral("Folder \"%1\" je unutar foldera \"%2\" koji se kopira; izaberite folder "
                                           "van njega. Rezervna kopija nije napravljena.")
                                .arg(QDir::toNativeSeparators(chosen), QDir::toNativeSeparators(copied)),
                            parent);
            return QString();
        }
    }
    const QString name = QStringLiteral("vestara-kopija-") + Clock::now().toString(QStringLiteral("yyyy-MM-dd-hhmmss"));
    const QString final = QDir(chosen).filePath(name);
    if (QFileInfo::exists(final)) {
        Dijalog::Greska(QStringLiteral("U folderu vec postoji \"%1\".").arg(name), parent);
        return QString();
    }
    DatabaseCopies::removeLeftovers(chosen); // of copies here that were killed before they ended
    const QString partial = DatabaseCopies::workingName(final, QStringLiteral("delimicno"));
    if (!QDir().mkdir(partial)) {
        Dijalog::Greska(QStringLiteral("U folderu \"%1\" ne moze da se pise; rezervna kopija nije napravljena.")
                            .arg(QDir::toNativeSeparators(chosen)),
                        parent);
        return QString();
    }

    const auto progress = showProgress(parent, QStringLiteral("Rezervna kopija"),
                                       QStringLiteral("Kopiraju se baza podataka i dokumenti..."));
    std::atomic<bool> cancel{false};
    QString error;
    DatabaseCopies::Outcome outcome;
    runWithProgress(*progress, cancel, [&] {
        if (onServer)
            error = ServerDump::dump(databasePath, serverPassword, partial, dumpMoment, nullptr, &outcome.detail);
        else
            error = DatabaseCopies::copyFile(databasePath, QDir(partial).filePath(databaseFile), &cancel, &outcome);
        for (const char *folder : DocumentFolders) {
            QString failed;
            if (!error.isEmpty() || cancel)
                break;
            if (!copyTree(program.filePath(QLatin1String(folder)), QDir(partial).filePath(QLatin1String(folder)),
                          cancel, &failed) &&
                !failed.isEmpty())
                error = QStringLiteral("Datoteka \"%1\" ne moze da se kopira; rezervna kopija nije napravljena.")
                            .arg(failed);
        }
    });
    const bool cancelled = cancel || progress->wasCanceled();
    progress->close();
    if (error.isEmpty() && !cancelled) {
        if (!DatabaseCopies::renameNoReplace(partial, final))
            error = QStringLiteral("Rezervna kopija ne moze da dobije ime \"%1\".").arg(name);
        // Said done only once the copy under its name holds a database of the program.
        else if (const QString problem =
                     onServer ? ServerDump::check(QDir(final).filePath(databaseFile), &outcome.detail)
                              : DatabaseCopies::check(QDir(final).filePath(databaseFile), false, &outcome.detail);
                 !problem.isEmpty())
            error = QStringLiteral("Rezervna kopija \"%1\" nije ispravna na svom mestu: %2")
                        .arg(QDir::toNativeSeparators(final), problem);
    }
    if (!error.isEmpty() || cancelled) {
        QDir(partial).removeRecursively();
        if (!cancelled)
            Dijalog::Greska(error, outcome.detail, parent);
        return QString();
    }
    Dijalog::Informacija(
        QStringLiteral("Rezervna kopija je napravljena u \"%1\".").arg(QDir::toNativeSeparators(final)), parent);
    return final;
}

namespace {

// What a restore puts in place besides the database: for each document
// folder, the folder copied from the backup beside the current one.
struct StagedDocuments
{
    QStringList folders; // "dokumenti", "sabloni" that the copy has
    QStringList staged;  // their copies beside the program's, same order

    void removeAll() const
    {
        for (const QString &path : staged)
            QDir(path).removeRecursively();
    }
};

QString keepAsideName(const QString &folder)
{
    return folder + QStringLiteral("-pre-vracanja-") + Clock::now().toString(QStringLiteral("yyyy-MM-dd-hhmmss"));
}

// Puts the staged folders in the place of the program's; each current folder
// is first renamed aside. Empty when done, else what was not replaced.
QString swapDocuments(const QDir &program, const StagedDocuments &documents, QStringList *keptAside)
{
    QStringList failed;
    for (int i = 0; i < documents.folders.size(); ++i) {
        const QString current = program.filePath(documents.folders[i]);
        const QString aside = keepAsideName(current);
        const bool hadOne = QFileInfo::exists(current);
        if (hadOne && !DatabaseCopies::renameNoReplace(current, aside)) {
            failed << documents.folders[i];
            continue;
        }
        if (!DatabaseCopies::renameNoReplace(documents.staged[i], current)) {
            if (hadOne)
                DatabaseCopies::renameNoReplace(aside, current);
            failed << documents.folders[i];
            continue;
        }
        if (hadOne)
            *keptAside << QDir::toNativeSeparators(aside);
    }
    return failed.join(QStringLiteral(", "));
}

} // namespace

namespace {

// A server's rows are put back by the server in one transaction; the
// documents stay (they are not in the dump), and the rows as they were are
// dumped into "rezervne_kopije" first.
bool restoreOnServer(QWidget *parent, const QString &uri, const QString &password, const QString &programFolder,
                     const RestoreSteps &steps)
{
    const QString keptFolder = QDir(programFolder).filePath(QStringLiteral("rezervne_kopije"));
    const QString chosen =
        FileDialogs::getOpenFileName(parent, QStringLiteral("Izaberite rezervnu kopiju baze"), keptFolder,
                                     QStringLiteral("kopije sa servera (*.dump)|*.dump"));
    if (chosen.isEmpty())
        return false;
    const QString unchanged = QStringLiteral(" Podaci na serveru nisu promenjeni.");
    QString detail;
    if (const QString wrong = ServerDump::check(chosen, &detail); !wrong.isEmpty()) {
        Dijalog::Greska(wrong + unchanged, detail, parent);
        return false;
    }
    if (!Dijalog::Potvrda(
            QStringLiteral("Podaci u bazi na serveru bice zamenjeni podacima iz kopije \"%1\", na svim racunarima "
                           "kancelarije. Trenutni podaci se prethodno cuvaju u folderu rezervne_kopije. Dokumenti i "
                           "sabloni se ne menjaju. Svi otvoreni prozori bice zatvoreni. Da li zelite da nastavite?")
                .arg(QDir::toNativeSeparators(chosen)),
            parent))
        return false;

    const QDateTime moment = Clock::now();
    std::atomic<bool> cancel{false};
    QString error, kept;
    {
        const auto progress = showProgress(parent, QStringLiteral("Vracanje iz rezervne kopije"),
                                           QStringLiteral("Cuvaju se trenutni podaci..."));
        runWithProgress(*progress, cancel,
                        [&] { error = ServerDump::dump(uri, password, keptFolder, moment, &kept, &detail); });
    }
    if (!error.isEmpty()) {
        Dijalog::Greska(error + unchanged, detail, parent);
        return false;
    }
    steps.closeWindows();
    steps.closeDatabase();
    {
        const auto progress = showProgress(parent, QStringLiteral("Vracanje iz rezervne kopije"),
                                           QStringLiteral("Vracaju se podaci iz kopije..."));
        progress->setCancelButton(nullptr); // one transaction: it ends by itself, whole or not at all
        runWithProgress(*progress, cancel, [&] { error = ServerDump::restore(uri, password, chosen, &detail); });
    }
    const bool opened = steps.reopenDatabase();
    if (!error.isEmpty()) {
        Dijalog::Greska(error, detail, parent);
        return false;
    }
    if (opened)
        Dijalog::Informacija(
            QStringLiteral("Podaci su vraceni iz rezervne kopije. Prethodni podaci su sacuvani kao \"%1\".")
                .arg(QDir::toNativeSeparators(kept)),
            parent);
    return true;
}

} // namespace

bool RestoreBackup(QWidget *parent, const QString &databasePath, const QString &programFolder,
                   const RestoreSteps &steps, const QString &serverPassword)
{
    if (PgLink::isServerUri(databasePath))
        return restoreOnServer(parent, databasePath, serverPassword, programFolder, steps);
    const QString chosen =
        FileDialogs::getOpenFileName(parent, QStringLiteral("Izaberite rezervnu kopiju baze"),
                                     DatabaseCopies::folderFor(databasePath), QStringLiteral("podaci (*.mdb)|*.mdb"));
    if (chosen.isEmpty())
        return false;
    const QString unchanged = QStringLiteral(" Trenutna baza nije promenjena.");
    // A pipe or a device would hold the reader for good: only a regular file is read.
    if (!DatabaseCopies::isRegularFile(chosen)) {
        Dijalog::Greska(QStringLiteral("\"%1\" nije obicna datoteka, pa ne moze biti kopija baze podataka.")
                                .arg(QDir::toNativeSeparators(chosen)) +
                            unchanged,
                        parent);
        return false;
    }
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(databasePath).canonicalFilePath()) {
        Dijalog::Greska(QStringLiteral("Izabrana je baza koja je vec otvorena."), parent);
        return false;
    }
    const QDir program(programFolder);
    DatabaseCopies::removeLeftovers(QFileInfo(databasePath).absolutePath());
    DatabaseCopies::removeLeftovers(program.absolutePath());

    // What the check sees is what is restored: the copy is read through the
    // engine (with a -wal beside it, if any) into a new file beside the
    // database, and that file is checked in full where it stands.
    std::atomic<bool> cancel{false};
    QString error;
    DatabaseCopies::Outcome outcome;
    QString incoming;
    {
        const auto progress = showProgress(parent, QStringLiteral("Vracanje iz rezervne kopije"),
                                           QStringLiteral("Proverava se izabrana kopija..."));
        runWithProgress(*progress, cancel, [&] {
            error = DatabaseCopies::copyFile(
                chosen, DatabaseCopies::workingName(databasePath, QStringLiteral("vracanje")), &cancel, &outcome);
            if (error.isEmpty()) {
                incoming = outcome.written;
                error = DatabaseCopies::check(incoming, true, &outcome.detail);
            }
        });
    }
    const auto dropIncoming = [&incoming] {
        if (!incoming.isEmpty())
            QFile::remove(incoming);
    };
    if (!error.isEmpty() || cancel) {
        dropIncoming();
        if (!cancel)
            Dijalog::Greska(error + unchanged, outcome.detail, parent);
        return false;
    }

    // A "Rezervna kopija" folder holds the documents of its moment too.
    const QDir copyFolder = QFileInfo(chosen).absoluteDir();
    StagedDocuments documents;
    if (copyFolder.canonicalPath() != QDir(programFolder).canonicalPath())
        for (const char *folder : DocumentFolders)
            if (QFileInfo(copyFolder.filePath(QLatin1String(folder))).isDir())
                documents.folders << QLatin1String(folder);
    bool withDocuments = false;
    if (!documents.folders.isEmpty())
        withDocuments = Dijalog::Potvrda(
            QStringLiteral("Folder kopije \"%1\" sadrzi i dokumente (%2). Da li da se i oni vrate? Trenutni folderi "
                           "se pre toga cuvaju pod drugim imenom pored sebe.")
                .arg(QDir::toNativeSeparators(copyFolder.absolutePath()), documents.folders.join(QStringLiteral(", "))),
            parent);
    if (!withDocuments)
        documents.folders.clear();
    const QString whatChanges =
        withDocuments ? QStringLiteral("Folderi %1 bice zamenjeni onima iz kopije; trenutni se cuvaju pod imenom "
                                       "\"<folder>-pre-vracanja-<datum i vreme>\".")
                            .arg(documents.folders.join(QStringLiteral(" i ")))
                      : QStringLiteral("Dokumenti i sabloni se ne menjaju.");
    if (!Dijalog::Potvrda(
            QStringLiteral("Trenutna baza podataka bice zamenjena izabranom kopijom \"%1\". Trenutna baza "
                           "se prethodno cuva u folderu rezervne_kopije. %2 Svi otvoreni prozori bice "
                           "zatvoreni. Da li zelite da nastavite?")
                .arg(QDir::toNativeSeparators(chosen), whatChanges),
            parent)) {
        dropIncoming();
        return false;
    }

    // Before anything is replaced: the documents copied beside the current
    // ones, the copy's counters moved past every document in place, the copy
    // checked again, and the current database kept (without that copy
    // nothing is replaced).
    int unknown = 0;
    DatabaseCopies::Outcome kept;
    {
        const auto progress = showProgress(parent, QStringLiteral("Vracanje iz rezervne kopije"),
                                           QStringLiteral("Priprema se vracanje..."));
        runWithProgress(*progress, cancel, [&] {
            for (const QString &folder : std::as_const(documents.folders)) {
                const QString staged =
                    DatabaseCopies::workingName(program.filePath(folder), QStringLiteral("delimicno"));
                documents.staged << staged;
                QString failed;
                if (!copyTree(copyFolder.filePath(folder), staged, cancel, &failed) && !failed.isEmpty()) {
                    error = QStringLiteral("Datoteka \"%1\" iz kopije ne moze da se prenese.").arg(failed);
                    return;
                }
            }
            if (cancel)
                return;
            const auto placed = [&](const QString &folder) {
                const int i = documents.folders.indexOf(folder);
                return i >= 0 ? documents.staged[i] : program.filePath(folder);
            };
            const DatabaseCopies::DocumentIds ids =
                DatabaseCopies::documentIds(placed(QStringLiteral("dokumenti")), placed(QStringLiteral("sabloni")));
            error = DatabaseCopies::continueCountersPast(incoming, ids, &unknown);
            if (error.isEmpty())
                error = DatabaseCopies::check(incoming, true, &outcome.detail);
            if (error.isEmpty())
                error = DatabaseCopies::copyFile(
                    databasePath,
                    QDir(DatabaseCopies::folderFor(databasePath)).filePath(DatabaseCopies::copyName(Clock::now())),
                    &cancel, &kept);
        });
    }
    if (!error.isEmpty() || cancel) {
        dropIncoming();
        documents.removeAll();
        if (!cancel)
            Dijalog::Greska(error + unchanged, outcome.detail.isEmpty() ? kept.detail : outcome.detail, parent);
        return false;
    }

    steps.closeWindows();
    steps.closeDatabase();
    // One rename over the database: at every moment the path holds either
    // the old database or the restored one.
    const bool replaced = DatabaseCopies::renameReplace(incoming, databasePath);
    QStringList keptAside;
    QString documentsFailed;
    if (replaced)
        documentsFailed = swapDocuments(program, documents, &keptAside);
    else
        dropIncoming();
    documents.removeAll(); // what was not moved into place
    const bool opened = steps.reopenDatabase();
    if (!replaced) {
        Dijalog::Greska(QStringLiteral("Baza podataka nije zamenjena; ostala je baza kakva je bila."), parent);
        return false;
    }
    if (opened) {
        QString said = QStringLiteral("Podaci su vraceni iz rezervne kopije. Prethodna baza je sacuvana kao \"%1\".")
                           .arg(QDir::toNativeSeparators(kept.written));
        if (!keptAside.isEmpty())
            said += QStringLiteral(" Dokumenti su vraceni iz kopije; prethodni su sacuvani kao %1.")
                        .arg(QStringLiteral("\"") + keptAside.join(QStringLiteral("\", \"")) + QStringLiteral("\""));
        if (!documentsFailed.isEmpty())
            said +=
                QStringLiteral(" Folderi %1 nisu mogli da se zamene i ostali su kakvi su bili.").arg(documentsFailed);
        if (unknown > 0)
            said += QStringLiteral(" Broj dokumenata u folderima dokumenti i sabloni za koje vracena baza ne zna: "
                                   "%1; ostavljeni su gde jesu, a novi zapisi dobijaju brojeve posle njihovih.")
                        .arg(unknown);
        Dijalog::Informacija(said, parent);
    }
    return true;
}

} // namespace BackupUnit
