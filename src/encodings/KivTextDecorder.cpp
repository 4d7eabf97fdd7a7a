// Decoders for Shift-JIS, EUC-JP, ISO-2022-JP, UTF-5, UTF-8 and UTF-16.
#include "KivTextDecorder.h"

#include "CodePages.h"
#include "KivError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("TKivDecorder", text); }

// Unicode (BMP) to Shift-JIS, one entry per UTF-16 value, from the platform's conversion.
const uint16_t *uniToSjisTable()
{
    static const std::unique_ptr<uint16_t[]> table = [] {
        auto t = std::make_unique<uint16_t[]>(0x10000);
        for (uint32_t c = 0; c < 0x10000; ++c)
            t[c] = CodePages::sjisCodeOf(char32_t(c));
        return t;
    }();
    return table.get();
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
    const uint16_t code = uniToSjisTable()[u & 0xFFFF];
    TKivChar c;
    if (code == CodePages::kNoSjis) {
        c.Length = 1;
        c.Bytes[0] = '?';
    } else if (code < 0x100) {
        c.Length = 1;
        c.Bytes[0] = uint8_t(code);
    } else {
        c.Length = 2;
        c.Bytes[0] = uint8_t(code >> 8);
        c.Bytes[1] = uint8_t(code);
    }
    return c;
}

// JIS X 0208 row j1, cell j2 to Shift-JIS by the usual arithmetic; no range checks, so codes
// outside the table wrap to some byte.
inline TKivChar jisToSjis(uint8_t j1, uint8_t j2)
{
    TKivChar c;
    c.Length = 2;
    c.Bytes[0] = uint8_t(j1 <= 0x5E ? (j1 + 1) / 2 + 0x70 : (j1 + 1) / 2 + 0xB0);
    if (j1 % 2 == 0)
        c.Bytes[1] = uint8_t(j2 + 0x7E);
    else
        c.Bytes[1] = uint8_t(j2 < 0x60 ? j2 + 0x1F : j2 + 0x20);
    return c;
}

QString openErrorText(const QString &fileName, const QString &reason)
{
    return tr("ファイル %1 を開けません (%2)").arg(fileName, reason);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TKivOutput

TKivOutput::TKivOutput(std::string &target, size_t expected) : m_target(target)
{
    m_target.clear();
    // Reserved pages that are never written cost no memory.
    m_target.reserve(expected);
    m_write = m_limit = m_target.data();
}

void TKivOutput::Grow(size_t n)
{
    const size_t used = size_t(m_write - m_target.data());
    m_target.resize(used + std::max<size_t>(n, 1 << 16));
    m_write = m_target.data() + used;
    m_limit = m_target.data() + m_target.size();
}

void TKivOutput::PutUnicode(uint32_t codeUnit) { Put(fromUnicode(codeUnit)); }

void TKivOutput::Finish() { m_target.resize(size_t(m_write - m_target.data())); }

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

TKivDecorderBase::TKivData TKivDecorderBase::ReadWholeStream(QIODevice &Stream) const
{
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
    // An exact buffer (no terminator after it), so that a read past the end is a fault the
    // sanitizers see.
    data.Bytes.reset(new uint8_t[capacity ? capacity : 1]);
    for (;;) {
        if (data.Size == capacity) {
            if (capacity && !Stream.isSequential() && Stream.atEnd())
                break;
            // A sequential device, or a file that grew: make room.
            const size_t grown = std::max<size_t>(capacity * 2, 1 << 16);
            std::unique_ptr<uint8_t[]> bigger(new uint8_t[grown]);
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
        std::memcpy(exact.get(), data.Bytes.get(), data.Size);
        data.Bytes = std::move(exact);
    }
    return data;
}

// ---------------------------------------------------------------------------------------------
// The byte family

template <class D>
void TKivJPDecorder::RunLines(D &d, std::string &Out)
{
    TKivOutput out(Out, (d.TextEnd - d.TextStart) * 2 + 16);
    try {
        while (!d.Eof()) {
            // One line, without its break.
            d.Cursor = d.LineStart;
            for (;;) {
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
                out.Room(2);
                out.Put(ch);
                if (d.Eof())
                    break;
            }
            d.LineStart = d.Cursor;
            // The last line gets no break, so a break at the end makes no empty line.
            if (!d.Eof()) {
                out.Room(2);
                out.Put('\r');
                out.Put('\n');
            }
        }
    } catch (...) {
        out.Finish();
        throw;
    }
    out.Finish();
}

void TKivJPDecorder::LoadFromFile(TKivStringList &Lines)
{
    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly))
        throw EKivError(openErrorText(FileName(), file.errorString()));
    LoadFromStream(file, Lines);
}

