// The folder walk: reports every file of a folder (and optionally its subfolders) whose extension
// passes the filter.
#pragma once

#include "SearchThread.h"

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class TKivTEDirSearchThread : public SearchThread
{
    Q_OBJECT
public:
    TKivTEDirSearchThread(SearchReceiver *window, bool subFolders, const QString &filter,
                          const QString &folder, QObject *parent = nullptr);

    // The filter split at spaces, ",", ".", "/" and ";" into its non-empty pieces, in order.
    static QStringList ParseFilter(const QString &filter);
    // True when there are no pieces, or the text after the last "." of the name equals one of
    // them exactly (letter case counts).
    static bool PassesFilter(std::string_view fileName, const std::vector<std::string> &extensions);

    const QStringList &Extensions() const { return m_extensionList; }
    // Valid once the done report has been sent.
    int Scanned() const { return m_scanned; }
    int Matched() const { return m_matched; }

protected:
    void Execute() override;
    std::pair<int, int> doneReport() const override { return {m_scanned, m_matched}; }

private:
    struct FolderId
    {
        dev_t device;
        ino_t inode;
    };
    void walk(std::string &path, std::vector<FolderId> &onPath);

    std::string m_folder; // file system bytes
    bool m_subFolders;
    QStringList m_extensionList;
    std::vector<std::string> m_extensions;
    int m_scanned = 0;
    int m_matched = 0;
};
