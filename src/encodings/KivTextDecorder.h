// Decoders: each reads a whole file (or stream) in one encoding and fills a line list with its
// lines as Shift-JIS bytes. Malformed input is never rejected; each decoder's rules say what it
// becomes.
#pragma once

#include "KivDisplayWriter.h"
#include "KivStringList.h"

#include <QString>
#include <cstdint>
#include <memory>

class QIODevice;
class TKivDecorderBase;

// What a registry row holds to create a decoder: the class name and its constructor.
struct TKivDecorderClassInfo
{
    const char *ClassName;
    std::unique_ptr<TKivDecorderBase> (*Create)(const QString &FileName, bool SwapBytes,
                                                bool SkipBom);
};
using TKivDecorderClass = const TKivDecorderClassInfo *;

// The class reference of decoder T (one object per class, so references compare equal).
template <class T>
TKivDecorderClass DecorderClassOf()
{
    static const TKivDecorderClassInfo info{
        T::ClassName, [](const QString &f, bool swap, bool skip) -> std::unique_ptr<TKivDecorderBase> {
            return std::make_unique<T>(f, swap, skip);
        }};
    return &info;
}

// One decoded character of the byte family: one or two bytes of Shift-JIS, or none.
struct TKivChar
{
    uint8_t Length = 0;
    uint8_t Bytes[2] = {0, 0};
    bool Is(uint8_t c) const { return Length == 1 && Bytes[0] == c; }
};

// The Shift-JIS decoder, and the base of all decoders: the bytes are taken as they are.
class TKivDecorderBase
{
public:
    static constexpr const char *ClassName = "TKivDecorderBase";
    // Bytes read from the file at a time when decoding a block at a time.
    static constexpr size_t kWindowSize = size_t(1) << 20;

    TKivDecorderBase(const QString &FileName, bool SwapBytes, bool SkipBom);
    virtual ~TKivDecorderBase();

    // Replaces Lines with the lines of the file FileName. A missing file gives no lines; a file
    // that cannot be read raises "Error： LoadFromFile" followed by the file name.
    virtual void LoadFromFile(TKivStringList &Lines);
    // The same for a stream, from its current position to its end.
    virtual void LoadFromStream(QIODevice &Stream, TKivStringList &Lines);

    // Decoding a block at a time, straight into the editor's display text, without holding the
    // whole file or its decoded lines: BeginFile reads the file FileName as LoadFromFile reads
    // it, BeginStream a stream as LoadFromStream reads it (the stream must outlive the decoding).
    // Each DecodeBlock then writes the next part of the text through Out, using at most Room
    // bytes of output (at least kMinRoom), and returns false once the text has ended; the caller
    // then calls Out.Finish(). Out gets exactly what the lines LoadFromStream makes, joined by
    // Out's line break, give in display form. Errors are those of loading.
    static constexpr size_t kMinRoom = 256;
    void BeginFile(size_t WindowSize = kWindowSize);
    virtual void BeginStream(QIODevice &Stream, size_t WindowSize = kWindowSize);
    virtual bool DecodeBlock(TKivDisplayWriter &Out, size_t Room);
    // After BeginFile or BeginStream: the number of bytes the whole display text takes with this
    // line break, reading to the end (begin again to decode it).
    virtual size_t MeasureDisplay(std::string_view LineBreak);

    const QString &FileName() const { return m_fileName; }
    bool SwapBytes() const { return m_swapBytes; }
    bool SkipBom() const { return m_skipBom; }

protected:
    // The whole stream from its start: a memory stream's own bytes, or a copy in a buffer of
    // exactly its size (so that a read past the end is a fault the sanitizers see).
    struct TKivData
    {
        std::unique_ptr<uint8_t[]> Bytes;
        const uint8_t *View = nullptr;
        size_t Size = 0;
    };
    TKivData ReadWholeStream(QIODevice &Stream) const;
    // Opens FileName; raises the file error when it cannot.
    void LoadFileThroughStream(TKivStringList &Lines);
    // Opens FileName for BeginFile (false: there is nothing to read); raises as loading does.
    virtual bool OpenForBlocks();

    // The part of the stream in memory while decoding a block at a time.
    struct TKivWindow
    {
        QIODevice *Stream = nullptr;
        std::unique_ptr<uint8_t[]> Bytes;
        size_t Capacity = 0;
        size_t Size = 0;
        bool AtEnd = true;
    };
    // Starts reading Stream: from its start when it can seek (Rewind), else from where it is.
    void OpenWindow(QIODevice &Stream, size_t WindowSize, bool Rewind);
    // Drops the bytes before Keep and reads more after the rest (making the window larger when
    // all of it is kept); returns false when nothing more could be read.
    bool FillWindow(size_t Keep);
    // The error raised when the stream cannot be read.
    [[noreturn]] virtual void ThrowReadError(QIODevice &Stream) const;

    TKivWindow m_window;
    std::unique_ptr<QIODevice> m_file;

private:
    size_t m_blockPos = 0;
    QString m_fileName;
    bool m_swapBytes;
    bool m_skipBom;
};

