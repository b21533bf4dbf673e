#pragma once
// Runs the whole program as start-up does (settings, frame, the windows the
// composition root connects) on `database`; `whenUp` runs once the frame is
// idle, then the frame closes. Returns the run's exit code.
#include "program/Program.h"
#include "settings/DOptions.h"
#include "shell/Startup.h"
#include "shell/VestaraApplication.h"
#include "shell/main_B.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTimer>
#include <functional>

namespace TestSupport {

inline int runProgram(const QString &database, std::function<void(TMain_BForm *)> whenUp = {},
                      const QString &programFolder = QString())
{
    QSettings settings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0"));
    settings.setValue("PUTANJA_BAZE", database);
    if (!programFolder.isEmpty())
        settings.setValue("PUTANJA_PROGRAMA", programFolder);
    settings.sync();
    auto *app = static_cast<VestaraApplication *>(QCoreApplication::instance());
    return Startup::run(*app, [whenUp](TMain_BForm *frame, DOptions &options) {
        QWidget *dashboard = Program::CreateWindows(frame, options);
        if (dashboard)
            QTimer::singleShot(0, frame, [frame, whenUp] {
                if (whenUp)
                    whenUp(frame);
                frame->close();
            });
        return dashboard;
    });
}

} // namespace TestSupport
