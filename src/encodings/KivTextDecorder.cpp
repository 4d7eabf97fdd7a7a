// Decoders for Shift-JIS, EUC-JP, ISO-2022-JP, UTF-5, UTF-8 and UTF-16.
#include "KivTextDecorder.h"

#include "CodePages.h"
#include "KivError.h"
#include "KivMemory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

QString tr(const char *text) { return QCoreApplication::translate("TKivDecorder", text); }

// Unicode (BMP) to Shift-JIS, one entry per UTF-16 value, from the platform's conversion: the
// bytes in order, first byte lowest ("?" where there is no form). A two-byte code always reads
// above FF (its second byte is at least 40), a one-byte code never.
const uint16_t *uniToSjisTable()
{
    static const std::unique_ptr<uint16_t[]> table = [] {
        auto t = std::make_unique<uint16_t[]>(0x10000);
        for (uint32_t c = 0; c < 0x10000; ++c) {
            const uint16_t code = CodePages::sjisCodeOf(char32_t(c));
            if (code == CodePages::kNoSjis)
                t[c] = '?';
            else if (code < 0x100)
                t[c] = code;
            else
                t[c] = uint16_t(code >> 8 | (code & 0xFF) << 8);
        }
        return t;
    }();
    return table.get();
}

// Writes a table entry; the output always has room for two bytes.
inline void putPacked(char *&w, uint16_t entry)
{
    w[0] = char(entry);
    w[1] = char(entry >> 8);
    w += 1 + (entry > 0xFF);
}

inline TKivChar single(uint8_t b)
{
    TKivChar c;
    c.Length = 1;
    c.Bytes[0] = b;
    return c;
}

inline TKivChar fromUnicode(uint32_t u)
{
    const uint16_t entry = uniToSjisTable()[u & 0xFFFF];
    TKivChar c;
    c.Length = uint8_t(1 + (entry > 0xFF));
    c.Bytes[0] = uint8_t(entry);
    c.Bytes[1] = uint8_t(entry >> 8);
    return c;
}

inline void put(char *&w, const TKivChar &c)
{
    w[0] = char(c.Bytes[0]);
    w[1] = char(c.Bytes[1]);
    w += c.Length;
}

// JIS X 0208 row j1, cell j2 to Shift-JIS by the usual arithmetic; no range checks, so codes
// outside the table wrap to some byte.
inline uint8_t jisFirst(uint8_t j1) { return uint8_t(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0)); }
inline uint8_t jisSecond(uint8_t j1, uint8_t j2)
{
    return uint8_t(j2 + ((j1 & 1) ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E));
}
inline TKivChar jisToSjis(uint8_t j1, uint8_t j2)
{
    TKivChar c;
    c.Length = 2;
    c.Bytes[0] = jisFirst(j1);
    c.Bytes[1] = jisSecond(j1, j2);
    return c;
}
// The same for every (j1, j2), first byte lowest, so that runs of pairs need no branches.
const uint16_t *jisTable()
{
    static const std::unique_ptr<uint16_t[]> table = [] {
        auto t = std::make_unique<uint16_t[]>(0x10000);
        for (int j1 = 0; j1 < 256; ++j1)
            for (int j2 = 0; j2 < 256; ++j2)
                t[size_t(j1 << 8 | j2)] = uint16_t(jisFirst(uint8_t(j1)) | jisSecond(uint8_t(j1), uint8_t(j2)) << 8);
        return t;
    }();
    return table.get();
}
inline void putJis(char *&w, const uint16_t *table, uint8_t j1, uint8_t j2)
{
    const uint16_t code = table[size_t(j1 << 8 | j2)];
    w[0] = char(code);
    w[1] = char(code >> 8);
    w += 2;
}

inline bool isBreak(uint32_t c) { return c == '\r' || c == '\n'; }

QString openErrorText(const QString &fileName, const QString &reason)
{
    return tr("ファイル %1 を開けません (%2)").arg(fileName, reason);
}

