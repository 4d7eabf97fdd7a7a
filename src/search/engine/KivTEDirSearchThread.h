// The folder walk: reports every file of a folder (and optionally its subfolders) whose extension
// passes the filter.
#pragma once

#include "SearchThread.h"

class FileFeed;

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_set>
#include <utility>
#include <vector>

class TKivTEDirSearchThread : public SearchThread
{
    Q_OBJECT
public:
    TKivTEDirSearchThread(SearchReceiver *window, bool subFolders, const QString &filter,
                          const QString &folder, QObject *parent = nullptr);
    ~TKivTEDirSearchThread() override;

    // The filter split at spaces, ",", ".", "/" and ";" into its non-empty pieces, in order.
    static QStringList ParseFilter(const QString &filter);
    // True when there are no pieces, or the text after the last "." of the name equals one of
    // them exactly (letter case counts).
    static bool PassesFilter(std::string_view fileName, const std::vector<std::string> &extensions);

    // Each file that passes the filter also goes into `feed` the moment it is found, so that a
    // line search can start on it while the walk goes on. The feed is closed once the done
    // report has been handled (so a line search fed by it reports its end after the walk's).
    void setFeed(std::shared_ptr<FileFeed> feed) { m_feed = std::move(feed); }
    // Files are handed over to the receiver this many at a time (or after a short while); a
    // receiver that calls no other thread gets them sooner with fewer.
    void setFoundBatch(size_t files) { m_foundBatch = files < 1 ? 1 : files; }

    const QStringList &Extensions() const { return m_extensionList; }
    // Valid once the done report has been sent.
    int Scanned() const { return m_scanned; }
    int Matched() const { return m_matched; }

protected:
    void Execute() override;
    std::pair<int, int> doneReport() const override { return {m_scanned, m_matched}; }
    void afterDoneReport() override;

private:
    // Walks the open folder `folder` (closed afterwards) whose path is `path`.
    void walk(int folder, std::string &path);
    // Hands the files found so far over to the receiver.
    void sendFound();

    struct FolderIdHash
    {
        size_t operator()(const std::pair<dev_t, ino_t> &id) const
        {
            return std::hash<ino_t>()(id.second) * 31 + std::hash<dev_t>()(id.first);
        }
    };
    std::unordered_set<std::pair<dev_t, ino_t>, FolderIdHash> m_entered;

    std::string m_folder; // file system bytes
    bool m_subFolders;
    QStringList m_extensionList;
    std::vector<std::string> m_extensions;
    std::vector<std::string> m_found;
    std::shared_ptr<FileFeed> m_feed;
    std::chrono::steady_clock::time_point m_firstFound;
    size_t m_foundBatch = 4096;
    int m_scanned = 0;
    int m_matched = 0;
};
