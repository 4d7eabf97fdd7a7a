// Files searched on several threads at once, their hits handed on in the order the files came,
// as one thread would have handed them on.
#pragma once

#include "FilePlan.h"
#include "SearchReceiver.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

class SearchPatterns;

class OrderedScan
{
public:
    using HitHandler = std::function<void(const TMatchFileRec &)>;

    // `threads` workers search with their own scanners. `onHit` is called for one hit at a time
    // (never two at once), from whichever worker hands the hits on.
    OrderedScan(int threads, const SearchPatterns &patterns, const FilePlanner &planner,
                HitHandler onHit, const std::atomic<bool> *stop = nullptr);
    // Waits for the files given so far.
    ~OrderedScan();
    OrderedScan(const OrderedScan &) = delete;
    OrderedScan &operator=(const OrderedScan &) = delete;

    // One more file to search (its path as the walk reported it).
    void addFile(std::string_view path);
    // Something to do once the hits of every file given before it are handed on (and before
    // those of the files after it), such as a message about a folder that could not be read.
    void addEvent(std::function<void()> event);
    // Waits until every file has been searched and its hits handed on; then the workers end.
    void finish();

private:
    struct Item
    {
        std::string path;
        std::function<void()> event;
        bool done = false;
        std::string encoding;
        std::string texts; // the hits' lines, one after the other
        struct Line
        {
            int32_t number;
            size_t at;
            size_t size;
        };
        std::vector<Line> lines;
    };
    void work(size_t self);
    // With the lock held: moves the files not yet given to the workers into the queue and
    // releases the lock, waking as many idle workers as there is work for.
    void publish(std::unique_lock<std::mutex> &lock);
    // Hands on the finished items at the front; only one thread does so at a time, and not
    // with the lock held, so that the others go on searching meanwhile.
    void drain(std::unique_lock<std::mutex> &lock);

    const SearchPatterns &m_patterns;
    const FilePlanner &m_planner;
    HitHandler m_onHit;
    const std::atomic<bool> *m_stop;
    std::vector<Item> m_pending; // the walk's, not yet in the queue (no lock needed)
    std::mutex m_mutex;
    std::deque<Item> m_items; // from the oldest not yet handed on
    size_t m_base = 0;        // the sequence number of m_items.front()
    size_t m_next = 0;        // the next item a worker takes
    // The workers waiting for files, the last to go idle at the back. Each waits on its own
    // semaphore, so that waking one never makes the waker wait for the others.
    std::vector<size_t> m_idle;
    std::vector<std::unique_ptr<std::binary_semaphore>> m_wake;
    std::vector<size_t> m_waking; // taken off m_idle, to be woken once the lock is let go
    bool m_draining = false;
    bool m_closed = false;
    std::condition_variable m_drained;
    std::vector<std::thread> m_workers;
};
