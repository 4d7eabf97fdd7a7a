// Display text built from decoded Shift-JIS as it is produced, so that a large file can be loaded
// into the editor a block at a time without holding its decoded lines.
#pragma once

#include "CodePages.h"

#include <cstdint>
#include <cstring>
#include <string_view>

// What the writer produces is exactly what loading the decoder's output into a line list, joining
// the lines with the chosen break and converting to display form (CodePages::sjisToUtf8) gives:
// zero bytes are characters; CR LF, a lone CR and a lone LF each end a line; a break
// at the very end makes no empty last line.
class DisplayWriter
{
public:
    // Room a caller leaves after the bytes it allows for: whole entries are stored eight bytes
    // at a time, and Finish writes one more character.
    static constexpr size_t kSlack = 32;

    explicit DisplayWriter(std::string_view LineBreak = "\r\n");

    // Starts a new text; the break joining lines is one or two bytes (CR LF, LF or CR).
    void reset(std::string_view LineBreak);
    // Output goes to Out onwards; output() is where the next byte will go.
    void setOutput(char *Out) { m_cursor.w = Out; }
    char *output() const { return m_cursor.w; }
    // Ends the text: a lead byte still waiting for its partner is written alone, and a break at
    // the very end is dropped.
    void finish();
    // True once finish() has ended the text: nothing more is written.
    bool ended() const { return waitingFlags() & kEnded; }

    // Shift-JIS bytes as they are (a document read byte for byte): at most 8 bytes out per byte.
    void putBytes(const char *Data, size_t Size);

    // For decoders' inner loops: where the next byte goes and the state (what waits: a lead
    // byte, a CR, a break; and the line break's bytes), held in a local and handed back with End.
    struct Cursor
    {
        char *w;
        uint64_t state; // bits 0-7: what waits; 8-23: the line break; 24-31: its length
    };
    Cursor begin() const { return m_cursor; }
    void end(Cursor c) { m_cursor = c; }
    // One character: its display entry (see CodePages::displayOfSjisForms) and, for when it
    // cannot be written straight, a function giving its Shift-JIS bytes (first byte lowest) with
    // their count in bits 16 and up.
    template <class SjisBytes>
    void put(Cursor &c, const CodePages::Utf8Entry &Display, SjisBytes &&Bytes)
    {
        // Read once: the store below may overlap anything as far as the compiler knows.
        uint64_t entry;
        std::memcpy(&entry, &Display, 8);
        const uint8_t length = uint8_t(Display.length);
        if (__builtin_expect(!(length & CodePages::kWalkBytes), 1)) {
            const uint64_t waiting = c.state & 0xFF;
            if (__builtin_expect(waiting == 0, 1)) {
                std::memcpy(c.w, &entry, 8);
                c.w += length;
                return;
            }
            if (waiting == kBreak) {
                // The first character of a line: the break before it goes out now.
                writeBreak(c);
                c.state &= ~uint64_t(0xFF);
                std::memcpy(c.w, &entry, 8);
                c.w += length;
                return;
            }
        }
        const uint32_t bytes = Bytes();
        c = walk(c, uint16_t(bytes), bytes >> 16);
    }
    // The same for bytes whose display form is not known.
    Cursor walk(Cursor c, uint16_t FirstLow, unsigned Count);
    // The break a decoder writes between its lines (CR LF).
    void breakLine(Cursor &c)
    {
        const uint64_t waiting = c.state & 0xFF;
        if (waiting == 0)
            c.state |= kBreak;
        else if (waiting == kBreak)
            writeBreak(c); // the line before was empty
        else
            c = breakSlowly(c);
    }

private:
    static constexpr uint8_t kLead = 1, kCR = 2, kBreak = 4, kEnded = 8;

    static void writeBreak(Cursor &c)
    {
        c.w[0] = char(c.state >> 8);
        c.w[1] = char(c.state >> 16);
        c.w += (c.state >> 24) & 0xFF;
    }
    uint8_t waitingFlags() const { return uint8_t(m_cursor.state); }
    void setWaitingFlags(uint8_t flags)
    {
        m_cursor.state = (m_cursor.state & ~uint64_t(0xFF)) | flags;
    }
    Cursor breakSlowly(Cursor c);
    void walkByte(uint8_t b);
    void lineEnd();
    void content(const CodePages::Utf8Entry &e);

    const CodePages::DisplayTables *m_tables;
    Cursor m_cursor = {nullptr, 0};
    uint8_t m_lead = 0;
};
