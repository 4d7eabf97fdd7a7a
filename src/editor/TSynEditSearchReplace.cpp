// The editing control's search and replace: runs the search engine over the control's own UTF-8
// buffer (no copy), selects matches, and replaces them as one step of undo. A run of replace-all
// finds its matches in the text as it was and puts the new text in a few MB at a time.
#include "TSynEdit.h"

#include "CodePages.h"

#include <QScopeGuard>
#include <algorithm>
#include <deque>

struct TSynEdit::SearchScope
{
    const char *text = nullptr;
    size_t start = 0;
    size_t end = 0;
    size_t length = 0; // of the whole document
    bool wholeWord = false;
};

namespace {

constexpr size_t kFirstBackwardChunk = 64 * 1024;
// Replace-all puts the new text in about this much at a time.
constexpr qsizetype kReplaceChunk = 4 << 20;
constexpr qsizetype kCutSpacing = 64 * 1024;
// More than the search ever looks back from where it starts: the engine's longest look-behind
// is 65535 characters, of at most 4 bytes each.
constexpr size_t kLookBehind = 1 << 20;

bool isAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The position after the character at `pos` (a CR LF pair is one), at most `limit`.
size_t nextChar(const char *text, size_t pos, size_t limit)
{
    if (pos >= limit)
        return limit;
    if (text[pos] == '\r' && pos + 1 < limit && text[pos + 1] == '\n')
        return pos + 2;
    size_t p = pos + 1;
    while (p < limit && (uint8_t(text[p]) & 0xC0) == 0x80)
        ++p;
    return p;
}

// The engine's flags for a search that sees the text up to `end`.
unsigned endFlags(const char *text, size_t end, size_t length)
{
    const bool lineGoesOn = end < length && text[end] != '\r' && text[end] != '\n';
    return lineGoesOn ? unsigned(AbstractSearchEngine::NotEol) : 0u;
}

} // namespace

QByteArray TSynEdit::lineBreakBytes() const
{
    switch (LineBreak()) {
    case LineBreakKind::LF: return QByteArrayLiteral("\n");
    case LineBreakKind::CR: return QByteArrayLiteral("\r");
    default: return QByteArrayLiteral("\r\n");
    }
}

// The whole-word rule of the file search: the characters either side of the match are not ASCII
// letters or digits (a double-byte character is a delimiter). In UTF-8 an ASCII byte is always a
// character of its own, so looking at single bytes is enough.
bool TSynEdit::acceptMatch(const char *Text, const SearchMatch &Match, bool WholeWord) const
{
    if (!WholeWord)
        return true;
    if (Match.empty())
        return false;
    if (Match.start > 0 && isAsciiAlnum(Text[Match.start - 1]))
        return false;
    return Match.end >= size_t(m_sci.length()) || !isAsciiAlnum(Text[Match.end]);
}

bool TSynEdit::findInScope(const SearchScope &Scope, size_t From, bool Backwards,
                           bool NotEmptyAtFrom, SearchMatch &Match)
{
    const char *text = Scope.text;
    if (!Backwards) {
        const unsigned flags = endFlags(text, Scope.end, Scope.length);
        unsigned extra = NotEmptyAtFrom ? unsigned(AbstractSearchEngine::NotEmptyAtFrom) : 0u;
        for (size_t pos = From; pos <= Scope.end;) {
            if (!m_searchEngine->findNext(text, Scope.end, pos, flags | extra, Match))
                return false;
            if (acceptMatch(text, Match, Scope.wholeWord))
                return true;
            if (Match.start >= Scope.end)
                return false;
            pos = nextChar(text, Match.start, Scope.end);
            extra = 0;
        }
        return false;
    }

    // Backwards: the text ends at `From`; the last match there, looked for in growing stretches
    // before it so that a match near the caret is found without reading the whole document.
    const size_t limit = From;
    const unsigned flags = endFlags(text, limit, Scope.length);
    size_t upper = limit; // matches must start before this
    size_t chunk = kFirstBackwardChunk;
    for (;;) {
        size_t chunkStart = Scope.start;
        if (upper - Scope.start > chunk) {
            chunkStart = upper - chunk;
            while (chunkStart > Scope.start && text[chunkStart - 1] != '\n')
                --chunkStart;
        }
        bool have = false;
        SearchMatch m;
        for (size_t pos = chunkStart; pos < upper;) {
            if (!m_searchEngine->findNext(text, limit, pos, flags, m) || m.start >= upper)
                break;
            if (acceptMatch(text, m, Scope.wholeWord)) {
                Match = m;
                have = true;
            }
            pos = m.empty() || !acceptMatch(text, m, Scope.wholeWord)
                      ? nextChar(text, m.start, limit)
                      : m.end;
        }
        if (have)
            return true;
        if (chunkStart <= Scope.start)
            return false;
        upper = chunkStart;
        chunk *= 2;
    }
}

