// Matching lines turned into UTF-8 for the result list.
#include "HitText.h"

#include "CodePages.h"
#include "FileCodec.h"
#include "SampleScan.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void appendEntry(std::string &out, const CodePages::Utf8Entry &e)
{
    out.append(e.utf8, e.length);
}

void eucJpToUtf8(const uint8_t *s, size_t n, std::string &out)
{
    const CodePages::DisplayTables &t = CodePages::displayTables();
    auto pairByte = [](uint8_t b) { return b >= 0xA1 && b <= 0xFE; };
    for (size_t i = 0; i < n;) {
        const uint8_t b = s[i];
        if (b < 0x80) {
            out.push_back(char(b));
            ++i;
        } else if (b == 0x8E && i + 1 < n && s[i + 1] >= 0xA1 && s[i + 1] <= 0xDF) {
            appendEntry(out, t.single[s[i + 1]]); // half-width katakana, the same byte in CP932
            i += 2;
        } else if (b == 0x8F && i + 2 < n && pairByte(s[i + 1]) && pairByte(s[i + 2])) {
            const char16_t c
                = CodePages::jisX0212ToUnicode()[(s[i + 1] - 0xA1) * CodePages::kJisX0212Cells
                                                 + (s[i + 2] - 0xA1)];
            FileCodec::appendUtf8(out, c);
            i += 3;
        } else if (pairByte(b) && i + 1 < n && pairByte(s[i + 1])) {
            // JIS X 0208 row and cell to Shift-JIS, then its display form.
            const unsigned j1 = b & 0x7F, j2 = s[i + 1] & 0x7F;
            const uint8_t lead = uint8_t((j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0));
            const uint8_t trail = uint8_t((j1 & 1) ? j2 + (j2 < 0x60 ? 0x1F : 0x20) : j2 + 0x7E);
            if (t.row[lead] && t.trail[trail])
                appendEntry(out, t.pair[size_t(t.row[lead] - 1) * 256 + trail]);
            else
                out.append(kReplacement);
            i += 2;
        } else {
            out.append(kReplacement);
            ++i;
        }
    }
}

// Well-formed sequences as they are, anything else as U+FFFD. Runs of well-formed text are
// copied whole; whole blocks are checked with vectors first where the processor has them, and
// ASCII is passed over eight bytes at a time.
void validUtf8(const uint8_t *s, size_t n, std::string &out)
{
    bool anyLong = false;
    size_t i = SampleScan::utf8Blocks(s, n, anyLong);
    if (i == SIZE_MAX)
        i = 0;      // a fault in the blocks: found below
    size_t run = 0; // start of the well-formed text not yet copied
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const uint8_t b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int tail = 0;
        uint8_t low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF)
            tail = 1;
        else if (b >= 0xE0 && b <= 0xEF) {
            tail = 2;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            tail = 3;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        }
        size_t k = 0;
        while (tail && k < size_t(tail) && i + 1 + k < n) {
            const uint8_t c = s[i + 1 + k];
            if (c < (k == 0 ? low : 0x80) || c > (k == 0 ? high : 0xBF))
                break;
            ++k;
        }
        if (tail && k == size_t(tail)) {
            i += k + 1;
            continue;
        }
        out.append(reinterpret_cast<const char *>(s + run), i - run);
        out.append(kReplacement);
        i += 1 + k; // the maximal part of a sequence stands for one replacement
        run = i;
    }
    out.append(reinterpret_cast<const char *>(s + run), n - run);
}

} // namespace

void HitText::toUtf8(TextForm form, std::string_view line, std::string &out)
{
    out.clear();
    HitText::appendUtf8(form, line, out);
}

void HitText::appendUtf8(TextForm form, std::string_view line, std::string &out)
{
    const auto *s = reinterpret_cast<const uint8_t *>(line.data());
    switch (form) {
    case TextForm::ShiftJis: CodePages::sjisToUtf8(line.data(), line.size(), out); return;
    case TextForm::EucJp: eucJpToUtf8(s, line.size(), out); return;
    case TextForm::Utf8: validUtf8(s, line.size(), out); return;
    }
}
