// The hand-over of found files from the folder walk to the line search.
#include "FileFeed.h"

#include <chrono>

void FileFeed::push(std::string_view path)
{
    std::unique_lock lock(m_mutex);
    m_waiting.emplace_back(path);
    // Waking costs a system call: only when the search has run dry and sleeps.
    if (m_takerWaits) {
        m_takerWaits = false;
        lock.unlock();
        m_changed.notify_all();
    }
}

void FileFeed::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

bool FileFeed::take(std::deque<std::string> &into, const std::atomic<bool> *stop)
{
    std::unique_lock lock(m_mutex);
    while (m_waiting.empty() && !m_closed) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        m_takerWaits = true;
        m_changed.wait_for(lock, std::chrono::milliseconds(5));
    }
    m_takerWaits = false;
    const bool any = !m_waiting.empty();
    for (std::string &path : m_waiting)
        into.push_back(std::move(path));
    m_waiting.clear();
    return any;
}

void FileFeed::waitClosed()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_closed; });
}
