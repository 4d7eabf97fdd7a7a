// What the folder walk and the line search share: the receiver, the stop flag, the hand-over of
// reports and the done report as the thread's last act.
#pragma once

#include "SearchReceiver.h"

#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <memory>
#include <utility>

class SearchThread : public QThread
{
    Q_OBJECT
public:
    // Created idle; start() runs it. By default the object frees itself when its work has ended.
    explicit SearchThread(SearchReceiver *window, QObject *parent = nullptr);
    // Asks a running thread to stop and waits for it (never call this from the receiving thread
    // while the worker may be handing over a report).
    ~SearchThread() override;

    // Off: the creator owns the object and deletes it after the done report.
    void setFreeOnTerminate(bool free);

    // Asks the work to stop; polled before each folder entry, each file and each line.
    void Terminate() { m_terminated.store(true, std::memory_order_relaxed); }
    bool Terminated() const { return m_terminated.load(std::memory_order_relaxed); }

protected:
    void run() final;
    virtual void Execute() = 0;
    // The two numbers of the done report.
    virtual std::pair<int, int> doneReport() const = 0;
    // Runs once the done report has been handled, as the thread's very last act.
    virtual void afterDoneReport() {}

    // Hands a report to the receiver and returns when it has been handled.
    template <typename Deliver> void sendReport(Deliver &&deliver)
    {
        QObject *context = m_window->reportContext();
        if (context && context->thread() != QThread::currentThread())
            QMetaObject::invokeMethod(context, std::forward<Deliver>(deliver),
                                      Qt::BlockingQueuedConnection);
        else
            deliver();
    }

    // Hands a report to the receiver and returns at once; `handled` is released once the report
    // has been handled (or dropped with its receiver), and not before: whatever the report
    // refers to must stay untouched until then. Reports keep their order among themselves and
    // with those of sendReport.
    template <typename Deliver> void postReport(Deliver &&deliver, QSemaphore &handled)
    {
        QObject *context = m_window->reportContext();
        if (context && context->thread() != QThread::currentThread()) {
            // Released when the call object goes, which is after the call or instead of it.
            std::shared_ptr<void> release(nullptr, [&handled](void *) { handled.release(); });
            QMetaObject::invokeMethod(
                context,
                [deliver = std::forward<Deliver>(deliver), release = std::move(release)]() mutable {
                    deliver();
                },
                Qt::QueuedConnection);
        } else {
            deliver();
            handled.release();
        }
    }

    SearchReceiver *const m_window;
    std::atomic<bool> m_terminated{false};

private:
    // Stopping is the flag above; killing the thread is never what is meant.
    using QThread::terminate;
    QMetaObject::Connection m_freeConnection;
};
