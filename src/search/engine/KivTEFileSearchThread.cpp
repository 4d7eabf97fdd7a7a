// The line search: every file in order (from a list, or as the walk finds them), the hits handed
// over in batches while the search goes on.
#include "KivTEFileSearchThread.h"

#include "FileFeed.h"
#include "FileScanner.h"
#include "SearchPatterns.h"

#include <QSemaphore>
#include <chrono>
#include <string>
#include <vector>

TKivTEFileSearchThread::TKivTEFileSearchThread(SearchReceiver *window, const QByteArray &searchText,
                                               const QByteArrayList &files, bool caseSensitive,
                                               bool wholeWord, QObject *parent, bool autoDecode)
    : SearchThread(window, parent)
    , m_searchText(searchText)
    , m_caseSensitive(caseSensitive)
    , m_wholeWord(wholeWord)
    , m_autoDecode(autoDecode)
    , m_searchFlags(SearchFlagsFor(searchText, caseSensitive, wholeWord))
{
    // A deep copy: nothing is shared with the creating thread once the work runs.
    m_searchText.detach();
    for (const QByteArray &file : files)
        m_files.emplace_back(file.constData(), size_t(file.size()));
}

TKivTEFileSearchThread::TKivTEFileSearchThread(SearchReceiver *window, const QByteArray &searchText,
                                               std::shared_ptr<FileFeed> feed, bool caseSensitive,
                                               bool wholeWord, QObject *parent, bool autoDecode)
    : TKivTEFileSearchThread(window, searchText, QByteArrayList(), caseSensitive, wholeWord, parent,
                             autoDecode)
{
    m_feed = std::move(feed);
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
        m_entries.push_back({rec.FileName, rec.LineNumber, m_bytes.size(), rec.LineText.size(),
                             rec.Encoding.size()});
        m_bytes.append(rec.LineText);
        m_bytes.append(rec.Encoding);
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
            m_records[i].Encoding = std::string_view(m_bytes).substr(e.at + e.size, e.encoding);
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
        size_t at;       // the line text, then the encoding's short name
        size_t size;     // of the text
        size_t encoding; // of the short name
    };
    std::vector<Entry> m_entries;
    std::string m_bytes;
    std::vector<TMatchFileRec> m_records;
    std::chrono::steady_clock::time_point m_first;
};

} // namespace

void TKivTEFileSearchThread::Execute()
{
    const SearchPatterns patterns
        = SearchPatterns::fromSjis(m_searchText, m_caseSensitive, m_wholeWord);
    const FilePlanner planner(m_autoDecode);
    FileScanner scanner(patterns, planner);
    // Two batches: the search fills one while the window thread takes in the other, so that
    // neither waits for the other while there are hits to store.
    HitBatch batches[2];
    HitBatch *batch = &batches[0];
    QSemaphore taken(1); // 1 when no batch is out with the receiver
    auto send = [this, &batches, &batch, &taken] {
        if (batch->empty())
            return;
        const std::vector<TMatchFileRec> &records = batch->records();
        taken.acquire(); // the previous batch has been taken in
        // One hand-over for the batch; a stop asked for meanwhile ends it at once, as it would
        // have ended the search.
        postReport(
            [this, &records] {
                for (const TMatchFileRec &rec : records) {
                    if (Terminated())
                        break;
                    m_window->lineMatched(rec);
                }
            },
            taken);
        batch = batch == &batches[0] ? &batches[1] : &batches[0];
        batch->clear();
    };
    FileScanner::RecordSink sink([&](const TMatchFileRec &rec) {
        batch->add(rec);
        if (batch->full() || batch->old())
            send();
    });
    for (size_t next = 0; !Terminated();) {
        if (next == m_files.size()) {
            if (!m_feed)
                break;
            // The search has caught up with the walk: what it found is shown meanwhile.
            send();
            if (!m_feed->take(m_files, &m_terminated))
                break;
            continue;
        }
        const std::string &file = m_files[next++];
        sink.file = file;
        // Unreadable and vanished files are skipped without a word.
        scanner.scanFile(file.c_str(), sink, &m_terminated);
        if (batch->old())
            send();
    }
    // The hits found so far are reported, also after a stop; the batches stay until taken in.
    send();
    taken.acquire();
    if (m_feed)
        m_feed->waitClosed();
}
