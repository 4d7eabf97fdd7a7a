// The common part of the file search workers.
#include "SearchThread.h"

SearchThread::SearchThread(SearchReceiver *window, QObject *parent)
    : QThread(parent)
    , m_window(window)
{
    setFreeOnTerminate(true);
}

SearchThread::~SearchThread()
{
    // Setting the flag first matters: wait() alone would last until the work ended by itself.
    // After the thread has finished, wait() returns at once.
    Terminate();
    wait();
}

void SearchThread::setFreeOnTerminate(bool free)
{
    // The stored connection shows whether freeing is already on, so a repeated call connects
    // nothing twice.
    if (free && !m_freeConnection)
        m_freeConnection = connect(this, &QThread::finished, this, &QObject::deleteLater);
    else if (!free && m_freeConnection) {
        disconnect(m_freeConnection);
        m_freeConnection = {};
    }
}

void SearchThread::run()
{
    Execute();
    const auto [wParam, lParam] = doneReport();
    sendReport([this, w = wParam, l = lParam] { m_window->searchDone(w, l); });
    afterDoneReport();
}
