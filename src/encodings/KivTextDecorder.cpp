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
#include <vector>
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

using CodePages::Utf8Entry;

// Display entries of the same characters the tables above give in Shift-JIS.
const Utf8Entry *jisDisplayTable()
{
    static const std::unique_ptr<Utf8Entry[]> table = [] {
        const uint16_t *jis = jisTable();
        auto t = std::make_unique<Utf8Entry[]>(0x10000);
        for (size_t k = 0; k < 0x10000; ++k) {
            const uint8_t bytes[2] = {uint8_t(jis[k]), uint8_t(jis[k] >> 8)};
            t[k] = CodePages::displayOfSjisForm(bytes, 2);
        }
        return t;
    }();
    return table.get();
}
const Utf8Entry *byteDisplayTable()
{
    static const std::unique_ptr<Utf8Entry[]> table = [] {
        auto t = std::make_unique<Utf8Entry[]>(256);
        for (int b = 0; b < 256; ++b) {
            const uint8_t byte = uint8_t(b);
            t[size_t(b)] = CodePages::displayOfSjisForm(&byte, 1);
        }
        return t;
    }();
    return table.get();
}

// The decoders' inner loops write through one of two writers, with the same calls: Shift-JIS
// bytes into a buffer with room for all of them (loading into a line list), or display text
// (decoding a block at a time). A character comes with its display entry where the decoder has
// one (table and index: the Shift-JIS writer never looks at them).
struct SjisWriter
{
    static constexpr bool kDisplay = false;
    struct Cursor
    {
        char *w;
    };
    char *w;
    Cursor Begin() const { return {w}; }
    void End(Cursor c) { w = c.w; }
    template <class SjisBytes>
    static void Put(Cursor &c, const Utf8Entry *, size_t, SjisBytes &&bytes)
    {
        const uint32_t b = bytes();
        c.w[0] = char(b);
        c.w[1] = char(b >> 8);
        c.w += b >> 16;
    }
    static void PutChar(Cursor &c, const TKivChar &ch) { put(c.w, ch); }
    static void Break(Cursor &c)
    {
        *c.w++ = '\r';
        *c.w++ = '\n';
    }
};

struct DisplayWriter
{
    static constexpr bool kDisplay = true;
    using Cursor = TKivDisplayWriter::Cursor;
    TKivDisplayWriter &out;
    Cursor Begin() const { return out.Begin(); }
    void End(Cursor c) { out.End(c); }
    template <class SjisBytes>
    void Put(Cursor &c, const Utf8Entry *display, size_t index, SjisBytes &&bytes)
    {
        out.Put(c, display[index], bytes);
    }
    void PutChar(Cursor &c, const TKivChar &ch)
    {
        if (ch.Length)
            c = out.Walk(c, uint16_t(ch.Bytes[0] | ch.Bytes[1] << 8), ch.Length);
    }
    void Break(Cursor &c) { out.Break(c); }
};

// The display tables a writer needs (none for Shift-JIS).
template <class W>
const Utf8Entry *unicodeDisplay()
{
    if constexpr (W::kDisplay)
        return CodePages::displayOfSjisForms();
    else
        return nullptr;
}
template <class W>
const Utf8Entry *jisDisplay()
{
    if constexpr (W::kDisplay)
        return jisDisplayTable();
    else
        return nullptr;
}
template <class W>
const Utf8Entry *byteDisplay()
{
    if constexpr (W::kDisplay)
        return byteDisplayTable();
    else
        return nullptr;
}
template <class W>
inline void putByte(W &out, typename W::Cursor &c, const Utf8Entry *display, uint8_t b)
{
    out.Put(c, display, b, [b] { return uint32_t(b) | 1u << 16; });
}
template <class W>
inline void putUnicode(W &out, typename W::Cursor &c, const Utf8Entry *display,
                       const uint16_t *sjis, uint32_t u)
{
    out.Put(c, display, u, [sjis, u] {
        const uint16_t e = sjis[u];
        return uint32_t(e) | uint32_t(1 + (e > 0xFF)) << 16;
    });
}
template <class W>
inline void putJisPair(W &out, typename W::Cursor &c, const Utf8Entry *display,
                       const uint16_t *jis, uint8_t j1, uint8_t j2)
{
    const size_t k = size_t(j1 << 8 | j2);
    out.Put(c, display, k, [jis, k] { return uint32_t(jis[k]) | 2u << 16; });
}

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

