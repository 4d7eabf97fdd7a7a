// What the folder walk and the line search share: the receiver, the stop flag, the hand-over of
// reports and the done report as the thread's last act.
#pragma once

#include "KivTESearchReceiver.h"

#include <QThread>
#include <atomic>
#include <utility>

class TKivTESearchThread : public QThread
{
    Q_OBJECT
public:
    // Created idle; start() runs it. By default the object frees itself when its work has ended.
    explicit TKivTESearchThread(TKivTESearchReceiver *window, QObject *parent = nullptr);
    // Asks a running thread to stop and waits for it (never call this from the receiving thread
    // while the worker may be handing over a report).
    ~TKivTESearchThread() override;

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

    TKivTESearchReceiver *const m_window;
    std::atomic<bool> m_terminated{false};

private:
    // Ends the thread where it stands; Terminate asks the search to stop instead.
    using QThread::terminate;

    QMetaObject::Connection m_freeConnection;
};