// Output of a conversion, at most `bound` bytes; pages never written cost no memory.
struct OutputBuffer
{
    explicit OutputBuffer(size_t bound) : bytes(new char[bound]) { AdviseLargeBuffer(bytes.get(), bound); }
    std::unique_ptr<char[]> bytes;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TKivDecorderBase: Shift-JIS, the bytes as they are

TKivDecorderBase::TKivDecorderBase(const QString &FileName, bool SwapBytes, bool SkipBom)
    : m_fileName(FileName)
    , m_swapBytes(SwapBytes)
    , m_skipBom(SkipBom)
{
}

TKivDecorderBase::~TKivDecorderBase() = default;

void TKivDecorderBase::LoadFromFile(TKivStringList &Lines)
{
    Lines.Clear();
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName))
        return;
    const QString message = QStringLiteral("Error： LoadFromFile") + m_fileName;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKivError(message);
    try {
        Lines.LoadFromStream(file);
    } catch (const EKivError &) {
        throw EKivError(message);
    }
}

void TKivDecorderBase::LoadFromStream(QIODevice &Stream, TKivStringList &Lines)
{
    Lines.Clear();
    try {
        Lines.LoadFromStream(Stream);
    } catch (const EKivError &) {
        throw EKivError(QStringLiteral("Error： LoadFromFile") + m_fileName);
    }
}

void TKivDecorderBase::LoadFileThroughStream(TKivStringList &Lines)
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKivError(openErrorText(m_fileName, file.errorString()));
    LoadFromStream(file, Lines);
}

TKivDecorderBase::TKivData TKivDecorderBase::ReadWholeStream(QIODevice &Stream) const
{
    // A memory stream is read where it is.
    if (auto *memory = qobject_cast<QBuffer *>(&Stream); memory && !memory->isSequential()) {
        TKivData data;
        data.View = reinterpret_cast<const uint8_t *>(memory->data().constData());
        data.Size = size_t(memory->data().size());
        return data;
    }
    auto fail = [&] {
        throw EKivError(tr("ファイル %1 を読み込めません (%2)").arg(m_fileName, Stream.errorString()));
    };
    TKivData data;
    size_t capacity = 0;
    if (!Stream.isSequential()) {
        if (!Stream.seek(0))
            fail();
        capacity = size_t(std::max<qint64>(Stream.size(), 0));
    }
    data.Bytes.reset(new uint8_t[capacity ? capacity : 1]);
    AdviseLargeBuffer(data.Bytes.get(), capacity);
    for (;;) {
        if (data.Size == capacity) {
            if (capacity && !Stream.isSequential() && Stream.atEnd())
                break;
            // A sequential device, or a file that grew: make room.
            const size_t grown = std::max<size_t>(capacity * 2, 1 << 16);
            std::unique_ptr<uint8_t[]> bigger(new uint8_t[grown]);
            if (data.Size)
                std::memcpy(bigger.get(), data.Bytes.get(), data.Size);
            data.Bytes = std::move(bigger);
            capacity = grown;
        }
        const qint64 n = Stream.read(reinterpret_cast<char *>(data.Bytes.get() + data.Size),
                                     qint64(capacity - data.Size));
        if (n < 0)
            fail();
        if (n == 0)
            break;
        data.Size += size_t(n);
    }
    if (data.Size != capacity) {
        std::unique_ptr<uint8_t[]> exact(new uint8_t[data.Size ? data.Size : 1]);
        if (data.Size)
            std::memcpy(exact.get(), data.Bytes.get(), data.Size);
        data.Bytes = std::move(exact);
    }
    data.View = data.Bytes.get();
    return data;
}

// ---------------------------------------------------------------------------------------------
// The byte family