// Output bytes a block may need per position of input (a unit, or a byte): a character of two
// escape characters, the line break before it and a lead byte that waited.
constexpr size_t kMaxOutPerPosition = 12;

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

void TKivDecorderBase::ThrowReadError(QIODevice &) const
{
    throw EKivError(QStringLiteral("Error： LoadFromFile") + m_fileName);
}

bool TKivDecorderBase::OpenForBlocks()
{
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName))
        return false;
    m_file = std::make_unique<QFile>(m_fileName);
    if (!m_file->open(QIODevice::ReadOnly))
        throw EKivError(QStringLiteral("Error： LoadFromFile") + m_fileName);
    return true;
}

void TKivDecorderBase::BeginFile(size_t WindowSize)
{
    m_file.reset();
    if (!OpenForBlocks()) {
        // Nothing to read: an empty text.
        m_file = std::make_unique<QBuffer>();
        m_file->open(QIODevice::ReadOnly);
    }
    BeginStream(*m_file, WindowSize);
}

void TKivDecorderBase::OpenWindow(QIODevice &Stream, size_t WindowSize, bool Rewind)
{
    TKivWindow &w = m_window;
    w.Stream = &Stream;
    w.Size = 0;
    w.AtEnd = false;
    if (Rewind && !Stream.isSequential() && !Stream.seek(0))
        ThrowReadError(Stream);
    WindowSize = std::max<size_t>(WindowSize, 1);
    if (!w.Bytes || w.Capacity != WindowSize) {
        w.Bytes.reset(new uint8_t[WindowSize]);
        w.Capacity = WindowSize;
    }
    FillWindow(0);
}

bool TKivDecorderBase::FillWindow(size_t Keep)
{
    TKivWindow &w = m_window;
    const size_t kept = w.Size - Keep;
    if (kept == w.Capacity) {
        // A step needs more than the window holds.
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[w.Capacity * 2]);
        std::memcpy(bigger.get(), w.Bytes.get() + Keep, kept);
        w.Bytes = std::move(bigger);
        w.Capacity *= 2;
    } else if (Keep && kept) {
        std::memmove(w.Bytes.get(), w.Bytes.get() + Keep, kept);
    }
    w.Size = kept;
    if (w.AtEnd || !w.Stream)
        return false;
    while (w.Size < w.Capacity) {
        const qint64 n = w.Stream->read(reinterpret_cast<char *>(w.Bytes.get() + w.Size),
                                        qint64(w.Capacity - w.Size));
        if (n < 0)
            ThrowReadError(*w.Stream);
        if (n == 0) {
            w.AtEnd = true;
            break;
        }
        w.Size += size_t(n);
    }
    return w.Size > kept;
}

void TKivDecorderBase::BeginStream(QIODevice &Stream, size_t WindowSize)
{
    m_blockPos = 0;
    // The plain loader reads from where the stream is.
    OpenWindow(Stream, WindowSize, false);
}

bool TKivDecorderBase::DecodeBlock(TKivDisplayWriter &Out, size_t Room)
{
    char *const begin = Out.Output();
    for (;;) {
        if (Out.Ended())
            return false;
        if (m_blockPos == m_window.Size) {
            if (!FillWindow(m_window.Size))
                return false;
            m_blockPos = 0;
        }
        const size_t used = size_t(Out.Output() - begin);
        if (used + kMinRoom > Room)
            return true;
        const size_t take = std::min(m_window.Size - m_blockPos,
                                     (Room - used - TKivDisplayWriter::kSlack) / 8);
        Out.PutBytes(reinterpret_cast<const char *>(m_window.Bytes.get() + m_blockPos), take);
        m_blockPos += take;
    }
}

size_t TKivDecorderBase::MeasureDisplay(std::string_view LineBreak)
{
    // The text is decoded and only its size kept, a block that stays in the cache at a time.
    constexpr size_t kRoom = 64 << 10;
    std::vector<char> block(kRoom + TKivDisplayWriter::kSlack);
    char *const out = block.data();
    TKivDisplayWriter writer(LineBreak);
    size_t total = 0;
    for (bool more = true; more;) {
        writer.SetOutput(out);
        more = DecodeBlock(writer, kRoom);
        if (!more)
            writer.Finish();
        total += size_t(writer.Output() - out);
    }
    return total;
}

