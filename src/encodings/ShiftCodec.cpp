// Encodings with shift states, read token by token against their own writer.
#include "CodePages.h"
#include "FileCodecs_p.h"

#include <algorithm>
#include <cstring>

// Only the running shift state is forgotten: the style that learn has found and m_finalShift are
// kept outside it and stay.
void ShiftCodec::reset()
{
    m_state = State();
}

// Takes a raw byte through the state, so that a shift kept as raw bytes still changes the mode;
// decode and encode both call it, which keeps their states in step. Marking the state started also
// keeps SoSiCodec::write from putting its header after such bytes.
void ShiftCodec::writeRaw(State &S, uint8_t Byte) const
{
    S.started = true;
    if (S.rawCount == sizeof S.raw)
        S.rawCount = 0;
    S.raw[S.rawCount++] = Byte;
    parseRaw(S);
}

// Outside the plain runs, a token becomes a character only when write, from the same state, gives
// back exactly its bytes. Returns the number of bytes used: without Final an unfinished token is
// left over, and the caller must pass it in again in front of the next bytes.
size_t ShiftCodec::decode(const uint8_t *Data, size_t Size, bool Final, std::string &Out)
{
    State &s = m_state;
    size_t i = 0;
    std::string expected;
    while (i < Size) {
        i += plainRead(s, Data + i, Size - i, Out);
        if (i == Size)
            break;
        const Token t = token(s, Data + i, Size - i, Final);
        if (t.length == 0)
            return i; // the token goes on in the next bytes
        if (t.isChar) {
            // Tried on a copy, as `s` must be unchanged if the comparison fails.
            State after = s;
            expected.clear();
            write(after, t.c, expected);
            if (expected.size() == t.length
                && std::memcmp(expected.data(), Data + i, t.length) == 0) {
                // learn needs the state from before the token, hence its place ahead of `s =
                // after`. A match teaches something too: it marks the style as known, which
                // Iso2022JpCodec::plainRead waits for.
                learn(s, Data + i, t);
                appendUtf8(Out, t.c);
                s = after;
                i += t.length;
                continue;
            }
            // The writer might have chosen otherwise because it has not learnt this file's way
            // of shifting yet.
            learn(s, Data + i, t);
            // Say the file's first kanji designation is ESC $ @ while m_oldKanji is false: the
            // first try gave ESC $ B, learn set m_oldKanji, and this try gives the file's bytes.
            after = s;
            expected.clear();
            write(after, t.c, expected);
            if (expected.size() == t.length
                && std::memcmp(expected.data(), Data + i, t.length) == 0) {
                appendUtf8(Out, t.c);
                s = after;
                i += t.length;
                continue;
            }
        } else if (Final && i + t.length == Size && t.shiftLength == t.length) {
            // Shifts that end the text: the shift back the writer adds at the end, or not.
            State after = s;
            // Only when finish gives exactly these bytes are they left out of the text, for
            // finishEncoding to add again.
            expected.clear();
            finish(after, expected);
            if (expected.size() == t.length
                && std::memcmp(expected.data(), Data + i, t.length) == 0) {
                m_finalShift = true;
                s = after;
                return Size;
            }
        }
        // Kept as bytes: the first shift, or the token's bytes when it has none.
        const size_t keep = t.shiftLength ? t.firstShift : t.length;
        // Only the first shift goes, as the rest may match the writer once the mode is set. ESC $
        // ( B before a kanji is kept as four bytes, since the writer uses ESC $ B, and the pair
        // after it is then read as a character.
        for (size_t k = 0; k < keep; ++k) {
            appendEscape(Out, Data[i + k]);
            writeRaw(s, Data[i + k]);
        }
        i += keep;
    }
    if (Final) {
        // A text that ends shifted did not shift back: nor will its writer.
        State after = s;
        // If finish has nothing to add, the end of the file tells nothing about its habit and
        // m_finalShift keeps its value.
        expected.clear();
        finish(after, expected);
        if (!expected.empty())
            m_finalShift = false;
    }
    return Size;
}

