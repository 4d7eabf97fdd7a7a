// Reads one file and reports its lines that match, with their 1-based numbers.
#pragma once

#include "LineMatcher.h"
#include "SearchReceiver.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>

class FileScanner
{
public:
    // Receives the matching lines of a file in order; returns false to stop the scan.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual bool lineMatched(int64_t lineNumber, std::string_view line) = 0;
    };

    // Hands each matching line of the file named in `file` on as a hit record.
    class RecordSink : public Sink
    {
    public:
        explicit RecordSink(std::function<void(const TMatchFileRec &)> send)
            : m_send(std::move(send))
        {}
        bool lineMatched(int64_t lineNumber, std::string_view line) override
        {
            TMatchFileRec rec;
            rec.FileName = file;
            rec.LineNumber
                = int32_t(std::min<int64_t>(lineNumber, std::numeric_limits<int32_t>::max()));
            rec.LineText = line;
            m_send(rec);
            return true;
        }
        std::string_view file;

    private:
        std::function<void(const TMatchFileRec &)> m_send;
    };

    enum class Result {
        Done,    // the file was searched to the end of its text (or skipped by the "MZ" rule)
        Skipped, // it could not be opened or read, or it is not a regular file
        Stopped, // the stop flag was seen or the sink asked to stop
    };

    // `readSize` is the size of one read; lines longer than that grow the buffer.
    explicit FileScanner(const LineMatcher &matcher, size_t readSize = 1 << 20);

    // The text of a file is its bytes up to the first zero byte; lines end at CR, LF or CR LF.
    // A file whose first line begins with "MZ" has no matching lines.
    Result scanFile(const char *path, Sink &sink, const std::atomic<bool> *stop = nullptr);
    // The same over bytes already in memory (the whole content of one file).
    Result scanBytes(std::string_view content, Sink &sink, const std::atomic<bool> *stop = nullptr);

private:
    struct Position
    {
        size_t cursor = 0; // start of a line whose number is known
        int64_t line = 1;  // its number
    };
    // Reports the matches in [0, end) of the buffer; `filled` bounds the look-ahead.
    bool scanRegion(const uint8_t *data, size_t end, size_t filled, Position &at, Sink &sink,
                    const std::atomic<bool> *stop);

    const LineMatcher &m_matcher;
    size_t m_readSize;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_capacity = 0;
};