// What the byte and 16-bit families share: the walk over the text, loading a whole stream through
// ConvertText, reading a file a block at a time, and errors that name the file.
class TKivConvertingDecorder : public TKivDecorderBase
{
public:
    using TKivDecorderBase::TKivDecorderBase;

    void LoadFromFile(TKivStringList &Lines) override;
    void LoadFromStream(QIODevice &Stream, TKivStringList &Lines) override;

    void Advance() { ++Cursor; }
    bool Eof() const { return Cursor >= TextEnd; }

    // How the line loop stopped.
    enum class TKivRunEnd { Text, Stop, Input };

protected:
    bool OpenForBlocks() override;
    [[noreturn]] void ThrowReadError(QIODevice &Stream) const override;

    // Points the walk at the whole data: TextStart, LineStart and Cursor at the text's start.
    virtual void SetText(const uint8_t *Bytes, size_t Size) = 0;
    // Converts the whole text into lines joined by CR LF; returns the end of the output.
    virtual char *ConvertText(char *Out) = 0;
    // Lets go of the data SetText pointed the walk at.
    virtual void ReleaseText() = 0;
    // The next block for the decoder D: D's line loop (D::RunLines) over the window, reading more
    // of the stream (D::MoreText) whenever the loop reaches the window's guard.
    template <class D>
    static bool StreamBlock(D &d, TKivDisplayWriter &Out, size_t Room);

    // Positions in bytes (byte family) or 16-bit units (16-bit family).
    size_t TextStart = 0;
    size_t LineStart = 0; // where the next line begins
    size_t Cursor = 0;
    size_t TextEnd = 0; // the end of the data or its first zero after TextStart
    bool Final = true;  // the text ends at TextEnd (false: the window ends there)
};

// The byte family: a shared line loop over a text that ends at the end of the data or at its first
// zero byte. On its own it reads byte for byte (no registry row uses it).
//
// The loop asks each decoder for characters one at a time (CurrentChar leaves Cursor on the
// character's last byte, Advance steps past it, Eof tells whether the text has ended). Runs of
// characters that cannot end a line go through the decoder's FastRun, which must give exactly
// what the one-at-a-time walk gives.
//
// Decoding a block at a time, the data is a window of the stream: Final tells whether the text
// ends within it. Until then the loop stays kGuard bytes short of the window's end, and a step
// that may look further (StepExtent) waits for more of the stream.
class TKivJPDecorder : public TKivConvertingDecorder
{
public:
    static constexpr const char *ClassName = "TKivJPDecorder";
    using TKivConvertingDecorder::TKivConvertingDecorder;

    void BeginStream(QIODevice &Stream, size_t WindowSize = kWindowSize) override;
    bool DecodeBlock(TKivDisplayWriter &Out, size_t Room) override;

    void CurrentChar(TKivChar &S) const;
    template <class W>
    typename W::Cursor FastRun(W &Out, typename W::Cursor C, size_t Stop);
    // How far past Cursor a one-at-a-time step may read; 0 when within kGuard.
    size_t StepExtent() const { return 0; }

    static constexpr size_t kGuard = 16;

protected:
    friend class TKivConvertingDecorder;
    struct WalkState
    {
        size_t Cursor;
    };
    WalkState SaveWalk() const { return {Cursor}; }
    void RestoreWalk(const WalkState &s) { Cursor = s.Cursor; }

    void SetText(const uint8_t *Bytes, size_t Size) override;
    // Where the text starts in data that begins with these bytes (all of the data, or at least
    // three bytes of it).
    virtual size_t TextStartOf(const uint8_t *Bytes, size_t Size) const;
    char *ConvertText(char *Out) override;
    void ReleaseText() override { Data = nullptr; }
    // Runs the line loop until the text ends, Cursor reaches Stop, or (when the text does not
    // end in the window) a step needs more of the stream.
    template <class D, class W>
    static TKivRunEnd RunLines(D &d, W &Out, size_t Stop);
    // Finds where the text ends in the window from byte From on.
    void LocateTextEnd(size_t From);
    // Reads more of the stream, keeping the bytes from Cursor on.
    void MoreText();

    const uint8_t *Data = nullptr;
};

class TKivEUCJPDecorder final : public TKivJPDecorder
{
public:
    static constexpr const char *ClassName = "TKivEUCJPDecorder";
    using TKivJPDecorder::TKivJPDecorder;
    void CurrentChar(TKivChar &S);
    template <class W>
    typename W::Cursor FastRun(W &Out, typename W::Cursor C, size_t Stop);
    bool DecodeBlock(TKivDisplayWriter &Out, size_t Room) override;

protected:
    char *ConvertText(char *Out) override;
};

