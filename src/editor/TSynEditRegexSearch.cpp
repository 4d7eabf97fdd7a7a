// The regular-expression search engine.
#include "TSynEditRegexSearch.h"

#include "ReplacementText.h"

// pcre2.h needs this set before it is included; 8 selects the byte-wide functions, which suit
// UTF-8.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

void TSynEditRegexSearch::setPattern(const QByteArray &pattern, bool matchCase)
{
    m_empty = pattern.isEmpty();
    m_runaways = 0;
    if (!m_empty)
        m_pattern.compile(pattern, matchCase ? 0 : PCRE2_CASELESS);
}

bool TSynEditRegexSearch::findNext(const char *text, size_t length, size_t from, unsigned flags,
                                   SearchMatch &match)
{
    if (m_empty)
        return false;
    for (;;) {
        try {
            return m_pattern.match(text, length, from, flags, match);
        } catch (const SearchRunawayError &) {
        }
        // Somewhere after `from` one attempt gave up. Look line by line up to the line where it
        // did, then search on from the line after it as a whole again.
        size_t next = 0;
        try {
            return findLineByLine(text, length, from, flags, match);
        } catch (const SearchRunawayError &stop) {
            if (++m_runaways >= kRunawayLines)
                throw;
            next = stop.resumeAt;
        }
        if (next >= length)
            return false;
        from = next;
    }
}

namespace {
// The position after the line break that ends the line holding `pos`, or `length`.
size_t afterLine(const char *text, size_t pos, size_t length)
{
    while (pos < length && text[pos] != '\r' && text[pos] != '\n')
        ++pos;
    if (pos < length && text[pos] == '\r')
        ++pos;
    if (pos < length && text[pos] == '\n')
        ++pos;
    return pos;
}
} // namespace

bool TSynEditRegexSearch::findLineByLine(const char *text, size_t length, size_t from,
                                         unsigned flags, SearchMatch &match)
{
    for (size_t line = from; line < length || line == from;) {
        const size_t end = afterLine(text, line, length);
        // The text seen ends after this line's break: the end of the view is no end of a line.
        const unsigned lineFlags = end < length ? flags | NotEol : flags;
        try {
            if (m_pattern.match(text, end, line, lineFlags, match)
                && (match.start < end || end == length))
                return true;
        } catch (SearchRunawayError &stop) {
            stop.resumeAt = end;
            throw;
        }
        if (end == line)
            break;
        line = end;
        flags &= ~unsigned(NotEmptyAtFrom);
    }
    return false;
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