template <class D>
char *TKivJPDecorder::RunLines(D &d, char *w)
{
    while (!d.Eof()) {
        // One line, without its break.
        d.Cursor = d.LineStart;
        for (;;) {
            d.FastRun(w);
            if (d.Eof())
                break;
            TKivChar ch;
            d.CurrentChar(ch);
            d.Advance();
            if (ch.Is('\r') || ch.Is('\n')) {
                // CR LF is one break: look at the next character and step over it (with any
                // escape sequence before it) when it is LF.
                if (ch.Is('\r') && !d.Eof()) {
                    const auto saved = d.SaveWalk();
                    TKivChar next;
                    d.CurrentChar(next);
                    if (next.Is('\n'))
                        d.Advance();
                    else
                        d.RestoreWalk(saved);
                }
                break;
            }
            put(w, ch);
            if (d.Eof())
                break;
        }
        d.LineStart = d.Cursor;
        // The last line gets no break, so a break at the end makes no empty line.
        if (!d.Eof()) {
            *w++ = '\r';
            *w++ = '\n';
        }
    }
    return w;
}

void TKivJPDecorder::LoadFromFile(TKivStringList &Lines) { LoadFileThroughStream(Lines); }

void TKivJPDecorder::LoadFromStream(QIODevice &Stream, TKivStringList &Lines)
{
    TKivData data = ReadWholeStream(Stream);
    SetText(data.View, data.Size);
    // Every input byte gives at most two output bytes (a one-byte break gives CR LF).
    OutputBuffer out(2 * (TextEnd - TextStart) + 16);
    char *end = out.bytes.get();
    try {
        end = ConvertText(out.bytes.get());
    } catch (...) {
        Lines.Adopt(std::move(out.bytes), 0);
        throw;
    }
    data.Bytes.reset();
    Data = nullptr;
    Lines.Adopt(std::move(out.bytes), size_t(end - out.bytes.get()));
}

void TKivJPDecorder::SetText(const uint8_t *Bytes, size_t Size)
{
    Data = Bytes;
    TextStart = LineStart = Cursor = 0;
    const void *zero = std::memchr(Data, 0, Size);
    TextEnd = zero ? size_t(static_cast<const uint8_t *>(zero) - Data) : Size;
}

void TKivJPDecorder::CurrentChar(TKivChar &S) const { S = single(Data[Cursor]); }

void TKivJPDecorder::FastRun(char *&Out)
{
    while (Cursor < TextEnd && !isBreak(Data[Cursor]))
        *Out++ = char(Data[Cursor++]);
}

char *TKivJPDecorder::ConvertText(char *Out) { return RunLines(*this, Out); }

// EUC-JP: A1-FE with any following byte is a JIS X 0208 pair, 8E A1-DF a half-width katakana;
// everything else (8F included) passes through as a byte.
void TKivEUCJPDecorder::CurrentChar(TKivChar &S)
{
    const uint8_t b0 = Data[Cursor];
    const bool hasNext = Cursor + 1 < TextEnd;
    if (b0 >= 0xA1 && b0 <= 0xFE && hasNext) {
        S = jisToSjis(b0 & 0x7F, Data[Cursor + 1] & 0x7F);
        ++Cursor;
    } else if (b0 == 0x8E && hasNext && Data[Cursor + 1] >= 0xA1 && Data[Cursor + 1] <= 0xDF) {
        S = single(Data[Cursor + 1]);
        ++Cursor;
    } else {
        S = single(b0);
    }
}

// Only a CR or LF byte on its own can end a line in EUC-JP.
void TKivEUCJPDecorder::FastRun(char *&Out)
{
    const uint16_t *table = jisTable();
    const uint8_t *p = Data + Cursor;
    const uint8_t *const end = Data + TextEnd;
    char *w = Out;
    while (p < end) {
        const uint8_t b = *p;
        if (b < 0x80) {
            if (isBreak(b))
                break;
            *w++ = char(b);
            ++p;
        } else if (b >= 0xA1 && b <= 0xFE && p + 1 < end) {
            putJis(w, table, b & 0x7F, p[1] & 0x7F);
            p += 2;
            // Kanji and kana come in runs of pairs.
            while (end - p >= 2 && p[0] >= 0xA1 && p[0] <= 0xFE) {
                putJis(w, table, p[0] & 0x7F, p[1] & 0x7F);
                p += 2;
            }
        } else if (b == 0x8E && p + 1 < end && p[1] >= 0xA1 && p[1] <= 0xDF) {
            *w++ = char(p[1]);
            p += 2;
        } else {
            *w++ = char(b);
            ++p;
        }
    }
    Out = w;
    Cursor = size_t(p - Data);
}

