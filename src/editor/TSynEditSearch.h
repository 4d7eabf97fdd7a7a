// The plain search engine: the search text as it is, letter case ignored unless asked for.
#pragma once

#include "AbstractSearchEngine.h"
#include "Pcre2Pattern.h"

class TSynEditSearch : public AbstractSearchEngine
{
public:
    void setPattern(const QByteArray &pattern, bool matchCase) override;
    bool findNext(const char *text, size_t length, size_t from, unsigned flags,
                  SearchMatch &match) override;
    // The replace text itself; its line breaks become `lineBreak`.
    QByteArray replacement(const QByteArray &replaceText, const char *text,
                           const SearchMatch &match, const QByteArray &lineBreak) const override;

private:
    QByteArray m_pattern;
    bool m_matchCase = false;
    size_t m_probe1 = 0;
    size_t m_probe2 = 0;
    // Without match case the text goes through PCRE2 as a literal, which folds ASCII and
    // full-width letters (and other cased scripts) and scans with SIMD.
    Pcre2Pattern m_folding;
};
