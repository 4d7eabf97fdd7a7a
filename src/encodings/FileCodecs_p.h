// The codecs behind FileCodec::create, one class per family of encodings. Private to this layer:
// only the factory and the tests use them.
#pragma once

#include "FileCodec.h"

#include <array>
#include <vector>

// UTF-8, UTF-16 and UTF-32, either byte order: every character can be written. Units that are
// no character (malformed UTF-8, a lone surrogate, a value beyond U+10FFFF, a unit cut off at the
// end) and characters in the escapes' own range are kept as escapes of their bytes.
class UnicodeCodec final : public FileCodec
{
public:
    enum class Form { Utf8, Utf16, Utf32 };
    UnicodeCodec(Form F, bool BigEndian);
    bool isUtf8() const { return m_form == Form::Utf8; }
    // UTF-8: how many leading bytes of Data decoding gives back unchanged (whole characters up
    // to the first malformed, cut-off or escape-range one).
    size_t unchangedUtf8(const uint8_t *Data, size_t Size) const;

    std::string_view mark() const override;
    size_t decode(const uint8_t *Data, size_t Size, bool Final, std::string &Out) override;
    size_t encode(const char *Utf8, size_t Size, bool RawEscapes, std::string &Out) override;
    bool canHold(char32_t) const override { return true; }

private:
    size_t decodeUtf8(const uint8_t *Data, size_t Size, bool Final, std::string &Out) const;
    size_t encodeUtf8(const char *Utf8, size_t Size, bool RawEscapes, std::string &Out) const;

    Form m_form;
    bool m_bigEndian;
};

// Shift-JIS through the tables of the display mapping (CodePages).
class SjisCodec final : public FileCodec
{
public:
    size_t decode(const uint8_t *Data, size_t Size, bool Final, std::string &Out) override;
    size_t encode(const char *Utf8, size_t Size, bool RawEscapes, std::string &Out) override;
    bool canHold(char32_t C) const override;
};

// EUC-JP: ASCII, JIS X 0208 pairs (A1-FE A1-FE), half-width katakana (8E A1-DF) and JIS X 0212
// (8F A1-FE A1-FE). Pairs read through Shift-JIS as the design's decoder reads them, so a text
// shows as it would have after conversion to Shift-JIS.
class EucJpCodec final : public FileCodec
{
public:
    EucJpCodec();
    size_t decode(const uint8_t *Data, size_t Size, bool Final, std::string &Out) override;
    size_t encode(const char *Utf8, size_t Size, bool RawEscapes, std::string &Out) override;
    bool canHold(char32_t C) const override;

    // The EUC-JP bytes of a character (first byte lowest, count in bits 24 and up), 0 for none.
    static uint32_t bytesOf(char32_t C);
    // bytesOf for each BMP character from 80 up, as a table.
    static const uint32_t *bytesTable();
    // The character of a JIS X 0208 pair (row and cell bytes 21-7E) or of a JIS X 0212 pair,
    // 0 where it would not be written back as that pair.
    static char16_t jis0208Char(uint8_t J1, uint8_t J2);
    static char16_t jis0212Char(uint8_t J1, uint8_t J2);
    // The same characters as UTF-8 (first byte lowest, count in bits 24 and up; 0 for none),
    // indexed by (J1 - 0x21) * 94 + (J2 - 0x21).
    static const uint32_t *utf8Pairs0208();
    static const uint32_t *utf8Pairs0212();
};

// Single- and double-byte code pages read and written through iconv tables built at first use:
// a byte or pair is a character only when the table writes that character back as it.
class TableCodec final : public FileCodec
{
public:
    explicit TableCodec(const char *IconvName);
    bool valid() const { return m_tables != nullptr; }

    size_t decode(const uint8_t *Data, size_t Size, bool Final, std::string &Out) override;
    size_t encode(const char *Utf8, size_t Size, bool RawEscapes, std::string &Out) override;
    bool canHold(char32_t C) const override;

    struct Tables
    {
        std::array<char16_t, 256> single{}; // 0: no character alone (or lead byte)
        std::array<bool, 256> lead{};
        std::vector<char16_t> pair;  // lead << 8 | trail
        std::vector<uint32_t> bytes; // per BMP character: bytes (first lowest), count << 24
    };
    const Tables &tables() const { return *m_tables; }

private:
    const Tables *m_tables;
};

// Encodings with shift states (ISO-2022-JP, ISO-2022-KR, HZ, UTF-5, UTF-7 and the like), read by
// decoding one token (shifts and one character) at a time and keeping it as that character only
// when the codec's own writer, in the state reached so far, would write exactly those bytes for
// it; otherwise the bytes stay as escapes, which the writer passes through its parser of shifts,
// so that its state follows them as a reader's would. What is learnt about how the file writes
// its shifts (which designation it uses, whether it shifts back at the end) is kept for writing.
class ShiftCodec : public FileCodec
{
public:
    void reset() override;
    size_t decode(const uint8_t *Data, size_t Size, bool Final, std::string &Out) override;
    size_t encode(const char *Utf8, size_t Size, bool RawEscapes, std::string &Out) override;
    void finishEncoding(std::string &Out) override;

protected:
    struct State
    {
        uint32_t mode = 0;   // the codec's own
        uint32_t extra = 0;  // the codec's own (designations, pending bits)
        uint8_t raw[6] = {}; // bytes written raw since the last character, for the parser
        uint8_t rawCount = 0;
        bool started = false; // something has been written
    };
    struct Token
    {
        size_t shiftLength = 0; // leading shift bytes
        size_t firstShift = 0;  // length of the first of them
        size_t length = 0;      // the whole token; 0: more bytes are needed
        bool isChar = false;    // the token ends in a character C
        char32_t c = 0;
    };
    // The token at Data in state S (Final: no bytes follow).
    virtual Token token(const State &S, const uint8_t *Data, size_t Size, bool Final) const = 0;
    // Writes C in state S.
    virtual void write(State &S, char32_t C, std::string &Out) const = 0;
    // A byte written raw: the writer's parser of shifts.
    virtual void writeRaw(State &S, uint8_t Byte) const;
    // Called on each raw byte with the raw bytes so far; updates the state when they form a shift.
    virtual void parseRaw(State &S) const = 0;
    // What ends the text in state S (the shift back), per what the file did.
    virtual void finish(State &S, std::string &Out) const = 0;
    // Learns from a token that decoded as a character how this file writes its shifts.
    virtual void learn(const State &, const uint8_t *, const Token &) {}
    // Shortcuts through the common case, token by token the same as the general way: from
    // Data in state S, the longest run of characters each of which the writer, in that state,
    // writes as it stands and without a shift (and that teach nothing), decoded onto Out; and
    // the longest run of such characters of display text encoded. Both return the bytes used
    // (none by default).
    virtual size_t plainRead(State &, const uint8_t *, size_t, std::string &) const { return 0; }
    virtual size_t plainWrite(State &, const char *, size_t, std::string &) const { return 0; }