// ---------------------------------------------------------------------------------------------
// The two converting families

void TKivConvertingDecorder::LoadFromFile(TKivStringList &Lines) { LoadFileThroughStream(Lines); }

void TKivConvertingDecorder::LoadFromStream(QIODevice &Stream, TKivStringList &Lines)
{
    TKivData data = ReadWholeStream(Stream);
    SetText(data.View, data.Size);
    // Every input byte or unit gives at most two output bytes (a one-byte break gives CR LF).
    OutputBuffer out(2 * (TextEnd - TextStart) + 16);
    char *end = out.bytes.get();
    try {
        end = ConvertText(out.bytes.get());
    } catch (...) {
        Lines.Adopt(std::move(out.bytes), 0);
        throw;
    }
    data.Bytes.reset();
    ReleaseText();
    Lines.Adopt(std::move(out.bytes), size_t(end - out.bytes.get()));
}

bool TKivConvertingDecorder::OpenForBlocks()
{
    m_file = std::make_unique<QFile>(FileName());
    if (!m_file->open(QIODevice::ReadOnly))
        throw EKivError(openErrorText(FileName(), m_file->errorString()));
    return true;
}

void TKivConvertingDecorder::ThrowReadError(QIODevice &Stream) const
{
    throw EKivError(tr("ファイル %1 を読み込めません (%2)").arg(FileName(), Stream.errorString()));
}

template <class D>
bool TKivConvertingDecorder::StreamBlock(D &d, TKivDisplayWriter &Out, size_t Room)
{
    DisplayWriter out{Out};
    char *const begin = Out.Output();
    for (;;) {
        if (Out.Ended())
            return false;
        if (!d.Final && d.TextEnd - d.Cursor <= D::kGuard) {
            d.MoreText();
            continue;
        }
        if (d.Eof())
            return false;
        const size_t used = size_t(Out.Output() - begin);
        if (used + kMinRoom > Room)
            return true;
        const size_t stop = std::min(d.Final ? d.TextEnd : d.TextEnd - D::kGuard,
                                     d.Cursor + (Room - used - TKivDisplayWriter::kSlack) / kMaxOutPerPosition);
        if (D::RunLines(d, out, stop) == TKivRunEnd::Input)
            d.MoreText();
    }
}

// The byte family

template <class D, class W>
TKivConvertingDecorder::TKivRunEnd TKivJPDecorder::RunLines(D &d, W &out, size_t Stop)
{
    auto c = out.Begin();
    TKivRunEnd result = TKivRunEnd::Text;
    while (!d.Eof()) {
        if (d.Cursor >= Stop) {
            result = TKivRunEnd::Stop;
            break;
        }
        c = d.FastRun(out, c, Stop);
        if (d.Eof())
            break;
        if (d.Cursor >= Stop) {
            result = TKivRunEnd::Stop;
            break;
        }
        if (!d.Final && d.StepExtent() > d.TextEnd - d.Cursor) {
            result = TKivRunEnd::Input;
            break;
        }
        TKivChar ch;
        d.CurrentChar(ch);
        d.Advance();
        if (ch.Is('\r') || ch.Is('\n')) {
            // CR LF is one break: look at the next character and step over it (with any escape
            // sequence before it) when it is LF.
            if (ch.Is('\r') && !d.Eof()) {
                const auto saved = d.SaveWalk();
                TKivChar next;
                d.CurrentChar(next);
                if (next.Is('\n'))
                    d.Advance();
                else
                    d.RestoreWalk(saved);
            }
            d.LineStart = d.Cursor;
            // The last line gets no break, so a break at the end makes no empty line.
            if (!d.Eof())
                out.Break(c);
            continue;
        }
        out.PutChar(c, ch);
    }
    out.End(c);
    return result;
}

size_t TKivJPDecorder::TextStartOf(const uint8_t *, size_t) const { return 0; }

void TKivJPDecorder::SetText(const uint8_t *Bytes, size_t Size)
{
    Data = Bytes;
    TextStart = LineStart = Cursor = TextStartOf(Bytes, Size);
    const void *zero = std::memchr(Data + TextStart, 0, Size - TextStart);
    TextEnd = zero ? size_t(static_cast<const uint8_t *>(zero) - Data) : Size;
    Final = true;
}

