// The codec factory, the helpers the codecs share, and the Unicode and Shift-JIS codecs.
#include "CodePages.h"
#include "FileCodecs_p.h"
#include "SampleScan.h"

#include <algorithm>
#include <cstring>

FileCodec::~FileCodec() = default;

namespace {

struct RowCodec
{
    int32_t id;
    enum class Kind {
        Sjis,
        Utf8,
        Utf16Le,
        Utf16Be,
        Utf32Le,
        Utf32Be,
        Euc,
        Jis,
        Utf5,
        Utf7,
        Kr,
        Hz,
        Table
    };
    using enum Kind;
    Kind kind;
    const char *iconvName = nullptr;
    bool mark = false;
};

// Each registry row and how it is read and written; a row of a code page names the iconv
// encoding that matches the code page.
constexpr RowCodec kRows[] = {
    {932, RowCodec::Sjis},
    {-932, RowCodec::Euc},
    {-933, RowCodec::Jis},
    {-2, RowCodec::Utf5},
    {65000, RowCodec::Utf7},
    {-65001, RowCodec::Utf8, nullptr, true},
    {65001, RowCodec::Utf8},
    {-3, RowCodec::Utf16Be, nullptr, true},
    {-4, RowCodec::Utf16Le, nullptr, true},
    {-5, RowCodec::Utf16Be},
    {-6, RowCodec::Utf16Le},
    {-7, RowCodec::Utf32Be, nullptr, true},
    {-8, RowCodec::Utf32Le, nullptr, true},
    {-9, RowCodec::Utf32Be},
    {-10, RowCodec::Utf32Le},
    {-1, RowCodec::Table, "CP1252"},
    {28592, RowCodec::Table, "ISO-8859-2"},
    {949, RowCodec::Table, "CP949"},
    {-950, RowCodec::Kr},
    {1361, RowCodec::Table, "JOHAB"},
    {936, RowCodec::Table, "CP936"},
    {-937, RowCodec::Hz},
    {950, RowCodec::Table, "CP950"},
    {28595, RowCodec::Table, "ISO-8859-5"},
    {20866, RowCodec::Table, "KOI8-R"},
    {21866, RowCodec::Table, "KOI8-U"},
    {874, RowCodec::Table, "CP874"},
    {1254, RowCodec::Table, "CP1254"},
    {1257, RowCodec::Table, "CP1257"},
    {1258, RowCodec::Table, "CP1258"},
    {28597, RowCodec::Table, "ISO-8859-7"},
    {437, RowCodec::Table, "CP437"},
};

const RowCodec *rowCodec(int32_t id)
{
    for (const RowCodec &r : kRows)
        if (r.id == id)
            return &r;
    return nullptr;
}

} // namespace

std::unique_ptr<FileCodec> FileCodec::create(int32_t Id)
{
    const RowCodec *r = rowCodec(Id);
    if (!r)
        return nullptr;
    switch (r->kind) {
    case RowCodec::Sjis: return std::make_unique<SjisCodec>();
    case RowCodec::Utf8: return std::make_unique<UnicodeCodec>(UnicodeCodec::Form::Utf8, false);
    case RowCodec::Utf16Le: return std::make_unique<UnicodeCodec>(UnicodeCodec::Form::Utf16, false);
    case RowCodec::Utf16Be: return std::make_unique<UnicodeCodec>(UnicodeCodec::Form::Utf16, true);
    case RowCodec::Utf32Le: return std::make_unique<UnicodeCodec>(UnicodeCodec::Form::Utf32, false);
    case RowCodec::Utf32Be: return std::make_unique<UnicodeCodec>(UnicodeCodec::Form::Utf32, true);
    case RowCodec::Euc: return std::make_unique<EucJpCodec>();
    case RowCodec::Jis: return std::make_unique<Iso2022JpCodec>();
    case RowCodec::Utf5: return std::make_unique<Utf5Codec>();
    case RowCodec::Utf7: return std::make_unique<Utf7Codec>();
    case RowCodec::Kr:
    case RowCodec::Hz: {
        auto codec = std::make_unique<SoSiCodec>(
            r->kind == RowCodec::Kr ? SoSiCodec::Kind::Iso2022Kr : SoSiCodec::Kind::Hz);
        if (!codec->valid())
            return nullptr;
        return codec;
    }
    case RowCodec::Table: {
        auto codec = std::make_unique<TableCodec>(r->iconvName);
        if (!codec->valid())
            return nullptr;
        return codec;
    }
    }
    return nullptr;
}