// Returns how many characters were replaced by '?'. The shift state runs on in m_state between
// calls, so the pieces of a text must come in order, with finishEncoding after the last.
size_t ShiftCodec::encode(const char *Utf8, size_t Size, bool RawEscapes, std::string &Out)
{
    size_t unsavable = 0;
    const char *const end = Utf8 + Size;
    for (const char *p = Utf8; p < end;) {
        p += plainWrite(m_state, p, size_t(end - p), Out);
        if (p == end)
            break;
        char32_t c;
        p += readUtf8(p, end, c);
        if (CodePages::isEscapeChar(c)) {
            if (RawEscapes) {
                const uint8_t b = uint8_t(c - CodePages::kEscapeBase);
                Out.push_back(char(b));
                writeRaw(m_state, b);
                continue;
            }
            c = '?';
            ++unsavable;
        } else if (!canHold(c)) {
            c = '?';
            ++unsavable;
        }
        // A character ends any shift begun in raw bytes; parseRaw must not join bytes from both
        // sides of it.
        m_state.rawCount = 0;
        write(m_state, c, Out);
    }
    return unsavable;
}

void ShiftCodec::finishEncoding(std::string &Out)
{
    // With m_finalShift false, as decode leaves it for a file that ended shifted, the output ends
    // shifted too.
    if (m_finalShift)
        finish(m_state, Out);
}

// ---------------------------------------------------------------------------------------------
// ISO-2022-JP

namespace {

// Stored in State::mode, hence the fixed underlying type. Kanji and KanjiOld read the same table
// and differ only in their designation; these two and Supplement take pairs, the others single
// bytes.
enum JisMode : uint32_t { Ascii, Roman, Kana, Kanji, KanjiOld, Supplement };

// The designation at p: its length (0 for none) and the mode it selects.
size_t jisDesignation(const uint8_t *p, size_t n, JisMode &mode, bool &cut)
{
    // ESC ( B, ESC ( J, ESC ( I, ESC $ B, ESC $ @, ESC $ ( D and ESC $ ( B; cut: the bytes so
    // far begin one of them.
    cut = false;
    if (n == 0 || p[0] != 0x1B)
        return 0;
    // ESC alone, or with '(' or '$', may still grow into a designation; ESC before any other byte
    // cannot.
    if (n < 3) {
        cut = n == 1 || p[1] == '(' || p[1] == '$';
        return 0;
    }
    if (p[1] == '(') {
        switch (p[2]) {
        case 'B': mode = Ascii; return 3;
        case 'J': mode = Roman; return 3;
        case 'I': mode = Kana; return 3;
        }
        return 0;
    }
    if (p[1] != '$')
        return 0;
    if (p[2] == 'B' || p[2] == '@') {
        mode = p[2] == 'B' ? Kanji : KanjiOld;
        return 3;
    }
    if (p[2] != '(')
        return 0;
    if (n < 4) {
        cut = true;
        return 0;
    }
    if (p[3] == 'D' || p[3] == 'B') {
        // ESC $ ( B selects the same mode as ESC $ B, but designationBytes knows only the short
        // form, so the long one never matches the writer.
        mode = p[3] == 'D' ? Supplement : Kanji;
        return 4;
    }
    return 0;
}

const char *designationBytes(JisMode mode)
{
    switch (mode) {
    case Ascii: return "\x1B(B";
    case Roman: return "\x1B(J";
    case Kana: return "\x1B(I";
    case Kanji: return "\x1B$B";
    case KanjiOld: return "\x1B$@";
    case Supplement: return "\x1B$(D";
    }
    return "";
}

bool singleByteMode(uint32_t mode)
{
    return mode == Ascii || mode == Roman;
}

} // namespace

bool Iso2022JpCodec::canHold(char32_t C) const
{
    if (C == 0x1B || C == 0x0E || C == 0x0F)
        return false; // they would read as shifts
    if (C < 0x80 || (C >= 0xFF61 && C <= 0xFF9F))
        return true;
    // bytesOf has the first EUC-JP byte lowest, and 0 for no mapping. A first byte of 0x8E is the
    // prefix for kana, which write handles by their range alone.
    const uint32_t b = EucJpCodec::bytesOf(C);
    return b && (b & 0xFF) != 0x8E;
}

