// Runs the folder walk and then the line search without a window, handing each hit to a
// function on the worker's thread (for the command-line grep and the tests).
#pragma once

#include "SearchReceiver.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <cstdint>
#include <functional>

class HeadlessSearch : public SearchReceiver
{
public:
    struct Options
    {
        QString folder;
        bool subFolders = false;
        QString filter;
        QByteArray searchText; // Shift-JIS
        bool caseSensitive = false;
        bool wholeWord = false;
    };
    struct Outcome
    {
        int scanned = 0;  // files seen by the walk
        int matched = 0;  // files that passed the filter
        int64_t hits = 0; // matching lines
    };
    using HitHandler = std::function<void(const TMatchFileRec &)>;

    // Blocks until both workers have finished. `onHit` runs on the line search's thread.
    Outcome run(const Options &options, HitHandler onHit);

    // The files the walk reported, in order.
    const QByteArrayList &files() const { return m_files; }

    void fileFound(std::string_view path) override;
    void lineMatched(const TMatchFileRec &hit) override;
    void searchDone(int scanned, int matched) override;

private:
    HitHandler m_onHit;
    QByteArrayList m_files;
    Outcome m_outcome;
    bool m_walking = false;
};
