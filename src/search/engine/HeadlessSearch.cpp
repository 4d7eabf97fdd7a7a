// The two workers one after the other, without a window.
#include "HeadlessSearch.h"

#include "KivTEDirSearchThread.h"
#include "KivTEFileSearchThread.h"

#include <memory>

HeadlessSearch::Outcome HeadlessSearch::run(const Options &options, HitHandler onHit)
{
    m_onHit = std::move(onHit);
    m_files.clear();
    m_outcome = Outcome();

    // The reports are handled on the workers' threads, so waiting for them here is safe.
    auto walk = std::make_unique<TKivTEDirSearchThread>(this, options.subFolders, options.filter,
                                                        options.folder);
    walk->setFreeOnTerminate(false);
    m_walking = true;
    walk->start();
    walk->wait();
    m_walking = false;
    walk.reset();

    auto search = std::make_unique<TKivTEFileSearchThread>(
        this, options.searchText, m_files, options.caseSensitive, options.wholeWord);
    search->setFreeOnTerminate(false);
    search->start();
    search->wait();
    return m_outcome;
}

void HeadlessSearch::fileFound(std::string_view path)
{
    m_files.append(QByteArray(path.data(), qsizetype(path.size())));
}

void HeadlessSearch::lineMatched(const TMatchFileRec &hit)
{
    ++m_outcome.hits;
    if (m_onHit)
        m_onHit(hit);
}

void HeadlessSearch::searchDone(int scanned, int matched)
{
    // The line search reports 0 and 0; the walk's numbers are the ones worth keeping.
    if (m_walking) {
        m_outcome.scanned = scanned;
        m_outcome.matched = matched;
    }
}
