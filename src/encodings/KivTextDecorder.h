// Decoders: each reads a whole file (or stream) in one encoding and fills a line list with its
// lines as Shift-JIS bytes. Malformed input is never rejected; each decoder's rules say what it
// becomes. The decoders of the other encodings are reached through the registry
// (KivCharSetList.h); their classes are private to this layer (KivTextDecorder_p.h).
#pragma once

#include "DisplayWriter.h"
#include "SjisStringList.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QIODevice;
class TKivDecorderBase;

// Shift-JIS text as a decoder writes it, joined again as a line list would hold and save it:
// CR LF, a lone CR and a lone LF each end a line, lines are joined by the break given, and a
// break at the very end makes no empty last line. Fed in pieces; out gets the joined text.
class SjisLineJoiner
{
public:
    explicit SjisLineJoiner(std::string_view LineBreak);
    void feed(const char *Data, size_t Size, std::string &Out);

private:
    char m_break[2];
    uint8_t m_breakLength;
    bool m_pendingBreak = false; // a line has ended: its break goes out when more follows
    bool m_afterCR = false;      // the last byte seen was a CR (a LF right after is its part)
};

// What a registry row holds to create a decoder: the class name and its constructor.
struct DecoderClassInfo
{
    const char *className;
    std::unique_ptr<TKivDecorderBase> (*create)(const QString &FileName, bool SwapBytes,
                                                bool SkipBom);
};
using DecoderClassRef = const DecoderClassInfo *;

// The class reference of decoder T (one object per class, so references compare equal).
template <class T> DecoderClassRef decoderClassOf()
{
    static const DecoderClassInfo info{
        T::kClassName,
        [](const QString &f, bool swap, bool skip) -> std::unique_ptr<TKivDecorderBase> {
            return std::make_unique<T>(f, swap, skip);
        }};
    return &info;
}

// The Shift-JIS decoder, and the base of all decoders: the bytes are taken as they are.
class TKivDecorderBase
{
public:
    static constexpr const char *kClassName = "TKivDecorderBase";
    // Bytes read from the file at a time when decoding a block at a time.
    static constexpr size_t kWindowSize = size_t(1) << 20;

    TKivDecorderBase(const QString &FileName, bool SwapBytes, bool SkipBom);
    virtual ~TKivDecorderBase();

    // Replaces Lines with the lines of the file FileName. A missing file gives no lines; a file
    // that cannot be read raises "Error： LoadFromFile" followed by the file name.
    virtual void LoadFromFile(SjisStringList &Lines);
    // The same for a stream, from its current position to its end.
    virtual void LoadFromStream(QIODevice &Stream, SjisStringList &Lines);

    // Decoding a block at a time, straight into the editor's display text, without holding the
    // whole file or its decoded lines: beginFile reads the file FileName as LoadFromFile reads
    // it, beginStream a stream as LoadFromStream reads it (the stream must outlive the decoding).
    // Each decodeBlock then writes the next part of the text through out, using at most room
    // bytes of output (at least kMinRoom), and returns false once the text has ended; the caller
    // then calls out.finish(). out gets exactly what the lines LoadFromStream makes, joined by
    // out's line break, give in display form. Errors are those of loading.
    static constexpr size_t kMinRoom = 256;
    void beginFile(size_t windowSize = kWindowSize);
    virtual void beginStream(QIODevice &stream, size_t windowSize = kWindowSize);
    virtual bool decodeBlock(DisplayWriter &out, size_t room);
    // After beginFile or beginStream: the number of bytes the whole display text takes with this
    // line break, reading to the end (begin again to decode it).
    virtual size_t measureDisplay(std::string_view lineBreak);
    // The same text a block at a time as Shift-JIS: each call writes the next part of what
    // LoadFromStream hands its line list (before the list splits it into lines) from out on,
    // at most room bytes (at least kMinRoom), moves out past it, and returns false once the
    // text has ended. SjisLineJoiner turns it into the lines joined by a break.
    virtual bool decodeSjisBlock(char *&out, size_t room);

    const QString &FileName() const { return m_fileName; }
    bool SwapBytes() const { return m_swapBytes; }
    bool SkipBom() const { return m_skipBom; }

protected:
    // The whole stream from its start: a memory stream's own bytes, or a copy in a buffer of
    // exactly its size (so that a read past the end is a fault the sanitizers see).
    struct StreamData
    {
        std::unique_ptr<uint8_t[]> bytes;
        const uint8_t *view = nullptr;
        size_t size = 0;
    };
    StreamData readWholeStream(QIODevice &stream) const;
    // Opens FileName; raises the file error when it cannot.
    void loadFileThroughStream(SjisStringList &Lines);
    // Opens FileName for beginFile (false: there is nothing to read); raises as loading does.
    virtual bool openForBlocks();

    // The part of the stream in memory while decoding a block at a time.
    struct StreamWindow
    {
        QIODevice *stream = nullptr;
        std::unique_ptr<uint8_t[]> bytes;
        size_t capacity = 0;
        size_t size = 0;
        bool atEnd = true;
    };
    // Starts reading stream: from its start when it can seek (rewind), else from where it is.
    void openWindow(QIODevice &stream, size_t windowSize, bool rewind);
    // Drops the bytes before keep and reads more after the rest (making the window larger when
    // all of it is kept); returns false when nothing more could be read.
    bool fillWindow(size_t keep);
    // The error raised when the stream cannot be read.
    [[noreturn]] virtual void throwReadError(QIODevice &stream) const;

    StreamWindow m_window;
    std::unique_ptr<QIODevice> m_file;

private:
    size_t m_blockPos = 0;
    QString m_fileName;
    bool m_swapBytes;
    bool m_skipBom;
};
