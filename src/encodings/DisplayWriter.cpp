// Display text built from decoded Shift-JIS as it is produced.
#include "DisplayWriter.h"

#include <algorithm>

// Turns Shift-JIS bytes into display text one byte at a time, holding back what the next byte may
// change: a lead byte, a CR or a line break. These wait as flags in the low byte of the cursor's
// state, so text may be split at any point between calls. Decoders' fast paths hold a copy of the
// cursor, which walk and breakSlowly store back before stepping through bytes. finish settles what
// still waits, and reset must come before another text.
DisplayWriter::DisplayWriter(std::string_view LineBreak)
    : m_tables(&CodePages::displayTables())
{
    reset(LineBreak);
}

void DisplayWriter::reset(std::string_view LineBreak)
{
    const size_t length = std::min<size_t>(LineBreak.size(), 2);
    // CR LF packs to 0x020A0D00: length 2, LF, CR, and no flags set.
    uint64_t state = uint64_t(length) << 24;
    for (size_t i = 0; i < length; ++i)
        state |= uint64_t(uint8_t(LineBreak[i])) << (8 + 8 * i);
    m_cursor.state = state;
    m_lead = 0;
}

void DisplayWriter::content(const CodePages::Utf8Entry &e)
{
    if (waitingFlags() & kBreak) {
        writeBreak(m_cursor);
        setWaitingFlags(waitingFlags() & uint8_t(~kBreak));
    }
    // Stores eight bytes whatever the length, so the output needs room beyond the text.
    std::memcpy(m_cursor.w, &e, 8);
    m_cursor.w += e.length;
}

// A line has ended; its break is written only once more text follows.
void DisplayWriter::lineEnd()
{
    if (waitingFlags() & kBreak)
        writeBreak(m_cursor);
    setWaitingFlags(waitingFlags() | kBreak);
}

void DisplayWriter::walkByte(uint8_t b)
{
    if (waitingFlags() & kEnded)
        return;
    const CodePages::DisplayTables &t = *m_tables;
    if (waitingFlags() & kLead) {
        setWaitingFlags(waitingFlags() & uint8_t(~kLead));
        if (t.trail[b]) {
            content(t.pair[(t.row[m_lead] - 1) * 256 + b]);
            return;
        }
        // Not a pair: the lead byte goes out alone and b is then handled afresh.
        content(t.single[m_lead]);
    }
    if (b == '\r') {
        // In CR CR LF the first CR ends its own line; the second joins the LF.
        if (waitingFlags() & kCR)
            lineEnd();
        setWaitingFlags(waitingFlags() | kCR);
        return;
    }
    if (b == '\n') {
        setWaitingFlags(waitingFlags() & uint8_t(~kCR));
        lineEnd();
        return;
    }
    if (waitingFlags() & kCR) {
        setWaitingFlags(waitingFlags() & uint8_t(~kCR));
        lineEnd();
    }
    if (t.row[b]) {
        m_lead = b;
        setWaitingFlags(waitingFlags() | kLead);
        return;
    }
    content(t.single[b]);
}

DisplayWriter::Cursor DisplayWriter::walk(Cursor c, uint16_t FirstLow, unsigned Count)
{
    end(c);
    walkByte(uint8_t(FirstLow));
    if (Count > 1)
        walkByte(uint8_t(FirstLow >> 8));
    return begin();
}

DisplayWriter::Cursor DisplayWriter::breakSlowly(Cursor c)
{
    end(c);
    walkByte('\r');
    walkByte('\n');
    return begin();
}

void DisplayWriter::putBytes(const char *Data, size_t Size)
{
    const auto *p = reinterpret_cast<const uint8_t *>(Data);
    for (size_t i = 0; i < Size && !(waitingFlags() & kEnded); ++i)
        walkByte(p[i]);
}

void DisplayWriter::finish()
{
    if (waitingFlags() & kEnded)
        return;
    if (waitingFlags() & kLead) {
        setWaitingFlags(waitingFlags() & uint8_t(~kLead));
        content(m_tables->single[m_lead]);
    }
    // A CR waiting for a LF is the last break: the one before it stays.
    if (waitingFlags() & kCR)
        lineEnd();
    // Overwriting the flags drops a waiting break, so "a" CR LF gives just "a".
    setWaitingFlags(kEnded);
}