bool FileCodec::sameBytes(int32_t A, int32_t B)
{
    const RowCodec *a = rowCodec(A);
    const RowCodec *b = rowCodec(B);
    if (!a || !b)
        return A == B;
    return a->kind == b->kind && (a->kind != RowCodec::Table || a->iconvName == b->iconvName);
}

bool FileCodec::rowHasMark(int32_t Id)
{
    const RowCodec *r = rowCodec(Id);
    return r && r->mark;
}

size_t FileCodec::readUtf8(const char *P, const char *End, char32_t &C)
{
    const auto *p = reinterpret_cast<const uint8_t *>(P);
    const size_t left = size_t(End - P);
    const uint8_t b = p[0];
    auto tail = [&](size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
    if (b < 0x80) {
        C = b;
        return 1;
    }
    if (b >= 0xC2 && b < 0xE0 && tail(1)) {
        C = char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
        return 2;
    }
    if (b >= 0xE0 && b < 0xF0 && tail(1) && tail(2)) {
        C = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        return 3;
    }
    if (b >= 0xF0 && b < 0xF5 && tail(1) && tail(2) && tail(3)) {
        C = char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
            | (p[3] & 0x3F);
        return 4;
    }
    C = 0xFFFD;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// UnicodeCodec

namespace {

// The length of the well-formed UTF-8 sequence at p (at most n bytes), 0 when it is malformed,
// or SIZE_MAX when it is cut off by the end of the data.
inline size_t wellFormedLength(const uint8_t *p, size_t n)
{
    const uint8_t b = p[0];
    uint8_t lo = 0x80, hi = 0xBF;
    size_t length;
    if (b >= 0xC2 && b <= 0xDF)
        length = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= n)
            return SIZE_MAX;
        const uint8_t t = p[i];
        if (i == 1 ? (t < lo || t > hi) : (t & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

inline bool isEscapeRange(char32_t c)
{
    return CodePages::isEscapeChar(c);
}

} // namespace

UnicodeCodec::UnicodeCodec(Form F, bool BigEndian)
    : m_form(F)
    , m_bigEndian(BigEndian)
{}

std::string_view UnicodeCodec::mark() const
{
    switch (m_form) {
    case Form::Utf8: return "\xEF\xBB\xBF";
    case Form::Utf16: return m_bigEndian ? std::string_view("\xFE\xFF", 2) : "\xFF\xFE";
    case Form::Utf32:
        return m_bigEndian ? std::string_view("\0\0\xFE\xFF", 4)
                           : std::string_view("\xFF\xFE\0\0", 4);
    }
    return {};
}

namespace {

// Display text is checked a window of this many bytes at a time by the vector unit.
constexpr size_t kVectorWindow = 1024;

// The first lead byte in [from, to) of well-formed UTF-8 that starts a character of the escapes'
// range (EF 9C-9F), or to.
size_t firstEscapeRangeLead(const uint8_t *d, size_t from, size_t to)
{
    while (from < to) {
        const void *hit = std::memchr(d + from, 0xEF, to - from);
        if (!hit)
            return to;
        from = size_t(static_cast<const uint8_t *>(hit) - d);
        if (from + 1 < to && d[from + 1] >= 0x9C && d[from + 1] <= 0x9F)
            return from;
        ++from;
    }
    return to;
}

} // namespace

size_t UnicodeCodec::unchangedUtf8(const uint8_t *d, size_t n) const
{
    size_t i = 0;
    while (i < n) {
        if (n - i >= kVectorWindow) {
            bool anyLong = false;
            const size_t k = SampleScan::utf8Blocks(d + i, kVectorWindow, anyLong);
            if (k != SIZE_MAX && k > 0) {
                const size_t stop = i + k;
                i = anyLong ? firstEscapeRangeLead(d, i, stop) : stop;
                if (i < stop)
                    return i;
                continue;
            }
        }
        // A character at a time to the end of the window (as decodeUtf8 reads them).
        const size_t end = std::min(n, i + kVectorWindow);
        while (i < end) {
            const uint8_t b = d[i];
            if (b < 0x80) {
                ++i;
                continue;
            }
            const size_t length = wellFormedLength(d + i, n - i);
            if (length == 0 || length == SIZE_MAX
                || (b == 0xEF && d[i + 1] >= 0x9C && d[i + 1] <= 0x9F))
                return i;
            i += length;
        }
    }
    return std::min(i, n);
}

size_t UnicodeCodec::decodeUtf8(const uint8_t *d, size_t n, bool final, std::string &out) const
{
    size_t i = 0, copied = 0;
    auto flush = [&] {
        if (i > copied)
            out.append(reinterpret_cast<const char *>(d + copied), i - copied);
    };
    // Whole windows are checked by the vector unit where there is one; a window with a malformed
    // sequence is left to the loop below.
    size_t scalarUntil = 0;
    while (i < n) {
        if (i >= scalarUntil && n - i >= kVectorWindow) {
            bool anyLong = false;
            const size_t k = SampleScan::utf8Blocks(d + i, kVectorWindow, anyLong);
            if (k == SIZE_MAX || k == 0) {
                scalarUntil = i + kVectorWindow;
            } else {
                // Well-formed: only characters of the escapes' own range need more, and the loop
                // below takes the rest of the window from the first of them.
                const size_t stop = i + k;
                i = anyLong ? firstEscapeRangeLead(d, i, stop) : stop;
                if (i == stop)
                    continue;
                scalarUntil = stop;
            }
        }
        // ASCII eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, d + i, 8);
            if (w & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const uint8_t b = d[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Kana and kanji: runs of three-byte characters whose lead byte puts no limit on the
        // second byte beyond its being a continuation byte (E1-EC, EE, and EF outside the
        // escapes' range).
        if (b >= 0xE1 && b <= 0xEF && b != 0xED && i + 3 <= n
            && ((d[i + 1] ^ 0x80) | (d[i + 2] ^ 0x80)) < 0x40
            && (b != 0xEF || d[i + 1] < 0x9C || d[i + 1] > 0x9F)) {
            i += 3;
            continue;
        }
        const size_t length = wellFormedLength(d + i, n - i);
        if (length == SIZE_MAX && !final) {
            flush();
            return i; // the rest comes with the next bytes
        }
        if (length == 0 || length == SIZE_MAX) {
            // A byte that starts no character here: kept as it is.
            flush();
            appendEscape(out, b);
            copied = ++i;
            continue;
        }
        if (b == 0xEF && d[i + 1] >= 0x9C && d[i + 1] <= 0x9F) {
            // A character of the escapes' own range: its bytes, so that it is written back.
            flush();
            for (size_t k = 0; k < 3; ++k)
                appendEscape(out, d[i + k]);
            i += 3;
            copied = i;
            continue;
        }
        i += length;
    }
    flush();
    return n;
}

namespace {

template <size_t Bytes, bool Big> inline uint32_t unitAt(const uint8_t *p)
{
    if constexpr (Bytes == 2)
        return Big ? uint32_t(p[0]) << 8 | p[1] : uint32_t(p[1]) << 8 | p[0];
    else
        return Big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

template <size_t Bytes, bool Big> inline char *putUnit(char *w, uint32_t unit)
{
    for (size_t k = 0; k < Bytes; ++k)
        w[k] = char(unit >> (8 * (Big ? Bytes - 1 - k : k)));
    return w + Bytes;
}

inline char *putEscapes(char *w, const uint8_t *p, size_t count)
{
    for (size_t k = 0; k < count; ++k)
        w = FileCodec::putEscape(w, p[k]);
    return w;
}

// UTF-16 or UTF-32 to display text; see UnicodeCodec::decode.
template <size_t Unit, bool Big>
size_t decodeUnits(const uint8_t *d, size_t n, bool final, std::string &out)
{
    char *w = out.data() + out.size();
    size_t i = 0;
    auto done = [&](size_t used) {
        out.resize(size_t(w - out.data()));
        return used;
    };
    while (i < n) {
        // At most three bytes of display text per byte (escapes), and room for a character
        // that goes on past the piece.
        const size_t stop = std::min(n, i + FileCodec::kPiece);
        w = FileCodec::makeRoom(out, w, 3 * (stop - i) + 16);
        while (i < stop) {
            if (n - i < Unit) {
                if (!final)
                    return done(i);
                w = putEscapes(w, d + i, n - i); // a unit cut off at the end
                i = n;
                break;
            }
            const uint32_t u = unitAt<Unit, Big>(d + i);
            if constexpr (Unit == 4) {
                if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF) || isEscapeRange(u))
                    w = putEscapes(w, d + i, 4);
                else
                    w = FileCodec::putUtf8(w, u);
                i += 4;
                continue;
            }
            if (u < 0xD800) {
                w = FileCodec::putUtf8(w, u);
                i += 2;
            } else if (u <= 0xDBFF) {
                if (n - i < 4) {
                    if (!final)
                        return done(i);
                    w = putEscapes(w, d + i, 2);
                    i += 2;
                    continue;
                }
                const uint32_t low = unitAt<2, Big>(d + i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    w = FileCodec::putUtf8(w, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    i += 4;
                } else {
                    w = putEscapes(w, d + i, 2);
                    i += 2;
                }
            } else if (u <= 0xDFFF || isEscapeRange(u)) {
                w = putEscapes(w, d + i, 2);
                i += 2;
            } else {
                w = FileCodec::putUtf8(w, u);
                i += 2;
            }
        }
    }
    return done(n);
}

// Display text to UTF-16 or UTF-32; see UnicodeCodec::encode.
template <size_t Unit, bool Big>
size_t encodeUnits(const char *s, size_t n, bool raw, std::string &out)
{
    char *w = out.data() + out.size();
    size_t unsavable = 0;
    const char *const end = s + n;
    for (const char *p = s; p < end;) {
        // At most four bytes per byte of display text (ASCII in UTF-32), and room for a
        // character that goes on past the piece.
        const char *const stop = p + std::min<size_t>(size_t(end - p), FileCodec::kPiece);
        w = FileCodec::makeRoom(out, w, 4 * size_t(stop - p) + 16);
        while (p < stop) {
            char32_t c;
            const auto b = uint8_t(*p);
            if (b < 0x80) {
                c = b;
                ++p;
            } else if ((b & 0xF0) == 0xE0 && end - p >= 3 && (uint8_t(p[1]) & 0xC0) == 0x80
                       && (uint8_t(p[2]) & 0xC0) == 0x80) {
                c = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                p += 3;
            } else {
                p += FileCodec::readUtf8(p, end, c);
            }
            if (isEscapeRange(c)) {
                if (raw) {
                    *w++ = char(c - CodePages::kEscapeBase);
                    continue;
                }
                ++unsavable;
                c = '?';
            }
            if constexpr (Unit == 4) {
                w = putUnit<4, Big>(w, c);
            } else if (c >= 0x10000) {
                w = putUnit<2, Big>(w, 0xD800 + ((c - 0x10000) >> 10));
                w = putUnit<2, Big>(w, 0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                w = putUnit<2, Big>(w, c);
            }
        }
    }
    out.resize(size_t(w - out.data()));
    return unsavable;
}

} // namespace

size_t UnicodeCodec::decode(const uint8_t *d, size_t n, bool final, std::string &out)
{
    switch (m_form) {
    case Form::Utf8: break;
    case Form::Utf16:
        return m_bigEndian ? decodeUnits<2, true>(d, n, final, out)
                           : decodeUnits<2, false>(d, n, final, out);
    case Form::Utf32:
        return m_bigEndian ? decodeUnits<4, true>(d, n, final, out)
                           : decodeUnits<4, false>(d, n, final, out);
    }
    return decodeUtf8(d, n, final, out);
}

size_t UnicodeCodec::encodeUtf8(const char *s, size_t n, bool raw, std::string &out) const
{
    // The text is the file's own bytes but for the escapes, which all begin with EF 9C-9F.
    size_t unsavable = 0, copied = 0;
    const char *const end = s + n;
    const char *p = s;
    while (p < end) {
        const void *hit = std::memchr(p, 0xEF, size_t(end - p));
        if (!hit)
            break;
        p = static_cast<const char *>(hit);
        char32_t c;
        const size_t length = readUtf8(p, end, c);
        if (!isEscapeRange(c)) {
            p += length;
            continue;
        }
        out.append(s + copied, size_t(p - s) - copied);
        if (raw) {
            out.push_back(char(c - CodePages::kEscapeBase));
        } else {
            out.push_back('?');
            ++unsavable;
        }
        p += length;
        copied = size_t(p - s);
    }
    out.append(s + copied, n - copied);
    return unsavable;
}

size_t UnicodeCodec::encode(const char *s, size_t n, bool raw, std::string &out)
{
    switch (m_form) {
    case Form::Utf8: break;
    case Form::Utf16:
        return m_bigEndian ? encodeUnits<2, true>(s, n, raw, out)
                           : encodeUnits<2, false>(s, n, raw, out);
    case Form::Utf32:
        return m_bigEndian ? encodeUnits<4, true>(s, n, raw, out)
                           : encodeUnits<4, false>(s, n, raw, out);
    }
    return encodeUtf8(s, n, raw, out);
}

// ---------------------------------------------------------------------------------------------
// SjisCodec

size_t SjisCodec::decode(const uint8_t *d, size_t n, bool final, std::string &out)
{
    // A lead byte at the very end may pair with the next bytes.
    size_t take = n;
    if (!final && n > 0 && CodePages::isSjisLeadByte(d[n - 1])) {
        size_t k = n - 1;
        while (k > 0 && CodePages::isSjisLeadByte(d[k - 1]))
            --k;
        // An even run of lead bytes before it pair among themselves.
        if ((n - k) % 2 == 1)
            take = n - 1;
    }
    CodePages::sjisToUtf8(reinterpret_cast<const char *>(d), take, out);
    return take;
}

size_t SjisCodec::encode(const char *s, size_t n, bool raw, std::string &out)
{
    size_t unsavable = 0;
    const char *const end = s + n;
    const char *run = s;
    for (const char *p = s; p < end;) {
        char32_t c;
        const size_t length = readUtf8(p, end, c);
        const bool escape = CodePages::isEscapeChar(c);
        if ((escape && raw)
            || (!escape && (c < 0x80 || CodePages::sjisCodeOf(c) != CodePages::kNoSjis))) {
            p += length;
            continue;
        }
        CodePages::utf8ToSjis(run, size_t(p - run), out);
        out.push_back('?');
        ++unsavable;
        p += length;
        run = p;
    }
    CodePages::utf8ToSjis(run, size_t(end - run), out);
    return unsavable;
}

bool SjisCodec::canHold(char32_t C) const
{
    return C < 0x80 || CodePages::sjisCodeOf(C) != CodePages::kNoSjis;
}
