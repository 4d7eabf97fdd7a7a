// Display text built from decoded Shift-JIS as it is produced.
#include "KivDisplayWriter.h"

#include <algorithm>

// Converts a stream of Shift-JIS bytes to display text while holding back whatever the next byte
// could still change. Pairs and line ends may be split between calls, because the pending flags
// and the lead byte live in the object. Reset starts a text but leaves the output pointer alone,
// and Finish settles what is pending and blocks further writing until the next Reset.
TKivDisplayWriter::TKivDisplayWriter(std::string_view LineBreak)
    : m_tables(&CodePages::displayTables())
{
    Reset(LineBreak);
}

void TKivDisplayWriter::Reset(std::string_view LineBreak)
{
    // A longer break is cut to two bytes, the most the state has room for; an empty one joins
    // lines with nothing.
    const size_t length = std::min<size_t>(LineBreak.size(), 2);
    uint64_t state = uint64_t(length) << 24;
    for (size_t i = 0; i < length; ++i)
        state |= uint64_t(uint8_t(LineBreak[i])) << (8 + 8 * i);
    m_cursor.state = state;
    m_lead = 0;
}

void TKivDisplayWriter::Content(const CodePages::Utf8Entry &e)
{
    if (Waiting() & kBreak) {
        WriteBreak(m_cursor);
        SetWaiting(Waiting() & uint8_t(~kBreak));
    }
    // Eight bytes are stored whatever the entry's length, so the buffer needs spare room past the
    // text; the next entry overwrites the surplus.
    std::memcpy(m_cursor.w, &e, 8);
    m_cursor.w += e.length;
}

// A line has ended; its break is written only once more text follows.
void TKivDisplayWriter::LineEnd()
{
    if (Waiting() & kBreak)
        WriteBreak(m_cursor);
    SetWaiting(Waiting() | kBreak);
}

void TKivDisplayWriter::WalkByte(uint8_t b)
{
    if (Waiting() & kEnded)
        return;
    const CodePages::DisplayTables &t = *m_tables;
    if (Waiting() & kLead) {
        SetWaiting(Waiting() & uint8_t(~kLead));
        if (t.trail[b]) {
            // Row numbers start at 1 because 0 marks a byte that is no lead byte, hence the
            // subtraction.
            Content(t.pair[(t.row[m_lead] - 1) * 256 + b]);
            return;
        }
        Content(t.single[m_lead]);
    }
    if (b == 0) {
        Finish();
        return;
    }
    if (b == '\r') {
        // A second CR proves the first stood alone, so "\r\r\n" ends two lines, not one or three.
        if (Waiting() & kCR)
            LineEnd();
        SetWaiting(Waiting() | kCR);
        return;
    }
    if (b == '\n') {
        SetWaiting(Waiting() & uint8_t(~kCR));
        LineEnd();
        return;
    }
    if (Waiting() & kCR) {
        SetWaiting(Waiting() & uint8_t(~kCR));
        LineEnd();
    }
    if (t.row[b]) {
        m_lead = b;
        SetWaiting(Waiting() | kLead);
        return;
    }
    Content(t.single[b]);
}

TKivDisplayWriter::Cursor TKivDisplayWriter::Walk(Cursor c, uint16_t FirstLow, unsigned Count)
{
    // WalkByte works on the member cursor, so the caller's copy is stored first and the updated
    // one returned; the caller must go on with that.
    End(c);
    WalkByte(uint8_t(FirstLow));
    if (Count > 1)
        WalkByte(uint8_t(FirstLow >> 8));
    return Begin();
}

TKivDisplayWriter::Cursor TKivDisplayWriter::BreakSlowly(Cursor c)
{
    End(c);
    WalkByte('\r');
    WalkByte('\n');
    return Begin();
}

void TKivDisplayWriter::PutBytes(const char *Data, size_t Size)
{
    const auto *p = reinterpret_cast<const uint8_t *>(Data);
    for (size_t i = 0; i < Size && !(Waiting() & kEnded); ++i)
        WalkByte(p[i]);
}

void TKivDisplayWriter::Finish()
{
    if (Waiting() & kEnded)
        return;
    if (Waiting() & kLead) {
        // The flag is cleared before the lead byte is written alone, as its partner can no longer
        // come.
        SetWaiting(Waiting() & uint8_t(~kLead));
        Content(m_tables->single[m_lead]);
    }
    // A CR waiting for a LF is the last break: the one before it stays.
    if (Waiting() & kCR)
        LineEnd();
    SetWaiting(kEnded);
}