char *TKivEUCJPDecorder::ConvertText(char *Out) { return RunLines(*this, Out); }

// ISO-2022-JP: ESC x y switches to double-byte mode when x is "$", else to single-byte mode.
void TKivJISDecorder::CurrentChar(TKivChar &S)
{
    S = TKivChar();
    while (Cursor < TextEnd && Data[Cursor] == 0x1B) {
        if (TextEnd - Cursor < 3) {
            // An escape sequence cut short ends the text.
            Cursor = TextEnd;
            return;
        }
        DoubleByte = Data[Cursor + 1] == '$';
        Cursor += 3;
    }
    if (Cursor >= TextEnd)
        return;
    if (!DoubleByte) {
        S = single(Data[Cursor]);
    } else if (Cursor + 1 < TextEnd) {
        S = jisToSjis(Data[Cursor], Data[Cursor + 1]);
        ++Cursor;
    }
    // A lone byte in double-byte mode at the end of the text is no character.
}

// Escape sequences, pairs and single bytes other than CR and LF; a cut-short escape sequence and
// a lone last byte in double-byte mode are left to CurrentChar.
void TKivJISDecorder::FastRun(char *&Out)
{
    const uint16_t *table = jisTable();
    const uint8_t *p = Data + Cursor;
    const uint8_t *const end = Data + TextEnd;
    char *w = Out;
    bool doubleByte = DoubleByte;
    while (p < end) {
        const uint8_t b = *p;
        if (b == 0x1B) {
            if (end - p < 3)
                break;
            doubleByte = p[1] == '$';
            p += 3;
        } else if (!doubleByte) {
            if (isBreak(b))
                break;
            *w++ = char(b);
            ++p;
        } else {
            if (p + 1 >= end)
                break;
            putJis(w, table, b, p[1]);
            p += 2;
        }
    }
    DoubleByte = doubleByte;
    Out = w;
    Cursor = size_t(p - Data);
}

char *TKivJISDecorder::ConvertText(char *Out) { return RunLines(*this, Out); }

// UTF-5: a lead digit G-V followed by digits below G; the value is read as hexadecimal.
namespace {
inline uint32_t utf5Value(const uint8_t *p, const uint8_t *end, const uint8_t *&next)
{
    uint32_t value = uint32_t(*p) - 0x47;
    const uint8_t *q = p + 1;
    for (; q < end && *q < 0x47; ++q) {
        const uint8_t d = *q;
        value = value * 16 + ((d >= '0' && d <= '9') ? uint32_t(d - '0') : uint32_t(d) - 0x37);
    }
    next = q;
    return value & 0xFFFF;
}
} // namespace

void TKivUTF5Decorder::CurrentChar(TKivChar &S) const
{
    const uint8_t *next = nullptr;
    S = fromUnicode(utf5Value(Data + Cursor, Data + TextEnd, next));
}

void TKivUTF5Decorder::Advance()
{
    ++Cursor;
    while (Cursor < TextEnd && Data[Cursor] < 0x47)
        ++Cursor;
}

void TKivUTF5Decorder::FastRun(char *&Out)
{
    const uint16_t *table = uniToSjisTable();
    const uint8_t *p = Data + Cursor;
    const uint8_t *const end = Data + TextEnd;
    char *w = Out;
    while (p < end) {
        const uint8_t *next = nullptr;
        const uint32_t value = utf5Value(p, end, next);
        if (isBreak(value))
            break;
        putPacked(w, table[value]);
        p = next;
    }
    Out = w;
    Cursor = size_t(p - Data);
}

char *TKivUTF5Decorder::ConvertText(char *Out) { return RunLines(*this, Out); }

