// The 16-bit family of decoders: UTF-16 (and the plain widening the family does on its own).
#include "DecoderLoops.h"

#include <QIODevice>

using namespace DecoderTables;
using namespace DecoderLoops;

template <class D, class W>
ConvertingDecoder::RunEnd TKivUnicodeDecorder::runLines(D &d, W &out, size_t Stop)
{
    const uint16_t *table = uniToSjisTable();
    const Utf8Entry *display = unicodeDisplay<W>();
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
        const char16_t ch = d.CurrentChar();
        d.Advance();
        if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && !d.Eof() && d.CurrentChar() == u'\n')
                d.Advance();
            d.LineStart = d.Cursor;
            if (!d.Eof())
                out.breakLine(c);
            continue;
        }
        putUnicode(out, c, display, table, ch);
    }
    out.end(c);
    return result;
}

void TKivUnicodeDecorder::releaseText()
{
    m_widened.clear();
    m_unitBytes = nullptr;
}

void TKivUnicodeDecorder::beginStream(QIODevice &Stream, size_t)
{
    // The widening needs the whole data.
    const StreamData data = readWholeStream(Stream);
    SetText(data.view, data.size);
}

void TKivUnicodeDecorder::setUnits(const uint8_t *bytes, size_t byteCount, size_t start)
{
    m_unitBytes = bytes;
    m_byteCount = byteCount;
    const size_t units = (byteCount + 1) / 2;
    TextStart = LineStart = Cursor = std::min(start, units);
    locateUnitEnd(true);
}

void TKivUnicodeDecorder::locateUnitEnd(bool AtEnd)
{
    // The whole units; at the end of the data the odd last byte is a unit too.
    m_textEnd = AtEnd ? (m_byteCount + 1) / 2 : m_byteCount / 2;
    m_final = AtEnd;
}

void TKivUnicodeDecorder::beginUnitWindow(QIODevice &Stream, size_t WindowSize, size_t Start)
{
    openWindow(Stream, WindowSize, true);
    while (m_window.size < 2 && fillWindow(0)) {
    }
    m_unitBytes = m_window.bytes.get();
    m_byteCount = m_window.size;
    TextStart = LineStart = Cursor = std::min(Start, (m_byteCount + 1) / 2);
    locateUnitEnd(m_window.atEnd);
}

void TKivUnicodeDecorder::moreText()
{
    const size_t keep = Cursor;
    fillWindow(keep * 2);
    m_unitBytes = m_window.bytes.get();
    m_byteCount = m_window.size;
    Cursor -= keep;
    LineStart = TextStart = Cursor;
    locateUnitEnd(m_window.atEnd);
}

void TKivUnicodeDecorder::SetText(const uint8_t *Bytes, size_t Size)
{
    const QString wide = CodePages::sjisToDisplay(
        QByteArrayView(reinterpret_cast<const char *>(Bytes), qsizetype(Size)));
    m_widened.assign(reinterpret_cast<const char16_t *>(wide.utf16()), size_t(wide.size()));
    setUnits(reinterpret_cast<const uint8_t *>(m_widened.data()), m_widened.size() * 2, 0);
}

namespace {
// Units up to the first CR or LF unit, low byte first (or high byte first with Swap). Writing
// display text, breaks between lines are taken too; a break at the end of the text, or before
// the odd last byte, is left to the line loop.
template <bool Swap, class W>
size_t unitRun(const uint8_t *bytes, size_t from, size_t to, size_t textEnd, size_t wholeEnd,
               W &out, typename W::Cursor &c)
{
    const uint16_t *table = uniToSjisTable();
    const Utf8Entry *display = unicodeDisplay<W>();
    const uint8_t *p = bytes + 2 * from;
    const uint8_t *const end = bytes + 2 * to;
    const uint8_t *const lastWhole = bytes + 2 * std::min(textEnd, wholeEnd);
    const uint8_t *const textEndAt = bytes + 2 * textEnd;
    auto unitAt = [](const uint8_t *q) {
        return Swap ? uint32_t(q[0] << 8 | q[1]) : uint32_t(q[0] | q[1] << 8);
    };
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
                out.breakLine(local);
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
typename W::Cursor TKivUnicodeDecorder::fastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    Cursor = unitRun<false>(m_unitBytes, Cursor, std::min({Stop, m_textEnd, m_byteCount / 2}),
                            m_textEnd, m_byteCount / 2, Out, C);
    return C;
}

// UTF-16: units in memory order; with SwapBytes they are big-endian; with SkipBom the first unit
// (the mark) is skipped.
void TKivUTF16Decorder::SetText(const uint8_t *Bytes, size_t Size)
{
    setUnits(Bytes, Size, SkipBom() ? 1 : 0);
}

void TKivUTF16Decorder::beginStream(QIODevice &Stream, size_t WindowSize)
{
    beginUnitWindow(Stream, WindowSize, SkipBom() ? 1 : 0);
}

template <class W>
typename W::Cursor TKivUTF16Decorder::fastRun(W &Out, typename W::Cursor C, size_t Stop)
{
    const size_t end = std::min({Stop, m_textEnd, m_byteCount / 2});
    Cursor = SwapBytes()
                 ? unitRun<true>(m_unitBytes, Cursor, end, m_textEnd, m_byteCount / 2, Out, C)
                 : unitRun<false>(m_unitBytes, Cursor, end, m_textEnd, m_byteCount / 2, Out, C);
    return C;
}

namespace {
// The display size of each unit's Shift-JIS form, 0 for CR and LF; none when some other unit
// could not be written on its own.
const uint8_t *unitDisplayLengths()
{
    static const std::unique_ptr<uint8_t[]> table = []() -> std::unique_ptr<uint8_t[]> {
        const Utf8Entry *display = CodePages::displayOfSjisForms();
        auto t = std::make_unique<uint8_t[]>(0x10000);
        for (uint32_t u = 0; u < 0x10000; ++u) {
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
    template <bool Swap> void run(const uint8_t *p, const uint8_t *end, const uint8_t *lengths)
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

size_t TKivUTF16Decorder::measureDisplay(std::string_view LineBreak)
{
    const uint8_t *lengths = unitDisplayLengths();
    if (!lengths)
        return TKivDecorderBase::measureDisplay(LineBreak);
    // The lines' breaks are written between lines only: not after the last line, nor after an
    // empty last line (see DisplayWriter).
    UnitMeasure m;
    const bool swap = SwapBytes();
    for (;;) {
        const size_t whole = std::max(Cursor, std::min(m_textEnd, m_byteCount / 2));
        if (swap)
            m.run<true>(m_unitBytes + 2 * Cursor, m_unitBytes + 2 * whole, lengths);
        else
            m.run<false>(m_unitBytes + 2 * Cursor, m_unitBytes + 2 * whole, lengths);
        Cursor = whole;
        if (m_final) {
            if (Cursor < m_textEnd) {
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
        moreText();
    }
    const size_t written = m.breaks - (m.trailing > 0) - (m.trailing > 1);
    return m.size + written * std::min<size_t>(LineBreak.size(), 2);
}

template class DecoderWalk<TKivUnicodeDecorder, ConvertingDecoder>;
template class DecoderWalk<TKivUTF16Decorder, TKivUnicodeDecorder>;
