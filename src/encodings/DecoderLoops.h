// What the decoders' loops write through, and the loops both families share: the block loop and
// each decoder's two entry points (DecoderWalk). Included by the families' sources only.
#pragma once

#include "DecoderTables.h"
#include "KivTextDecorder_p.h"

#include <algorithm>

namespace DecoderLoops {

using CodePages::Utf8Entry;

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
    Cursor begin() const { return {w}; }
    void end(Cursor c) { w = c.w; }
    template <class SjisBytes>
    static void put(Cursor &c, const Utf8Entry *, size_t, SjisBytes &&bytes)
    {
        const uint32_t b = bytes();
        c.w[0] = char(b);
        c.w[1] = char(b >> 8);
        c.w += b >> 16;
    }
    static void putChar(Cursor &c, const SjisChar &ch)
    {
        c.w[0] = char(ch.bytes[0]);
        c.w[1] = char(ch.bytes[1]);
        c.w += ch.length;
    }
    static void breakLine(Cursor &c)
    {
        *c.w++ = '\r';
        *c.w++ = '\n';
    }
};

struct DisplaySink
{
    static constexpr bool kDisplay = true;
    using Cursor = DisplayWriter::Cursor;
    DisplayWriter &out;
    Cursor begin() const { return out.begin(); }
    void end(Cursor c) { out.end(c); }
    template <class SjisBytes>
    void put(Cursor &c, const Utf8Entry *display, size_t index, SjisBytes &&bytes)
    {
        out.put(c, display[index], bytes);
    }
    void putChar(Cursor &c, const SjisChar &ch)
    {
        if (ch.length)
            c = out.walk(c, uint16_t(ch.bytes[0] | ch.bytes[1] << 8), ch.length);
    }
    void breakLine(Cursor &c) { out.breakLine(c); }
};

// The display tables a writer needs (none for Shift-JIS).
template <class W> const Utf8Entry *unicodeDisplay()
{
    if constexpr (W::kDisplay)
        return CodePages::displayOfSjisForms();
    else
        return nullptr;
}
template <class W> const Utf8Entry *jisDisplay()
{
    if constexpr (W::kDisplay)
        return DecoderTables::jisDisplayTable();
    else
        return nullptr;
}
template <class W> const Utf8Entry *byteDisplay()
{
    if constexpr (W::kDisplay)
        return DecoderTables::byteDisplayTable();
    else
        return nullptr;
}
template <class W>
inline void putByte(W &out, typename W::Cursor &c, const Utf8Entry *display, uint8_t b)
{
    out.put(c, display, b, [b] { return uint32_t(b) | 1u << 16; });
}
template <class W>
inline void putUnicode(W &out, typename W::Cursor &c, const Utf8Entry *display,
                       const uint16_t *sjis, uint32_t u)
{
    out.put(c, display, u, [sjis, u] {
        const uint16_t e = sjis[u];
        return uint32_t(e) | uint32_t(1 + (e > 0xFF)) << 16;
    });
}
template <class W>
inline void putJisPair(W &out, typename W::Cursor &c, const Utf8Entry *display, const uint16_t *jis,
                       uint8_t j1, uint8_t j2)
{
    const size_t k = size_t(j1 << 8 | j2);
    out.put(c, display, k, [jis, k] { return uint32_t(jis[k]) | 2u << 16; });
}

// Output bytes a block may need per position of input (a unit, or a byte): a character of two
// escape characters, the line break before it and a lead byte that waited.
constexpr size_t kMaxOutPerPosition = 12;

} // namespace DecoderLoops

template <class D> bool ConvertingDecoder::streamBlock(D &d, DisplayWriter &out, size_t room)
{
    DecoderLoops::DisplaySink sink{out};
    char *const begin = out.output();
    for (;;) {
        if (out.ended())
            return false;
        if (!d.m_final && d.m_textEnd - d.Cursor <= D::kGuard) {
            d.moreText();
            continue;
        }
        if (d.Eof())
            return false;
        const size_t used = size_t(out.output() - begin);
        if (used + kMinRoom > room)
            return true;
        const size_t stop = std::min(
            d.m_final ? d.m_textEnd : d.m_textEnd - D::kGuard,
            d.Cursor + (room - used - DisplayWriter::kSlack) / DecoderLoops::kMaxOutPerPosition);
        if (D::runLines(d, sink, stop) == RunEnd::Input)
            d.moreText();
    }
}

template <class D> bool ConvertingDecoder::streamSjisBlock(D &d, char *&out, size_t room)
{
    DecoderLoops::SjisWriter writer{out};
    char *const begin = out;
    for (;;) {
        if (!d.m_final && d.m_textEnd - d.Cursor <= D::kGuard) {
            d.moreText();
            continue;
        }
        if (d.Eof()) {
            out = writer.w;
            return false;
        }
        const size_t used = size_t(writer.w - begin);
        if (used + kMinRoom > room) {
            out = writer.w;
            return true;
        }
        // Every position gives at most two bytes (a one-byte break gives CR LF).
        const size_t stop = std::min(d.m_final ? d.m_textEnd : d.m_textEnd - D::kGuard,
                                     d.Cursor + (room - used - 16) / 2);
        if (D::runLines(d, writer, stop) == RunEnd::Input)
            d.moreText();
    }
}

template <class D, class Base> bool DecoderWalk<D, Base>::decodeSjisBlock(char *&out, size_t room)
{
    return ConvertingDecoder::streamSjisBlock(static_cast<D &>(*this), out, room);
}

template <class D, class Base>
bool DecoderWalk<D, Base>::decodeBlock(DisplayWriter &out, size_t room)
{
    return ConvertingDecoder::streamBlock(static_cast<D &>(*this), out, room);
}

template <class D, class Base> char *DecoderWalk<D, Base>::convertText(char *out)
{
    DecoderLoops::SjisWriter writer{out};
    D::runLines(static_cast<D &>(*this), writer, this->m_textEnd);
    return writer.w;
}