// Reads all designations before a character, and the character, as one token without changing S.
// Length 0 asks for more bytes; with Final whatever is there becomes the token, even if it is only
// shifts or half a pair.
ShiftCodec::Token Iso2022JpCodec::token(const State &S, const uint8_t *Data, size_t Size,
                                        bool Final) const
{
    Token t;
    JisMode mode = JisMode(S.mode);
    size_t i = 0;
    for (;;) {
        JisMode next;
        bool cut;
        const size_t length = jisDesignation(Data + i, Size - i, next, cut);
        if (cut && !Final)
            return t; // more bytes needed
        // With Final a cut designation comes here too, and its ESC is then read as a byte that is
        // no character.
        if (length == 0)
            break;
        if (i == 0)
            t.firstShift = length;
        mode = next;
        i += length;
    }
    t.shiftLength = i;
    if (i == Size) {
        if (!Final)
            return Token();
        t.length = i;
        return t;
    }
    const uint8_t b = Data[i];
    const bool doubleByte = mode == Kanji || mode == KanjiOld || mode == Supplement;
    // Control codes and space are single bytes even in a double-byte mode. A line feed in kanji
    // mode counts as a character here, but write would put a designation before it, so decode
    // keeps it as a raw byte.
    if (b < 0x21 || b >= 0x7F || !doubleByte) {
        t.length = i + 1;
        if (b == 0x1B || b >= 0x80)
            return t; // no character
        t.isChar = true;
        t.c = mode == Kana && b >= 0x21 && b <= 0x5F ? char32_t(0xFF61 + b - 0x21) : char32_t(b);
        return t;
    }
    if (i + 1 >= Size) {
        if (!Final)
            return Token();
        t.length = i + 1;
        return t;
    }
    t.length = i + 2;
    const char16_t c = mode == Supplement ? EucJpCodec::jis0212Char(b, Data[i + 1])
                                          : EucJpCodec::jis0208Char(b, Data[i + 1]);
    if (c) {
        t.isChar = true;
        t.c = c;
    }
    return t;
}

// Sets the one spelling that decode accepts as text: the current mode is kept where it can hold
// the character, otherwise the file's style is used. U+4E9C, B0 A1 in EUC-JP, becomes 30 21, after
// ESC $ B if the mode was Ascii and m_oldKanji is false.
void Iso2022JpCodec::write(State &S, char32_t C, std::string &Out) const
{
    S.started = true;
    S.rawCount = 0;
    JisMode want;
    uint8_t bytes[2];
    size_t n = 1;
    if (C < 0x80) {
        want = singleByteMode(S.mode) ? JisMode(S.mode) : (m_romanStyle ? Roman : Ascii);
        bytes[0] = uint8_t(C);
    } else if (C >= 0xFF61 && C <= 0xFF9F) {
        want = Kana;
        bytes[0] = uint8_t(C - 0xFF61 + 0x21);
    } else {
        const uint32_t b = EucJpCodec::bytesOf(C);
        if (!b || (b & 0xFF) == 0x8E) {
            write(S, '?', Out);
            return;
        }
        // 0x8F is EUC-JP's prefix for the supplementary set; the designation takes its place, and
        // the two bytes after it lose their high bit.
        if ((b & 0xFF) == 0x8F) {
            want = Supplement;
            bytes[0] = uint8_t((b >> 8) & 0x7F);
            bytes[1] = uint8_t((b >> 16) & 0x7F);
        } else {
            want = S.mode == Kanji || S.mode == KanjiOld ? JisMode(S.mode)
                                                         : (m_oldKanji ? KanjiOld : Kanji);
            bytes[0] = uint8_t(b & 0x7F);
            bytes[1] = uint8_t((b >> 8) & 0x7F);
        }
        n = 2;
    }
    if (want != S.mode) {
        Out += designationBytes(want);
        S.mode = want;
    }
    Out.append(reinterpret_cast<const char *>(bytes), n);
}

