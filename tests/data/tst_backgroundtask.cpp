// Work off the UI thread: the result reaches the context's thread, or nowhere
// once the context is gone; cancel and progress go through the task.
#include "data/BackgroundTask.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

// Each slot starts one BackgroundTask with a plain QObject as its context, then checks where its
// callbacks run and whether they run at all.
class TestBackgroundTask : public QObject
{
    Q_OBJECT

private slots:
    void resultAndProgressReachTheContextThread()
    {
        QObject context;
        QThread *doneOn = nullptr;
        int result = 0;
        QList<qint64> reports;
        QThread *workedOn = nullptr;
        BackgroundTask *task = BackgroundTask::start<int>(
            &context,
            [&](TaskControl &control) {
                workedOn = QThread::currentThread();
                for (int step = 1; step <= 3; ++step)
                    control.reportProgress(step, 3);
                return 42;
            },
            [&](int value) {
                doneOn = QThread::currentThread();
                result = value;
            },
            [&](qint64 done, qint64) { reports << done; });
        // The spy is attached only after start returns, so the test relies on finished not having
        // been emitted yet.
        QSignalSpy finished(task, &BackgroundTask::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(result, 42);
        QCOMPARE(doneOn, QThread::currentThread());
        QVERIFY(workedOn != QThread::currentThread());
        // The three reports must arrive in order, with none dropped or merged.
        QCOMPARE(reports, (QList<qint64>{1, 2, 3}));
        // The task has let go of itself.
        QTRY_VERIFY(context.findChildren<BackgroundTask *>().isEmpty());
    }

    // A window closed while its work runs: the work is asked to stop, waited
    // for, and its result goes nowhere.
    void contextGoneDropsTheResult()
    {
        // These are atomics because the work writes them on the worker thread while the test
        // thread reads them.
        std::atomic<bool> sawCancel{false};
        bool doneRan = false;
        std::atomic<bool> started{false};
        {
            QObject context;
            BackgroundTask::start<int>(
                &context,
                [&](TaskControl &control) {
                    started = true;
                    while (!control.cancelled())
                        QThread::msleep(5);
                    sawCancel = true;
                    return 1;
                },
                [&](int) { doneRan = true; });
            // Waiting for started makes sure the context dies while the work is inside its loop.
            QTRY_VERIFY(started.load());
        }
        // This holds right after the scope ends, so destroying the context waited for the work to
        // see the cancel.
        QVERIFY(sawCancel.load());
        // Any queued done call runs here, so doneRan staying false means the result was dropped.
        QCoreApplication::processEvents();
        QVERIFY(!doneRan);
    }

    void cancelReachesTheWork()
    {
        QObject context;
        bool stoppedEarly = false;
        BackgroundTask *task = BackgroundTask::start<bool>(
            &context,
            [](TaskControl &control) {
                for (int i = 0; i < 2000; ++i) {
                    // 2000 steps of 5 ms take ten seconds, which is longer than the five-second
                    // wait, so only the cancel lets the task finish in time.
                    if (control.cancelFlag()->load())
                        return true;
                    QThread::msleep(5);
                }
                return false;
            },
            [&](bool early) { stoppedEarly = early; });
        QSignalSpy finished(task, &BackgroundTask::finished);
        task->cancel();
        QVERIFY(finished.wait(5000));
        QVERIFY(stoppedEarly);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundTask)
#include "tst_backgroundtask.moc"
