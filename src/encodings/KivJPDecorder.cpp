// The byte family of decoders: EUC-JP, ISO-2022-JP, UTF-5 and UTF-8 over one line loop.
#include "DecoderLoops.h"

#include <QIODevice>
#include <cstring>

using namespace DecoderTables;
using namespace DecoderLoops;

namespace {

// Writing display text, the byte family takes a CR or LF byte that ends a line in its fast runs
// too: CR LF is one break when the LF byte follows at once. A break at the end of the text, and a
// CR before anything that might still be a LF character (NextMayBeLf), are left to the line loop.
// Returns where the text goes on, or null to leave the break to the loop.
template <class NextMayBeLf>
inline const uint8_t *lineBreakAt(const uint8_t *p, const uint8_t *end, NextMayBeLf &&nextMayBeLf)
{
    const uint8_t *q = p + 1;
    if (q >= end)
        return nullptr;
    if (*p == '\r') {
        if (*q == '\n') {
            if (++q >= end)
                return nullptr;
        } else if (nextMayBeLf(*q)) {
            return nullptr;
        }
    }
    return q;
}

} // namespace

template <class D, class W>
ConvertingDecoder::RunEnd TKivJPDecorder::runLines(D &d, W &out, size_t Stop)
{
    auto c = out.begin();
    RunEnd result = RunEnd::Text;
    while (!d.Eof()) {
        if (d.Cursor >= Stop) {
            result = RunEnd::Stop;
            break;
        }
        c = d.fastRun(out, c, Stop);
        if (d.Eof())
            break;
        if (d.Cursor >= Stop) {
            result = RunEnd::Stop;
            break;
        }
        if (!d.m_final && d.stepExtent() > d.m_textEnd - d.Cursor) {
            result = RunEnd::Input;
            break;
        }
        SjisChar ch;
        d.CurrentChar(ch);
        d.Advance();
        if (ch.is('\r') || ch.is('\n')) {
            // CR LF is one break: look at the next character and step over it (with any escape
            // sequence before it) when it is LF.
            if (ch.is('\r') && !d.Eof()) {
                const auto saved = d.saveWalk();
                SjisChar next;
                d.CurrentChar(next);
                if (next.is('\n'))
                    d.Advance();
                else
                    d.restoreWalk(saved);
            }
            d.LineStart = d.Cursor;
            // The last line gets no break, so a break at the end makes no empty line.
            if (!d.Eof())
                out.breakLine(c);
            continue;
        }
        out.putChar(c, ch);
    }
    out.end(c);
    return result;
}

size_t TKivJPDecorder::textStartOf(const uint8_t *, size_t) const
{
    return 0;
}

void TKivJPDecorder::SetText(const uint8_t *Bytes, size_t Size)
{
    m_data = Bytes;
    TextStart = LineStart = Cursor = textStartOf(Bytes, Size);
    m_textEnd = Size;
    m_final = true;
}

void TKivJPDecorder::beginStream(QIODevice &Stream, size_t WindowSize)
{
    openWindow(Stream, WindowSize, true);
    // Where the text starts depends on its first three bytes.
    while (m_window.size < 3 && fillWindow(0)) {
    }
    m_data = m_window.bytes.get();
    TextStart = LineStart = Cursor = textStartOf(m_data, m_window.size);
    locateTextEnd();
}

void TKivJPDecorder::locateTextEnd()
{
    m_textEnd = m_window.size;
    m_final = m_window.atEnd;
}

void TKivJPDecorder::moreText()
{
    const size_t keep = Cursor;
    fillWindow(keep);
    m_data = m_window.bytes.get();
    Cursor -= keep;
    LineStart = TextStart = Cursor;
    locateTextEnd();
}

void TKivJPDecorder::CurrentChar(SjisChar &S) const
{
    S = single(m_data[Cursor]);
}

template <class W>
typename W::Cursor TKivJPDecorder::fastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const Utf8Entry *display = byteDisplay<W>();
    while (Cursor < Stop && !isBreak(m_data[Cursor]))
        putByte(Out, C, display, m_data[Cursor++]);
    return C;
}