void TKivJPDecorder::LoadFromStream(QIODevice &Stream, TKivStringList &Lines)
{
    TKivData data = ReadWholeStream(Stream);
    SetText(data.Bytes.get(), data.Size);
    std::string out;
    try {
        ConvertText(out);
    } catch (...) {
        // The lines converted before the error are kept.
        Lines.LoadFromBytes(std::move(out));
        throw;
    }
    data.Bytes.reset();
    Data = nullptr;
    Lines.LoadFromBytes(std::move(out));
}

void TKivJPDecorder::SetText(const uint8_t *Bytes, size_t Size)
{
    Data = Bytes;
    TextStart = LineStart = Cursor = 0;
    const void *zero = std::memchr(Data, 0, Size);
    TextEnd = zero ? size_t(static_cast<const uint8_t *>(zero) - Data) : Size;
}

void TKivJPDecorder::CurrentChar(TKivChar &S) const { S = single(Data[Cursor]); }

void TKivJPDecorder::ConvertText(std::string &Out) { RunLines(*this, Out); }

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

void TKivEUCJPDecorder::ConvertText(std::string &Out) { RunLines(*this, Out); }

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

void TKivJISDecorder::ConvertText(std::string &Out) { RunLines(*this, Out); }

// UTF-5: a lead digit G-V followed by digits below G; the value is read as hexadecimal.
void TKivUTF5Decorder::CurrentChar(TKivChar &S)
{
    uint32_t value = uint32_t(Data[Cursor]) - 0x47;
    for (size_t i = Cursor + 1; i < TextEnd && Data[i] < 0x47; ++i) {
        const uint8_t d = Data[i];
        const uint32_t digit = (d >= '0' && d <= '9') ? uint32_t(d - '0') : uint32_t(d) - 0x37;
        value = value * 16 + digit;
    }
    S = fromUnicode(value & 0xFFFF);
}

void TKivUTF5Decorder::Advance()
{
    ++Cursor;
    while (Cursor < TextEnd && Data[Cursor] < 0x47)
        ++Cursor;
}

void TKivUTF5Decorder::ConvertText(std::string &Out) { RunLines(*this, Out); }

// UTF-8: a mark is skipped when the data starts EF BB.
void TKivUTF8Decorder::SetText(const uint8_t *Bytes, size_t Size)
{
    TKivJPDecorder::SetText(Bytes, Size);
    const size_t size = Size;
    if (size >= 2 && Data[0] == 0xEF && Data[1] == 0xBB) {
        TextStart = LineStart = Cursor = std::min<size_t>(3, size);
        const void *zero = std::memchr(Data + TextStart, 0, size - TextStart);
        TextEnd = zero ? size_t(static_cast<const uint8_t *>(zero) - Data) : size;
    }
}

