// Conversion tables between Unicode and CP932, built once from iconv at first use.
#include "CodePages.h"

#include "EastAsianWidth.h"

#include <QHash>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <mutex>

namespace CodePages {
namespace {

// Converts between Unicode, CP932 bytes and a display form in which bytes without a usable
// character travel as escape characters. Two table sets are built on first use and then only read:
// buildTables asks iconv about each BMP character and each byte form, and buildDisplayTables
// repacks that result as ready UTF-8 entries and packed Shift-JIS values for the buffer
// converters. The QString functions work from the first set and the bulk UTF-8 converters from the
// second, so both must treat a byte pair alike. Code-page validity is separate state: test
// overrides and cached iconv probes behind one mutex, with the ANSI override in an atomic.
std::atomic<int> g_ansiOverride{0};

// Guards both hashes below. It is held during the iconv probe too, so two threads asking about the
// same new code page do not both probe it.
QMutex g_validityMutex;
QHash<int, bool> g_validityCache;
// Kept apart from the probe cache so that clearing the overrides brings back the real answers
// without asking iconv again.
QHash<int, bool> g_installedOverride;

// The two reverse tables need different empty marks: byte 00 is a real character by itself, so
// `single` cannot use 0, while `pair` can because U+0000 is refused there.
struct Tables
{
    uint16_t uniToSjis[0x10000];
    // Unicode of each single byte, or 0xFFFF for a byte that is not a character by itself.
    char16_t single[256];
    // Unicode of each valid double-byte code indexed by (lead << 8 | trail), 0 for none.
    char16_t pair[0x10000];
};

Tables *g_tables = nullptr;
std::once_flag g_tablesOnce;

// For encodings that may carry state between calls. Success means that the whole input was
// consumed and the flush fitted too; outLen then includes any bytes the flush wrote, and is left
// untouched on failure.
bool convertOne(iconv_t cd, const char *in, size_t inLen, char *out, size_t outCap, size_t &outLen)
{
    // Null buffers put the descriptor back in its initial state, so an earlier failed conversion
    // cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *inp = const_cast<char *>(in);
    char *outp = out;
    size_t inLeft = inLen, outLeft = outCap;
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    if (r == size_t(-1) || inLeft != 0)
        return false;
    // Flush any pending shift state.
    if (iconv(cd, nullptr, nullptr, &outp, &outLeft) == size_t(-1))
        return false;
    outLen = outCap - outLeft;
    return true;
}

// The same for a converter without shift states (CP932 and UTF-32LE): one call per character,
// and a reset only after a failure, which is a third of the calls when all of Unicode is asked.
bool convertStateless(iconv_t cd, const char *in, size_t inLen, char *out, size_t outCap,
                      size_t &outLen)
{
    char *inp = const_cast<char *>(in);
    char *outp = out;
    size_t inLeft = inLen, outLeft = outCap;
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0) {
        // A failed call may leave the descriptor in the middle of a character, which would spoil
        // the next unrelated conversion.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    outLen = outCap - outLeft;
    return true;
}

// The Unicode to CP932 direction has to be filled first, because the reverse tables accept a code
// only if its character encodes back to that same code.
void buildTables()
{
    auto *t = new Tables;
    std::fill(std::begin(t->uniToSjis), std::end(t->uniToSjis), kNoSjis);
    std::fill(std::begin(t->single), std::end(t->single), char16_t(0xFFFF));
    std::fill(std::begin(t->pair), std::end(t->pair), char16_t(0));

    iconv_t toSjis = iconv_open("CP932", "UTF-32LE");
    iconv_t fromSjis = iconv_open("UTF-32LE", "CP932");
    if (toSjis == iconv_t(-1) || fromSjis == iconv_t(-1)) {
        // Without CP932 only ASCII is known; everything else is escaped or becomes "?".
        for (int c = 0; c < 0x80; ++c) {
            t->uniToSjis[c] = uint16_t(c);
            t->single[c] = char16_t(c);
        }
    } else {
        char out[16];
        size_t outLen = 0;
        for (uint32_t c = 0; c < 0x10000; ++c) {
            // Surrogates are not characters by themselves, so they keep kNoSjis without a call to
            // iconv.
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const uint32_t le = c; // the machine is little-endian (x86_64/arm64)
            if (convertStateless(toSjis, reinterpret_cast<const char *>(&le), 4, out, sizeof out,
                                 outLen)) {
                // The uint8_t casts stop a negative char from spreading its sign into the code:
                // bytes 82 A0 must give 0x82A0. Any other output length leaves the character
                // without a form.
                if (outLen == 1)
                    t->uniToSjis[c] = uint8_t(out[0]);
                else if (outLen == 2)
                    t->uniToSjis[c] = uint16_t(uint8_t(out[0]) << 8 | uint8_t(out[1]));
            }
        }
        // Exactly four output bytes means exactly one code point, and the limit of 0x10000 keeps
        // it within a char16_t and within the index range of uniToSjis.
        auto decode = [&](const char *bytes, size_t n, uint32_t &cp) {
            if (!convertStateless(fromSjis, bytes, n, out, sizeof out, outLen) || outLen != 4)
                return false;
            std::memcpy(&cp, out, 4);
            return cp < 0x10000;
        };
        uint32_t cp = 0;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            if (decode(&byte, 1, cp) && t->uniToSjis[cp] == b)
                t->single[b] = char16_t(cp);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isSjisLeadByte(uint8_t(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!isSjisTrailByte(uint8_t(trail)))
                    continue;
                const char bytes[2] = {char(lead), char(trail)};
                const uint16_t code = uint16_t(lead << 8 | trail);
                // The round-trip test singles out duplicate codes. If 81E0 and 8790 both decode to
                // U+2252 and U+2252 encodes to 81E0, then pair[0x8790] stays 0 and its two bytes
                // are shown as escapes, so saving gives 8790 back and not 81E0.
                if (decode(bytes, 2, cp) && cp != 0 && t->uniToSjis[cp] == code)
                    t->pair[code] = char16_t(cp);
            }
        }
    }
    // Each descriptor is tested separately because one may have opened although the other failed.
    if (toSjis != iconv_t(-1))
        iconv_close(toSjis);
    if (fromSjis != iconv_t(-1))
        iconv_close(fromSjis);
    // Assigned last, when the tables are complete; readers reach the pointer through tables().
    g_tables = t;
}

const Tables &tables()
{
    // Concurrent first callers wait here until the build ends; later calls read the finished
    // tables without a lock.
    std::call_once(g_tablesOnce, buildTables);
    return *g_tables;
}

} // namespace

