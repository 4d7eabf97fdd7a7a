// mivo-tool grep: the file search without a window, one hit a line, in the order the result list
// shows them: each file searched in its own encoding, the lines printed in UTF-8.
#include "HeadlessSearch.h"
#include "tool/ToolCommand.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *kUsage
    = "grep [-r] [--case] [-w] [--filter F] [--no-auto] [--encoding-info] [-j N] TEXT FOLDER";

int badUsage(const char *why)
{
    std::fprintf(stderr, "mivo-tool grep: %s\nusage: mivo-tool %s\n", why, kUsage);
    return 2;
}

// Collects output in large blocks; the hits come from the line search's thread, one at a time.
// With `ownThread` the blocks are written on a thread of their own, so that the search's thread
// that hands the hits on goes on while a block is copied into the pipe.
class Output
{
public:
    Output(bool encodingInfo, bool ownThread)
        : m_encodingInfo(encodingInfo)
    {
        if (ownThread)
            m_writer = std::thread([this] { writeBlocks(); });
    }
    ~Output()
    {
        flush();
        if (m_writer.joinable()) {
            {
                std::lock_guard lock(m_mutex);
                m_stop = true;
            }
            m_changed.notify_all();
            m_writer.join();
        }
    }
    void hit(const TMatchFileRec &rec)
    {
        m_buffer.append(rec.FileName);
        m_buffer.push_back('\t');
        if (m_encodingInfo) {
            m_buffer.append(rec.Encoding);
            m_buffer.push_back('\t');
        }
        char number[16];
        char *end = number + sizeof number;
        char *p = end;
        uint32_t n = rec.LineNumber > 0 ? uint32_t(rec.LineNumber) : 0;
        do {
            *--p = char('0' + n % 10);
            n /= 10;
        } while (n);
        m_buffer.append(p, size_t(end - p));
        m_buffer.push_back('\t');
        m_buffer.append(rec.LineText);
        m_buffer.push_back('\n');
        if (m_buffer.size() >= kBlock)
            handOver();
    }
    // Returns once everything given so far has been written.
    void flush()
    {
        handOver();
        if (m_writer.joinable()) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_unwritten == 0; });
        }
        std::fflush(stdout);
    }

private:
    static constexpr size_t kBlock = size_t(1) << 18;
    // A few blocks ahead at most: a reader slower than the search holds the search back, as
    // writing on the search's thread would.
    static constexpr size_t kAhead = 4;

    void handOver()
    {
        if (m_buffer.empty())
            return;
        if (!m_writer.joinable()) {
            std::fwrite(m_buffer.data(), 1, m_buffer.size(), stdout);
            m_buffer.clear();
            return;
        }
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_full.size() < kAhead; });
        m_full.push_back(std::move(m_buffer));
        ++m_unwritten;
        m_buffer.clear();
        if (!m_spare.empty()) {
            m_buffer = std::move(m_spare.back()); // its memory reused
            m_spare.pop_back();
        }
        lock.unlock();
        m_changed.notify_all();
    }
    void writeBlocks()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_full.empty() || m_stop; });
            if (m_full.empty())
                return;
            std::string block = std::move(m_full.front());
            m_full.pop_front();
            lock.unlock();
            m_changed.notify_all(); // room for one more
            std::fwrite(block.data(), 1, block.size(), stdout);
            std::fflush(stdout);
            block.clear();
            lock.lock();
            m_spare.push_back(std::move(block));
            --m_unwritten;
            if (m_unwritten == 0) {
                lock.unlock();
                m_changed.notify_all();
                lock.lock();
            }
        }
    }

    bool m_encodingInfo;
    std::string m_buffer;
    std::thread m_writer;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_full; // written in this order
    std::vector<std::string> m_spare;
    size_t m_unwritten = 0; // blocks handed over and not yet written
    bool m_stop = false;
};

int runGrep(const QStringList &args)
{
    // The search threads keep each file's hits until they are written, and free them on the
    // thread that writes: heaps that grow and shrink in large steps spare the kernel a page fault
    // and a change of page protection every few files.
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Into a pipe the hits go a block at a time; with the usual 64 KB pipe the thread that
    // writes them waits for the reader after every block, and meanwhile searches nothing. A
    // larger pipe (where the system allows it) lets it write ahead.
    struct stat stdoutInfo;
    if (::fstat(STDOUT_FILENO, &stdoutInfo) == 0 && S_ISFIFO(stdoutInfo.st_mode))
        ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    HeadlessSearch::Options options;
    // Detection as opening the files would detect ("AutoDecode", "PreferUTF8").
    options.autoDecode = applyDetectionSettings();
    // All the processor's threads by default; the walk takes one of them.
    options.threads = std::max(1, QThread::idealThreadCount() - 1);
    bool encodingInfo = false;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("-r"))
            options.subFolders = true;
        else if (a == QLatin1String("--case"))
            options.caseSensitive = true;
        else if (a == QLatin1String("-w"))
            options.wholeWord = true;
        else if (a == QLatin1String("--no-auto"))
            options.autoDecode = false;
        else if (a == QLatin1String("--encoding-info"))
            encodingInfo = true;
        else if (a == QLatin1String("-j")) {
            bool ok = false;
            options.threads = ++i < args.size() ? args[i].toInt(&ok) : 0;
            if (!ok || options.threads < 1)
                return badUsage("-j needs a number of threads of at least 1");
        } else if (a == QLatin1String("--filter")) {
            if (++i >= args.size())
                return badUsage("--filter needs a value");
            options.filter = args[i];
        } else if (a == QLatin1String("--")) {
            positional += args.mid(i + 1); // what follows is text and folder, even with a "-"
            break;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1)
            return badUsage(qPrintable(QStringLiteral("unknown option %1").arg(a)));
        else
            positional += a;
    }
    if (positional.size() != 2)
        return badUsage("give the search text and the folder");
    if (positional[0].isEmpty())
        return badUsage("the search text is empty");
    options.searchText = positional[0];
    options.folder = positional[1];
    if (!QFileInfo(options.folder).isDir())
        return badUsage(qPrintable(QStringLiteral("%1 is not a folder").arg(options.folder)));

    // The hits are written on a thread of their own when several search.
    Output out(encodingInfo, options.threads > 1);
    HeadlessSearch search;
    const HeadlessSearch::Outcome outcome = search.run(
        options, [&out](const TMatchFileRec &rec) { out.hit(rec); },
        [&out](std::string_view path, int error) {
            out.flush(); // the message comes after the hits found before it
            std::fprintf(stderr, "mivo-tool grep: %.*s: %s\n", int(path.size()), path.data(),
                         std::strerror(error));
        });
    out.flush();
    std::fprintf(stderr, "%d files seen, %d passed the filter, %lld matching lines\n",
                 outcome.scanned, outcome.matched, static_cast<long long>(outcome.hits));
    return outcome.hits > 0 ? 0 : 1;
}

ToolCommandRegistration reg({"grep", kUsage, &runGrep, false});

} // namespace