// EUC-JP: A1-FE with any following byte is a JIS X 0208 pair, 8E A1-DF a half-width katakana,
// 8F with two bytes in A1-FE one JIS X 0212 character (its Shift-JIS form, or "?"); everything
// else passes through as a byte.
void TKivEUCJPDecorder::CurrentChar(SjisChar &S)
{
    const uint8_t b0 = m_data[Cursor];
    const bool hasNext = Cursor + 1 < m_textEnd && m_data[Cursor + 1] != 0;
    if (b0 >= 0xA1 && b0 <= 0xFE && hasNext) {
        S = jisToSjis(b0 & 0x7F, m_data[Cursor + 1] & 0x7F);
        ++Cursor;
    } else if (b0 == 0x8E && hasNext && m_data[Cursor + 1] >= 0xA1 && m_data[Cursor + 1] <= 0xDF) {
        S = single(m_data[Cursor + 1]);
        ++Cursor;
    } else if (b0 == 0x8F && Cursor + 2 < m_textEnd && isEucByte(m_data[Cursor + 1])
               && isEucByte(m_data[Cursor + 2])) {
        S = fromUnicode(
            jisX0212Char(CodePages::jisX0212ToUnicode(), m_data[Cursor + 1], m_data[Cursor + 2]));
        Cursor += 2;
    } else {
        S = single(b0);
    }
}

// Only a CR or LF byte on its own can end a line in EUC-JP.
template <class W>
typename W::Cursor TKivEUCJPDecorder::fastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const uint16_t *table = jisTable();
    const Utf8Entry *pairs = jisDisplay<W>();
    const Utf8Entry *bytes = byteDisplay<W>();
    const uint8_t *p = m_data + Cursor;
    const uint8_t *const end = m_data + m_textEnd;
    const uint8_t *const stop = m_data + Stop;
    while (p < stop) {
        const uint8_t b = *p;
        if (b < 0x80) {
            if (isBreak(b)) {
                if constexpr (W::kDisplay) {
                    if (const uint8_t *q = lineBreakAt(p, end, [](uint8_t) { return false; })) {
                        Out.breakLine(C);
                        p = q;
                        continue;
                    }
                }
                break;
            }
            putByte(Out, C, bytes, b);
            ++p;
        } else if (b >= 0xA1 && b <= 0xFE && p + 1 < end && p[1] != 0) {
            putJisPair(Out, C, pairs, table, b & 0x7F, p[1] & 0x7F);
            p += 2;
            // Kanji and kana come in runs of pairs.
            while (p < stop && end - p >= 2 && p[0] >= 0xA1 && p[0] <= 0xFE && p[1] != 0) {
                putJisPair(Out, C, pairs, table, p[0] & 0x7F, p[1] & 0x7F);
                p += 2;
            }
        } else if (b == 0x8E && p + 1 < end && p[1] >= 0xA1 && p[1] <= 0xDF) {
            putByte(Out, C, bytes, p[1]);
            p += 2;
        } else if (b == 0x8F && end - p >= 3 && isEucByte(p[1]) && isEucByte(p[2])) {
            // Rare: the tables are looked up here, not before the loop.
            putUnicode(Out, C, unicodeDisplay<W>(), uniToSjisTable(),
                       jisX0212Char(CodePages::jisX0212ToUnicode(), p[1], p[2]));
            p += 3;
        } else {
            putByte(Out, C, bytes, b);
            ++p;
        }
    }
    Cursor = size_t(p - m_data);
    return C;
}

// ISO-2022-JP: ESC x y switches to double-byte mode when x is "$", else to single-byte mode. A
// zero byte is a character in either mode; an escape sequence or pair it cuts short stays as its
// bytes.
void TKivJISDecorder::CurrentChar(SjisChar &S)
{
    S = SjisChar();
    while (Cursor < m_textEnd && m_data[Cursor] == 0x1B) {
        if (m_textEnd - Cursor < 3) {
            // An escape sequence cut short ends the text.
            Cursor = m_textEnd;
            return;
        }
        if (m_data[Cursor + 1] == 0 || m_data[Cursor + 2] == 0) {
            S = single(0x1B);
            return;
        }
        DoubleByte = m_data[Cursor + 1] == '$';
        Cursor += 3;
    }
    if (Cursor >= m_textEnd)
        return;
    const uint8_t b0 = m_data[Cursor];
    if (!DoubleByte || b0 == 0) {
        S = single(b0);
    } else if (Cursor + 1 < m_textEnd) {
        if (m_data[Cursor + 1] == 0) {
            S = single(b0);
            return;
        }
        S = jisToSjis(b0, m_data[Cursor + 1]);
        ++Cursor;
    }
    // A lone byte in double-byte mode at the end of the text is no character.
}

