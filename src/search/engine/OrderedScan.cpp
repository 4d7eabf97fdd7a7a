// Searching files on several threads, the hits kept in the order of the files.
#include "OrderedScan.h"

#include "FileScanner.h"
#include "HitText.h"
#include "SearchPatterns.h"

OrderedScan::OrderedScan(int threads, const SearchPatterns &patterns, const FilePlanner &planner,
                         HitHandler onHit, const std::atomic<bool> *stop)
    : m_patterns(patterns)
    , m_planner(planner)
    , m_onHit(std::move(onHit))
    , m_stop(stop)
{
    const size_t count = size_t(std::max(threads, 1));
    m_idle.reserve(count);
    m_waking.reserve(count);
    for (size_t i = 0; i < count; ++i)
        m_wake.push_back(std::make_unique<std::binary_semaphore>(0));
    for (size_t i = 0; i < count; ++i)
        m_workers.emplace_back([this, i] { work(i); });
}

OrderedScan::~OrderedScan()
{
    finish();
}

namespace {
// The walk hands files on in batches, so that the workers take the lock once for many files.
constexpr size_t kBatch = 32;
// A worker takes this many files at once.
constexpr size_t kTake = 8;
// Beyond this many files waiting the walk waits for the lock rather than collecting more.
constexpr size_t kMaxPending = 64 * kBatch;
} // namespace

void OrderedScan::addFile(std::string_view path)
{
    m_pending.emplace_back();
    m_pending.back().path.assign(path);
    if (m_pending.size() < kBatch)
        return;
    // While the workers hold the lock the walk goes on collecting rather than waiting for it.
    std::unique_lock lock(m_mutex, std::defer_lock);
    if (m_pending.size() >= kMaxPending)
        lock.lock();
    else if (!lock.try_lock())
        return;
    publish(lock);
}

void OrderedScan::publish(std::unique_lock<std::mutex> &lock)
{
    for (Item &item : m_pending)
        m_items.push_back(std::move(item));
    m_pending.clear();
    // As many idle workers as there is work for (all the files no worker has taken yet);
    // waking them all would have most of them find nothing left. The last to go idle first:
    // its caches are the warmest.
    const size_t waiting = m_base + m_items.size() - std::max(m_next, m_base);
    const size_t wake = std::min(m_idle.size(), (waiting + kTake - 1) / kTake);
    for (size_t i = 0; i < wake; ++i) {
        m_waking.push_back(m_idle.back());
        m_idle.pop_back();
    }
    lock.unlock();
    for (size_t worker : m_waking)
        m_wake[worker]->release();
    m_waking.clear();
}

void OrderedScan::addEvent(std::function<void()> event)
{
    std::unique_lock lock(m_mutex);
    publish(lock);
    lock.lock();
    m_items.emplace_back();
    m_items.back().event = std::move(event);
    m_items.back().done = true;
    drain(lock);
}

void OrderedScan::finish()
{
    {
        std::unique_lock lock(m_mutex);
        publish(lock);
        lock.lock();
        m_closed = true;
        m_waking.swap(m_idle);
    }
    for (size_t worker : m_waking)
        m_wake[worker]->release();
    m_waking.clear();
    for (std::thread &worker : m_workers)
        if (worker.joinable())
            worker.join();
    std::unique_lock lock(m_mutex);
    drain(lock);
    m_drained.wait(lock, [this] { return !m_draining; });
}

namespace {

// Keeps the hits of one file for later.
class KeepSink : public FileScanner::Sink
{
public:
    KeepSink(std::string &encoding, std::string &texts, std::vector<std::pair<int64_t, size_t>> &at,
             TextForm &form)
        : m_encoding(encoding)
        , m_texts(texts)
        , m_at(at)
        , m_form(form)
    {}
    void fileBegins(const FilePlan &plan) override
    {
        m_encoding = plan.shortName;
        m_form = plan.form;
    }
    bool lineMatched(int64_t lineNumber, std::string_view line) override
    {
        m_at.emplace_back(lineNumber, m_texts.size());
        m_texts.append(line);
        return true;
    }

private:
    std::string &m_encoding;
    std::string &m_texts;
    std::vector<std::pair<int64_t, size_t>> &m_at;
    TextForm &m_form;
};

} // namespace

void OrderedScan::work(size_t self)
{
    FileScanner scanner(m_patterns, m_planner);
    std::string raw;
    std::vector<std::pair<int64_t, size_t>> at;
    TextForm form = TextForm::ShiftJis;
    std::vector<Item *> taken;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A few files at a time, so that the lock is taken seldom; events are done already.
        m_next = std::max(m_next, m_base); // items may have been handed on already
        taken.clear();
        for (; m_next < m_base + m_items.size() && taken.size() < kTake; ++m_next)
            if (Item &item = m_items[m_next - m_base]; !item.done)
                taken.push_back(&item); // a deque keeps its elements in place
        if (taken.empty()) {
            if (m_closed)
                return;
            m_idle.push_back(self);
            lock.unlock();
            m_wake[self]->acquire(); // released by whoever took it off the idle list
            lock.lock();
            continue;
        }
        lock.unlock();

        // Until an item is marked done under the lock, only this worker touches it.
        for (Item *item : taken) {
            raw.clear();
            at.clear();
            KeepSink sink(item->encoding, raw, at, form);
            if (!(m_stop && m_stop->load(std::memory_order_relaxed)))
                scanner.scanFile(item->path.c_str(), sink, m_stop);
            // The lines go to UTF-8 here, on the worker, rather than while the hits are handed
            // on.
            item->lines.reserve(at.size());
            for (size_t i = 0; i < at.size(); ++i) {
                const size_t end = i + 1 < at.size() ? at[i + 1].second : raw.size();
                const size_t from = item->texts.size();
                HitText::appendUtf8(form,
                                    std::string_view(raw).substr(at[i].second, end - at[i].second),
                                    item->texts);
                item->lines.push_back({int32_t(std::min<int64_t>(at[i].first, INT32_MAX)), from,
                                       item->texts.size() - from});
            }
        }

        lock.lock();
        for (Item *item : taken)
            item->done = true;
        if (taken.front() == &m_items.front())
            drain(lock);
    }
}

void OrderedScan::drain(std::unique_lock<std::mutex> &lock)
{
    if (m_draining)
        return; // the thread that drains takes these too
    m_draining = true;
    std::vector<Item> ready;
    while (!m_items.empty() && m_items.front().done) {
        while (!m_items.empty() && m_items.front().done) {
            ready.push_back(std::move(m_items.front()));
            m_items.pop_front();
            ++m_base;
        }
        lock.unlock();
        for (Item &item : ready) {
            if (item.event) {
                item.event();
                continue;
            }
            TMatchFileRec rec;
            rec.FileName = item.path;
            rec.Encoding = item.encoding;
            for (const Item::Line &l : item.lines) {
                if (m_stop && m_stop->load(std::memory_order_relaxed))
                    break;
                rec.LineNumber = l.number;
                rec.LineText = std::string_view(item.texts).substr(l.at, l.size);
                m_onHit(rec);
            }
        }
        ready.clear();
        lock.lock();
    }
    m_draining = false;
    m_drained.notify_all();
}
