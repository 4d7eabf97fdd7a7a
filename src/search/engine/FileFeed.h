// The files the folder walk has found, passed straight to the line search while the walk goes on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class FileFeed
{
public:
    // The walk's side: one more file, as its full path (file system bytes).
    void push(std::string_view path);
    // No more files will come; wakes the line search.
    void close();

    // The line search's side: moves the files waiting onto the end of `into`. Waits while none
    // are waiting and the feed is open, looking at `stop` every few milliseconds. False once
    // the feed is closed and nothing is left (or `stop` is set).
    bool take(std::deque<std::string> &into, const std::atomic<bool> *stop = nullptr);
    // Returns once the feed is closed.
    void waitClosed();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_waiting;
    bool m_closed = false;
    bool m_takerWaits = false;
};