// Escape sequences, pairs and single bytes other than CR and LF; a cut-short escape sequence and
// a lone last byte in double-byte mode are left to CurrentChar.
template <class W>
typename W::Cursor TKivJISDecorder::fastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const uint16_t *table = jisTable();
    const Utf8Entry *pairs = jisDisplay<W>();
    const Utf8Entry *bytes = byteDisplay<W>();
    const uint8_t *p = m_data + Cursor;
    const uint8_t *const end = m_data + m_textEnd;
    const uint8_t *const stop = m_data + Stop;
    bool doubleByte = DoubleByte;
    while (p < stop) {
        const uint8_t b = *p;
        if (b == 0x1B) {
            if (end - p < 3 || p[1] == 0 || p[2] == 0)
                break;
            doubleByte = p[1] == '$';
            p += 3;
        } else if (!doubleByte) {
            if (isBreak(b)) {
                // An escape sequence may come between CR and LF.
                if constexpr (W::kDisplay) {
                    if (const uint8_t *q
                        = lineBreakAt(p, end, [](uint8_t next) { return next == 0x1B; })) {
                        Out.breakLine(C);
                        p = q;
                        continue;
                    }
                }
                break;
            }
            putByte(Out, C, bytes, b);
            ++p;
        } else {
            if (p + 1 >= end || b == 0 || p[1] == 0)
                break;
            putJisPair(Out, C, pairs, table, b, p[1]);
            p += 2;
        }
    }
    DoubleByte = doubleByte;
    Cursor = size_t(p - m_data);
    return C;
}

// A step reads the escape sequences before a character and the character, and after a CR the
// escape sequences before the next character and that character.
size_t TKivJISDecorder::stepExtent() const
{
    size_t i = Cursor;
    bool doubleByte = DoubleByte;
    auto skipEscapes = [&] {
        while (i < m_textEnd && m_data[i] == 0x1B) {
            if (m_textEnd - i < 3)
                return false;
            if (m_data[i + 1] == 0 || m_data[i + 2] == 0)
                break; // the escape byte is a character of its own
            doubleByte = m_data[i + 1] == '$';
            i += 3;
        }
        return i < m_textEnd;
    };
    if (!skipEscapes())
        return SIZE_MAX;
    const bool cr = !doubleByte && m_data[i] == '\r';
    i += doubleByte ? 2 : 1;
    if (cr && (i >= m_textEnd || !skipEscapes()))
        return SIZE_MAX;
    if (cr)
        i += 2;
    return i > m_textEnd ? SIZE_MAX : i - Cursor;
}

void TKivJISDecorder::SetText(const uint8_t *Bytes, size_t Size)
{
    DoubleByte = false;
    TKivJPDecorder::SetText(Bytes, Size);
}

void TKivJISDecorder::beginStream(QIODevice &Stream, size_t WindowSize)
{
    DoubleByte = false;
    TKivJPDecorder::beginStream(Stream, WindowSize);
}

// UTF-5: a lead digit G-V followed by digits below G; the value is read as hexadecimal.
namespace {
inline uint32_t utf5Value(const uint8_t *p, const uint8_t *end, const uint8_t *&next)
{
    if (*p == 0) {
        // A zero byte is a character of its own.
        next = p + 1;
        return 0;
    }
    uint32_t value = uint32_t(*p) - 0x47;
    const uint8_t *q = p + 1;
    for (; q < end && *q != 0 && *q < 0x47; ++q) {
        const uint8_t d = *q;
        value = value * 16 + ((d >= '0' && d <= '9') ? uint32_t(d - '0') : uint32_t(d) - 0x37);
    }
    next = q;
    return value & 0xFFFF;
}
} // namespace

void TKivUTF5Decorder::CurrentChar(SjisChar &S) const
{
    const uint8_t *next = nullptr;
    S = fromUnicode(utf5Value(m_data + Cursor, m_data + m_textEnd, next));
}

void TKivUTF5Decorder::Advance()
{
    if (m_data[Cursor++] == 0)
        return;
    while (Cursor < m_textEnd && m_data[Cursor] != 0 && m_data[Cursor] < 0x47)
        ++Cursor;
}

template <class W>
typename W::Cursor TKivUTF5Decorder::fastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const uint16_t *table = uniToSjisTable();
    const Utf8Entry *display = unicodeDisplay<W>();
    const uint8_t *p = m_data + Cursor;
    const uint8_t *const end = m_data + m_textEnd;
    const uint8_t *const stop = m_data + Stop;
    while (p < stop) {
        const uint8_t *next = nullptr;
        const uint32_t value = utf5Value(p, end, next);
        // Digits that run to the end of the window may go on after it.
        if (next == end && !m_final)
            break;
        if (isBreak(value))
            break;
        putUnicode(Out, C, display, table, value);
        p = next;
    }
    Cursor = size_t(p - m_data);
    return C;
}

// A step reads a character's digits, and after a CR the next character's.
size_t TKivUTF5Decorder::stepExtent() const
{
    size_t i = Cursor + 1;
    while (i < m_textEnd && m_data[i] != 0 && m_data[i] < 0x47)
        ++i;
    if (i >= m_textEnd)
        return SIZE_MAX;
    size_t j = i + 1;
    while (j < m_textEnd && m_data[j] != 0 && m_data[j] < 0x47)
        ++j;
    if (j >= m_textEnd)
        return SIZE_MAX;
    return j - Cursor;
}

