// Blocks of a large conversion made on a second thread, handed over in order.
#include "BlockLane.h"

bool BlockLane::Available()
{
    return std::thread::hardware_concurrency() > 1;
}

BlockLane::BlockLane(size_t BlockSize, size_t First, size_t Step, size_t Last, size_t Ahead,
                     Make Make)
    : m_first(First)
    , m_step(Step)
    , m_last(Last)
    , m_make(std::move(Make))
{
    // One slot more than the blocks made ahead: the caller still reads the one it took last.
    const bool threaded = Available();
    m_slots.resize(threaded ? Ahead + 1 : 1);
    for (Slot &slot : m_slots)
        slot.data.reset(new char[BlockSize]);
    if (m_first > m_last)
        m_end = true;
    else if (threaded)
        m_thread = std::thread([this] { Run(); });
}

BlockLane::~BlockLane()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
}

void BlockLane::Run()
{
    for (size_t n = 0;; ++n) {
        Slot *slot;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Room: the slots not holding blocks made but not yet taken, nor the last taken.
            m_changed.wait(lock, [&] { return m_stop || n + 1 < m_taken + m_slots.size(); });
            if (m_stop)
                return;
            slot = &m_slots[n % m_slots.size()];
        }
        const size_t index = m_first + n * m_step;
        bool more = false;
        std::exception_ptr error;
        try {
            more = m_make(index, slot->data.get(), slot->size) && index + m_step <= m_last;
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (error)
                m_error = error;
            else
                ++m_made;
            m_end = !more || error;
        }
        m_changed.notify_all();
        if (!more || error)
            return;
    }
}

bool BlockLane::Take(const char *&Data, size_t &Size)
{
    if (!m_thread.joinable()) {
        // Made here, one at a time.
        if (m_end)
            return false;
        Slot &slot = m_slots[0];
        const size_t index = m_first + m_taken * m_step;
        m_end = !m_make(index, slot.data.get(), slot.size) || index + m_step > m_last;
        ++m_taken;
        Data = slot.data.get();
        Size = slot.size;
        return true;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_taken < m_made || m_end; });
    if (m_taken == m_made) {
        if (m_error)
            std::rethrow_exception(m_error);
        return false;
    }
    const Slot &slot = m_slots[m_taken % m_slots.size()];
    ++m_taken;
    lock.unlock();
    m_changed.notify_all();
    Data = slot.data.get();
    Size = slot.size;
    return true;
}