// The quick path of decode, without tokens and comparisons; it must accept nothing that write
// would spell differently. Returns the bytes used, and 0 simply sends decode on to token.
size_t Iso2022JpCodec::plainRead(State &S, const uint8_t *Data, size_t Size, std::string &Out) const
{
    // Tokens of one character each: single bytes in ASCII or JIS X 0201 Roman (any but ESC
    // and the upper half), kana in kana mode, and pairs in a double-byte mode that read as a
    // character written back as that pair; each may follow the one designation the writer
    // would put before it, when this file's way of designating its kind is known already.
    JisMode mode = JisMode(S.mode);
    size_t i = 0;
    char *w = Out.data() + Out.size();
    // Runs between shifts are often short: the pieces start small.
    for (size_t piece = 64; i < Size; piece = std::min(kPiece, 4 * piece)) {
        // At most three bytes of display text per byte (kana), and room for a last store.
        const size_t stop = std::min(Size, i + piece);
        w = makeRoom(Out, w, 3 * (stop - i) + 8);
        const size_t from = i;
        while (i < stop) {
            // `mode` and `i` move only once a whole character is read, so a break leaves its
            // designation in place for token.
            size_t at = i; // the token's character
            JisMode in = mode;
            if (Data[i] == 0x1B) {
                bool cut;
                const size_t length = jisDesignation(Data + i, Size - i, in, cut);
                if (!length || in == mode || i + length >= Size
                    || std::strlen(designationBytes(in)) != length)
                    break;
                // The writer designates so only for a character of that kind, and only in the
                // way the file is known to use.
                const bool single = singleByteMode(in);
                // write stays in Ascii or Roman, and in Kanji or KanjiOld, whichever is current,
                // so a change within a kind is refused. Kana and Supplement have one designation
                // each and need no learning.
                if (single ? !m_styleKnown[0] || singleByteMode(mode)
                                 || in != (m_romanStyle ? Roman : Ascii)
                           : (in == Kanji || in == KanjiOld)
                                 && (!m_styleKnown[1] || mode == Kanji || mode == KanjiOld
                                     || in != (m_oldKanji ? KanjiOld : Kanji)))
                    break;
                at = i + length;
            }
            const uint8_t b = Data[at];
            size_t end;
            if (in == Kanji || in == KanjiOld || in == Supplement) {
                if (b < 0x21 || b > 0x7E || at + 1 >= Size || Data[at + 1] < 0x21
                    || Data[at + 1] > 0x7E)
                    break;
                const uint32_t *utf8
                    = in == Supplement ? EucJpCodec::utf8Pairs0212() : EucJpCodec::utf8Pairs0208();
                // A row has 94 cells: the pair 30 21 is entry 15 * 94 + 0 = 1410. An entry holds
                // the UTF-8 bytes, first one lowest, and their number in the top byte; 0 is no
                // character.
                const uint32_t e = utf8[(b - 0x21) * 94 + (Data[at + 1] - 0x21)];
                if (!e)
                    break;
                w[0] = char(e);
                w[1] = char(e >> 8);
                w[2] = char(e >> 16);
                w += e >> 24;
                end = at + 2;
            } else if (in == Kana) {
                if (b < 0x21 || b > 0x5F)
                    break;
                w = putUtf8(w, char32_t(0xFF61 + b - 0x21));
                end = at + 1;
            } else {
                if (b == 0x1B || b >= 0x80)
                    break;
                *w++ = char(b);
                end = at + 1;
            }
            mode = in;
            i = end;
            // The rest of the run in this mode, in a loop of its own.
            if (mode == Kanji || mode == KanjiOld || mode == Supplement) {
                const uint32_t *utf8 = mode == Supplement ? EucJpCodec::utf8Pairs0212()
                                                          : EucJpCodec::utf8Pairs0208();
                while (i < stop && i + 1 < Size) {
                    // Unsigned, so a byte below 0x21 wraps to a huge number and the one test
                    // against 94 catches both ends.
                    const unsigned j1 = Data[i] - 0x21u, j2 = Data[i + 1] - 0x21u;
                    if (j1 >= 94 || j2 >= 94)
                        break;
                    const uint32_t e = utf8[j1 * 94 + j2];
                    if (!e)
                        break;
                    w[0] = char(e);
                    w[1] = char(e >> 8);
                    w[2] = char(e >> 16);
                    // Nearly all are three bytes: a length tested rather than added keeps the
                    // next store from waiting on this load.
                    w += e >> 24 == 3 ? 3 : e >> 24;
                    i += 2;
                }
            } else if (mode != Kana) {
                while (i < stop && Data[i] < 0x80 && Data[i] != 0x1B)
                    *w++ = char(Data[i++]);
            }
        }
        // Short of `stop`, the next token is one for the general path. Otherwise the run goes on
        // with a piece four times as large, up to kPiece.
        if (i < stop || i == from)
            break;
    }
    Out.resize(size_t(w - Out.data()));
    // When nothing was taken, the raw bytes collected so far must stay, as no character has come
    // after them.
    if (i) {
        S.mode = mode;
        S.started = true;
        S.rawCount = 0;
    }
    return i;
}