void TKivUTF8Decorder::CurrentChar(TKivChar &S)
{
    const uint8_t b0 = Data[Cursor];
    if (b0 < 0x80) {
        S = single(b0);
        return;
    }
    const size_t need = b0 < 0xC0 ? 0 : b0 < 0xE0 ? 1 : b0 < 0xF0 ? 2 : b0 < 0xF8 ? 3 : 0;
    if (need == 0) {
        // A continuation byte or F8-FF on its own: dropped.
        S = TKivChar();
        return;
    }
    if (TextEnd - Cursor <= need) {
        // Cut short: no character, and the text ends.
        S = TKivChar();
        Cursor = TextEnd;
        return;
    }
    const uint8_t *p = Data + Cursor;
    if (need == 1)
        S = fromUnicode(uint32_t(b0 & 0x1F) << 6 | (p[1] & 0x3F));
    else if (need == 2)
        S = fromUnicode(uint32_t(b0 & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    else
        S = single('?'); // beyond the BMP: no Shift-JIS form
    Cursor += need;
}

void TKivUTF8Decorder::ConvertText(std::string &Out) { RunLines(*this, Out); }

// ---------------------------------------------------------------------------------------------
// The 16-bit family

template <class D>
void TKivUnicodeDecorder::RunLines(D &d, std::string &Out)
{
    TKivOutput out(Out, (d.TextEnd - d.TextStart) * 2 + 16);
    try {
        while (!d.Eof()) {
            d.Cursor = d.LineStart;
            for (;;) {
                const char16_t ch = d.CurrentChar();
                d.Advance();
                if (ch == u'\r' || ch == u'\n') {
                    if (ch == u'\r' && !d.Eof() && d.CurrentChar() == u'\n')
                        d.Advance();
                    break;
                }
                out.Room(2);
                out.PutUnicode(ch);
                if (d.Eof())
                    break;
            }
            d.LineStart = d.Cursor;
            if (!d.Eof()) {
                out.Room(2);
                out.Put('\r');
                out.Put('\n');
            }
        }
    } catch (...) {
        out.Finish();
        throw;
    }
    out.Finish();
}

void TKivUnicodeDecorder::LoadFromFile(TKivStringList &Lines)
{
    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly))
        throw EKivError(openErrorText(FileName(), file.errorString()));
    LoadFromStream(file, Lines);
}

void TKivUnicodeDecorder::LoadFromStream(QIODevice &Stream, TKivStringList &Lines)
{
    TKivData data = ReadWholeStream(Stream);
    SetText(data.Bytes.get(), data.Size);
    std::string out;
    try {
        ConvertText(out);
    } catch (...) {
        Lines.LoadFromBytes(std::move(out));
        throw;
    }
    data.Bytes.reset();
    m_widened.clear();
    UnitBytes = nullptr;
    Lines.LoadFromBytes(std::move(out));
}

void TKivUnicodeDecorder::SetUnits(const uint8_t *bytes, size_t byteCount, size_t start)
{
    UnitBytes = bytes;
    ByteCount = byteCount;
    const size_t units = (byteCount + 1) / 2;
    TextStart = LineStart = Cursor = std::min(start, units);
    TextEnd = TextStart;
    while (TextEnd < units && Unit(TextEnd) != 0)
        ++TextEnd;
}

void TKivUnicodeDecorder::SetText(const uint8_t *Bytes, size_t Size)
{
    const QString wide = CodePages::sjisToDisplay(
        QByteArrayView(reinterpret_cast<const char *>(Bytes), qsizetype(Size)));
    m_widened.assign(reinterpret_cast<const char16_t *>(wide.utf16()), size_t(wide.size()));
    SetUnits(reinterpret_cast<const uint8_t *>(m_widened.data()), m_widened.size() * 2, 0);
}

void TKivUnicodeDecorder::ConvertText(std::string &Out) { RunLines(*this, Out); }

// UTF-16: units in memory order; with SwapBytes they are big-endian; with SkipBom the first unit
// (the mark) is skipped.
void TKivUTF16Decorder::SetText(const uint8_t *Bytes, size_t Size)
{
    SetUnits(Bytes, Size, SkipBom() ? 1 : 0);
}

void TKivUTF16Decorder::ConvertText(std::string &Out) { RunLines(*this, Out); }