int TSynEdit::replaceRemaining(const SearchScope &Scope, size_t From, size_t To,
                               const QByteArray &ReplaceText, long &CaretAfter)
{
    // Every match is found in the text as it was before the pass, as if the new text were
    // built in one piece; it is put in a few MB at a time so that the whole new stretch is never
    // held besides the document. Positions below are those of the text before the pass. The part
    // not yet replaced lies whole after the control's gap, so reading it moves nothing; `text`
    // shows it from `viewAt` on (the whole document until the first edit).
    const unsigned flags = endFlags(Scope.text, To, Scope.length);
    const QByteArray lineBreak = lineBreakBytes();
    const char *text = Scope.text;
    size_t viewAt = 0;
    long delta = 0; // how far the edits so far moved the text after them
    QByteArray out; // the new text of [outAt, copied)
    size_t outAt = 0;
    size_t copied = 0;
    // Places where `out` may be cut: an end of what it covers, with its size there.
    struct Cut
    {
        size_t at;
        qsizetype size;
    };
    std::deque<Cut> cuts;
    int count = 0;

    auto put = [&](size_t upTo, qsizetype size) {
        m_sci.setTargetRange(long(outAt) + delta, long(upTo) + delta);
        m_sci.replaceTarget(long(size), out.constData());
        delta += long(size) - long(upTo - outAt);
        out.remove(0, size);
        outAt = viewAt = upTo;
        const long rest = long(viewAt) + delta;
        text = m_sci.rangePointer(rest, long(m_sci.length()) - rest);
    };
    // A text position in the view, and back.
    auto in = [&](size_t at) { return at - viewAt; };
    auto isWord = [&](size_t at) { return isAsciiAlnum(text[in(at)]); };

    SearchMatch m;
    for (size_t pos = From; pos <= To;) {
        if (!m_searchEngine->findNext(text, in(To), in(pos), flags, m))
            break;
        m.start += viewAt;
        m.end += viewAt;
        const bool accepted = !Scope.wholeWord
                              || (!m.empty() && !(m.start > 0 && isWord(m.start - 1))
                                  && (m.end >= Scope.length || !isWord(m.end)));
        if (!accepted) {
            if (m.start >= To)
                break;
            pos = viewAt + nextChar(text, in(m.start), in(To));
            continue;
        }
        if (count++ == 0)
            outAt = copied = m.start;
        out.append(text + in(copied), qsizetype(m.start - copied));
        SearchMatch local{in(m.start), in(m.end)};
        out += m_searchEngine->replacement(ReplaceText, text, local, lineBreak);
        copied = m.end;
        if (!m.empty()) {
            pos = m.end;
        } else {
            if (m.start >= To)
                break;
            pos = copied = viewAt + nextChar(text, in(m.start), in(To));
            out.append(text + in(m.start), qsizetype(pos - m.start));
        }
        if (cuts.empty() || out.size() - cuts.back().size >= kCutSpacing)
            cuts.push_back({copied, out.size()});
        // Put in what is done, all but the last stretch before `pos`: the search may still
        // look back into it (look-behind, word boundaries) and must find it as it was.
        if (out.size() >= kReplaceChunk) {
            qsizetype done = 0;
            size_t upTo = outAt;
            while (!cuts.empty() && cuts.front().at + kLookBehind <= pos) {
                upTo = cuts.front().at;
                done = cuts.front().size;
                cuts.pop_front();
            }
            if (upTo > outAt) {
                put(upTo, done);
                for (Cut &cut : cuts)
                    cut.size -= done;
            }
        }
    }
    if (count == 0)
        return 0;
    put(copied, out.size());
    CaretAfter = long(copied) + delta;
    return count;
}

