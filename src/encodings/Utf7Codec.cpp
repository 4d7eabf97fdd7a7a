// UTF-7, read run by run against its own writer.
#include "CodePages.h"
#include "FileCodecs_p.h"

#include <cstring>

namespace {

// Reads and writes UTF-7 so that a file can be saved back in the style it was read in. Decoding
// learns three habits from the text: whether optional characters stand directly, whether runs
// close with a dash, and whether the last run does. Each base 64 run is then written again by
// segment and accepted only if the bytes agree; otherwise its bytes are escaped. Encoding collects
// characters in m_run across calls until a direct character, a plus or a raw byte flushes them, so
// finishEncoding must come last.
const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(uint8_t b)
{
    if (b >= 'A' && b <= 'Z')
        return b - 'A';
    if (b >= 'a' && b <= 'z')
        return b - 'a' + 26;
    if (b >= '0' && b <= '9')
        return b - '0' + 52;
    if (b == '+')
        return 62;
    if (b == '/')
        return 63;
    return -1;
}

bool inSetD(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
           || std::strchr("'(),-./:? \t\r\n", int(c)) != nullptr;
}

bool inSetO(char32_t c)
{
    return c < 0x80 && c && std::strchr("!\"#$%&*;<=>@[]^_`{|}", int(c)) != nullptr;
}

} // namespace

// Drops only the pending run; the learnt style stays for the encoding that follows.
void Utf7Codec::reset()
{
    m_run.clear();
}

bool Utf7Codec::isDirect(char32_t C) const
{
    // The test for zero comes first because strchr also finds the terminating null, which would
    // make U+0000 direct.
    return C && C < 0x80 && (inSetD(C) || (m_directOptional && inSetO(C)));
}

