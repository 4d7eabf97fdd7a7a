// The regular-expression search engine: Perl syntax through PCRE2, over the control's UTF-8 text.
// `^` and `$` match at every line; a replacement may name groups as \0-\9 or $0-$9 and hold \n,
// \t, \\ and \$.
#pragma once

#include "Pcre2Pattern.h"
#include "TSynEditSearchCustom.h"

class TSynEditRegexSearch : public TSynEditSearchCustom
{
public:
    void setPattern(const QByteArray &pattern, bool matchCase) override;
    bool findNext(const char *text, size_t length, size_t from, unsigned flags,
                  SearchMatch &match) override;
    QByteArray replacement(const QByteArray &replaceText, const char *text,
                           const SearchMatch &match, const QByteArray &lineBreak) const override;

private:
    bool m_empty = true;
    Pcre2Pattern m_pattern;
};