// The quick path of encode. It repeats the choices of write, so a change to one must be made in
// both, or text would be saved in another spelling than decode checked. Returns the bytes of
// display text used.
size_t Iso2022JpCodec::plainWrite(State &S, const char *Utf8, size_t Size, std::string &Out) const
{
    // Characters the encoding holds, written as write does; escape characters and the rest go
    // the general way.
    JisMode mode = JisMode(S.mode);
    const uint32_t *const eucBytes = EucJpCodec::bytesTable();
    const char *p = Utf8;
    const char *const end = Utf8 + Size;
    char *w = Out.data() + Out.size();
    for (size_t piece = 64; p < end; piece = std::min(kPiece, 4 * piece)) {
        // At most five bytes per byte of display text (a designation and ASCII), and room for
        // a last character.
        const char *const stop = p + std::min<size_t>(size_t(end - p), piece);
        w = makeRoom(Out, w, 5 * size_t(stop - p) + 16);
        const char *const from = p;
        while (p < stop) {
            const auto *u = reinterpret_cast<const uint8_t *>(p);
            char32_t c = u[0];
            size_t length = 1;
            // Tested against `end`, not `stop`: a character may run past the piece, which the
            // extra room allows for.
            if ((c & 0xF0) == 0xE0 && end - p >= 3 && (u[1] & 0xC0) == 0x80
                && (u[2] & 0xC0) == 0x80) {
                // Kana and kanji, read here as readUtf8 reads them.
                c = char32_t(c & 0x0F) << 12 | char32_t(u[1] & 0x3F) << 6 | (u[2] & 0x3F);
                length = 3;
            } else if (c >= 0x80) {
                length = readUtf8(p, end, c);
            }
            JisMode want;
            uint8_t bytes[2] = {0, 0};
            size_t n = 1;
            if (c < 0x80) {
                if (c == 0x1B || c == 0x0E || c == 0x0F)
                    break;
                want = singleByteMode(mode) ? mode : (m_romanStyle ? Roman : Ascii);
                bytes[0] = uint8_t(c);
            } else if (c >= 0xFF61 && c <= 0xFF9F) {
                want = Kana;
                bytes[0] = uint8_t(c - 0xFF61 + 0x21);
            } else {
                // Only codes below 0x10000 may index the table; the others and escape characters
                // end the run like unmapped ones.
                const uint32_t b = CodePages::isEscapeChar(c) || c >= 0x10000 ? 0 : eucBytes[c];
                if (!b || (b & 0xFF) == 0x8E)
                    break;
                if ((b & 0xFF) == 0x8F) {
                    want = Supplement;
                    bytes[0] = uint8_t((b >> 8) & 0x7F);
                    bytes[1] = uint8_t((b >> 16) & 0x7F);
                } else {
                    want = mode == Kanji || mode == KanjiOld ? mode
                                                             : (m_oldKanji ? KanjiOld : Kanji);
                    bytes[0] = uint8_t(b & 0x7F);
                    bytes[1] = uint8_t((b >> 8) & 0x7F);
                }
                n = 2;
            }
            if (want != mode) {
                const char *designation = designationBytes(want);
                const size_t k = std::strlen(designation);
                std::memcpy(w, designation, k);
                w += k;
                mode = want;
            }
            // Both bytes are stored but w moves by n, so the spare one is overwritten next or cut
            // off by the resize.
            w[0] = char(bytes[0]);
            w[1] = char(bytes[1]);
            w += n;
            p += length;
        }
        if (p < stop || p == from)
            break;
    }
    Out.resize(size_t(w - Out.data()));
    if (p != Utf8) {
        S.mode = mode;
        S.started = true;
        S.rawCount = 0;
    }
    return size_t(p - Utf8);
}