void TKivJPDecorder::BeginStream(QIODevice &Stream, size_t WindowSize)
{
    OpenWindow(Stream, WindowSize, true);
    // Where the text starts depends on its first three bytes.
    while (m_window.Size < 3 && FillWindow(0)) {
    }
    Data = m_window.Bytes.get();
    TextStart = LineStart = Cursor = TextStartOf(Data, m_window.Size);
    LocateTextEnd(TextStart);
}

void TKivJPDecorder::LocateTextEnd(size_t From)
{
    const void *zero = std::memchr(Data + From, 0, m_window.Size - From);
    if (zero) {
        TextEnd = size_t(static_cast<const uint8_t *>(zero) - Data);
        Final = true;
    } else {
        TextEnd = m_window.Size;
        Final = m_window.AtEnd;
    }
}

void TKivJPDecorder::MoreText()
{
    const size_t keep = Cursor;
    const size_t searched = TextEnd;
    FillWindow(keep);
    Data = m_window.Bytes.get();
    Cursor -= keep;
    LineStart = TextStart = Cursor;
    LocateTextEnd(searched - keep);
}

bool TKivJPDecorder::DecodeBlock(TKivDisplayWriter &Out, size_t Room)
{
    return StreamBlock(*this, Out, Room);
}

void TKivJPDecorder::CurrentChar(TKivChar &S) const { S = single(Data[Cursor]); }

template <class W>
typename W::Cursor TKivJPDecorder::FastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const Utf8Entry *display = byteDisplay<W>();
    while (Cursor < Stop && !isBreak(Data[Cursor]))
        putByte(Out, C, display, Data[Cursor++]);
    return C;
}

char *TKivJPDecorder::ConvertText(char *Out)
{
    SjisWriter out{Out};
    RunLines(*this, out, TextEnd);
    return out.w;
}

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
template <class W>
typename W::Cursor TKivEUCJPDecorder::FastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const uint16_t *table = jisTable();
    const Utf8Entry *pairs = jisDisplay<W>();
    const Utf8Entry *bytes = byteDisplay<W>();
    const uint8_t *p = Data + Cursor;
    const uint8_t *const end = Data + TextEnd;
    const uint8_t *const stop = Data + Stop;
    while (p < stop) {
        const uint8_t b = *p;
        if (b < 0x80) {
            if (isBreak(b)) {
                if constexpr (W::kDisplay) {
                    if (const uint8_t *q = lineBreakAt(p, end, [](uint8_t) { return false; })) {
                        Out.Break(C);
                        p = q;
                        continue;
                    }
                }
                break;
            }
            putByte(Out, C, bytes, b);
            ++p;
        } else if (b >= 0xA1 && b <= 0xFE && p + 1 < end) {
            putJisPair(Out, C, pairs, table, b & 0x7F, p[1] & 0x7F);
            p += 2;
            // Kanji and kana come in runs of pairs.
            while (p < stop && end - p >= 2 && p[0] >= 0xA1 && p[0] <= 0xFE) {
                putJisPair(Out, C, pairs, table, p[0] & 0x7F, p[1] & 0x7F);
                p += 2;
            }
        } else if (b == 0x8E && p + 1 < end && p[1] >= 0xA1 && p[1] <= 0xDF) {
            putByte(Out, C, bytes, p[1]);
            p += 2;
        } else {
            putByte(Out, C, bytes, b);
            ++p;
        }
    }
    Cursor = size_t(p - Data);
    return C;
}

char *TKivEUCJPDecorder::ConvertText(char *Out)
{
    SjisWriter out{Out};
    RunLines(*this, out, TextEnd);
    return out.w;
}

