// The folder walk without a window, each file searched as soon as the walk reports it.
#include "HeadlessSearch.h"

#include "KivTEDirSearchThread.h"

HeadlessSearch::Outcome HeadlessSearch::run(const Options &options, HitHandler onHit,
                                            FolderHandler onUnreadable)
{
    m_onHit = std::move(onHit);
    m_onUnreadable = std::move(onUnreadable);
    m_files.clear();
    m_outcome = Outcome();
    m_patterns = std::make_unique<SearchPatterns>(options.searchText, options.caseSensitive,
                                                  options.wholeWord);
    m_planner = std::make_unique<FilePlanner>(options.autoDecode);
    m_scanner = std::make_unique<FileScanner>(*m_patterns, *m_planner);
    if (options.threads > 1)
        m_pool
            = std::make_unique<OrderedScan>(options.threads, *m_patterns, *m_planner,
                                            [this](const TMatchFileRec &hit) { lineMatched(hit); });

    // The reports are handled on the walk's thread, so waiting for it here is safe.
    auto walk = std::make_unique<TKivTEDirSearchThread>(this, options.subFolders, options.filter,
                                                        options.folder);
    walk->setFreeOnTerminate(false);
    // The workers start on the first files at once, while the walk goes on.
    if (m_pool)
        walk->setFoundBatch(1);
    walk->start();
    walk->wait();
    if (m_pool) {
        m_pool->finish();
        m_pool.reset();
    }
    return m_outcome;
}

void HeadlessSearch::fileFound(std::string_view path)
{
    m_files.append(QByteArray(path.data(), qsizetype(path.size())));
    if (m_pool) {
        m_pool->addFile(path);
        return;
    }
    FileScanner::RecordSink sink([this](const TMatchFileRec &hit) { lineMatched(hit); });
    // The walk reuses its path buffer: search the copy kept above.
    const QByteArray &file = m_files.last();
    sink.file = std::string_view(file.constData(), size_t(file.size()));
    // Unreadable and vanished files are skipped without a word, as in the dialog.
    m_scanner->scanFile(file.constData(), sink);
}

void HeadlessSearch::lineMatched(const TMatchFileRec &hit)
{
    ++m_outcome.hits;
    if (m_onHit)
        m_onHit(hit);
}

void HeadlessSearch::searchDone(int scanned, int matched)
{
    m_outcome.scanned = scanned;
    m_outcome.matched = matched;
}

void HeadlessSearch::folderUnreadable(std::string_view path, int error)
{
    if (!m_onUnreadable)
        return;
    if (m_pool)
        m_pool->addEvent([this, path = std::string(path), error] { m_onUnreadable(path, error); });
    else
        m_onUnreadable(path, error);
}
