// The line search: every file in order, every hit handed over before the search goes on.
#include "KivTEFileSearchThread.h"

#include "FileScanner.h"
#include "LineMatcher.h"

#include <chrono>
#include <string>
#include <vector>

TKivTEFileSearchThread::TKivTEFileSearchThread(SearchReceiver *window, const QByteArray &searchText,
                                               const QByteArrayList &files, bool caseSensitive,
                                               bool wholeWord, QObject *parent)
    : SearchThread(window, parent)
    , m_searchText(searchText)
    , m_caseSensitive(caseSensitive)
    , m_wholeWord(wholeWord)
    , m_searchFlags(SearchFlagsFor(searchText, caseSensitive, wholeWord))
{
    // A deep copy: nothing is shared with the creating thread once the work runs.
    m_searchText.detach();
    m_files.reserve(size_t(files.size()));
    for (const QByteArray &file : files)
        m_files.emplace_back(file.constData(), size_t(file.size()));
}

namespace {

// Hits wait at most this long, and at most this many, before they are handed over together.
constexpr auto kBatchAge = std::chrono::milliseconds(20);
constexpr size_t kBatchHits = 4096;
constexpr size_t kBatchBytes = size_t(4) << 20;

// The hits found since the last hand-over, their lines copied (the scanner reuses its buffer).
class HitBatch
{
public:
    void add(const TMatchFileRec &rec)
    {
        if (m_entries.empty())
            m_first = std::chrono::steady_clock::now();
        m_entries.push_back({rec.FileName, rec.LineNumber, m_bytes.size(), rec.LineText.size()});
        m_bytes.append(rec.LineText);
    }
    bool full() const { return m_entries.size() >= kBatchHits || m_bytes.size() >= kBatchBytes; }
    bool old() const
    {
        return !m_entries.empty() && std::chrono::steady_clock::now() - m_first >= kBatchAge;
    }
    // The records of the batch, valid until the next add or clear.
    const std::vector<TMatchFileRec> &records()
    {
        m_records.resize(m_entries.size());
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const Entry &e = m_entries[i];
            m_records[i].FileName = e.file;
            m_records[i].LineNumber = e.line;
            m_records[i].LineText = std::string_view(m_bytes).substr(e.at, e.size);
        }
        return m_records;
    }
    void clear()
    {
        m_entries.clear();
        m_bytes.clear();
    }
    bool empty() const { return m_entries.empty(); }

private:
    struct Entry
    {
        std::string_view file; // one of the thread's own file names
        int32_t line;
        size_t at;
        size_t size;
    };
    std::vector<Entry> m_entries;
    std::string m_bytes;
    std::vector<TMatchFileRec> m_records;
    std::chrono::steady_clock::time_point m_first;
};

} // namespace

void TKivTEFileSearchThread::Execute()
{
    const LineMatcher matcher(m_searchText, m_searchFlags);
    FileScanner scanner(matcher);
    HitBatch batch;
    auto send = [this, &batch] {
        if (batch.empty())
            return;
        const std::vector<TMatchFileRec> &records = batch.records();
        // One hand-over for the batch; a stop asked for meanwhile ends it at once, as it would
        // have ended the search.
        sendReport([this, &records] {
            for (const TMatchFileRec &rec : records) {
                if (Terminated())
                    break;
                m_window->lineMatched(rec);
            }
        });
        batch.clear();
    };
    FileScanner::RecordSink sink([&](const TMatchFileRec &rec) {
        batch.add(rec);
        if (batch.full() || batch.old())
            send();
    });
    for (const std::string &file : m_files) {
        if (Terminated())
            break;
        sink.file = file;
        // Unreadable and vanished files are skipped without a word.
        scanner.scanFile(file.c_str(), sink, &m_terminated);
        if (batch.old())
            send();
    }
    // The hits found so far are reported, also after a stop.
    send();
}