bool TKivEUCJPDecorder::DecodeBlock(TKivDisplayWriter &Out, size_t Room)
{
    return StreamBlock(*this, Out, Room);
}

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
template <class W>
typename W::Cursor TKivJISDecorder::FastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const uint16_t *table = jisTable();
    const Utf8Entry *pairs = jisDisplay<W>();
    const Utf8Entry *bytes = byteDisplay<W>();
    const uint8_t *p = Data + Cursor;
    const uint8_t *const end = Data + TextEnd;
    const uint8_t *const stop = Data + Stop;
    bool doubleByte = DoubleByte;
    while (p < stop) {
        const uint8_t b = *p;
        if (b == 0x1B) {
            if (end - p < 3)
                break;
            doubleByte = p[1] == '$';
            p += 3;
        } else if (!doubleByte) {
            if (isBreak(b)) {
                // An escape sequence may come between CR and LF.
                if constexpr (W::kDisplay) {
                    if (const uint8_t *q = lineBreakAt(p, end, [](uint8_t next) { return next == 0x1B; })) {
                        Out.Break(C);
                        p = q;
                        continue;
                    }
                }
                break;
            }
            putByte(Out, C, bytes, b);
            ++p;
        } else {
            if (p + 1 >= end)
                break;
            putJisPair(Out, C, pairs, table, b, p[1]);
            p += 2;
        }
    }
    DoubleByte = doubleByte;
    Cursor = size_t(p - Data);
    return C;
}

// A step reads the escape sequences before a character and the character, and after a CR the
// escape sequences before the next character and that character.
size_t TKivJISDecorder::StepExtent() const
{
    size_t i = Cursor;
    bool doubleByte = DoubleByte;
    auto skipEscapes = [&] {
        while (i < TextEnd && Data[i] == 0x1B) {
            if (TextEnd - i < 3)
                return false;
            doubleByte = Data[i + 1] == '$';
            i += 3;
        }
        return i < TextEnd;
    };
    if (!skipEscapes())
        return SIZE_MAX;
    const bool cr = !doubleByte && Data[i] == '\r';
    i += doubleByte ? 2 : 1;
    if (cr && (i >= TextEnd || !skipEscapes()))
        return SIZE_MAX;
    if (cr)
        i += 2;
    return i > TextEnd ? SIZE_MAX : i - Cursor;
}

void TKivJISDecorder::SetText(const uint8_t *Bytes, size_t Size)
{
    DoubleByte = false;
    TKivJPDecorder::SetText(Bytes, Size);
}

void TKivJISDecorder::BeginStream(QIODevice &Stream, size_t WindowSize)
{
    DoubleByte = false;
    TKivJPDecorder::BeginStream(Stream, WindowSize);
}

char *TKivJISDecorder::ConvertText(char *Out)
{
    SjisWriter out{Out};
    RunLines(*this, out, TextEnd);
    return out.w;
}

bool TKivJISDecorder::DecodeBlock(TKivDisplayWriter &Out, size_t Room)
{
    return StreamBlock(*this, Out, Room);
}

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

template <class W>
typename W::Cursor TKivUTF5Decorder::FastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const uint16_t *table = uniToSjisTable();
    const Utf8Entry *display = unicodeDisplay<W>();
    const uint8_t *p = Data + Cursor;
    const uint8_t *const end = Data + TextEnd;
    const uint8_t *const stop = Data + Stop;
    while (p < stop) {
        const uint8_t *next = nullptr;
        const uint32_t value = utf5Value(p, end, next);
        // Digits that run to the end of the window may go on after it.
        if (next == end && !Final)
            break;
        if (isBreak(value))
            break;
        putUnicode(Out, C, display, table, value);
        p = next;
    }
    Cursor = size_t(p - Data);
    return C;
}

// A step reads a character's digits, and after a CR the next character's.
size_t TKivUTF5Decorder::StepExtent() const
{
    size_t i = Cursor + 1;
    while (i < TextEnd && Data[i] < 0x47)
        ++i;
    if (i >= TextEnd)
        return SIZE_MAX;
    size_t j = i + 1;
    while (j < TextEnd && Data[j] < 0x47)
        ++j;
    if (j >= TextEnd)
        return SIZE_MAX;
    return j - Cursor;
}

char *TKivUTF5Decorder::ConvertText(char *Out)
{
    SjisWriter out{Out};
    RunLines(*this, out, TextEnd);
    return out.w;
}

bool TKivUTF5Decorder::DecodeBlock(TKivDisplayWriter &Out, size_t Room)
{
    return StreamBlock(*this, Out, Room);
}