// Next is the character that will follow the run, or 0 at the end of the text; it decides whether
// a closing dash is written.
std::string Utf7Codec::segment(const std::u32string &Run, char32_t Next) const
{
    std::string out = "+";
    uint32_t bits = 0;
    int count = 0;
    auto unit = [&](uint32_t u) {
        // At most 4 bits are left over from the unit before, so 20 bits are in use and those
        // shifted out were already written.
        bits = bits << 16 | u;
        count += 16;
        while (count >= 6) {
            count -= 6;
            out.push_back(kBase64[(bits >> count) & 0x3F]);
        }
    };
    for (char32_t c : Run) {
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    // The last digit is filled up with zero bits: U+00E9 gives the digits 0 and 14 with 1001 left,
    // which becomes 100100, or 36, so the run is +AOk.
    if (count)
        out.push_back(kBase64[(bits << (6 - count)) & 0x3F]);
    // Without a dash, a following base 64 character would be read as part of the run, and a
    // following dash would be swallowed as its end.
    const bool needed
        = Next ? Next == '-' || (Next < 0x80 && base64Value(uint8_t(Next)) >= 0) : m_endDash;
    if (m_alwaysDash || needed)
        out.push_back('-');
    return out;
}

size_t Utf7Codec::decode(const uint8_t *d, size_t n, bool final, std::string &out)
{
    size_t i = 0;
    while (i < n) {
        const uint8_t b = d[i];
        if (b != '+') {
            if (b < 0x80 && inSetO(b) && !m_learnt[0]) {
                m_learnt[0] = true;
                m_directOptional = true;
            }
            if (b < 0x80 && isDirect(b))
                out.push_back(char(b));
            else
                appendEscape(out, b);
            ++i;
            continue;
        }
        // A run in base 64, up to the first byte that is not of base 64.
        size_t j = i + 1;
        while (j < n && base64Value(d[j]) >= 0)
            ++j;
        // The run may go on in the next block, so it is left unread from its plus sign.
        if (j == n && !final)
            return i;
        if (j == i + 1 && j < n && d[j] == '-') {
            out.push_back('+');
            i = j + 1;
            continue;
        }
        const bool dash = j < n && d[j] == '-';
        const size_t end = dash ? j + 1 : j;
        if (dash && end == n && !final)
            return i; // what follows decides whether the dash was needed
        const char32_t next = end < n ? d[end] : 0;
        if (next == '+' && end + 1 == n && !final)
            return i; // whether another run follows at once decides it too
        // The characters of the run.
        std::u32string run;
        uint32_t bits = 0, high = 0;
        int count = 0;
        bool ok = j > i + 1;
        for (size_t k = i + 1; k < j && ok; ++k) {
            bits = bits << 6 | uint32_t(base64Value(d[k]));
            count += 6;
            if (count >= 16) {
                count -= 16;
                // The digits of AOk make 18 bits; dropping the lowest 2 leaves 0x00E9. Wrong
                // padding is not noticed here but by the comparison with segment.
                const uint32_t u = (bits >> count) & 0xFFFF;
                if (high) {
                    ok = u >= 0xDC00 && u <= 0xDFFF;
                    // D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is U+1F600.
                    run.push_back(0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
                    high = 0;
                } else if (u >= 0xD800 && u <= 0xDBFF) {
                    high = u;
                } else {
                    // An escape character coded in a run is refused, since a raw encode would
                    // write it as a single byte instead.
                    ok = !(u >= 0xDC00 && u <= 0xDFFF) && !CodePages::isEscapeChar(u);
                    run.push_back(u);
                }
            }
        }
        // A high surrogate still waiting for its partner spoils the run.
        ok = ok && !high && !run.empty();
        for (char32_t c : run) {
            if (inSetO(c) && !m_learnt[0]) {
                m_learnt[0] = true;
                m_directOptional = false;
            }
            // The writer puts these characters outside a run, so a run holding one could not be
            // written back alike.
            ok = ok && !isDirect(c) && c != '+';
        }
        // A run straight after another would have been written as one.
        ok = ok && !(next == '+' && end + 1 < n && d[end + 1] != '-');
        if (ok && !next && !m_learnt[2]) {
            // The run that ends the text: writers differ in whether it closes with a dash.
            m_learnt[2] = true;
            m_endDash = dash;
        } else if (ok && next && !m_learnt[1]) {
            const bool needed = next == '-' || (next && base64Value(uint8_t(next)) >= 0);
            // A dash where none is needed, or none at all, tells the file's way.
            if (!dash || !needed) {
                m_learnt[1] = true;
                m_alwaysDash = dash;
            }
        }
        if (ok) {
            const std::string expected = segment(run, next);
            // The style must be learnt before this point, because segment writes with the habits
            // recorded so far.
            ok = expected.size() == end - i && std::memcmp(expected.data(), d + i, end - i) == 0;
        }
        if (ok) {
            for (char32_t c : run)
                appendUtf8(out, c);
        } else {
            // The plus sign and any dash are escaped too, so a raw encode can restore the whole
            // run.
            for (size_t k = i; k < end; ++k)
                appendEscape(out, d[k]);
        }
        i = end;
    }
    return n;
}

void Utf7Codec::flush(char32_t Next, std::string &Out)
{
    if (m_run.empty())
        return;
    Out += segment(m_run, Next);
    m_run.clear();
}

size_t Utf7Codec::encode(const char *s, size_t n, bool raw, std::string &out)
{
    size_t unsavable = 0;
    const char *const end = s + n;
    for (const char *p = s; p < end;) {
        char32_t c;
        p += readUtf8(p, end, c);
        if (CodePages::isEscapeChar(c)) {
            if (raw) {
                const uint8_t b = uint8_t(c - CodePages::kEscapeBase);
                // The run goes out before the byte, and the byte is passed on so that a dash is
                // added if it would otherwise continue the run.
                flush(b, out);
                out.push_back(char(b));
                continue;
            }
            // The question mark is a direct character, so it goes on below like ordinary text and
            // also ends a pending run.
            c = '?';
            ++unsavable;
        }
        if (c == '+') {
            flush(c, out);
            out += "+-";
        } else if (isDirect(c)) {
            flush(c, out);
            out.push_back(char(c));
        } else {
            m_run.push_back(c);
        }
    }
    return unsavable;
}

void Utf7Codec::finishEncoding(std::string &Out)
{
    flush(0, Out);
}