const char16_t *jisX0212ToUnicode()
{
    // A function-local static is initialised once even when threads race. If iconv has no EUC-JP,
    // the table is still returned, with "?" in each cell.
    static const std::unique_ptr<char16_t[]> table = [] {
        auto t = std::make_unique<char16_t[]>(kJisX0212Cells * kJisX0212Cells);
        std::fill_n(t.get(), kJisX0212Cells * kJisX0212Cells, u'?');
        iconv_t fromEuc = iconv_open("UTF-32LE", "EUC-JP");
        if (fromEuc == iconv_t(-1))
            return t;
        char out[16];
        size_t outLen = 0;
        for (int row = 0; row < kJisX0212Cells; ++row) {
            for (int cell = 0; cell < kJisX0212Cells; ++cell) {
                // The prefix 8F selects the JIS X 0212 set. Row 15, cell 1 asks for 8F B0 A2 and
                // lands at index 15 * 94 + 1 = 1411.
                const char bytes[3] = {char(0x8F), char(0xA1 + row), char(0xA1 + cell)};
                uint32_t cp = 0;
                if (!convertOne(fromEuc, bytes, 3, out, sizeof out, outLen) || outLen != 4)
                    continue;
                std::memcpy(&cp, out, 4);
                if (cp != 0 && cp < 0x10000)
                    t[size_t(row * kJisX0212Cells + cell)] = char16_t(cp);
            }
        }
        iconv_close(fromEuc);
        return t;
    }();
    return table.get();
}

