// The receiving end of the file search workers' reports (the file search dialog, or a headless
// receiver), and the record of one hit in transit.
#pragma once

#include <QObject>
#include <cstdint>
#include <string_view>

// One matching line in transit from the line search to its receiver. The strings are valid only
// during the call; the receiver copies what it keeps.
struct TMatchFileRec
{
    std::string_view FileName; // the path as the folder walk reported it (file system bytes)
    int32_t LineNumber = 0;    // 1-based
    std::string_view LineText; // the whole line in UTF-8, decoded from the file's encoding
    std::string_view Encoding; // the short name of the encoding the file was searched in
};

// Reports arrive one at a time and in order. The worker waits for each to be handled, except
// for batches of hits, which the line search hands over while it goes on with a second batch.
// The three kinds stand for the window messages CD_FILE_FOUND, CD_LINE_MATCH and WM_SEARCH_DONE
// (see WindowMessages.h).
class SearchReceiver
{
public:
    virtual ~SearchReceiver() = default;

    // The object on whose thread the reports are handled: a worker then waits on a blocking
    // queued call for each one (the receiving thread must not wait for the worker meanwhile).
    // Null: reports are handled on the worker's own thread, for receivers safe to call there.
    virtual QObject *reportContext() const { return nullptr; }

    // CD_FILE_FOUND: a file that passed the filter, as its full path.
    virtual void fileFound(std::string_view path) = 0;
    // CD_LINE_MATCH: a matching line.
    virtual void lineMatched(const TMatchFileRec &hit) = 0;
    // A folder the walk could not open (its path, the system's error number); the walk goes on
    // without it. The dialog ignores these, as unreadable folders have always been passed over
    // in silence; the command-line tool reports them.
    virtual void folderUnreadable(std::string_view path, int error)
    {
        (void)path;
        (void)error;
    }
    // WM_SEARCH_DONE: the worker has finished; the folder walk gives the number of files seen and
    // the number that passed the filter, the line search 0 and 0.
    virtual void searchDone(int scanned, int matched) = 0;
};
