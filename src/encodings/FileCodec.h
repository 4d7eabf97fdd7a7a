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
    static void appendUtf8(std::string &Out, char32_t C);
    static void appendEscape(std::string &Out, uint8_t Byte);
    // The character at P (at most End - P bytes of display text) and its length in bytes; a
    // malformed byte reads as U+FFFD of length 1.
    static size_t readUtf8(const char *P, const char *End, char32_t &C);
};