// Runs after each raw byte and looks for a designation that ends exactly at the newest one. With
// 1B 24 42 nothing happens until the third byte, which sets Kanji and empties the buffer.
void Iso2022JpCodec::parseRaw(State &S) const
{
    JisMode mode;
    bool cut;
    for (uint8_t start = 0; start < S.rawCount; ++start) {
        if (S.raw[start] != 0x1B)
            continue;
        const size_t length = jisDesignation(S.raw + start, S.rawCount - start, mode, cut);
        if (length && start + length == S.rawCount) {
            S.mode = mode;
            S.rawCount = 0;
            return;
        }
    }
}

// Roman counts as shifted back, just as Ascii does, so a text ending in either gets nothing.
void Iso2022JpCodec::finish(State &S, std::string &Out) const
{
    if (!singleByteMode(S.mode)) {
        const JisMode back = m_romanStyle ? Roman : Ascii;
        Out += designationBytes(back);
        S.mode = back;
    }
}

// Other must be an Iso2022JpCodec, as the cast does not check it. Only the style is copied, not
// the shift state.
void Iso2022JpCodec::learnFrom(const FileCodec &Other)
{
    const auto &other = static_cast<const Iso2022JpCodec &>(Other);
    m_finalShift = other.m_finalShift;
    m_romanStyle = other.m_romanStyle;
    m_oldKanji = other.m_oldKanji;
    m_styleKnown[0] = other.m_styleKnown[0];
    m_styleKnown[1] = other.m_styleKnown[1];
}

// The last designation before the character decides, as it sets the mode. Once a flag is set, the
// other form no longer changes the style: it fails decode's comparison and is kept as raw bytes.
void Iso2022JpCodec::learn(const State &S, const uint8_t *Data, const Token &T)
{
    // The first designation a file uses for each kind of character is its way of writing it.
    if (T.shiftLength == 0)
        return;
    JisMode mode = JisMode(S.mode);
    bool cut;
    size_t i = 0;
    while (i < T.shiftLength) {
        const size_t length = jisDesignation(Data + i, T.shiftLength - i, mode, cut);
        if (!length)
            break;
        i += length;
    }
    if ((mode == Ascii || mode == Roman) && !m_styleKnown[0]) {
        m_styleKnown[0] = true;
        m_romanStyle = mode == Roman;
    } else if ((mode == Kanji || mode == KanjiOld) && !m_styleKnown[1]) {
        m_styleKnown[1] = true;
        m_oldKanji = mode == KanjiOld;
    }
}

// ---------------------------------------------------------------------------------------------
// ISO-2022-KR and HZ

namespace {
constexpr char kKrHeader[] = "\x1B$)C";
// A bit of State::extra: the last raw byte was a '~' still waiting for its second half.
constexpr uint32_t kPendingTilde = 1;
} // namespace

SoSiCodec::SoSiCodec(Kind K)
    : m_kind(K)
    , m_table(K == Kind::Iso2022Kr ? "EUC-KR" : "EUC-CN")
{}

bool SoSiCodec::valid() const
{
    return m_table.valid();
}

uint16_t SoSiCodec::pairOf(char32_t C) const
{
    // U+AC00 is B0 A1 in EUC-KR: the entry has 2 in its top byte and A1B0 in its low half, and the
    // result is 0x3021. Bytes outside A1-FE are refused, as token reads pairs only from 21-7E.
    const uint32_t b = C < 0x10000 ? m_table.tables().bytes[C] : 0;
    const uint8_t b1 = uint8_t(b), b2 = uint8_t(b >> 8);
    if (b >> 24 != 2 || b1 < 0xA1 || b1 > 0xFE || b2 < 0xA1 || b2 > 0xFE)
        return 0;
    return uint16_t((b1 & 0x7F) << 8 | (b2 & 0x7F));
}