namespace {

// Covers code pages whose iconv name does not follow from the number; null sends iconvKnows on to
// its numeric rules.
const char *iconvNameOf(int codePage)
{
    switch (codePage) {
    case 65001: return "UTF-8";
    case 65000: return "UTF-7";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 12000: return "UTF-32LE";
    case 12001: return "UTF-32BE";
    case 20932:
    case 51932: return "EUC-JP";
    case 50220:
    case 50221:
    case 50222: return "ISO-2022-JP";
    case 50225: return "ISO-2022-KR";
    case 51949: return "EUC-KR";
    case 52936: return "HZ";
    case 54936: return "GB18030";
    case 1361: return "JOHAB";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 20127: return "ASCII";
    case 10000: return "MACINTOSH";
    default: return nullptr;
    }
}

// Builds a name and tries to open a converter with it: 28605 becomes ISO-8859-15 and 932 becomes
// CP932. Zero and negative numbers are refused without asking.
bool iconvKnows(int codePage)
{
    QByteArray name;
    if (const char *special = iconvNameOf(codePage))
        name = special;
    else if (codePage >= 28591 && codePage <= 28606)
        name = "ISO-8859-" + QByteArray::number(codePage - 28590);
    else if (codePage > 0)
        name = "CP" + QByteArray::number(codePage);
    else
        return false;
    iconv_t cd = iconv_open("UTF-8", name.constData());
    if (cd == iconv_t(-1))
        return false;
    iconv_close(cd);
    return true;
}

// Writes one to three bytes and returns the new end. There is no four-byte form, so c must lie
// below 0x10000. The escape U+F780 becomes EF 9E 80.
inline char *putUtf8(char *p, char32_t c)
{
    if (c < 0x80) {
        *p++ = char(c);
    } else if (c < 0x800) {
        *p++ = char(0xC0 | (c >> 6));
        *p++ = char(0x80 | (c & 0x3F));
    } else {
        *p++ = char(0xE0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

// One display character back to bytes.
inline void putSjis(std::string &out, const Tables &t, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (isEscapeChar(c)) {
        // Tested before the table lookup, so an escape gives back its raw byte (U+F782 gives 82)
        // even if CP932 maps that private-use character to something else.
        out.push_back(char(c - kEscapeBase));
    } else {
        const uint16_t code = c < 0x10000 ? t.uniToSjis[c] : kNoSjis;
        if (code == kNoSjis)
            out.push_back('?');
        else if (code < 0x100)
            out.push_back(char(code));
        else {
            out.push_back(char(code >> 8));
            out.push_back(char(code & 0xFF));
        }
    }
}

// Calls put once for each display character, with values that fit in 16 bits. A lead byte at the
// end, or before a byte that cannot be a trail, is taken alone and the next byte is looked at
// afresh.
template <typename Emit>
void walkSjis(const uint8_t *p, const uint8_t *end, const Tables &t, Emit put)
{
    while (p < end) {
        const uint8_t b = *p;
        if (b < 0x80) {
            put(char32_t(b));
            ++p;
        } else if (isSjisLeadByte(b) && end - p >= 2 && isSjisTrailByte(p[1])) {
            const char16_t c = t.pair[b << 8 | p[1]];
            if (c) {
                put(char32_t(c));
            } else {
                // Both bytes are escaped separately, so the way back reproduces the original pair.
                put(char32_t(kEscapeBase + b));
                put(char32_t(kEscapeBase + p[1]));
            }
            p += 2;
        } else {
            const char16_t c = t.single[b];
            put(c == 0xFFFF ? char32_t(kEscapeBase + b) : char32_t(c));
            ++p;
        }
    }
}

} // namespace

int ansiCodePage()
{
    const int o = g_ansiOverride.load();
    return o ? o : 932;
}

void setAnsiCodePage(int codePage)
{
    g_ansiOverride.store(codePage);
}

bool isValidCodePage(int codePage)
{
    QMutexLocker lock(&g_validityMutex);
    if (auto it = g_installedOverride.constFind(codePage); it != g_installedOverride.constEnd())
        return it.value();
    if (auto it = g_validityCache.constFind(codePage); it != g_validityCache.constEnd())
        return it.value();
    // Failed probes are cached as well, so an unknown code page costs only one attempt.
    const bool ok = iconvKnows(codePage);
    g_validityCache.insert(codePage, ok);
    return ok;
}

void setCodePageInstalled(int codePage, bool installed)
{
    QMutexLocker lock(&g_validityMutex);
    g_installedOverride.insert(codePage, installed);
}

void resetCodePageOverrides()
{
    QMutexLocker lock(&g_validityMutex);
    g_installedOverride.clear();
    g_ansiOverride.store(0);
}

uint16_t sjisCodeOf(char32_t codePoint)
{
    // Answers ASCII without building the tables. Escape characters get no special treatment here,
    // unlike in putSjis, so unicodeToSjis does not turn them back into bytes.
    if (codePoint < 0x80)
        return uint16_t(codePoint);
    if (codePoint >= 0x10000)
        return kNoSjis;
    return tables().uniToSjis[codePoint];
}

QByteArray unicodeToSjis(QStringView text)
{
    std::string out;
    out.reserve(size_t(text.size()) * 2);
    // toUcs4 joins a surrogate pair into one code point, so a character outside the BMP gives one
    // "?" and not two.
    for (char32_t c : text.toUcs4())
        appendSjis(out, c);
    return QByteArray(out.data(), qsizetype(out.size()));
}

QString sjisToDisplay(QByteArrayView sjis)
{
    // ASCII is itself, and needs no tables (building them takes several milliseconds, which a
    // program that reads only its settings file would spend at every start).
    if (std::all_of(sjis.begin(), sjis.end(), [](char b) { return uint8_t(b) < 0x80; }))
        return QString::fromLatin1(sjis);
    const Tables &t = tables();
    QString out;
    out.reserve(sjis.size());
    walkSjis(reinterpret_cast<const uint8_t *>(sjis.data()),
             reinterpret_cast<const uint8_t *>(sjis.data()) + sjis.size(), t,
             [&](char32_t c) { out.append(QChar(char16_t(c))); });
    return out;
}

QByteArray displayToSjis(QStringView text)
{
    const Tables &t = tables();
    std::string out;
    out.reserve(size_t(text.size()) * 2);
    for (char32_t c : text.toUcs4())
        putSjis(out, t, c);
    return QByteArray(out.data(), qsizetype(out.size()));
}

namespace {

// Takes at most two BMP characters, as two escapes need 6 of the 7 bytes. The entry starts zeroed,
// so the bytes after the text are defined when all eight are copied.
Utf8Entry entryOf(std::initializer_list<char32_t> chars)
{
    Utf8Entry e{};
    char *w = e.utf8;
    for (char32_t c : chars)
        w = putUtf8(w, c);
    e.length = uint8_t(w - e.utf8);
    return e;
}

DisplayTables *buildDisplayTables()
{
    const Tables &t = tables();
    auto *u = new DisplayTables;
    std::memset(u, 0, sizeof(DisplayTables));
    int rows = 0;
    for (int b = 0; b < 256; ++b) {
        const char16_t c = t.single[b];
        u->single[b] = entryOf({c == 0xFFFF ? char32_t(kEscapeBase + b) : char32_t(c)});
        u->trail[b] = isSjisTrailByte(uint8_t(b));
        if (!isSjisLeadByte(uint8_t(b)))
            continue;
        // Rows count from 1 so that 0 can mean "no lead byte". Bytes 81-9F take rows 1-31 and
        // E0-FC rows 32-60, which fills the 60 rows of `pair` exactly.
        u->row[b] = uint8_t(++rows);
        for (int trail = 0; trail < 256; ++trail) {
            if (!isSjisTrailByte(uint8_t(trail)))
                continue;
            const char16_t pc = t.pair[b << 8 | trail];
            // Bytes 82 A0 are in row 2, so their entry is at (2 - 1) * 256 + 0xA0 = 416.
            u->pair[(rows - 1) * 256 + trail]
                = pc ? entryOf({char32_t(pc)})
                     : entryOf({char32_t(kEscapeBase + b), char32_t(kEscapeBase + trail)});
        }
    }
    for (uint32_t c = 0; c < 0x10000; ++c) {
        // Escapes come first, as in putSjis, so both routes back to Shift-JIS agree.
        uint16_t code = isEscapeChar(c) ? uint16_t(c - kEscapeBase)
                                        : (c < 0x80 ? uint16_t(c) : t.uniToSjis[c]);
        if (code == kNoSjis)
            code = '?';
        // The first byte sits lowest so that a writer can store e and e >> 8 in order and advance
        // by e >> 16. Code 0x82A0 packs to 0x2A082, and "A" to 0x10041.
        u->toSjis[c] = code < 0x100 ? (code | 1u << 16)
                                    : (uint32_t(code >> 8) | uint32_t(code & 0xFF) << 8 | 2u << 16);
    }
    return u;
}

} // namespace

const DisplayTables &displayTables()
{
    static const std::unique_ptr<DisplayTables> built(buildDisplayTables());
    return *built;
}

// Joins the entries of successive characters into one. An empty run gives an entry of length 0.
Utf8Entry displayOfSjisForm(const uint8_t *bytes, size_t count)
{
    const DisplayTables &t = displayTables();
    // Returned wherever the form cannot stand alone: a line break, a lead byte at the end, or text
    // too long for an entry. It holds no text, only the flag, so length must be tested before it
    // is used as a count.
    Utf8Entry walk{};
    walk.length = kWalkBytes;
    Utf8Entry e{};
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        if (b == '\r' || b == '\n')
            return walk;
        const Utf8Entry *part = &t.single[b];
        if (t.row[b]) {
            // A lead byte alone would join the byte that follows the form.
            if (i + 1 == count)
                return walk;
            if (t.trail[bytes[i + 1]]) {
                part = &t.pair[(t.row[b] - 1) * 256 + bytes[i + 1]];
                ++i;
            }
        }
        // Seven bytes hold two three-byte characters; a third would need nine, so the caller has
        // to walk the run.
        if (e.length + part->length > sizeof e.utf8)
            return walk;
        std::memcpy(e.utf8 + e.length, part->utf8, part->length);
        e.length = uint8_t(e.length + part->length);
    }
    return e;
}

const Utf8Entry *displayOfSjisForms()
{
    static const std::unique_ptr<Utf8Entry[]> table = [] {
        auto entries = std::make_unique<Utf8Entry[]>(0x10000);
        for (uint32_t c = 0; c < 0x10000; ++c) {
            const uint16_t code = sjisCodeOf(char32_t(c));
            // For a two-byte code these are the lead and the trail. For a shorter one only the
            // first byte counts, since the count passed below is 1.
            const uint8_t bytes[2] = {uint8_t(code == kNoSjis ? '?'
                                              : code > 0xFF   ? code >> 8
                                                              : code),
                                      uint8_t(code)};
            entries[c] = displayOfSjisForm(bytes, code != kNoSjis && code > 0xFF ? 2 : 1);
        }
        return entries;
    }();
    return table.get();
}

namespace {

inline bool isTail(uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

// Appends after what `out` already holds. The buffer is grown to the worst case once, so the loop
// needs no capacity checks, and is trimmed to the written length at the end.
void sjisToUtf8(const char *data, size_t size, std::string &out)
{
    if (size == 0)
        return;
    const DisplayTables &t = displayTables();
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const end = p + size;
    const size_t start = out.size();
    // At most three UTF-8 bytes per Shift-JIS byte, and room for an eight-byte store.
    out.resize(start + size * 3 + 8);
    char *w = out.data() + start;
    while (p < end) {
        const uint8_t b0 = p[0];
        if (b0 < 0x80) {
            *w++ = char(b0);
            ++p;
            continue;
        }
        const unsigned row = t.row[b0];
        const Utf8Entry *e;
        // The bounds test comes before p[1] is read, so a lead byte at the end falls through to
        // its single form.
        if (row && p + 1 < end && t.trail[p[1]]) {
            e = &t.pair[(row - 1) * 256 + p[1]];
            p += 2;
        } else {
            e = &t.single[b0];
            ++p;
        }
        std::memcpy(w, e, 8); // the bytes and one more, overwritten by the next store
        w += e->length;
    }
    out.resize(size_t(w - out.data()));
}

// Returns n when the text ends between characters, and less when a last lead byte must wait: 82 A0
// 82 gives 2. A lone lead byte gives 0, so a caller can get an empty piece and needs more input to
// move on.
size_t sjisCharacterCut(const char *data, size_t n)
{
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    // Limits the backward search to the last 4096 bytes. Bytes of 40 and above are no use going
    // backwards, since they may be trails; without a lower one nearby, the whole text is walked.
    const size_t stop = n > 4096 ? n - 4096 : 0;
    for (size_t i = n; i > stop; --i)
        if (p[i - 1] < 0x40)
            return i;
    // From the start, which is always a character boundary.
    size_t i = 0;
    while (i < n) {
        if (isSjisLeadByte(p[i])) {
            if (i + 1 == n)
                return i; // the lead byte may pair with what follows
            i += isSjisTrailByte(p[i + 1]) ? 2 : 1;
        } else {
            ++i;
        }
    }
    return n;
}

// Must split bytes as sjisToUtf8 does, or the size will not match the text written. Without
// pendingLead a final lead byte is counted by its single form, as that function writes it.
size_t utf8SizeOfSjis(const char *data, size_t size, int *pendingLead)
{
    if (pendingLead)
        *pendingLead = -1;
    const DisplayTables &t = displayTables();
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const end = p + size;
    size_t n = 0;
    while (p < end) {
        const uint8_t b0 = p[0];
        if (b0 < 0x80) {
            ++n;
            ++p;
            continue;
        }
        const unsigned row = t.row[b0];
        if (row && p + 1 < end && t.trail[p[1]]) {
            n += t.pair[(row - 1) * 256 + p[1]].length;
            p += 2;
        } else if (row && p + 1 == end && pendingLead) {
            *pendingLead = b0;
            break;
        } else {
            n += t.single[b0].length;
            ++p;
        }
    }
    return n;
}

void utf8ToSjis(const char *data, size_t size, std::string &out)
{
    // Every UTF-8 byte gives at most one Shift-JIS byte, plus one spare for two-byte stores.
    const size_t start = out.size();
    out.resize(start + size + 1);
    // The inner call fills the buffer first; the resize then drops the unused tail and the spare
    // byte.
    out.resize(start + utf8ToSjis(data, size, out.data() + start));
}

// Tries the widest step first and falls back to narrower ones, returning to the wide loop after
// each character or ASCII block. Each table store writes two bytes but advances by the real count,
// so a one-byte result leaves a stray byte that the next store overwrites; after the last
// character it needs the spare byte.
size_t utf8ToSjis(const char *data, size_t size, char *out)
{
    const uint32_t *t = displayTables().toSjis;
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const end = p + size;
    char *w = out;
    while (p < end) {
        // Two three-byte characters (most Japanese text) at a time.
        while (end - p >= 8) {
            uint64_t x;
            std::memcpy(&x, p, 8);
            // The masks and shifts expect the first input byte in the lowest bits.
            if constexpr (std::endian::native != std::endian::little)
                x = __builtin_bswap64(x);
            // Checks six bytes at once for the pattern Ex, 8x-Bx, 8x-Bx, twice over. The top two
            // bytes loaded are ignored, which is why 8 bytes must be available although p moves by
            // 6.
            if ((x & 0xC0C0F0C0C0F0u) != 0x8080E08080E0u)
                break;
            // Gathers the payload bits into a code point. For E3 81 82, x ends in 8281E3, giving
            // 0x3000 | 0x40 | 0x02 = U+3042.
            const uint32_t e1 = t[(x & 0x0F) << 12 | (x & 0x3F00) >> 2 | (x & 0x3F0000) >> 16];
            const uint32_t e2 = t[(x >> 12 & 0xF000) | (x >> 26 & 0xFC0) | (x >> 40 & 0x3F)];
            w[0] = char(e1);
            w[1] = char(e1 >> 8);
            w += e1 >> 16;
            w[0] = char(e2);
            w[1] = char(e2 >> 8);
            w += e2 >> 16;
            p += 6;
        }
        if (end - p >= 4) {
            // Four bytes at a time: a three-byte character or ASCII.
            const uint32_t x = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                               | uint32_t(p[3]) << 24;
            if ((x & 0xC0C0F0u) == 0x8080E0u) {
                const uint32_t e = t[(x & 0x0F) << 12 | (x & 0x3F00) >> 2 | (x & 0x3F0000) >> 16];
                w[0] = char(e);
                w[1] = char(e >> 8);
                w += e >> 16;
                p += 3;
                continue;
            }
            // No high bit in any of the four bytes means plain ASCII, which is the same in both
            // encodings.
            if ((x & 0x80808080u) == 0) {
                std::memcpy(w, p, 4);
                w += 4;
                p += 4;
                continue;
            }
        }
        const uint8_t b = *p;
        if (b < 0x80) {
            *w++ = char(b);
            ++p;
            continue;
        }
        // A malformed byte is one replacement character (which has no Shift-JIS form).
        uint32_t c;
        size_t length;
        // The length test precedes the reads of p[1] and p[2], so a sequence cut off by the end of
        // the buffer is treated as malformed.
        if ((b & 0xF0) == 0xE0 && end - p >= 3 && isTail(p[1]) && isTail(p[2])) {
            c = uint32_t(b & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            length = 3;
        } else if ((b & 0xE0) == 0xC0 && end - p >= 2 && isTail(p[1])) {
            c = uint32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
            length = 2;
        } else if ((b & 0xF8) == 0xF0 && end - p >= 4 && isTail(p[1]) && isTail(p[2])
                   && isTail(p[3])) {
            c = 0x10000; // outside the BMP: no Shift-JIS form
            length = 4;
        } else {
            c = 0xFFFD;
            // Skipping only one byte lets decoding pick up again at the next valid start, so each
            // stray byte gives its own "?".
            length = 1;
        }
        // Keeps the index inside toSjis, which covers only the BMP.
        if (c >= 0x10000) {
            *w++ = '?';
        } else {
            const uint32_t e = t[c];
            w[0] = char(e);
            w[1] = char(e >> 8);
            w += e >> 16;
        }
        p += length;
    }
    return size_t(w - out);
}

size_t columnsOfUtf8(const char *data, size_t size)
{
    const Tables &t = tables();
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    const auto *const end = p + size;
    size_t columns = 0;
    while (p < end) {
        const uint8_t b = *p;
        if (b < 0x80) {
            ++columns;
            ++p;
            continue;
        }
        // These values stand when no sequence matches: a malformed byte is measured as one U+FFFD
        // and skipped alone.
        char32_t c = 0xFFFD;
        size_t length = 1;
        if ((b & 0xE0) == 0xC0 && end - p >= 2 && isTail(p[1])) {
            c = char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
            length = 2;
        } else if ((b & 0xF0) == 0xE0 && end - p >= 3 && isTail(p[1]) && isTail(p[2])) {
            c = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            length = 3;
        } else if ((b & 0xF8) == 0xF0 && end - p >= 4 && isTail(p[1]) && isTail(p[2])
                   && isTail(p[3])) {
            // The real code point is needed here, unlike in utf8ToSjis, because isWide has to
            // judge characters outside the BMP.
            c = char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
                | (p[3] & 0x3F);
            length = 4;
        }
        p += length;
        // Code 0 for an escape makes it one column whatever CP932 says about that character. With
        // a form, the byte count decides: U+3042 as 82A0 takes two columns.
        const uint16_t code = isEscapeChar(c) ? 0 : c < 0x10000 ? t.uniToSjis[c] : kNoSjis;
        if (code != kNoSjis)
            columns += code > 0xFF ? 2 : 1;
        else
            columns += EastAsianWidth::isWide(c) ? 2 : 1;
    }
    return columns;
}

QString filterForSjis(QStringView text)
{
    // The trip through bytes can do more than replace characters: the escapes U+F782 and U+F7A0
    // side by side become bytes 82 A0 and come back as the one character that pair stands for. The
    // result may thus be shorter than the input, so positions in the input do not carry over.
    return sjisToDisplay(displayToSjis(text));
}

} // namespace CodePages
