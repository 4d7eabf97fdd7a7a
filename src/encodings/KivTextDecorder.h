// Decoders: each reads a whole file (or stream) in one encoding and fills a line list with its
// lines as Shift-JIS bytes. Malformed input is never rejected; each decoder's rules say what it
// becomes.
#pragma once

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

    TKivDecorderBase(const QString &FileName, bool SwapBytes, bool SkipBom);
    virtual ~TKivDecorderBase();

    // Replaces Lines with the lines of the file FileName. A missing file gives no lines; a file
    // that cannot be read raises "Error： LoadFromFile" followed by the file name.
    virtual void LoadFromFile(TKivStringList &Lines);
    // The same for a stream, from its current position to its end.
    virtual void LoadFromStream(QIODevice &Stream, TKivStringList &Lines);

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

private:
    QString m_fileName;
    bool m_swapBytes;
    bool m_skipBom;
};

// The byte family: a shared line loop over a text that ends at the end of the data or at its first
// zero byte. On its own it reads byte for byte (no registry row uses it).
//
// The loop asks each decoder for characters one at a time (CurrentChar leaves Cursor on the
// character's last byte, Advance steps past it, Eof tells whether the text has ended). Runs of
// characters that cannot end a line go through the decoder's FastRun, which must give exactly
// what the one-at-a-time walk gives.
class TKivJPDecorder : public TKivDecorderBase
{
public:
    static constexpr const char *ClassName = "TKivJPDecorder";
    using TKivDecorderBase::TKivDecorderBase;

    void LoadFromFile(TKivStringList &Lines) override;
    void LoadFromStream(QIODevice &Stream, TKivStringList &Lines) override;

    void CurrentChar(TKivChar &S) const;
    void Advance() { ++Cursor; }
    bool Eof() const { return Cursor >= TextEnd; }
    void FastRun(char *&Out);

protected:
    struct WalkState
    {
        size_t Cursor;
    };
    WalkState SaveWalk() const { return {Cursor}; }
    void RestoreWalk(const WalkState &s) { Cursor = s.Cursor; }

    // Sets TextStart, LineStart and Cursor to the first byte of the text.
    virtual void SetText(const uint8_t *Bytes, size_t Size);
    // Converts the whole text into lines joined by CR LF; returns the end of the output.
    virtual char *ConvertText(char *Out);
    template <class D>
    static char *RunLines(D &d, char *Out);

    const uint8_t *Data = nullptr;
    size_t TextStart = 0;
    size_t LineStart = 0;
    size_t Cursor = 0;
    size_t TextEnd = 0; // the end of the data or its first zero byte after TextStart
};

class TKivEUCJPDecorder final : public TKivJPDecorder
{
public:
    static constexpr const char *ClassName = "TKivEUCJPDecorder";
    using TKivJPDecorder::TKivJPDecorder;
    void CurrentChar(TKivChar &S);
    void FastRun(char *&Out);

protected:
    char *ConvertText(char *Out) override;
};

class TKivJISDecorder final : public TKivJPDecorder
{
public:
    static constexpr const char *ClassName = "TKivJISDecorder";
    using TKivJPDecorder::TKivJPDecorder;
    void CurrentChar(TKivChar &S);
    void FastRun(char *&Out);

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

    bool DoubleByte = false; // kept from line to line
};

class TKivUTF5Decorder final : public TKivJPDecorder
{
public:
    static constexpr const char *ClassName = "TKivUTF5Decorder";
    using TKivJPDecorder::TKivJPDecorder;
    void CurrentChar(TKivChar &S) const;
    void Advance();
    void FastRun(char *&Out);

protected:
    char *ConvertText(char *Out) override;
};

class TKivUTF8Decorder final : public TKivJPDecorder
{
public:
    static constexpr const char *ClassName = "TKivUTF8Decorder";
    using TKivJPDecorder::TKivJPDecorder;
    void CurrentChar(TKivChar &S);
    void FastRun(char *&Out);

protected:
    void SetText(const uint8_t *Bytes, size_t Size) override;
    char *ConvertText(char *Out) override;
};

// The 16-bit family: the same line loop over 16-bit units; the text ends at the end of the data
// or at a zero unit. On its own it widens the bytes through the Shift-JIS code page.
class TKivUnicodeDecorder : public TKivDecorderBase
{
public:
    static constexpr const char *ClassName = "TKivUnicodeDecorder";
    using TKivDecorderBase::TKivDecorderBase;

    void LoadFromFile(TKivStringList &Lines) override;
    void LoadFromStream(QIODevice &Stream, TKivStringList &Lines) override;

    char16_t CurrentChar() const { return Unit(Cursor); }
    void Advance() { ++Cursor; }
    bool Eof() const { return Cursor >= TextEnd; }
    void FastRun(char *&Out);

protected:
    virtual void SetText(const uint8_t *Bytes, size_t Size);
    virtual char *ConvertText(char *Out);
    template <class D>
    static char *RunLines(D &d, char *Out);

    // The unit at Index in memory order (low byte first); an odd last byte is a unit whose high
    // byte is zero.
    char16_t Unit(size_t Index) const
    {
        const size_t b = Index * 2;
        return char16_t(UnitBytes[b] | (b + 1 < ByteCount ? UnitBytes[b + 1] << 8 : 0));
    }
    // Points the walk at `bytes` and finds where the text ends.
    void SetUnits(const uint8_t *bytes, size_t byteCount, size_t start);

    const uint8_t *UnitBytes = nullptr;
    size_t ByteCount = 0;
    size_t TextStart = 0;
    size_t LineStart = 0;
    size_t Cursor = 0;
    size_t TextEnd = 0;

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
    void FastRun(char *&Out);

protected:
    void SetText(const uint8_t *Bytes, size_t Size) override;
    char *ConvertText(char *Out) override;
};
