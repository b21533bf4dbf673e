#include "Startup.h"

#include "AutorizacijaUnit.h"
#include "ImportUnit.h"
#include "ServerLogin.h"
#include "VestaraApplication.h"
#include "data/DatabaseCopies.h"
#include "data/PgLink.h"
#include "import/AccessFile.h"
#include "intro.h"
#include "main_B.h"
#include "settings/DOptions.h"
#include "settings/ServerPasswords.h"
#include "ui/DijalogUnit.h"
#include "ui/FileDialogs.h"
#include "ui/SlotGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

namespace Startup {

namespace {
QWidget *makeDashboard(const DashboardFactory &createDashboard, TMain_BForm *frame, DOptions &options)
{
    if (!createDashboard)
        return nullptr;
    // Nothing has caught an error this early; show it and keep the frame.
    QWidget *dashboard = nullptr;
    SlotGuard::run([&] { dashboard = createDashboard(frame, options); }, frame);
    return dashboard;
}
QString leftoverRestoreMessage(const QString &leftover, const QString &databasePath)
{
    const QString said =
        QStringLiteral("Pored baze podataka je ostala datoteka \"%1\", kopija koju je donelo vracanje iz rezervne "
                       "kopije koje nije zavrseno.")
            .arg(QDir::toNativeSeparators(leftover));
    if (!QFileInfo(databasePath).isFile())
        return said + QStringLiteral(" Baza podataka \"%1\" ne postoji: ako zelite da radite sa vracenom kopijom, "
                                     "preimenujte tu datoteku u \"%2\".")
                          .arg(QDir::toNativeSeparators(databasePath), QFileInfo(databasePath).fileName());
    return said + QStringLiteral(" Baza podataka \"%1\" njome nije zamenjena; ako vam ta datoteka ne treba, mozete "
                                 "je obrisati.")
                      .arg(QDir::toNativeSeparators(databasePath));
}

} // namespace

int run(VestaraApplication &app, const DashboardFactory &createDashboard, const ServerLogin::Check &checkServer)
{
    DOptions options;
    // Settings that could not be read hide the stored password: stop here,
    // and write nothing over them.
    if (!options.LoadError().isEmpty()) {
        Dijalog::Greska(options.LoadError());
        return 0;
    }
    if (options.PasswordDamaged()) {
        Dijalog::Greska(options.PasswordDamagedMessage());
        return 0;
    }

    if (!options.NoPassword() && !AskPassword(options))
        return 0;

    if (options.DatabaseOnServer())
        return RunOnServer(app, options, createDashboard, checkServer);

    // A restore that was stopped before its last step leaves the copy it
    // brought beside the database; the open-file dialog's filter would hide it.
    for (const QString &leftover : DatabaseCopies::leftoverRestores(options.PUTANJA_BAZE))
        Dijalog::Informacija(leftoverRestoreMessage(leftover, options.PUTANJA_BAZE));

    if (!PgLink::isServerUri(options.PUTANJA_BAZE) && !QFileInfo(options.PUTANJA_BAZE).isFile()) {
        const QString chosen =
            FileDialogs::getOpenFileName(nullptr, QStringLiteral("Pronadji bazu podataka"), options.PUTANJA_PROGRAMA,
                                         QStringLiteral("podaci (*.mdb)|*.mdb"));
        if (chosen.isEmpty())
            return 0;
        options.PUTANJA_BAZE = chosen; // stored by the next full Save only
    }
    // The older program's Access file: offer to bring its data over.
    if (AccessFile::format(options.PUTANJA_BAZE) != AccessFile::Format::None && !AccessImport::offer(options))
        return 0;
    return RunApplication(app, options, createDashboard);
}

int RunOnServer(VestaraApplication &app, DOptions &options, const DashboardFactory &createDashboard,
                const ServerLogin::Check &checkServer)
{
    switch (ServerLogin::obtainPassword(options, ServerPasswords::instance(), checkServer)) {
    case ServerLogin::Result::Given: return RunApplication(app, options, createDashboard);
    case ServerLogin::Result::Cancelled: return 0;
    case ServerLogin::Result::Failed: return 1;
    }
    return 1;
}

int RunApplication(QApplication &app, DOptions &options, const DashboardFactory &createDashboard)
{
    TIntroForma *splash = ShowSplash();
    QApplication::setApplicationName(QStringLiteral("Vestara"));

    TMain_BForm frame(options, splash);
    QObject::connect(&frame, &TMain_BForm::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The size it returns to when the user restores it from maximized.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        frame.resize(available.size() * 4 / 5);
        frame.move(available.center() - frame.rect().center());
    }
    frame.showMaximized();
    if (QWidget *dashboard = makeDashboard(createDashboard, &frame, options))
        frame.setDashboard(dashboard)->show();
    return app.exec();
}

} // namespace Startup
