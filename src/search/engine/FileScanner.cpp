// Reads a file in large blocks, finds matches over whole blocks and counts lines only up to each
// hit, so a file without hits is never split into lines at all. Each file is searched in its own
// encoding: as bytes where the search text can be compared as bytes, else in its decoded text.
#include "FileScanner.h"

#include "ByteScan.h"
#include "DisplayWriter.h"
#include "HitText.h"
#include "KivCharSetList.h"
#include "LongPath.h"
#include "SearchPatterns.h"

#include <QBuffer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ByteScan;

bool FileScanner::RecordSink::lineMatched(int64_t lineNumber, std::string_view line)
{
    HitText::toUtf8(m_form, line, m_text);
    TMatchFileRec rec;
    rec.FileName = file;
    rec.LineNumber = int32_t(std::min<int64_t>(lineNumber, std::numeric_limits<int32_t>::max()));
    rec.LineText = m_text;
    rec.Encoding = m_encoding;
    m_send(rec);
    return true;
}

FileScanner::FileScanner(const LineMatcher &matcher, size_t readSize)
    : m_fixed(&matcher)
    , m_readSize(readSize < 64 ? 64 : readSize)
{}

FileScanner::FileScanner(const SearchPatterns &patterns, const FilePlanner &planner,
                         size_t readSize)
    : m_patterns(&patterns)
    , m_planner(&planner)
    , m_readSize(readSize < 64 ? 64 : readSize)
{}

FileScanner::~FileScanner() = default;

static bool startsWithMz(const uint8_t *data, size_t size)
{
    return size >= 2 && data[0] == 'M' && data[1] == 'Z';
}

FilePlan FileScanner::planOf(const uint8_t *data, size_t size, bool moreFollows,
                             size_t firstZero) const
{
    if (m_planner)
        return m_planner->plan(data, size, moreFollows, firstZero);
    FilePlan plan;
    plan.form = m_fixed->form();
    return plan;
}

const LineMatcher &FileScanner::matcherOf(const FilePlan &plan) const
{
    return m_patterns ? m_patterns->matcher(plan.form) : *m_fixed;
}

void FileScanner::reserve(size_t capacity)
{
    if (m_capacity >= capacity)
        return;
    m_buffer.reset(new uint8_t[capacity]);
    m_capacity = capacity;
}

bool FileScanner::scanRegion(const LineMatcher &matcher, const uint8_t *data, size_t end,
                             size_t filled, Position &at, Sink &sink, const std::atomic<bool> *stop)
{
    const char *text = reinterpret_cast<const char *>(data);
    size_t from = at.cursor;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        const size_t hit = matcher.find(text, end, from);
        if (hit == npos)
            return true;
        const size_t start = lineStart(data, at.cursor, hit);
        at.line += countBreaks(data, at.cursor, start, filled);
        at.cursor = start;
        const size_t lineEnd = findBreak(data, hit + matcher.length(), end);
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
    const uint8_t *data = reinterpret_cast<const uint8_t *>(content.data());
    size_t size = content.size();
    const size_t firstZero = findZero(data, 0, size);
    const FilePlan plan = planOf(data, size, false, firstZero);
    const LineMatcher &matcher = matcherOf(plan);
    if (!matcher.canMatch())
        return Result::Done;
    sink.fileBegins(plan);
    if (plan.decoder) {
        QBuffer buffer;
        buffer.setData(content.data(), qsizetype(content.size()));
        if (!buffer.open(QIODevice::ReadOnly))
            return Result::Skipped;
        try {
            return scanDecoded(plan, buffer, sink, stop);
        } catch (...) {
            return Result::Skipped;
        }
    }
    if (plan.zeroEnds && firstZero != npos)
        size = firstZero;
    const size_t skip = std::min(plan.skip, size);
    if (startsWithMz(data + skip, size - skip))
        return Result::Done;
    Position at;
    at.cursor = skip;
    return scanRegion(matcher, data, size, size, at, sink, stop) ? Result::Done : Result::Stopped;
}

