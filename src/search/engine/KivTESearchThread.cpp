// The common part of the file search workers.
#include "KivTESearchThread.h"

TKivTESearchThread::TKivTESearchThread(TKivTESearchReceiver *window, QObject *parent)
    : QThread(parent)
    , m_window(window)
{
    setFreeOnTerminate(true);
}

TKivTESearchThread::~TKivTESearchThread()
{
    Terminate();
    wait();
}

void TKivTESearchThread::setFreeOnTerminate(bool free)
{
    // The stored connection doubles as the on/off state, so a repeated call never connects twice,
    // and clearing it lets a later call connect again.
    if (free && !m_freeConnection)
        m_freeConnection = connect(this, &QThread::finished, this, &QObject::deleteLater);
    else if (!free && m_freeConnection) {
        disconnect(m_freeConnection);
        m_freeConnection = {};
    }
}

void TKivTESearchThread::run()
{
    Execute();
    const auto [wParam, lParam] = doneReport();
    // Sent after a stop too, and handled before run() returns, so `finished` and the deletion tied
    // to it come later.
    sendReport([this, w = wParam, l = lParam] { m_window->searchDone(w, l); });
}