char16_t SoSiCodec::pairChar(uint8_t B1, uint8_t B2) const
{
    // The way back from pairOf: 30 21 gets its high bits again and is looked up at 0xB0A1.
    const TableCodec::Tables &t = m_table.tables();
    if (B1 < 0x21 || B1 > 0x7E || B2 < 0x21 || B2 > 0x7E || t.pair.empty())
        return 0;
    return t.pair[size_t((B1 | 0x80) << 8 | (B2 | 0x80))];
}

bool SoSiCodec::canHold(char32_t C) const
{
    if (C == 0x0E || C == 0x0F || C == 0x1B)
        return false;
    return C < 0x80 || pairOf(C) != 0;
}

ShiftCodec::Token SoSiCodec::token(const State &S, const uint8_t *Data, size_t Size,
                                   bool Final) const
{
    Token t;
    uint32_t mode = S.mode;
    size_t i = 0;
    for (;;) {
        size_t length = 0;
        if (m_kind == Kind::Iso2022Kr) {
            if (i < Size && (Data[i] == 0x0E || Data[i] == 0x0F)) {
                length = 1;
                mode = Data[i] == 0x0E;
            } else if (i < Size && Data[i] == 0x1B) {
                // Compares as much of the header as is there: a matching start waits for more
                // bytes, and with Final is no shift.
                const size_t k = std::min<size_t>(4, Size - i);
                if (std::memcmp(Data + i, kKrHeader, k) == 0) {
                    if (k < 4 && !Final)
                        return Token();
                    length = k == 4 ? 4 : 0;
                }
            }
        } else if (i < Size && Data[i] == '~') {
            if (i + 1 >= Size && !Final)
                return Token();
            const uint8_t next = i + 1 < Size ? Data[i + 1] : 0;
            if (next == '{' || next == '}') {
                length = 2;
                mode = next == '{';
            } else if (next == '\n') {
                // Taken as a shift that leaves the mode alone. write never gives it, so decode
                // keeps both bytes raw.
                length = 2; // a line continued
            }
        }
        if (!length)
            break;
        if (i == 0)
            t.firstShift = length;
        i += length;
    }
    t.shiftLength = i;
    if (i == Size) {
        if (!Final)
            return Token();
        t.length = i;
        return t;
    }
    const uint8_t b = Data[i];
    if (b >= 0x80 || b == 0x1B) {
        t.length = i + 1;
        return t;
    }
    // A space or line feed while shifted falls through to the single bytes; write would shift back
    // before it, so decode keeps it raw.
    if (mode && b >= 0x21 && b <= 0x7E) {
        if (i + 1 >= Size) {
            if (!Final)
                return Token();
            t.length = i + 1;
            return t;
        }
        t.length = i + 2;
        if (const char16_t c = pairChar(b, Data[i + 1])) {
            t.isChar = true;
            t.c = c;
        }
        return t;
    }
    if (m_kind == Kind::Hz && b == '~' && !mode) {
        if (i + 1 >= Size && !Final)
            return Token();
        // "~~" is one tilde; a '~' before anything else is a byte without a character.
        t.length = i + 1 < Size && Data[i + 1] == '~' ? i + 2 : i + 1;
        t.isChar = t.length == i + 2;
        t.c = '~';
        return t;
    }
    t.length = i + 1;
    t.isChar = true;
    t.c = b;
    return t;
}

