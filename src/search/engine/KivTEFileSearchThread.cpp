// The line search: every file in order, every hit handed over before the search goes on.
#include "KivTEFileSearchThread.h"

#include "FileScanner.h"
#include "LineMatcher.h"

#include <functional>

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

void TKivTEFileSearchThread::Execute()
{
    const LineMatcher matcher(m_searchText, m_searchFlags);
    FileScanner scanner(matcher);
    const std::function<void(const TMatchFileRec &)> send = [this](const TMatchFileRec &rec) {
        sendReport([this, &rec] { m_window->lineMatched(rec); });
    };
    FileScanner::RecordSink sink(send);
    for (const std::string &file : m_files) {
        if (Terminated())
            break;
        sink.file = file;
        // Unreadable and vanished files are skipped without a word.
        scanner.scanFile(file.c_str(), sink, &m_terminated);
    }
}
