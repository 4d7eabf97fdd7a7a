// The regular-expression search engine: Perl syntax through PCRE2, over the control's UTF-8 text.
// `^` and `$` match at every line; a replacement may name groups as \0-\9 or $0-$9 and hold \n,
// \t, \\ and \$. A line on which the pattern backtracks without end is passed over, so that
// the matches after it are still found; a search that meets too many such lines gives up.
#pragma once

#include "AbstractSearchEngine.h"
#include "Pcre2Pattern.h"

class TSynEditRegexSearch : public AbstractSearchEngine
{
public:
    void setPattern(const QByteArray &pattern, bool matchCase) override;
    bool findNext(const char *text, size_t length, size_t from, unsigned flags,
                  SearchMatch &match) override;
    QByteArray replacement(const QByteArray &replaceText, const char *text,
                           const SearchMatch &match, const QByteArray &lineBreak) const override;

    // Lines passed over before a search gives up: each costs a fraction of a second.
    static constexpr int kRunawayLines = 16;

private:
    bool findLineByLine(const char *text, size_t length, size_t from, unsigned flags,
                        SearchMatch &match);

    bool m_empty = true;
    int m_runaways = 0; // lines passed over since the pattern was set
    Pcre2Pattern m_pattern;
};