class TKivJISDecorder final : public TKivJPDecorder
{
public:
    static constexpr const char *ClassName = "TKivJISDecorder";
    using TKivJPDecorder::TKivJPDecorder;
    void CurrentChar(TKivChar &S);
    template <class W>
    typename W::Cursor FastRun(W &Out, typename W::Cursor C, size_t Stop);
    // Escape sequences can follow one another without end: a step reads past all of them.
    size_t StepExtent() const;
    bool DecodeBlock(TKivDisplayWriter &Out, size_t Room) override;

protected:
    friend class TKivJPDecorder;
    struct WalkState
    {
        size_t Cursor;
        bool DoubleByte;
    };
    WalkState SaveWalk() const { return {Cursor, DoubleByte}; }
    void RestoreWalk(const WalkState &s)
    {
        Cursor = s.Cursor;
        DoubleByte = s.DoubleByte;
    }
    char *ConvertText(char *Out) override;
    void SetText(const uint8_t *Bytes, size_t Size) override;
    void BeginStream(QIODevice &Stream, size_t WindowSize = kWindowSize) override;

    bool DoubleByte = false; // kept from line to line
};

class TKivUTF5Decorder final : public TKivJPDecorder
{
public:
    static constexpr const char *ClassName = "TKivUTF5Decorder";
    using TKivJPDecorder::TKivJPDecorder;
    void CurrentChar(TKivChar &S) const;
    void Advance();
    template <class W>
    typename W::Cursor FastRun(W &Out, typename W::Cursor C, size_t Stop);
    // A character's digits can run on without end: a step reads past all of them.
    size_t StepExtent() const;
    bool DecodeBlock(TKivDisplayWriter &Out, size_t Room) override;

protected:
    char *ConvertText(char *Out) override;
};

class TKivUTF8Decorder final : public TKivJPDecorder
{
public:
    static constexpr const char *ClassName = "TKivUTF8Decorder";
    using TKivJPDecorder::TKivJPDecorder;
    void CurrentChar(TKivChar &S);
    template <class W>
    typename W::Cursor FastRun(W &Out, typename W::Cursor C, size_t Stop);
    bool DecodeBlock(TKivDisplayWriter &Out, size_t Room) override;

protected:
    size_t TextStartOf(const uint8_t *Bytes, size_t Size) const override;
    char *ConvertText(char *Out) override;
};

// The 16-bit family: the same line loop over 16-bit units; the text ends at the end of the data
// or at a zero unit. On its own it widens the bytes through the Shift-JIS code page (reading the
// whole stream even when decoding a block at a time).
class TKivUnicodeDecorder : public TKivConvertingDecorder
{
public:
    static constexpr const char *ClassName = "TKivUnicodeDecorder";
    using TKivConvertingDecorder::TKivConvertingDecorder;

    void BeginStream(QIODevice &Stream, size_t WindowSize = kWindowSize) override;
    bool DecodeBlock(TKivDisplayWriter &Out, size_t Room) override;

    char16_t CurrentChar() const { return Unit(Cursor); }
    template <class W>
    typename W::Cursor FastRun(W &Out, typename W::Cursor C, size_t Stop);

    static constexpr size_t kGuard = 16; // units

protected:
    friend class TKivConvertingDecorder;
    void SetText(const uint8_t *Bytes, size_t Size) override;
    char *ConvertText(char *Out) override;
    void ReleaseText() override;
    template <class D, class W>
    static TKivRunEnd RunLines(D &d, W &Out, size_t Stop);
    // Decoding a block at a time: the window's first units, and reading more of the stream.
    void BeginUnitWindow(QIODevice &Stream, size_t WindowSize, size_t Start);
    void MoreText();

    // The unit at Index in memory order (low byte first); an odd last byte is a unit whose high
    // byte is zero.
    char16_t Unit(size_t Index) const
    {
        const size_t b = Index * 2;
        return char16_t(UnitBytes[b] | (b + 1 < ByteCount ? UnitBytes[b + 1] << 8 : 0));
    }
    // Points the walk at `bytes` and finds where the text ends.
    void SetUnits(const uint8_t *bytes, size_t byteCount, size_t start);
    // Finds the end of the text among the units from From on; AtEnd: the data is all there is.
    void LocateUnitEnd(size_t From, bool AtEnd);

    const uint8_t *UnitBytes = nullptr;
    size_t ByteCount = 0;

private:
    std::u16string m_widened;
};

class TKivUTF16Decorder final : public TKivUnicodeDecorder
{
public:
    static constexpr const char *ClassName = "TKivUTF16Decorder";
    using TKivUnicodeDecorder::TKivUnicodeDecorder;

    char16_t CurrentChar() const
    {
        const char16_t u = Unit(Cursor);
        return SwapBytes() ? char16_t((u >> 8) | (u << 8)) : u;
    }
    template <class W>
    typename W::Cursor FastRun(W &Out, typename W::Cursor C, size_t Stop);
    void BeginStream(QIODevice &Stream, size_t WindowSize = kWindowSize) override;
    bool DecodeBlock(TKivDisplayWriter &Out, size_t Room) override;
    // Every unit but CR and LF shows on its own: the text is measured unit by unit.
    size_t MeasureDisplay(std::string_view LineBreak) override;

protected:
    void SetText(const uint8_t *Bytes, size_t Size) override;
    char *ConvertText(char *Out) override;
};
