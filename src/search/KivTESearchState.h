// The find and replace options and texts shared by every editor for the life of the process
// (never written to the settings file).
#pragma once

#include <QString>

struct TSearchState
{
    bool Backwards = false;
    bool CaseSensitive = false;
    bool FromCaret = false;
    bool SelectionOnly = false;
    bool WholeWords = false;
    bool RegularExpression = false;
    QString SearchText;
    QString SearchHistory; // earlier search texts, newest first, joined with CR LF
    QString ReplaceText;
    QString ReplaceHistory;
};

extern TSearchState SearchState;
