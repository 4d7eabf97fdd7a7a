// The regular-expression search engine.
#include "TSynEditRegexSearch.h"

#include "ReplacementText.h"

// pcre2.h needs this set before it is included; 8 selects the byte-wide functions, which suit
// UTF-8.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

void TSynEditRegexSearch::setPattern(const QByteArray &pattern, bool matchCase)
{
    // An empty pattern is not compiled; the flag keeps findNext from using whatever m_pattern held
    // before.
    m_empty = pattern.isEmpty();
    if (!m_empty)
        m_pattern.compile(pattern, matchCase ? 0 : PCRE2_CASELESS);
}

bool TSynEditRegexSearch::findNext(const char *text, size_t length, size_t from, unsigned flags,
                                   SearchMatch &match)
{
    return !m_empty && m_pattern.match(text, length, from, flags, match);
}

QByteArray TSynEditRegexSearch::replacement(const QByteArray &replaceText, const char *text,
                                            const SearchMatch &, const QByteArray &lineBreak) const
{
    // Groups come from m_pattern, not from the match passed in, so findNext must have matched in
    // this same text first. A group without a range adds nothing.
    return ReplacementText::expand(replaceText, lineBreak, [&](int n, QByteArray &out) {
        SearchMatch range;
        if (m_pattern.group(n, range))
            out.append(text + range.start, qsizetype(range.end - range.start));
    });
}
