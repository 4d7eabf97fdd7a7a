// The decoder classes behind the registry: the byte family (EUC-JP, ISO-2022-JP, UTF-5, UTF-8)
// and the 16-bit family (UTF-16). Private to this layer: only the registry and the tests use them.
#pragma once

#include "KivTextDecorder.h"

#include <string>

// One decoded character of the byte family: one or two bytes of Shift-JIS, or none.
struct SjisChar
{
    uint8_t length = 0;
    uint8_t bytes[2] = {0, 0};
    bool is(uint8_t c) const { return length == 1 && bytes[0] == c; }
};

// What the byte and 16-bit families share: the walk over the text, loading a whole stream through
// convertText, reading a file a block at a time, and errors that name the file.
class ConvertingDecoder : public TKivDecorderBase
{
public:
    using TKivDecorderBase::TKivDecorderBase;

    void LoadFromFile(SjisStringList &Lines) override;
    void LoadFromStream(QIODevice &Stream, SjisStringList &Lines) override;

    void Advance() { ++Cursor; }
    bool Eof() const { return Cursor >= m_textEnd; }

    // How the line loop stopped.
    enum class RunEnd { Text, Stop, Input };

protected:
    bool openForBlocks() override;
    [[noreturn]] void throwReadError(QIODevice &stream) const override;

    // Points the walk at the whole data: TextStart, LineStart and Cursor at the text's start.
    virtual void SetText(const uint8_t *bytes, size_t size) = 0;
    // Converts the whole text into lines joined by CR LF; returns the end of the output.
    virtual char *convertText(char *out) = 0;
    // Lets go of the data SetText pointed the walk at.
    virtual void releaseText() = 0;
    // The next block for the decoder D: D's line loop (D::runLines) over the window, reading more
    // of the stream (D::moreText) whenever the loop reaches the window's guard.
    template <class D> static bool streamBlock(D &d, DisplayWriter &out, size_t room);
    // The same into Shift-JIS.
    template <class D> static bool streamSjisBlock(D &d, char *&out, size_t room);

    // Positions in bytes (byte family) or 16-bit units (16-bit family).
    size_t TextStart = 0;
    size_t LineStart = 0; // where the next line begins
    size_t Cursor = 0;
    size_t m_textEnd = 0; // the end of the data (or of the window)
    bool m_final = true;  // the text ends at m_textEnd (false: the window ends there)
};

// Each decoder's two entry points, made from its own character walk: the whole text through its
// family's line loop into Shift-JIS, and the next block into display text. D is the decoder, Base
// the class it derives from. Defined once for all decoders (DecoderLoops.h) and made beside each
// family's line loop (see the end of this file).
template <class D, class Base> class DecoderWalk : public Base
{
public:
    using Base::Base;
    bool decodeBlock(DisplayWriter &out, size_t room) override;
    bool decodeSjisBlock(char *&out, size_t room) override;

protected:
    char *convertText(char *out) override;
};

// The byte family: a shared line loop over a text that ends at the end of the data (a zero byte is
// a character like any other). On its own it reads byte for byte (no registry row uses it).
//
// The loop asks each decoder for characters one at a time (CurrentChar leaves Cursor on the
// character's last byte, Advance steps past it, Eof tells whether the text has ended). Runs of
// characters that cannot end a line go through the decoder's fastRun, which must give exactly
// what the one-at-a-time walk gives.
//
// Decoding a block at a time, the data is a window of the stream: m_final tells whether the text
// ends within it. Until then the loop stays kGuard bytes short of the window's end, and a step
// that may look further (stepExtent) waits for more of the stream.
class TKivJPDecorder : public DecoderWalk<TKivJPDecorder, ConvertingDecoder>
{
public:
    static constexpr const char *kClassName = "TKivJPDecorder";
    using DecoderWalk::DecoderWalk;

    void beginStream(QIODevice &stream, size_t windowSize = kWindowSize) override;

    void CurrentChar(SjisChar &S) const;
    template <class W> typename W::Cursor fastRun(W &out, typename W::Cursor c, size_t stop);
    // How far past Cursor a one-at-a-time step may read; 0 when within kGuard.
    size_t stepExtent() const { return 0; }

    static constexpr size_t kGuard = 16;

protected:
    friend class ConvertingDecoder;
    template <class, class> friend class DecoderWalk;
    struct WalkState
    {
        size_t cursor;
    };
    WalkState saveWalk() const { return {Cursor}; }
    void restoreWalk(const WalkState &s) { Cursor = s.cursor; }

    void SetText(const uint8_t *bytes, size_t size) override;
    // Where the text starts in data that begins with these bytes (all of the data, or at least
    // three bytes of it).
    virtual size_t textStartOf(const uint8_t *bytes, size_t size) const;
    void releaseText() override { m_data = nullptr; }
    // Runs the line loop until the text ends, Cursor reaches stop, or (when the text does not
    // end in the window) a step needs more of the stream.
    template <class D, class W> static RunEnd runLines(D &d, W &out, size_t stop);
    // Where the text ends in the window, and whether it ends there.
    void locateTextEnd();
    // Reads more of the stream, keeping the bytes from Cursor on.
    void moreText();

    const uint8_t *m_data = nullptr;
};

class TKivEUCJPDecorder final : public DecoderWalk<TKivEUCJPDecorder, TKivJPDecorder>
{
public:
    static constexpr const char *kClassName = "TKivEUCJPDecorder";
    using DecoderWalk::DecoderWalk;
    void CurrentChar(SjisChar &S);
    template <class W> typename W::Cursor fastRun(W &out, typename W::Cursor c, size_t stop);
};

