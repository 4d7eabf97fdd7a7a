// Blocks of a large conversion made on a second thread while the caller works on others, handed
// over in order (loading and saving documents of hundreds of megabytes).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BlockLane
{
public:
    // Makes block `Index` into Out (room for the lane's block size) and sets Size; returns false
    // when that block is the last. Runs on the lane's thread.
    using Make = std::function<bool(size_t Index, char *Out, size_t &Size)>;

    // Makes the blocks First, First + Step, ... up to Last (or until one is the last), up to
    // `Ahead` blocks ahead of the caller. Without a second processor the blocks are made by
    // Take on the caller's thread.
    BlockLane(size_t BlockSize, size_t First, size_t Step, size_t Last, size_t Ahead, Make Make);
    // Stops the thread (a block being made is finished first).
    ~BlockLane();
    BlockLane(const BlockLane &) = delete;
    BlockLane &operator=(const BlockLane &) = delete;

    // Waits for the next block in order; false when there are no more. The block stays valid
    // until the next call. An error raised while making it is raised here.
    bool Take(const char *&Data, size_t &Size);

    // Whether blocks are made on a second thread.
    static bool Available();

private:
    struct Slot
    {
        std::unique_ptr<char[]> data;
        size_t size = 0;
    };
    void Run();

    const size_t m_first, m_step, m_last;
    Make m_make;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_made = 0;  // blocks made (by count)
    size_t m_taken = 0; // blocks taken; the slot of the one taken last is still in use
    bool m_end = false; // no block after the m_made-th
    bool m_stop = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};
