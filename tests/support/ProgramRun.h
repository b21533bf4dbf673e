#pragma once
// Runs the whole program as start-up does (settings, frame, the windows the
// composition root connects) on `database`; `whenUp` runs once the frame is
// idle, then the frame closes; `beforeWindows` runs once the settings are
// read, before the windows are made. Returns the run's exit code. A database on
// the test server is logged into as with a password kept in the keyring (the
// test server's role needs none).
#include "data/PgLink.h"
#include "program/Program.h"
#include "settings/DOptions.h"
#include "settings/ServerPasswords.h"
#include "shell/Startup.h"
#include "shell/VestaraApplication.h"
#include "shell/main_B.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <optional>

namespace TestSupport {

// Stands for the desktop's keyring, with a password kept for every server.
class KeptServerPassword final : public ServerPasswords
{
public:
    std::optional<QString> read(const QString &) override { return QStringLiteral("-"); }
    bool store(const QString &, const QString &) override { return true; }
    void forget(const QString &) override {}
};

inline int runProgram(const QString &database, std::function<void(TMain_BForm *)> whenUp = {},
                      const QString &programFolder = QString(), std::function<void()> beforeWindows = {})
{
    QSettings settings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0"));
    settings.setValue("PUTANJA_BAZE", database);
    if (!programFolder.isEmpty())
        settings.setValue("PUTANJA_PROGRAMA", programFolder);
    settings.sync();
    KeptServerPassword keyring;
    const bool onServer = PgLink::isServerUri(database);
    if (onServer)
        ServerPasswords::setInstanceForTesting(&keyring);
    auto *app = dynamic_cast<VestaraApplication *>(QCoreApplication::instance());
    if (!app)
        qFatal("runProgram needs the test's main to make a VestaraApplication");
    const int code = Startup::run(*app, [whenUp, beforeWindows](TMain_BForm *frame, DOptions &options) {
        if (beforeWindows)
            beforeWindows();
        QWidget *dashboard = Program::CreateWindows(frame, options);
        if (dashboard)
            QTimer::singleShot(0, frame, [frame, whenUp] {
                if (whenUp)
                    whenUp(frame);
                frame->close();
            });
        return dashboard;
    });
    if (onServer)
        ServerPasswords::setInstanceForTesting(nullptr);
    return code;
}

} // namespace TestSupport
