// Runs the folder walk without a window and searches each file as the walk finds it, handing
// each hit to a function as soon as it is found (for the command-line grep, the tests and the
// benchmarks), on the walk's thread, or with several threads on one of them, one hit at a time.
// The hits come in the order the dialog lists them.
#pragma once

#include "FileScanner.h"
#include "OrderedScan.h"
#include "SearchPatterns.h"
#include "SearchReceiver.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class HeadlessSearch : public SearchReceiver
{
public:
    struct Options
    {
        QString folder;
        bool subFolders = false;
        QString filter;
        QString searchText;
        bool caseSensitive = false;
        bool wholeWord = false;
        // Each file searched in the encoding detection finds ("AutoDecode"); off: Shift-JIS.
        bool autoDecode = true;
        // Threads searching files at once (the walk has one more); the hits keep their order.
        int threads = 1;
    };
    struct Outcome
    {
        int scanned = 0;  // files seen by the walk
        int matched = 0;  // files that passed the filter
        int64_t hits = 0; // matching lines
    };
    using HitHandler = std::function<void(const TMatchFileRec &)>;
    using FolderHandler = std::function<void(std::string_view path, int error)>;

    // Blocks until the walk and the search have finished. `onUnreadable` hears of each folder
    // that could not be opened, in its place among the hits.
    Outcome run(const Options &options, HitHandler onHit, FolderHandler onUnreadable = {});

    // The files the walk reported, in order.
    const QByteArrayList &files() const { return m_files; }

    void fileFound(std::string_view path) override;
    void lineMatched(const TMatchFileRec &hit) override;
    void searchDone(int scanned, int matched) override;
    void folderUnreadable(std::string_view path, int error) override;

private:
    HitHandler m_onHit;
    FolderHandler m_onUnreadable;
    std::unique_ptr<SearchPatterns> m_patterns;
    std::unique_ptr<FilePlanner> m_planner;
    std::unique_ptr<FileScanner> m_scanner;
    std::unique_ptr<OrderedScan> m_pool;
    QByteArrayList m_files;
    Outcome m_outcome;
};
