#include "BackgroundTask.h"

#include <QThread>

class BackgroundTask::Thread : public QThread
{
public:
    Thread(std::function<void(TaskControl &)> work, TaskControl &control) : m_work(std::move(work)), m_control(control)
    {}

private:
    void run() override { m_work(m_control); }

    std::function<void(TaskControl &)> m_work;
    TaskControl &m_control;
};

BackgroundTask::BackgroundTask(QObject *context) : QObject(context) {}

BackgroundTask::~BackgroundTask()
{
    // The context is going: the work is asked to stop, and nothing it uses goes before it ends.
    m_control.cancel();
    wait();
    delete m_thread;
}

void BackgroundTask::launch(std::function<void(TaskControl &)> work, std::function<void()> done,
                            std::function<void(qint64, qint64)> progress)
{
    if (progress)
        m_control.m_progress = [this, progress](qint64 doneSoFar, qint64 total) {
            // Posted to this object: dropped with it when its context is gone.
            QMetaObject::invokeMethod(
                this, [progress, doneSoFar, total] { progress(doneSoFar, total); }, Qt::QueuedConnection);
        };
    m_thread = new Thread(std::move(work), m_control);
    connect(
        m_thread, &QThread::finished, this,
        [this, done = std::move(done)] {
            if (done)
                done();
            emit finished();
            deleteLater();
        },
        Qt::QueuedConnection);
    m_thread->start(QThread::LowPriority);
}

bool BackgroundTask::isRunning() const { return m_thread && m_thread->isRunning(); }

void BackgroundTask::wait()
{
    if (m_thread)
        m_thread->wait();
}