    bool m_finalShift = true; // the file shifted back at its end
    State m_state;
};

class Iso2022JpCodec final : public ShiftCodec
{
public:
    // What it learns (the designations a file uses first, whether it shifts back at the end)
    // changes only whether a designation is kept as a shift or as its bytes; the mode after it,
    // and so every token and what each teaches, is the same either way.
    bool learnsInOneReading() const override { return true; }
    void learnFrom(const FileCodec &Other) override;
    std::unique_ptr<FileCodec> clone() const override
    {
        return std::make_unique<Iso2022JpCodec>(*this);
    }
    bool canHold(char32_t C) const override;

protected:
    Token token(const State &S, const uint8_t *Data, size_t Size, bool Final) const override;
    void write(State &S, char32_t C, std::string &Out) const override;
    void parseRaw(State &S) const override;
    void finish(State &S, std::string &Out) const override;
    void learn(const State &S, const uint8_t *Data, const Token &T) override;
    size_t plainRead(State &S, const uint8_t *Data, size_t Size, std::string &Out) const override;
    size_t plainWrite(State &S, const char *Utf8, size_t Size, std::string &Out) const override;

private:
    bool m_romanStyle = false; // ESC ( J returns to single bytes, not ESC ( B
    bool m_oldKanji = false;   // ESC $ @ starts JIS X 0208, not ESC $ B
    bool m_styleKnown[2] = {false, false};
};

// ISO-2022-KR: the designation ESC $ ) C once at the start, SO and SI around KS X 1001 pairs.
// HZ: ~{ and ~} around GB 2312 pairs, ~~ for a tilde.
class SoSiCodec final : public ShiftCodec
{
public:
    std::unique_ptr<FileCodec> clone() const override { return std::make_unique<SoSiCodec>(*this); }
    enum class Kind { Iso2022Kr, Hz };
    explicit SoSiCodec(Kind K);
    bool valid() const;
    bool canHold(char32_t C) const override;

protected:
    Token token(const State &S, const uint8_t *Data, size_t Size, bool Final) const override;
    void write(State &S, char32_t C, std::string &Out) const override;
    void parseRaw(State &S) const override;
    void finish(State &S, std::string &Out) const override;
    void learn(const State &S, const uint8_t *Data, const Token &T) override;

private:
    // The double-byte character of a pair of bytes 21-7E, and the pair of a character (0: none).
    char16_t pairChar(uint8_t B1, uint8_t B2) const;
    uint16_t pairOf(char32_t C) const;

    Kind m_kind;
    TableCodec m_table;   // EUC-KR or EUC-CN: pairs with the top bits set
    bool m_header = true; // ISO-2022-KR: the file starts with its designation
};

// UTF-5: each character its hexadecimal digits, the first as G-V, the rest as 0-9 A-F.
class Utf5Codec final : public ShiftCodec
{
public:
    std::unique_ptr<FileCodec> clone() const override { return std::make_unique<Utf5Codec>(*this); }
    bool canHold(char32_t) const override { return true; }

protected:
    Token token(const State &S, const uint8_t *Data, size_t Size, bool Final) const override;
    void write(State &S, char32_t C, std::string &Out) const override;
    void parseRaw(State &) const override {}
    void finish(State &, std::string &) const override {}
};

// UTF-7: characters of the direct set as they are, runs of the others in base 64 after "+".
class Utf7Codec final : public FileCodec
{
public:
    std::unique_ptr<FileCodec> clone() const override { return std::make_unique<Utf7Codec>(*this); }
    void reset() override;
    size_t decode(const uint8_t *Data, size_t Size, bool Final, std::string &Out) override;
    size_t encode(const char *Utf8, size_t Size, bool RawEscapes, std::string &Out) override;
    void finishEncoding(std::string &Out) override;
    bool canHold(char32_t) const override { return true; }

    // The bytes the writer gives for a run of characters written in base 64 (after the "+"),
    // with its end mark as the character Next (0: the text ends) needs it.
    std::string segment(const std::u32string &Run, char32_t Next) const;

private:
    bool isDirect(char32_t C) const;
    void flush(char32_t Next, std::string &Out);

    bool m_directOptional = false; // ! " # and the like are written as they are
    bool m_alwaysDash = true;      // every run ends with "-"
    bool m_endDash = true;         // the run at the end of the text ends with "-"
    bool m_learnt[3] = {false, false, false};
    std::u32string m_run; // characters waiting for their run to end (writing)
};