void SoSiCodec::write(State &S, char32_t C, std::string &Out) const
{
    S.extra &= ~kPendingTilde;
    S.rawCount = 0;
    if (m_kind == Kind::Iso2022Kr && !S.started && m_header)
        Out += kKrHeader;
    // Set before the '?' below is written, or the nested call would add the header again.
    S.started = true;
    const uint16_t pair = C < 0x80 ? 0 : pairOf(C);
    if (C >= 0x80 && !pair) {
        write(S, '?', Out);
        return;
    }
    const uint32_t want = pair ? 1 : 0;
    if (want != S.mode) {
        if (m_kind == Kind::Iso2022Kr)
            Out.push_back(want ? '\x0E' : '\x0F');
        else
            Out += want ? "~{" : "~}";
        S.mode = want;
    }
    if (pair) {
        Out.push_back(char(pair >> 8));
        Out.push_back(char(pair & 0xFF));
    } else if (m_kind == Kind::Hz && C == '~') {
        Out += "~~";
    } else {
        Out.push_back(char(C));
    }
}

void SoSiCodec::parseRaw(State &S) const
{
    // The newest byte is enough: ISO-2022-KR shifts are single bytes, and for Hz S.extra remembers
    // the '~'. In "~~{" the second '~' uses up the first, so the '{' shifts nothing.
    const uint8_t b = S.raw[S.rawCount - 1];
    if (m_kind == Kind::Iso2022Kr) {
        if (b == 0x0E || b == 0x0F)
            S.mode = b == 0x0E;
        return;
    }
    if (S.extra & kPendingTilde) {
        S.extra &= ~kPendingTilde;
        if (b == '{' || b == '}')
            S.mode = b == '{';
    } else if (b == '~') {
        S.extra |= kPendingTilde;
    }
}

void SoSiCodec::finish(State &S, std::string &Out) const
{
    if (S.mode) {
        Out += m_kind == Kind::Iso2022Kr ? "\x0F" : "~}";
        S.mode = 0;
    }
}

// Has an effect only before S.started is set. If a file opens with a plain 'A' and m_header is
// true, write puts the header first and decode's first try fails; this clears m_header and the
// second try matches.
void SoSiCodec::learn(const State &S, const uint8_t *Data, const Token &T)
{
    // A file that does not start with its designation is written without it.
    if (m_kind == Kind::Iso2022Kr && !S.started)
        m_header = T.shiftLength >= 4 && std::memcmp(Data, kKrHeader, 4) == 0;
}

// ---------------------------------------------------------------------------------------------
// UTF-5

namespace {
inline int utf5Digit(uint8_t b)
{
    return b >= '0' && b <= '9' ? b - '0' : b >= 'A' && b <= 'F' ? b - 'A' + 10 : -1;
}
} // namespace

// The lead, G to V, carries the first hexadecimal digit (0 to 15) and marks where a character
// starts, so no shift state is needed. Data must hold at least one byte, which decode sees to.
ShiftCodec::Token Utf5Codec::token(const State &, const uint8_t *Data, size_t Size,
                                   bool Final) const
{
    Token t;
    const uint8_t lead = Data[0];
    if (lead < 'G' || lead > 'V') {
        t.length = 1;
        return t;
    }
    uint32_t value = uint32_t(lead - 'G');
    size_t i = 1;
    while (i < Size && utf5Digit(Data[i]) >= 0 && i < 9) {
        value = value * 16 + uint32_t(utf5Digit(Data[i]));
        ++i;
    }
    if (i == Size && !Final)
        return Token(); // the digits may go on
    t.length = i;
    // Surrogates, values past Unicode's end and the codes used for kept bytes are no characters. A
    // longer spelling passes here but fails in decode: G41 has the value 0x41, which write spells
    // K1.
    if (value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)
        && !CodePages::isEscapeChar(value)) {
        t.isChar = true;
        t.c = value;
    }
    return t;
}

// The digits are found lowest first and written from the top, the first as a letter: U+3042
// becomes J042. The loop runs at least once, so U+0000 becomes G.
void Utf5Codec::write(State &, char32_t C, std::string &Out) const
{
    char digits[8];
    int n = 0;
    do {
        digits[n++] = "0123456789ABCDEF"[C & 0xF];
        C >>= 4;
    } while (C);
    Out.push_back(char('G' + utf5Digit(uint8_t(digits[n - 1]))));
    for (int k = n - 2; k >= 0; --k)
        Out.push_back(digits[k]);
}
