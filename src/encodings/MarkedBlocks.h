// A file's bytes read and decoded through its codec a block at a time: the codec's mark (when
// the file starts with it) set aside, and a sequence cut off at the end of a block left for the
// next.
#pragma once

#include <string>
#include <string_view>

class FileCodec;
class QIODevice;
class QString;

// The message for a read of the device that failed: the file's name and the system's reason.
QString readErrorText(QIODevice &stream);
// Reads up to `size` bytes of the device into `buffer` after its first `offset` bytes (which
// stay); returns how many were read. Raises AppError when the read fails.
size_t readInto(QIODevice &stream, std::string &buffer, size_t offset, size_t size);

class MarkedBlocks
{
public:
    explicit MarkedBlocks(FileCodec &codec);

    // Decodes the block just read (`more`: others follow) and appends its display text to
    // `text`. False when the block was only kept, still too short to tell the mark apart.
    bool decode(std::string_view block, bool more, std::string &text);

    // For a caller that decodes the bytes itself: how many of the file's bytes from here on are
    // the mark, once, at its start (0 after that, or without a mark); npos while the bytes are
    // still too few to tell and more follow (the caller keeps them and asks again).
    size_t skipMark(std::string_view data, bool more);

    // Whether the file starts with the mark (known once a block has been decoded).
    bool hasMark() const { return m_hasMark; }

private:
    FileCodec &m_codec;
    const std::string_view m_mark;
    // The buffers are kept from block to block: fresh ones would cost a page fault for every
    // 4 KB of text.
    std::string m_pending, m_joined;
    bool m_first = true;
    bool m_hasMark = false;
};