// UTF-8: a mark is skipped when the data starts EF BB.
size_t TKivUTF8Decorder::TextStartOf(const uint8_t *Bytes, size_t Size) const
{
    return Size >= 2 && Bytes[0] == 0xEF && Bytes[1] == 0xBB ? std::min<size_t>(3, Size) : 0;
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

template <class W>
typename W::Cursor TKivUTF8Decorder::FastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const uint16_t *table = uniToSjisTable();
    const Utf8Entry *display = unicodeDisplay<W>();
    const uint8_t *p = Data + Cursor;
    const uint8_t *const end = Data + TextEnd;
    const uint8_t *const stop = Data + Stop;
    while (p < stop) {
        const uint8_t b = *p;
        if (b >= 0xE0 && b < 0xF0) {
            // The common case in Japanese text: a three-byte character.
            if (end - p <= 2)
                break; // cut short: CurrentChar ends the text
            const uint32_t value = utf8Value(p, 2);
            if (value <= '\r' && isBreak(value))
                break; // an overlong CR or LF still ends the line
            putUnicode(Out, C, display, table, value);
            p += 3;
        } else if (b < 0x80) {
            if (b <= '\r' && isBreak(b)) {
                // A LF after a CR may also be written in two or three bytes.
                if constexpr (W::kDisplay) {
                    if (const uint8_t *q = lineBreakAt(p, end, [](uint8_t next) { return next >= 0x80; })) {
                        Out.Break(C);
                        p = q;
                        continue;
                    }
                }
                break;
            }
            putUnicode(Out, C, display, table, b);
            ++p;
        } else if (b < 0xC0 || b >= 0xF8) {
            ++p; // dropped
        } else if (b < 0xE0) {
            if (end - p <= 1)
                break;
            const uint32_t value = utf8Value(p, 1);
            if (value <= '\r' && isBreak(value))
                break;
            putUnicode(Out, C, display, table, value);
            p += 2;
        } else {
            if (end - p <= 3)
                break;
            putByte(Out, C, byteDisplay<W>(), '?'); // beyond the BMP
            p += 4;
        }
    }
    Cursor = size_t(p - Data);
    return C;
}

char *TKivUTF8Decorder::ConvertText(char *Out)
{
    SjisWriter out{Out};
    RunLines(*this, out, TextEnd);
    return out.w;
}

bool TKivUTF8Decorder::DecodeBlock(TKivDisplayWriter &Out, size_t Room)
{
    return StreamBlock(*this, Out, Room);
}

// ---------------------------------------------------------------------------------------------
// The 16-bit family

template <class D, class W>
TKivConvertingDecorder::TKivRunEnd TKivUnicodeDecorder::RunLines(D &d, W &out, size_t Stop)
{
    using RunEnd = TKivRunEnd;
    const uint16_t *table = uniToSjisTable();
    const Utf8Entry *display = unicodeDisplay<W>();
    auto c = out.Begin();
    RunEnd result = RunEnd::Text;
    while (!d.Eof()) {
        if (d.Cursor >= Stop) {
            result = RunEnd::Stop;
            break;
        }
        c = d.FastRun(out, c, Stop);
        if (d.Eof())
            break;
        if (d.Cursor >= Stop) {
            result = RunEnd::Stop;
            break;
        }
        const char16_t ch = d.CurrentChar();
        d.Advance();
        if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && !d.Eof() && d.CurrentChar() == u'\n')
                d.Advance();
            d.LineStart = d.Cursor;
            if (!d.Eof())
                out.Break(c);
            continue;
        }
        putUnicode(out, c, display, table, ch);
    }
    out.End(c);
    return result;
}

void TKivUnicodeDecorder::ReleaseText()
{
    m_widened.clear();
    UnitBytes = nullptr;
}

void TKivUnicodeDecorder::BeginStream(QIODevice &Stream, size_t)
{
    // The widening needs the whole data.
    const TKivData data = ReadWholeStream(Stream);
    SetText(data.View, data.Size);
}

bool TKivUnicodeDecorder::DecodeBlock(TKivDisplayWriter &Out, size_t Room)
{
    return StreamBlock(*this, Out, Room);
}

void TKivUnicodeDecorder::SetUnits(const uint8_t *bytes, size_t byteCount, size_t start)
{
    UnitBytes = bytes;
    ByteCount = byteCount;
    const size_t units = (byteCount + 1) / 2;
    TextStart = LineStart = Cursor = std::min(start, units);
    LocateUnitEnd(TextStart, true);
}

