#pragma once
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

// Work off the UI thread, one way for the whole program (copies, restores,
// the import, the calendar file). The work runs on a thread of its own and
// sees a TaskControl: whether it was asked to stop, and where to report its
// progress. Its result, and each progress report, reach the thread of a
// context object (a window, the session) through its event loop, and are
// dropped when that object is gone by then. No event loop runs inside
// another while a task works: the UI goes on as ever.
//
// The task owns its thread. Destroying the task (or the program's end) asks
// the work to stop and waits for it, so no thread outlives what it uses.
class TaskControl
{
public:
    bool cancelled() const { return m_cancel.load(); }
    // For functions that take the flag itself (the file copies).
    const std::atomic<bool> *cancelFlag() const { return &m_cancel; }
    void cancel() { m_cancel = true; }
    // Reaches the task's progress handler, if it has one.
    void reportProgress(qint64 done, qint64 total) const
    {
        if (m_progress)
            m_progress(done, total);
    }

private:
    friend class BackgroundTask;
    std::atomic<bool> m_cancel{false};
    std::function<void(qint64, qint64)> m_progress;
};

class BackgroundTask : public QObject
{
    Q_OBJECT
public:
    // Starts `work`; `done` runs with its result on `context`'s thread once
    // it has finished, `progress` (optional) likewise for each report. The
    // task is a child of `context` and deletes itself after `done`.
    template <typename Result>
    static BackgroundTask *start(QObject *context, std::function<Result(TaskControl &)> work,
                                 std::function<void(Result)> done, std::function<void(qint64, qint64)> progress = {})
    {
        auto *task = new BackgroundTask(context);
        auto result = std::make_shared<Result>();
        task->launch([work = std::move(work), result](TaskControl &control) { *result = work(control); },
                     [done = std::move(done), result] {
                         if (done)
                             done(std::move(*result));
                     },
                     std::move(progress));
        return task;
    }

    ~BackgroundTask() override;

    void cancel() { m_control.cancel(); }
    bool isRunning() const;
    // Waits for the work (tests, and the end of a window that must not go before it).
    void wait();

signals:
    // After `done` has run.
    void finished();

private:
    explicit BackgroundTask(QObject *context);
    void launch(std::function<void(TaskControl &)> work, std::function<void()> done,
                std::function<void(qint64, qint64)> progress);

    class Thread;
    Thread *m_thread = nullptr;
    TaskControl m_control;
};