int TSynEdit::searchReplace(const QString &Search, const QString &Replace,
                            TSynSearchOptions Options)
{
    if (!m_searchEngine || Search.isEmpty())
        return 0;
    m_searchEngine->setPattern(Search.toUtf8(), Options.testFlag(SearchOption::MatchCase));
    const bool backwards = Options.testFlag(SearchOption::Backwards);
    const bool replace = Options.testFlag(SearchOption::Replace) && !isReadOnly();

    SearchScope scope;
    scope.text = m_sci.characterPointer();
    scope.length = size_t(m_sci.length());
    scope.end = scope.length;
    scope.wholeWord = Options.testFlag(SearchOption::WholeWord);
    const size_t selStart = size_t(m_sci.selectionStart());
    const size_t selEnd = size_t(m_sci.selectionEnd());
    const bool inSelection = Options.testFlag(SearchOption::SelectedOnly) && selStart < selEnd;
    if (inSelection) {
        scope.start = selStart;
        scope.end = selEnd;
    }
    size_t pos;
    if (inSelection || Options.testFlag(SearchOption::EntireScope))
        pos = backwards ? scope.end : scope.start;
    else
        pos = backwards ? selStart : selEnd;

    auto show = [this, backwards](const SearchMatch &m) {
        if (backwards)
            m_sci.setSel(long(m.end), long(m.start));
        else
            m_sci.setSel(long(m.start), long(m.end));
        m_sci.ensureVisibleEnforcePolicy(m_sci.lineFromPosition(long(m.start)));
        m_sci.scrollCaret();
    };

    SearchMatch m;
    if (!replace) {
        // Finding again from the caret: an empty match found there last time must not be found
        // again.
        const bool fromCaret = !inSelection && !Options.testFlag(SearchOption::EntireScope);
        if (!findInScope(scope, pos, backwards, fromCaret, m))
            return 0;
        show(m);
        return 1;
    }

    const QByteArray replaceText = Lines()->FilterIncoming(Replace).toUtf8();
    const QByteArray lineBreak = lineBreakBytes();
    const bool all = Options.testFlag(SearchOption::ReplaceAll);
    bool prompt = Options.testFlag(SearchOption::Prompt) && m_onReplaceText;
    int found = 0;
    long caretAfter = -1;
    m_sci.beginUndoAction();
    const auto endUndo = qScopeGuard([this] { m_sci.endUndoAction(); });
    for (;;) {
        if (all && !prompt) {
            found += replaceRemaining(scope, backwards ? scope.start : pos,
                                      backwards ? pos : scope.end, replaceText, caretAfter);
            break;
        }
        if (!findInScope(scope, pos, backwards, false, m))
            break;
        ++found;
        TSynReplaceAction action = TSynReplaceAction::raReplace;
        if (prompt) {
            show(m);
            const BufferCoord at = bufferCoordOf(long(m.start));
            action = m_onReplaceText(Search, Replace, at.Line, at.Char);
            scope.text = m_sci.characterPointer();
        }
        if (action == TSynReplaceAction::raCancel)
            break;
        if (action == TSynReplaceAction::raReplaceAll) {
            // This match and every one after it, without asking.
            --found;
            found += replaceRemaining(scope, backwards ? scope.start : m.start,
                                      backwards ? m.end : scope.end, replaceText, caretAfter);
            break;
        }
        if (action == TSynReplaceAction::raSkip) {
            pos = backwards   ? m.start
                  : m.empty() ? nextChar(scope.text, m.start, scope.end)
                              : m.end;
            if (!backwards && m.empty() && m.start >= scope.end)
                break;
            continue;
        }
        const QByteArray replacement
            = m_searchEngine->replacement(replaceText, scope.text, m, lineBreak);
        m_sci.setTargetRange(long(m.start), long(m.end));
        m_sci.replaceTarget(long(replacement.size()), replacement.constData());
        const long delta = long(replacement.size()) - long(m.end - m.start);
        scope.end = size_t(long(scope.end) + delta);
        scope.length = size_t(long(scope.length) + delta);
        scope.text = m_sci.characterPointer();
        const size_t after = m.start + size_t(replacement.size());
        caretAfter = backwards ? long(m.start) : long(after);
        if (!all)
            break;
        if (backwards) {
            pos = m.start;
        } else if (m.empty()) {
            if (after >= scope.end)
                break;
            pos = nextChar(scope.text, after, scope.end);
        } else {
            pos = after;
        }
    }
    if (caretAfter >= 0) {
        m_sci.setEmptySelection(caretAfter);
        m_sci.scrollCaret();
    }
    return found;
}
