// One line of Shift-JIS text being edited.
#include "SjisLine.h"

#include "CodePages.h"

namespace {

// Steps kept for undo; older ones are dropped.
constexpr size_t kMaxUndoSteps = 100;

// The bytes 7F and 80-9F fail, so typedBytes drops a single-byte code in that range.
bool isPrintableSingle(uint8_t b)
{
    return (b >= 0x20 && b <= 0x7E) || b >= 0xA0;
}

// Word classes for double-click and Ctrl+Left/Right: blanks, ASCII words, other single-byte
// signs, half-width katakana, double-byte characters.
int charClass(const QByteArray &text, int pos)
{
    const auto b = uint8_t(text[pos]);
    // Tested first, so a double-byte character is class 4 whatever its bytes are. A lead byte that
    // ends the text has no partner and falls through to class 2. The class numbers have no order:
    // wordStart and wordEnd only compare them for equality.
    if (CodePages::isSjisLeadByte(b) && pos + 1 < text.size())
        return 4;
    if (b == ' ')
        return 0;
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_')
        return 1;
    if (b >= 0xA1 && b <= 0xDF)
        return 3;
    return 2;
}

} // namespace

QByteArray SjisLine::typedBytes(QStringView text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is joined into one code point, so a character without a Shift-JIS form
        // gives one "?" instead of two; the extra step of i passes the low half.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (CodePages::isEscapeChar(c)) {
            // A byte of our own text that is no character: kept as it was copied.
            const auto b = uint8_t(c - CodePages::kEscapeBase);
            // Wider than isPrintableSingle: an escaped 85 hex is kept here, while the same value
            // as an ordinary code is dropped below.
            if (b >= 0x20 && b != 0x7F)
                out.append(char(b));
            continue;
        }
        const uint16_t code = CodePages::sjisCodeOf(c);
        if (code == CodePages::kNoSjis)
            out.append('?');
        else if (code >= 0x100) {
            // High byte first: the code 82A0 hex is appended as 82, then A0.
            out.append(char(code >> 8));
            out.append(char(code & 0xFF));
        } else if (isPrintableSingle(uint8_t(code)))
            out.append(char(code));
    }
    return out;
}

bool SjisLine::reset(const QByteArray &bytes)
{
    if (bytes == m_text)
        return false;
    m_text = bytes;
    m_caret = m_anchor = 0;
    m_undo.clear();
    m_redo.clear();
    m_typingOpen = false;
    return true;
}

// Unlike select and moveCaret, this leaves m_typingOpen alone, so typing that goes on where the
// last step ended can still merge with it.
void SjisLine::setAnchorAndCaret(int anchor, int caret)
{
    m_anchor = anchor;
    m_caret = caret;
}

// With the bytes 82 A0 41, select(1, 1) starts inside the first character: from stays 0 because
// the next boundary, 2, lies past 1, and to advances to 2, so both bytes are selected.
void SjisLine::select(int start, int length)
{
    const int size = int(m_text.size());
    const int end = qBound(0, start + qMax(0, length), size);
    // Widen to whole characters: the last boundary at or before start, the first at or after end.
    int from = 0;
    while (from < size && nextBoundary(from) <= start)
        from = nextBoundary(from);
    int to = from;
    while (to < end)
        to = nextBoundary(to);
    m_anchor = from;
    m_caret = to;
    m_typingOpen = false;
}

void SjisLine::selectAll()
{
    m_anchor = 0;
    m_caret = int(m_text.size());
    m_typingOpen = false;
}

// Bounds pos to the text but does not move it to a character boundary. Closing the typing step
// makes what is typed next a separate undo step.
void SjisLine::moveCaret(int pos, bool extend)
{
    m_caret = qBound(0, pos, int(m_text.size()));
    if (!extend)
        m_anchor = m_caret;
    m_typingOpen = false;
}

// Expects pos at the start of a character. A lead byte that ends the text counts as a character of
// one byte, so the result never passes the length.
int SjisLine::nextBoundary(int pos) const
{
    const int length = int(m_text.size());
    if (pos >= length)
        return length;
    if (CodePages::isSjisLeadByte(uint8_t(m_text[pos])) && pos + 1 < length)
        return pos + 2;
    return pos + 1;
}

int SjisLine::prevBoundary(int pos) const
{
    // Shift-JIS cannot be read backwards: a trail byte may look like a lead byte.
    int last = 0;
    // Walks from the start of the text and keeps the last boundary below pos; the loop does not
    // run for 0, which gives 0.
    for (int i = 0; i < pos; i = nextBoundary(i))
        last = i;
    return last;
}

int SjisLine::wordStart(int pos) const
{
    if (pos <= 0)
        return 0;
    // The character before pos sets the class, so a run of blanks is a word of its own: in "ab
    // cd", offset 4 goes back to 2, not to 0.
    const int kind = charClass(m_text, prevBoundary(pos));
    int start = pos;
    while (start > 0) {
        const int before = prevBoundary(start);
        if (charClass(m_text, before) != kind)
            break;
        start = before;
    }
    return start;
}

int SjisLine::wordEnd(int pos) const
{
    const int length = int(m_text.size());
    if (pos >= length)
        return length;
    const int kind = charClass(m_text, pos);
    int end = pos;
    while (end < length && charClass(m_text, end) == kind)
        end = nextBoundary(end);
    return end;
}

bool SjisLine::replace(int from, int to, const QByteArray &bytes, bool typing)
{
    const QByteArray removed = m_text.mid(from, to - from);
    if (removed.isEmpty() && bytes.isEmpty())
        return false;
    // Typing "a" at 0 records a step with pos 0 and one inserted byte; "b" at 1 matches 0 + 1 and
    // joins it, so one undo removes both. A step that overwrote a selection can grow this way too,
    // but an edit that removes bytes itself opens a new step.
    const bool merge = typing && m_typingOpen && removed.isEmpty() && !m_undo.empty()
                       && m_undo.back().pos + m_undo.back().inserted.size() == from;
    if (merge) {
        m_undo.back().inserted += bytes;
    } else {
        // The caret and anchor are stored before they move, so undoing also brings back a
        // selection that was typed over.
        m_undo.push_back({from, removed, bytes, m_caret, m_anchor});
        if (m_undo.size() > kMaxUndoSteps)
            m_undo.erase(m_undo.begin());
    }
    // Redo steps hold offsets into the text as it was before this edit, so they cannot be kept.
    m_redo.clear();
    m_text.replace(from, to - from, bytes);
    m_caret = m_anchor = from + int(bytes.size());
    m_typingOpen = typing;
    return true;
}

// The offsets fit only the text as the step left it (or found it, for redo), so steps must be
// taken strictly from the end of their stacks.
void SjisLine::applyStep(const UndoStep &step, bool undo)
{
    if (undo) {
        m_text.replace(step.pos, step.inserted.size(), step.removed);
        m_caret = step.caretBefore;
        m_anchor = step.anchorBefore;
    } else {
        m_text.replace(step.pos, step.removed.size(), step.inserted);
        m_caret = m_anchor = step.pos + int(step.inserted.size());
    }
    m_typingOpen = false;
}

bool SjisLine::transferStep(std::vector<UndoStep> &from, std::vector<UndoStep> &to, bool undo)
{
    if (from.empty())
        return false;
    const UndoStep step = from.back();
    from.pop_back();
    to.push_back(step);
    applyStep(step, undo);
    return true;
}

bool SjisLine::undo()
{
    return transferStep(m_undo, m_redo, true);
}

bool SjisLine::redo()
{
    return transferStep(m_redo, m_undo, false);
}
