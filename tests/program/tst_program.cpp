// The program's windows as start-up connects them: on a database it opens onto
// the today view; on a file it cannot open, one message and the run ends.
#include "TestSupport.h"
#include "dashboard/main.h"
#include "program/Program.h"
#include "shell/Startup.h"
#include "shell/VestaraApplication.h"
#include "shell/main_B.h"

#include <QMdiArea>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QtTest>

using namespace TestSupport;

class TestProgram : public QObject
{
    Q_OBJECT

    static int start(const QString &database, std::function<void(TMain_BForm *)> whenUp = {})
    {
        QSettings(QStringLiteral("Kalvora"), QStringLiteral("Vestara 1.0")).setValue("PUTANJA_BAZE", database);
        auto *app = static_cast<TVestaraApplication *>(QCoreApplication::instance());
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

private slots:
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(visibleTopLevelCount(), 0);
    }

    void opensOntoTheTodayView()
    {
        TempSettingsScope settings;
        TestDatabase db;
        bool today = false;
        QCOMPARE(start(db.path(), [&](TMain_BForm *frame) {
                     auto *dashboard = qobject_cast<TMainForm *>(frame->dashboardWindow()->widget());
                     today = dashboard && dashboard->CurrentView == dashboard->ShowToday;
                 }),
                 0);
        QVERIFY(today);
    }

    void aFileThatIsNoDatabaseEndsTheRunAfterOneMessage()
    {
        TempSettingsScope settings;
        QTemporaryDir dir;
        const QString path = dir.filePath("vestara.mdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ovo nije baza");
        file.close();

        // Every modal window that shows up during the run is counted and answered.
        int messages = 0;
        QString text;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            ++messages;
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                text = box->text();
            pressButton(modal, "OK");
        });
        poll.start();
        QCOMPARE(start(path), 1);
        QCOMPARE(messages, 1);
        QVERIFY2(text.contains("nije baza podataka"), qPrintable(text));
    }
};

int main(int argc, char **argv)
{
    TVestaraApplication app(argc, argv);
    TestProgram test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_program.moc"
