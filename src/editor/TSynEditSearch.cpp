// The plain search engine.
#include "TSynEditSearch.h"

#include "ReplacementText.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>

void TSynEditSearch::setPattern(const QByteArray &pattern, bool matchCase)
{
    m_pattern = pattern;
    m_matchCase = matchCase;
    if (!matchCase && !pattern.isEmpty())
        m_folding.compile(pattern, PCRE2_LITERAL | PCRE2_CASELESS);
}

bool TSynEditSearch::findNext(const char *text, size_t length, size_t from, unsigned flags,
                              SearchMatch &match)
{
    if (m_pattern.isEmpty())
        return false;
    if (!m_matchCase)
        return m_folding.match(text, length, from, flags, match);
    const size_t n = size_t(m_pattern.size());
    if (from > length || length - from < n)
        return false;
    // Both are UTF-8, so a byte match starts and ends on characters.
    const void *at = memmem(text + from, length - from, m_pattern.constData(), n);
    if (!at)
        return false;
    match.start = size_t(static_cast<const char *>(at) - text);
    match.end = match.start + n;
    return true;
}

QByteArray TSynEditSearch::replacement(const QByteArray &replaceText, const char *,
                                       const SearchMatch &, const QByteArray &lineBreak) const
{
    return ReplacementText::withLineBreaks(replaceText, lineBreak);
}
