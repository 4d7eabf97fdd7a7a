// What the editing control's search-and-replace asks of a search engine: the first match at or
// after a place of the control's UTF-8 text, and the text that replaces a match.
#pragma once

#include "AppError.h"

#include <QByteArray>
#include <cstddef>

// A match as byte offsets of the searched text, end exclusive.
struct SearchMatch
{
    size_t start = 0;
    size_t end = 0;
    bool empty() const { return start == end; }
};

// A pattern the engine rejects, or a run it gave up (too much backtracking).
class SearchError : public AppError
{
public:
    using AppError::AppError;
};

// One match attempt that took more backtracking than allowed: the text there is left unsearched.
class SearchRunawayError : public SearchError
{
public:
    using SearchError::SearchError;
    size_t resumeAt = 0; // where the search may go on: after the line it gave up on
};

class AbstractSearchEngine
{
public:
    enum FindFlag : unsigned {
        NotEmptyAtFrom = 1, // an empty match right at `from` does not count
        NotEol = 2,         // the end of the searched text is not the end of a line
    };

    virtual ~AbstractSearchEngine() = default;

    // Prepares the UTF-8 pattern for the searches that follow. Raises SearchError for a
    // pattern the engine cannot use. An empty pattern matches nothing.
    virtual void setPattern(const QByteArray &pattern, bool matchCase) = 0;
    // The first match that starts at or after `from` in text[0, length). Text before `from` is
    // still seen (look-behind, word boundaries). Raises SearchError when the run fails.
    virtual bool findNext(const char *text, size_t length, size_t from, unsigned flags,
                          SearchMatch &match)
        = 0;
    // What replaces the match last found in `text`: the replacement as the engine reads it, with
    // every line break in it written as `lineBreak`.
    virtual QByteArray replacement(const QByteArray &replaceText, const char *text,
                                   const SearchMatch &match, const QByteArray &lineBreak) const = 0;
};
