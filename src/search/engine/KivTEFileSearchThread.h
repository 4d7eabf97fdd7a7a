// The line search: reads each file of a list and reports every line that holds the search text.
#pragma once

#include "SearchThread.h"

#include <QByteArray>
#include <QByteArrayList>
#include <deque>
#include <memory>
#include <string>

class FileFeed;

class TKivTEFileSearchThread : public SearchThread
{
    Q_OBJECT
public:
    // `searchText` is Shift-JIS (the search field's text); `files` are paths as the folder walk
    // reported them (file system bytes), copied here on the creating thread. Each file is
    // searched in its own encoding, as opening it would detect it, when `autoDecode` is on, and
    // as Shift-JIS bytes otherwise.
    TKivTEFileSearchThread(SearchReceiver *window, const QByteArray &searchText,
                           const QByteArrayList &files, bool caseSensitive, bool wholeWord,
                           QObject *parent = nullptr, bool autoDecode = true);
    // Searches the files of `feed` as they come, until it is closed; the done report waits for
    // the feed to be closed, so that it follows the done report of the walk feeding it.
    TKivTEFileSearchThread(SearchReceiver *window, const QByteArray &searchText,
                           std::shared_ptr<FileFeed> feed, bool caseSensitive, bool wholeWord,
                           QObject *parent = nullptr, bool autoDecode = true);

    unsigned SearchFlags() const { return m_searchFlags; }
    bool AutoDecode() const { return m_autoDecode; }

protected:
    void Execute() override;
    std::pair<int, int> doneReport() const override { return {0, 0}; }

private:
    QByteArray m_searchText;
    // Hits refer to these names until they are handed over: a deque keeps them in place.
    std::deque<std::string> m_files;
    std::shared_ptr<FileFeed> m_feed;
    bool m_caseSensitive;
    bool m_wholeWord;
    bool m_autoDecode;
    unsigned m_searchFlags;
};