// UTF-8: a mark is skipped when the data starts EF BB.
void TKivUTF8Decorder::SetText(const uint8_t *Bytes, size_t Size)
{
    TKivJPDecorder::SetText(Bytes, Size);
    if (Size >= 2 && Data[0] == 0xEF && Data[1] == 0xBB) {
        TextStart = LineStart = Cursor = std::min<size_t>(3, Size);
        const void *zero = std::memchr(Data + TextStart, 0, Size - TextStart);
        TextEnd = zero ? size_t(static_cast<const uint8_t *>(zero) - Data) : Size;
    }
}

namespace {
// The number of bytes after a UTF-8 lead byte; 0 for a byte that is dropped.
inline size_t utf8Tail(uint8_t b0) { return b0 < 0xC0 ? 0 : b0 < 0xE0 ? 1 : b0 < 0xF0 ? 2 : b0 < 0xF8 ? 3 : 0; }
inline uint32_t utf8Value(const uint8_t *p, size_t tail)
{
    if (tail == 1)
        return uint32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    return uint32_t(p[0] & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
}
} // namespace

void TKivUTF8Decorder::CurrentChar(TKivChar &S)
{
    const uint8_t b0 = Data[Cursor];
    if (b0 < 0x80) {
        S = single(b0);
        return;
    }
    const size_t tail = utf8Tail(b0);
    if (tail == 0) {
        // A continuation byte or F8-FF on its own: dropped.
        S = TKivChar();
        return;
    }
    if (TextEnd - Cursor <= tail) {
        // Cut short: no character, and the text ends.
        S = TKivChar();
        Cursor = TextEnd;
        return;
    }
    // Beyond the BMP there is no Shift-JIS form.
    S = tail == 3 ? single('?') : fromUnicode(utf8Value(Data + Cursor, tail));
    Cursor += tail;
}

void TKivUTF8Decorder::FastRun(char *&Out)
{
    const uint16_t *table = uniToSjisTable();
    const uint8_t *p = Data + Cursor;
    const uint8_t *const end = Data + TextEnd;
    char *w = Out;
    while (p < end) {
        const uint8_t b = *p;
        if (b >= 0xE0 && b < 0xF0) {
            // The common case in Japanese text: a three-byte character.
            if (end - p <= 2)
                break; // cut short: CurrentChar ends the text
            const uint32_t value = utf8Value(p, 2);
            if (value <= '\r' && isBreak(value))
                break; // an overlong CR or LF still ends the line
            putPacked(w, table[value]);
            p += 3;
        } else if (b < 0x80) {
            if (b <= '\r' && isBreak(b))
                break;
            *w++ = char(b);
            ++p;
        } else if (b < 0xC0 || b >= 0xF8) {
            ++p; // dropped
        } else if (b < 0xE0) {
            if (end - p <= 1)
                break;
            const uint32_t value = utf8Value(p, 1);
            if (value <= '\r' && isBreak(value))
                break;
            putPacked(w, table[value]);
            p += 2;
        } else {
            if (end - p <= 3)
                break;
            *w++ = '?'; // beyond the BMP
            p += 4;
        }
    }
    Out = w;
    Cursor = size_t(p - Data);
}

char *TKivUTF8Decorder::ConvertText(char *Out) { return RunLines(*this, Out); }

// ---------------------------------------------------------------------------------------------
// The 16-bit family

template <class D>
char *TKivUnicodeDecorder::RunLines(D &d, char *w)
{
    const uint16_t *table = uniToSjisTable();
    while (!d.Eof()) {
        d.Cursor = d.LineStart;
        for (;;) {
            d.FastRun(w);
            if (d.Eof())
                break;
            const char16_t ch = d.CurrentChar();
            d.Advance();
            if (ch == u'\r' || ch == u'\n') {
                if (ch == u'\r' && !d.Eof() && d.CurrentChar() == u'\n')
                    d.Advance();
                break;
            }
            putPacked(w, table[ch]);
            if (d.Eof())
                break;
        }
        d.LineStart = d.Cursor;
        if (!d.Eof()) {
            *w++ = '\r';
            *w++ = '\n';
        }
    }
    return w;
}

void TKivUnicodeDecorder::LoadFromFile(TKivStringList &Lines) { LoadFileThroughStream(Lines); }

void TKivUnicodeDecorder::LoadFromStream(QIODevice &Stream, TKivStringList &Lines)
{
    TKivData data = ReadWholeStream(Stream);
    SetText(data.View, data.Size);
    // Each unit gives at most two bytes (a break unit gives CR LF).
    OutputBuffer out(2 * (TextEnd - TextStart) + 16);
    char *end = out.bytes.get();
    try {
        end = ConvertText(out.bytes.get());
    } catch (...) {
        Lines.Adopt(std::move(out.bytes), 0);
        throw;
    }
    data.Bytes.reset();
    m_widened.clear();
    UnitBytes = nullptr;
    Lines.Adopt(std::move(out.bytes), size_t(end - out.bytes.get()));
}

void TKivUnicodeDecorder::SetUnits(const uint8_t *bytes, size_t byteCount, size_t start)
{
    UnitBytes = bytes;
    ByteCount = byteCount;
    const size_t units = (byteCount + 1) / 2;
    TextStart = LineStart = Cursor = std::min(start, units);
    TextEnd = TextStart;
    const size_t whole = byteCount / 2;
#if defined(__SSE2__)
    // Eight units at a time up to the first zero unit.
    const __m128i zero = _mm_setzero_si128();
    while (TextEnd + 8 <= whole) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + TextEnd * 2));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(v, zero)))
            break;
        TextEnd += 8;
    }
