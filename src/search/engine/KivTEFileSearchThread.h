// The line search: reads each file of a list and reports every line that holds the search text.
#pragma once

#include "SearchThread.h"

#include <QByteArray>
#include <QByteArrayList>

class TKivTEFileSearchThread : public SearchThread
{
    Q_OBJECT
public:
    // `searchText` is Shift-JIS (as the documents are); `files` are paths as the folder walk
    // reported them (file system bytes), copied here on the creating thread.
    TKivTEFileSearchThread(SearchReceiver *window, const QByteArray &searchText,
                           const QByteArrayList &files, bool caseSensitive, bool wholeWord,
                           QObject *parent = nullptr);

    unsigned SearchFlags() const { return m_searchFlags; }

protected:
    void Execute() override;
    std::pair<int, int> doneReport() const override { return {0, 0}; }

private:
    QByteArray m_searchText;
    std::vector<std::string> m_files;
    bool m_caseSensitive;
    bool m_wholeWord;
    unsigned m_searchFlags;
};