void TKivUnicodeDecorder::LocateUnitEnd(size_t From, bool AtEnd)
{
    const uint8_t *bytes = UnitBytes;
    const size_t units = (ByteCount + 1) / 2;
    const size_t whole = ByteCount / 2;
    TextEnd = From;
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
    Final = TextEnd < whole || AtEnd;
    if (AtEnd && TextEnd == whole && whole < units && bytes[whole * 2] != 0)
        ++TextEnd; // the odd last byte
}

void TKivUnicodeDecorder::BeginUnitWindow(QIODevice &Stream, size_t WindowSize, size_t Start)
{
    OpenWindow(Stream, WindowSize, true);
    while (m_window.Size < 2 && FillWindow(0)) {
    }
    UnitBytes = m_window.Bytes.get();
    ByteCount = m_window.Size;
    TextStart = LineStart = Cursor = std::min(Start, (ByteCount + 1) / 2);
    LocateUnitEnd(TextStart, m_window.AtEnd);
}

void TKivUnicodeDecorder::MoreText()
{
    const size_t keep = Cursor;
    const size_t searched = TextEnd;
    FillWindow(keep * 2);
    UnitBytes = m_window.Bytes.get();
    ByteCount = m_window.Size;
    Cursor -= keep;
    LineStart = TextStart = Cursor;
    LocateUnitEnd(searched - keep, m_window.AtEnd);
}

void TKivUnicodeDecorder::SetText(const uint8_t *Bytes, size_t Size)
{
    const QString wide = CodePages::sjisToDisplay(
        QByteArrayView(reinterpret_cast<const char *>(Bytes), qsizetype(Size)));
    m_widened.assign(reinterpret_cast<const char16_t *>(wide.utf16()), size_t(wide.size()));
    SetUnits(reinterpret_cast<const uint8_t *>(m_widened.data()), m_widened.size() * 2, 0);
}

namespace {
// Units up to the first CR or LF unit, low byte first (or high byte first with Swap). Writing
// display text, breaks between lines are taken too; a break at the end of the text, or before
// the odd last byte, is left to the line loop.
template <bool Swap, class W>
size_t unitRun(const uint8_t *bytes, size_t from, size_t to, size_t textEnd, size_t wholeEnd, W &out,
               typename W::Cursor &c)
{
    const uint16_t *table = uniToSjisTable();
    const Utf8Entry *display = unicodeDisplay<W>();
    const uint8_t *p = bytes + 2 * from;
    const uint8_t *const end = bytes + 2 * to;
    const uint8_t *const lastWhole = bytes + 2 * std::min(textEnd, wholeEnd);
    const uint8_t *const textEndAt = bytes + 2 * textEnd;
    auto unitAt = [](const uint8_t *q) { return Swap ? uint32_t(q[0] << 8 | q[1]) : uint32_t(q[0] | q[1] << 8); };
    auto local = c;
    while (p < end) {
        const uint32_t u = unitAt(p);
        if (u <= '\r' && isBreak(u)) {
            if constexpr (!W::kDisplay) {
                break;
            } else {
                const uint8_t *q = p + 2;
                if (q >= lastWhole)
                    break;
                if (u == '\r' && unitAt(q) == '\n') {
                    q += 2;
                    if (q >= textEndAt)
                        break;
                }
                out.Break(local);
                p = q;
                continue;
            }
        }
        putUnicode(out, local, display, table, u);
        p += 2;
    }
    c = local;
    return size_t(p - bytes) / 2;
}
} // namespace

template <class W>
typename W::Cursor TKivUnicodeDecorder::FastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    Cursor = unitRun<false>(UnitBytes, Cursor, std::min({Stop, TextEnd, ByteCount / 2}), TextEnd,
                            ByteCount / 2, Out, C);
    return C;
}

char *TKivUnicodeDecorder::ConvertText(char *Out)
{
    SjisWriter out{Out};
    RunLines(*this, out, TextEnd);
    return out.w;
}

// UTF-16: units in memory order; with SwapBytes they are big-endian; with SkipBom the first unit
// (the mark) is skipped.
void TKivUTF16Decorder::SetText(const uint8_t *Bytes, size_t Size)
{
    SetUnits(Bytes, Size, SkipBom() ? 1 : 0);
}