class TKivJISDecorder final : public DecoderWalk<TKivJISDecorder, TKivJPDecorder>
{
public:
    static constexpr const char *kClassName = "TKivJISDecorder";
    using DecoderWalk::DecoderWalk;
    void CurrentChar(SjisChar &S);
    template <class W> typename W::Cursor fastRun(W &out, typename W::Cursor c, size_t stop);
    // Escape sequences can follow one another without end: a step reads past all of them.
    size_t stepExtent() const;

protected:
    friend class TKivJPDecorder;
    struct WalkState
    {
        size_t cursor;
        bool doubleByte;
    };
    WalkState saveWalk() const { return {Cursor, DoubleByte}; }
    void restoreWalk(const WalkState &s)
    {
        Cursor = s.cursor;
        DoubleByte = s.doubleByte;
    }
    void SetText(const uint8_t *bytes, size_t size) override;
    void beginStream(QIODevice &stream, size_t windowSize = kWindowSize) override;

    bool DoubleByte = false; // kept from line to line
};

class TKivUTF5Decorder final : public DecoderWalk<TKivUTF5Decorder, TKivJPDecorder>
{
public:
    static constexpr const char *kClassName = "TKivUTF5Decorder";
    using DecoderWalk::DecoderWalk;
    void CurrentChar(SjisChar &S) const;
    void Advance();
    template <class W> typename W::Cursor fastRun(W &out, typename W::Cursor c, size_t stop);
    // A character's digits can run on without end: a step reads past all of them.
    size_t stepExtent() const;
};

class TKivUTF8Decorder final : public DecoderWalk<TKivUTF8Decorder, TKivJPDecorder>
{
public:
    static constexpr const char *kClassName = "TKivUTF8Decorder";
    using DecoderWalk::DecoderWalk;
    void CurrentChar(SjisChar &S);
    template <class W> typename W::Cursor fastRun(W &out, typename W::Cursor c, size_t stop);

protected:
    size_t textStartOf(const uint8_t *bytes, size_t size) const override;
};

// The 16-bit family: the same line loop over 16-bit units; the text ends at the end of the data
// (a zero unit is a character). On its own it widens the bytes through the Shift-JIS code page
// (reading the whole stream even when decoding a block at a time).
class TKivUnicodeDecorder : public DecoderWalk<TKivUnicodeDecorder, ConvertingDecoder>
{
public:
    static constexpr const char *kClassName = "TKivUnicodeDecorder";
    using DecoderWalk::DecoderWalk;

    void beginStream(QIODevice &stream, size_t windowSize = kWindowSize) override;

    char16_t CurrentChar() const { return unit(Cursor); }
    template <class W> typename W::Cursor fastRun(W &out, typename W::Cursor c, size_t stop);

    static constexpr size_t kGuard = 16; // units

protected:
    friend class ConvertingDecoder;
    template <class, class> friend class DecoderWalk;
    void SetText(const uint8_t *bytes, size_t size) override;
    void releaseText() override;
    template <class D, class W> static RunEnd runLines(D &d, W &out, size_t stop);
    // Decoding a block at a time: the window's first units, and reading more of the stream.
    void beginUnitWindow(QIODevice &stream, size_t windowSize, size_t start);
    void moreText();

    // The unit at index in memory order (low byte first); an odd last byte is a unit whose high
    // byte is zero.
    char16_t unit(size_t index) const
    {
        const size_t b = index * 2;
        return char16_t(m_unitBytes[b] | (b + 1 < m_byteCount ? m_unitBytes[b + 1] << 8 : 0));
    }
    // Points the walk at `bytes` and finds where the text ends.
    void setUnits(const uint8_t *bytes, size_t byteCount, size_t start);
    // Where the text ends among the units; atEnd: the data is all there is.
    void locateUnitEnd(bool atEnd);

    const uint8_t *m_unitBytes = nullptr;
    size_t m_byteCount = 0;

private:
    std::u16string m_widened;
};

class TKivUTF16Decorder final : public DecoderWalk<TKivUTF16Decorder, TKivUnicodeDecorder>
{
public:
    static constexpr const char *kClassName = "TKivUTF16Decorder";
    using DecoderWalk::DecoderWalk;

    char16_t CurrentChar() const
    {
        const char16_t u = unit(Cursor);
        return SwapBytes() ? char16_t((u >> 8) | (u << 8)) : u;
    }
    template <class W> typename W::Cursor fastRun(W &out, typename W::Cursor c, size_t stop);
    void beginStream(QIODevice &stream, size_t windowSize = kWindowSize) override;
    // Every unit but CR and LF shows on its own: the text is measured unit by unit.
    size_t measureDisplay(std::string_view lineBreak) override;

protected:
    void SetText(const uint8_t *bytes, size_t size) override;
};

// Each decoder's entry points are made once, beside its family's line loop.
extern template class DecoderWalk<TKivJPDecorder, ConvertingDecoder>;
extern template class DecoderWalk<TKivEUCJPDecorder, TKivJPDecorder>;
extern template class DecoderWalk<TKivJISDecorder, TKivJPDecorder>;
extern template class DecoderWalk<TKivUTF5Decorder, TKivJPDecorder>;
extern template class DecoderWalk<TKivUTF8Decorder, TKivJPDecorder>;
extern template class DecoderWalk<TKivUnicodeDecorder, ConvertingDecoder>;
extern template class DecoderWalk<TKivUTF16Decorder, TKivUnicodeDecorder>;