// UTF-8: a mark (EF BB BF) at the start is skipped.
size_t TKivUTF8Decorder::textStartOf(const uint8_t *Bytes, size_t Size) const
{
    return Size >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF ? 3 : 0;
}

namespace {
// The number of bytes after a UTF-8 lead byte; 0 for a byte that starts no sequence.
inline size_t utf8Tail(uint8_t b0)
{
    return b0 < 0xC0 ? 0 : b0 < 0xE0 ? 1 : b0 < 0xF0 ? 2 : b0 < 0xF8 ? 3 : 0;
}
inline bool isContinuation(uint8_t b)
{
    return (b & 0xC0) == 0x80;
}
inline uint32_t utf8Value(const uint8_t *p, size_t tail)
{
    if (tail == 1)
        return uint32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    return uint32_t(p[0] & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
}
} // namespace

// A byte that is no part of a sequence (a continuation byte on its own, F8-FF, a lead byte whose
// sequence is cut short or broken by a byte that is no continuation) stays as that byte, so that
// a Shift-JIS save writes it back; the byte after it starts the next character.
void TKivUTF8Decorder::CurrentChar(SjisChar &S)
{
    const uint8_t b0 = m_data[Cursor];
    S = single(b0);
    if (b0 < 0x80)
        return;
    const size_t tail = utf8Tail(b0);
    if (tail == 0 || m_textEnd - Cursor <= tail)
        return;
    for (size_t i = 1; i <= tail; ++i)
        if (!isContinuation(m_data[Cursor + i]))
            return;
    // Beyond the BMP there is no Shift-JIS form.
    S = tail == 3 ? single('?') : fromUnicode(utf8Value(m_data + Cursor, tail));
    Cursor += tail;
}

template <class W>
typename W::Cursor TKivUTF8Decorder::fastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const uint16_t *table = uniToSjisTable();
    const Utf8Entry *display = unicodeDisplay<W>();
    const uint8_t *p = m_data + Cursor;
    const uint8_t *const end = m_data + m_textEnd;
    const uint8_t *const stop = m_data + Stop;
    while (p < stop) {
        const uint8_t b = *p;
        if (b >= 0xE0 && b < 0xF0) {
            // The common case in Japanese text: a three-byte character.
            if (end - p <= 2)
                break; // cut short: left to CurrentChar
            if (((p[1] ^ 0x80) | (p[2] ^ 0x80)) >= 0x40) {
                putByte(Out, C, byteDisplay<W>(), b); // broken: the lead byte stays
                ++p;
                continue;
            }
            const uint32_t value = utf8Value(p, 2);
            if (value <= '\r' && isBreak(value))
                break; // an overlong CR or LF still ends the line
            putUnicode(Out, C, display, table, value);
            p += 3;
        } else if (b < 0x80) {
            if (b <= '\r' && isBreak(b)) {
                // A LF after a CR may also be written in two or three bytes.
                if constexpr (W::kDisplay) {
                    if (const uint8_t *q
                        = lineBreakAt(p, end, [](uint8_t next) { return next >= 0x80; })) {
                        Out.breakLine(C);
                        p = q;
                        continue;
                    }
                }
                break;
            }
            putUnicode(Out, C, display, table, b);
            ++p;
        } else if (b < 0xC0 || b >= 0xF8) {
            putByte(Out, C, byteDisplay<W>(), b); // no sequence: the byte stays
            ++p;
        } else if (b < 0xE0) {
            if (end - p <= 1)
                break;
            if (!isContinuation(p[1])) {
                putByte(Out, C, byteDisplay<W>(), b);
                ++p;
                continue;
            }
            const uint32_t value = utf8Value(p, 1);
            if (value <= '\r' && isBreak(value))
                break;
            putUnicode(Out, C, display, table, value);
            p += 2;
        } else {
            if (end - p <= 3)
                break;
            if (!isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3])) {
                putByte(Out, C, byteDisplay<W>(), b);
                ++p;
                continue;
            }
            putByte(Out, C, byteDisplay<W>(), '?'); // beyond the BMP
            p += 4;
        }
    }
    Cursor = size_t(p - m_data);
    return C;
}

template class DecoderWalk<TKivJPDecorder, ConvertingDecoder>;
template class DecoderWalk<TKivEUCJPDecorder, TKivJPDecorder>;
template class DecoderWalk<TKivJISDecorder, TKivJPDecorder>;
template class DecoderWalk<TKivUTF5Decorder, TKivJPDecorder>;
template class DecoderWalk<TKivUTF8Decorder, TKivJPDecorder>;
