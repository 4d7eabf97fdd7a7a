// Reads a file in large blocks, finds matches over whole blocks and counts lines only up to each
// hit, so a file without hits is never split into lines at all.
#include "FileScanner.h"

#include "LongPath.h"

#include "ByteScan.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ByteScan;

FileScanner::FileScanner(const LineMatcher &matcher, size_t readSize)
    : m_matcher(matcher)
    , m_readSize(readSize < 64 ? 64 : readSize)
{}

static bool startsWithMz(const uint8_t *data, size_t size)
{
    return size >= 2 && data[0] == 'M' && data[1] == 'Z';
}

bool FileScanner::scanRegion(const uint8_t *data, size_t end, size_t filled, Position &at,
                             Sink &sink, const std::atomic<bool> *stop)
{
    const char *text = reinterpret_cast<const char *>(data);
    size_t from = at.cursor;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        const size_t hit = m_matcher.find(text, end, from);
        if (hit == npos)
            return true;
        const size_t start = lineStart(data, at.cursor, hit);
        at.line += countBreaks(data, at.cursor, start, filled);
        at.cursor = start;
        const size_t lineEnd = findBreak(data, hit + m_matcher.length(), end);
        if (!sink.lineMatched(at.line, std::string_view(text + start, lineEnd - start)))
            return false;
        from = lineEnd;
        if (from >= end)
            return true;
    }
}

FileScanner::Result FileScanner::scanBytes(std::string_view content, Sink &sink,
                                           const std::atomic<bool> *stop)
{
    if (!m_matcher.canMatch())
        return Result::Done;
    const uint8_t *data = reinterpret_cast<const uint8_t *>(content.data());
    size_t size = content.size();
    if (const size_t zero = findZero(data, 0, size); zero != npos)
        size = zero;
    if (startsWithMz(data, size))
        return Result::Done;
    Position at;
    return scanRegion(data, size, size, at, sink, stop) ? Result::Done : Result::Stopped;
}

namespace {
struct FileCloser
{
    int fd;
    ~FileCloser() { ::close(fd); }
};
} // namespace

FileScanner::Result FileScanner::scanFile(const char *path, Sink &sink,
                                          const std::atomic<bool> *stop)
{
    if (!m_matcher.canMatch())
        return Result::Done;
    // Non-blocking, so that a named pipe is not waited on; only regular files are read.
    const int fd = openLongPath(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Result::Skipped;
    FileCloser closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Result::Skipped;

    if (m_capacity < m_readSize) {
        m_buffer.reset(new uint8_t[m_readSize]);
        m_capacity = m_readSize;
    }

    Position at;
    size_t filled = 0;
    bool eof = false;
    bool first = true;
    // The text is what the file held when it was opened: reading stops at that size, which saves
    // a read per file. A size of 0 (some special file systems) means: read to the end.
    const uint64_t size = st.st_size > 0 ? uint64_t(st.st_size) : 0;
    uint64_t total = 0;
    while (!eof) {
        // Fill the buffer (a short read is not the end of the file).
        while (filled < m_capacity) {
            if (size && total >= size) {
                eof = true;
                break;
            }
            const ssize_t got = ::read(fd, m_buffer.get() + filled, m_capacity - filled);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return Result::Skipped;
            }
            if (got == 0) {
                eof = true;
                break;
            }
            const size_t zero = findZero(m_buffer.get(), filled, filled + size_t(got));
            filled += size_t(got);
            total += uint64_t(got);
            if (zero != npos) {
                filled = zero; // the text ends at the first zero byte
                eof = true;
                break;
            }
        }
        const uint8_t *data = m_buffer.get();
        if (first) {
            first = false;
            if (startsWithMz(data, filled))
                return Result::Done;
        }

        // Search only up to the last complete line; the rest moves to the front for the next
        // read. A CR at the very end may be the first half of a CR LF.
        size_t end = filled;
        if (!eof) {
            end = 0;
            if (const void *lf = ::memrchr(data, '\n', filled))
                end = size_t(static_cast<const uint8_t *>(lf) - data) + 1;
            if (end + 1 < filled)
                if (const void *cr = ::memrchr(data + end, '\r', filled - 1 - end))
                    end = size_t(static_cast<const uint8_t *>(cr) - data) + 1;
            if (end == 0) {
                // One line fills the buffer: make room for more of it.
                std::unique_ptr<uint8_t[]> bigger(new uint8_t[m_capacity * 2]);
                std::memcpy(bigger.get(), data, filled);
                m_buffer = std::move(bigger);
                m_capacity *= 2;
                continue;
            }
        }

        if (!scanRegion(data, end, filled, at, sink, stop))
            return Result::Stopped;
        if (eof)
            break;
        at.line += countBreaks(data, at.cursor, end, filled);
        at.cursor = 0;
        std::memmove(m_buffer.get(), data + end, filled - end);
        filled -= end;
    }
    return Result::Done;
}