#endif
    while (TextEnd < whole && (bytes[TextEnd * 2] | bytes[TextEnd * 2 + 1]) != 0)
        ++TextEnd;
    if (TextEnd == whole && whole < units && bytes[whole * 2] != 0)
        ++TextEnd; // the odd last byte
}

void TKivUnicodeDecorder::SetText(const uint8_t *Bytes, size_t Size)
{
    const QString wide = CodePages::sjisToDisplay(
        QByteArrayView(reinterpret_cast<const char *>(Bytes), qsizetype(Size)));
    m_widened.assign(reinterpret_cast<const char16_t *>(wide.utf16()), size_t(wide.size()));
    SetUnits(reinterpret_cast<const uint8_t *>(m_widened.data()), m_widened.size() * 2, 0);
}

namespace {
// Units up to the first CR or LF unit, low byte first (or high byte first with Swap).
template <bool Swap>
size_t unitRun(const uint8_t *bytes, size_t from, size_t to, char *&Out)
{
    const uint16_t *table = uniToSjisTable();
    const uint8_t *p = bytes + 2 * from;
    const uint8_t *const end = bytes + 2 * to;
    char *w = Out;
    while (p < end) {
        const uint32_t u = Swap ? uint32_t(p[0] << 8 | p[1]) : uint32_t(p[0] | p[1] << 8);
        if (u <= '\r' && isBreak(u))
            break;
        putPacked(w, table[u]);
        p += 2;
    }
    Out = w;
    return size_t(p - bytes) / 2;
}
} // namespace

void TKivUnicodeDecorder::FastRun(char *&Out)
{
    Cursor = unitRun<false>(UnitBytes, Cursor, std::min(TextEnd, ByteCount / 2), Out);
}

char *TKivUnicodeDecorder::ConvertText(char *Out) { return RunLines(*this, Out); }

// UTF-16: units in memory order; with SwapBytes they are big-endian; with SkipBom the first unit
// (the mark) is skipped.
void TKivUTF16Decorder::SetText(const uint8_t *Bytes, size_t Size)
{
    SetUnits(Bytes, Size, SkipBom() ? 1 : 0);
}

void TKivUTF16Decorder::FastRun(char *&Out)
{
    const size_t end = std::min(TextEnd, ByteCount / 2);
    Cursor = SwapBytes() ? unitRun<true>(UnitBytes, Cursor, end, Out)
                         : unitRun<false>(UnitBytes, Cursor, end, Out);
}

char *TKivUTF16Decorder::ConvertText(char *Out) { return RunLines(*this, Out); }