void TKivUTF16Decorder::BeginStream(QIODevice &Stream, size_t WindowSize)
{
    BeginUnitWindow(Stream, WindowSize, SkipBom() ? 1 : 0);
}

template <class W>
typename W::Cursor TKivUTF16Decorder::FastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const size_t end = std::min({Stop, TextEnd, ByteCount / 2});
    Cursor = SwapBytes() ? unitRun<true>(UnitBytes, Cursor, end, TextEnd, ByteCount / 2, Out, C)
                         : unitRun<false>(UnitBytes, Cursor, end, TextEnd, ByteCount / 2, Out, C);
    return C;
}

char *TKivUTF16Decorder::ConvertText(char *Out)
{
    SjisWriter out{Out};
    RunLines(*this, out, TextEnd);
    return out.w;
}

bool TKivUTF16Decorder::DecodeBlock(TKivDisplayWriter &Out, size_t Room)
{
    return StreamBlock(*this, Out, Room);
}

namespace {
// The display size of each unit's Shift-JIS form, 0 for CR and LF; none when some other unit
// could not be written on its own.
const uint8_t *unitDisplayLengths()
{
    static const std::unique_ptr<uint8_t[]> table = []() -> std::unique_ptr<uint8_t[]> {
        const Utf8Entry *display = CodePages::displayOfSjisForms();
        auto t = std::make_unique<uint8_t[]>(0x10000);
        for (uint32_t u = 1; u < 0x10000; ++u) {
            if (isBreak(u))
                continue;
            if (display[u].length & CodePages::kWalkBytes)
                return nullptr;
            t[u] = display[u].length;
        }
        return t;
    }();
    return table.get();
}
} // namespace

namespace {
// Display bytes of the units that are not CR or LF, and the line breaks among them.
struct UnitMeasure
{
    size_t size = 0, breaks = 0, trailing = 0; // trailing: breaks at the end of what was seen
    bool afterCr = false;

    void breakUnit(uint32_t u)
    {
        if (u == '\r' || !afterCr) {
            ++breaks;
            ++trailing;
        }
        afterCr = u == '\r';
    }
    template <bool Swap>
    void run(const uint8_t *p, const uint8_t *end, const uint8_t *lengths)
    {
        // In locals, so that they stay in registers.
        size_t plain = 0, n = breaks, t = trailing;
        bool cr = afterCr;
        for (; p < end; p += 2) {
            const uint32_t u = Swap ? uint32_t(p[0] << 8 | p[1]) : uint32_t(p[0] | p[1] << 8);
            if (__builtin_expect(u > '\r' || !isBreak(u), 1)) {
                plain += lengths[u];
                t = 0;
                cr = false;
                continue;
            }
            if (u == '\r' || !cr) {
                ++n;
                ++t;
            }
            cr = u == '\r';
        }
        size += plain;
        breaks = n;
        trailing = t;
        afterCr = cr;
    }
};
} // namespace

size_t TKivUTF16Decorder::MeasureDisplay(std::string_view LineBreak)
{
    const uint8_t *lengths = unitDisplayLengths();
    if (!lengths)
        return TKivDecorderBase::MeasureDisplay(LineBreak);
    // The lines' breaks are written between lines only: not after the last line, nor after an
    // empty last line (see TKivDisplayWriter).
    UnitMeasure m;
    const bool swap = SwapBytes();
    for (;;) {
        const size_t whole = std::max(Cursor, std::min(TextEnd, ByteCount / 2));
        if (swap)
            m.run<true>(UnitBytes + 2 * Cursor, UnitBytes + 2 * whole, lengths);
        else
            m.run<false>(UnitBytes + 2 * Cursor, UnitBytes + 2 * whole, lengths);
        Cursor = whole;
        if (Final) {
            if (Cursor < TextEnd) {
                // The odd last byte.
                const uint32_t u = CurrentChar();
                if (isBreak(u)) {
                    m.breakUnit(u);
                } else {
                    m.size += lengths[u];
                    m.trailing = 0;
                    m.afterCr = false;
                }
            }
            break;
        }
        MoreText();
    }
    const size_t written = m.breaks - (m.trailing > 0) - (m.trailing > 1);
    return m.size + written * std::min<size_t>(LineBreak.size(), 2);
}
