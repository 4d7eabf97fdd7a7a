// Reads one file and reports its lines that match, with their 1-based numbers.
#pragma once

#include "FilePlan.h"
#include "LineMatcher.h"
#include "SearchReceiver.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

class QIODevice;
class SearchPatterns;

class FileScanner
{
public:
    // Receives the matching lines of a file in order; returns false to stop the scan.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // Before the first line of a file: how the file is searched. The lines that follow are
        // in plan.form (for a decoded file, the decoder's display text).
        virtual void fileBegins(const FilePlan &plan) { (void)plan; }
        virtual bool lineMatched(int64_t lineNumber, std::string_view line) = 0;
    };

    // Hands each matching line of the file named in `file` on as a hit record, its text in
    // UTF-8.
    class RecordSink : public Sink
    {
    public:
        explicit RecordSink(std::function<void(const TMatchFileRec &)> send)
            : m_send(std::move(send))
        {}
        void fileBegins(const FilePlan &plan) override
        {
            m_form = plan.form;
            m_encoding = plan.shortName;
        }
        bool lineMatched(int64_t lineNumber, std::string_view line) override;
        std::string_view file;

    private:
        std::function<void(const TMatchFileRec &)> m_send;
        TextForm m_form = TextForm::ShiftJis;
        std::string m_encoding = "SJIS";
        std::string m_text;
    };

    enum class Result {
        Done,    // the file was searched to the end of its text (or skipped by the "MZ" rule)
        Skipped, // it could not be opened or read, or it is not a regular file
        Stopped, // the stop flag was seen or the sink asked to stop
    };

    // Every file as Shift-JIS bytes (the form of `matcher`), without detection. `readSize` is
    // the size of one read; lines longer than that grow the buffer.
    explicit FileScanner(const LineMatcher &matcher, size_t readSize = 1 << 20);
    // Each file in its own encoding, decided by `planner`.
    FileScanner(const SearchPatterns &patterns, const FilePlanner &planner,
                size_t readSize = 1 << 20);
    ~FileScanner();

    // The text of a file is its bytes up to the first zero byte (a UTF-16 file: all of it);
    // lines end at CR, LF or CR LF. A file whose first line begins with "MZ" has no matching
    // lines.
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
    bool scanRegion(const LineMatcher &matcher, const uint8_t *data, size_t end, size_t filled,
                    Position &at, Sink &sink, const std::atomic<bool> *stop);
    // `firstZero`: as FilePlanner::plan takes it.
    FilePlan planOf(const uint8_t *data, size_t size, bool moreFollows, size_t firstZero) const;
    const LineMatcher &matcherOf(const FilePlan &plan) const;
    // The decoder's display text of the stream (at its start), a block at a time.
    Result scanDecoded(const FilePlan &plan, QIODevice &stream, Sink &sink,
                       const std::atomic<bool> *stop);
    void reserve(size_t capacity);

    const LineMatcher *m_fixed = nullptr;
    const SearchPatterns *m_patterns = nullptr;
    const FilePlanner *m_planner = nullptr;
    size_t m_readSize;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_capacity = 0;
};
