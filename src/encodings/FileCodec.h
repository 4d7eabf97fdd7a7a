// A file's encoding both ways, for documents that keep the encoding they were read in: bytes to
// display text (UTF-8, as the editing control holds it) and back, losslessly. Whatever a codec
// cannot read as a character that it would write back the same way (a malformed sequence, a
// code whose character has another preferred form) becomes escape characters, one per byte
// (CodePages::kEscapeBase + byte), which encoding writes back as those bytes: so an unedited text
// is written back byte for byte, whatever its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class FileCodec
{
public:
    virtual ~FileCodec();

    // A codec for registry row Id, or none when the row cannot be read this way.
    static std::unique_ptr<FileCodec> create(int32_t Id);
    // Whether the two rows write the same bytes for a text (they may differ in the mark only).
    static bool sameBytes(int32_t A, int32_t B);
    // Whether the row writes a byte-order mark.
    static bool rowHasMark(int32_t Id);

    // The byte-order mark of this encoding (empty for encodings without one).
    virtual std::string_view mark() const { return {}; }

    // Starts a new text (decoding or encoding): the state goes back to the start, and what the
    // codec learnt about how the last text it decoded was written is kept.
    virtual void reset() {}

    // A copy of the codec as it stands, for codecs that keep something from call to call (a
    // shift state, or what decoding learnt of how the text was written, which encoding then
    // follows). The others keep nothing and give none: one of them may decode one text and
    // encode another in turns.
    virtual std::unique_ptr<FileCodec> clone() const { return nullptr; }
    // Whether one reading of a text teaches such a codec all that a second reading, with what
    // the first taught, would, and by each point of the text all that reading and writing it
    // up to there need: the way of reading depends on nothing it learns.
    virtual bool learnsInOneReading() const { return false; }
    // For such a codec: takes what another of its kind (one reading the same text) has learnt
    // so far; its own state stays as it is.
    virtual void learnFrom(const FileCodec &) {}

    // Decodes Data (the next bytes of the text), appending display text to Out. Returns how many
    // bytes were used: a sequence cut off at the end waits for more unless Final.
    virtual size_t decode(const uint8_t *Data, size_t Size, bool Final, std::string &Out) = 0;

    // Encodes display text (whole characters), appending bytes to Out. Escape characters give
    // their byte back when RawEscapes (the text was read in this encoding), else they count as
    // characters the encoding cannot hold. Those become "?"; the number of them is returned.
    virtual size_t encode(const char *Utf8, size_t Size, bool RawEscapes, std::string &Out) = 0;
    // Ends the encoded text (a shift back to the starting state where the encoding needs one).
    virtual void finishEncoding(std::string &) {}

    // Whether a character can be written (escape characters aside).
    virtual bool canHold(char32_t C) const = 0;

    // Display text helpers shared by the codecs.
    static void appendUtf8(std::string &Out, char32_t C)
    {
        char buf[4];
        Out.append(buf, size_t(putUtf8(buf, C) - buf));
    }
    static void appendEscape(std::string &Out, uint8_t Byte)
    {
        char buf[3];
        putEscape(buf, Byte);
        Out.append(buf, 3);
    }
    // Codecs that write through a pointer make room in Out a piece of their input at a time
    // (kPiece bytes): room for a whole block at once would be zero-filled in a pass of its own
    // over memory. makeRoom gives Size more bytes after W, the end of what is written so far
    // (Out's end at first), and returns where writing goes on; the caller trims Out to its end.
    static constexpr size_t kPiece = 16 << 10;
    static char *makeRoom(std::string &Out, char *W, size_t Size)
    {
        const size_t used = size_t(W - Out.data());
        Out.resize(used + Size);
        return Out.data() + used;
    }

    // The same into a buffer with room: return where the next character goes.
    static char *putUtf8(char *W, char32_t C)
    {
        if (C < 0x80) {
            *W = char(C);
            return W + 1;
        }
        if (C < 0x800) {
            W[0] = char(0xC0 | (C >> 6));
            W[1] = char(0x80 | (C & 0x3F));
            return W + 2;
        }
        if (C < 0x10000) {
            W[0] = char(0xE0 | (C >> 12));
            W[1] = char(0x80 | ((C >> 6) & 0x3F));
            W[2] = char(0x80 | (C & 0x3F));
            return W + 3;
        }
        W[0] = char(0xF0 | (C >> 18));
        W[1] = char(0x80 | ((C >> 12) & 0x3F));
        W[2] = char(0x80 | ((C >> 6) & 0x3F));
        W[3] = char(0x80 | (C & 0x3F));
        return W + 4;
    }
    static char *putEscape(char *W, uint8_t Byte)
    {
        // The escape characters U+F700-F7FF: EF 9C-9F 80-BF.
        W[0] = char(0xEF);
        W[1] = char(0x9C | (Byte >> 6));
        W[2] = char(0x80 | (Byte & 0x3F));
        return W + 3;
    }
    // The character at P (at most End - P bytes of display text) and its length in bytes; a
    // malformed byte reads as U+FFFD of length 1.
    static size_t readUtf8(const char *P, const char *End, char32_t &C);
};