FileScanner::Result FileScanner::scanDecoded(const FilePlan &plan, QIODevice &stream, Sink &sink,
                                             const std::atomic<bool> *stop)
{
    const LineMatcher &matcher = matcherOf(plan);
    const std::unique_ptr<TKivDecorderBase> decoder = plan.decoder->CreateDecoder(QString());
    if (!decoder)
        return Result::Skipped;
    // The display text joins lines with LF whatever breaks the file has, so that its line
    // numbers are the editor's.
    DisplayWriter writer("\n");
    decoder->beginStream(stream, m_readSize);
    const size_t room = std::max(m_readSize, TKivDecorderBase::kMinRoom);
    Position at;
    size_t filled = 0;
    bool more = true;
    bool checkedMz = false;
    while (true) {
        if (more) {
            // Room for one more block after what is kept; the kept part moves along.
            const size_t need = filled + room + DisplayWriter::kSlack;
            if (m_capacity < need) {
                std::unique_ptr<uint8_t[]> bigger(new uint8_t[std::max(need, m_capacity * 2)]);
                if (filled)
                    std::memcpy(bigger.get(), m_buffer.get(), filled);
                m_buffer = std::move(bigger);
                m_capacity = std::max(need, m_capacity * 2);
            }
            writer.setOutput(reinterpret_cast<char *>(m_buffer.get() + filled));
            more = decoder->decodeBlock(writer, room);
            if (!more)
                writer.finish();
            filled = size_t(reinterpret_cast<uint8_t *>(writer.output()) - m_buffer.get());
        }
        const uint8_t *data = m_buffer.get();
        if (!checkedMz && (filled >= 2 || !more)) {
            checkedMz = true;
            if (startsWithMz(data, filled))
                return Result::Done;
        }
        size_t end = filled;
        if (more) {
            const void *lf = filled ? ::memrchr(data, '\n', filled) : nullptr;
            if (!lf)
                continue; // one line so far: decode more of it
            end = size_t(static_cast<const uint8_t *>(lf) - data) + 1;
        }
        if (!scanRegion(matcher, data, end, filled, at, sink, stop))
            return Result::Stopped;
        if (!more)
            return Result::Done;
        at.line += countBreaks(data, at.cursor, end, filled);
        at.cursor = 0;
        std::memmove(m_buffer.get(), data + end, filled - end);
        filled -= end;
    }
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
    if (m_fixed && !m_fixed->canMatch())
        return Result::Done;
    // Non-blocking, so that a named pipe is not waited on; only regular files are read.
    const int fd = openLongPath(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Result::Skipped;
    FileCloser closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Result::Skipped;

    reserve(m_readSize);

    Position at;
    size_t filled = 0;
    bool eof = false;
    bool first = true;
    bool zeroEnds = true;
    const LineMatcher *matcher = m_fixed;
    // The text is what the file held when it was opened: reading stops at that size, which saves
    // a read per file. A size of 0 (some special file systems) means: read to the end.
    const uint64_t size = st.st_size > 0 ? uint64_t(st.st_size) : 0;
    uint64_t total = 0;
    while (!eof) {
        // Fill the buffer (a short read is not the end of the file). The first block is looked
        // at whole before the zero-byte rule, which depends on its encoding, cuts it.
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
            const size_t zero = first || !zeroEnds
                                    ? npos
                                    : findZero(m_buffer.get(), filled, filled + size_t(got));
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
            // One look for zero bytes serves detection and the zero-byte rule.
            const size_t firstZero = findZero(data, 0, filled);
            // A whole file that can only be searched as bytes, and holds no place where the text
            // could be in any byte form, has no hit: its encoding need not be worked out.
            if (eof && m_patterns && m_patterns->anyForm()
                && m_planner->searchesBytes(data, filled)) {
                const size_t text = firstZero == npos ? filled : firstZero;
                if (m_patterns->anyForm()->find(reinterpret_cast<const char *>(data), text, 0)
                    == npos)
                    return Result::Done;
            }
            const FilePlan plan = planOf(data, filled, !eof, firstZero);
            matcher = &matcherOf(plan);
            if (!matcher->canMatch())
                return Result::Done;
            sink.fileBegins(plan);
            if (plan.decoder) {
                QFile file;
                if (::lseek(fd, 0, SEEK_SET) != 0
                    || !file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
                    return Result::Skipped;
                try {
                    return scanDecoded(plan, file, sink, stop);
                } catch (...) {
                    return Result::Skipped; // a read error inside the decoder
                }
            }
            zeroEnds = plan.zeroEnds;
            if (zeroEnds && firstZero != npos) {
                filled = firstZero;
                eof = true;
            }
            at.cursor = std::min(plan.skip, filled);
            if (startsWithMz(data + at.cursor, filled - at.cursor))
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
            if (end <= at.cursor) {
                // One line fills the buffer: make room for more of it.
                std::unique_ptr<uint8_t[]> bigger(new uint8_t[m_capacity * 2]);
                std::memcpy(bigger.get(), data, filled);
                m_buffer = std::move(bigger);
                m_capacity *= 2;
                continue;
            }
        }

        if (!scanRegion(*matcher, data, end, filled, at, sink, stop))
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
