// Code pages: the ANSI code page, code-page validity, and the conversions between Unicode and
// Shift-JIS (CP932), including the lossless Shift-JIS <-> display mapping used by the editor.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>

namespace CodePages {

// The ANSI code page of the process: 932 unless overridden (tests set 1252).
int ansiCodePage();
// 0 removes the override.
void setAnsiCodePage(int codePage);

// True when the conversion library knows the code page.
bool isValidCodePage(int codePage);
// Tests pretend that a code page is missing (installed = false) or restore it.
void setCodePageInstalled(int codePage, bool installed);
void resetCodePageOverrides();

// Shift-JIS code of one Unicode scalar value: a single byte (< 0x100) or a lead/trail pair
// (lead << 8 | trail); kNoSjis when CP932 has no form for it.
constexpr uint16_t kNoSjis = 0xFFFF;
uint16_t sjisCodeOf(char32_t codePoint);

// Appends the Shift-JIS form of a code point, "?" when it has none.
inline void appendSjis(std::string &out, char32_t codePoint)
{
    const uint16_t code = sjisCodeOf(codePoint);
    if (code == kNoSjis)
        out.push_back('?');
    else if (code < 0x100)
        out.push_back(char(code));
    else {
        out.push_back(char(code >> 8));
        out.push_back(char(code & 0xFF));
    }
}

// Unicode text to Shift-JIS; each character without a form becomes one "?".
QByteArray unicodeToSjis(QStringView text);

// JIS X 0212 characters as EUC-JP writes them (8F, then two bytes in A1-FE) to Unicode, through
// the conversion library's EUC-JP table: indexed by (byte1 - A1) * 94 + (byte2 - A1), "?" for a
// code the table has no character for.
constexpr int kJisX0212Cells = 94;
const char16_t *jisX0212ToUnicode();

// True for the bytes that start a double-byte Shift-JIS character (81-9F, E0-FC).
inline bool isSjisLeadByte(uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool isSjisTrailByte(uint8_t b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}
// Where Shift-JIS text that more text follows can be cut between characters: after the last
// byte below 40 (never part of a pair) near the end, else by walking its characters.
size_t sjisCharacterCut(const char *data, size_t n);

// The lossless display mapping. Valid CP932 characters become their Unicode form; every byte
// that is not part of one, and both bytes of a code whose round trip would give other bytes back
// (CP932's duplicate codes), become escape characters U+F700 + byte. displayToSjis turns escape
// characters back into their bytes, so displayToSjis(sjisToDisplay(x)) == x for every x.
constexpr char16_t kEscapeBase = 0xF700;
inline bool isEscapeChar(char32_t c)
{
    return c >= 0xF700 && c <= 0xF7FF;
}

QString sjisToDisplay(QByteArrayView sjis);
QByteArray displayToSjis(QStringView text);

// The same mapping straight between Shift-JIS and UTF-8 buffers (the editor's storage), laid
// out in tables so that whole documents of hundreds of megabytes convert quickly. Both append
// to `out`. A lead byte at the very end of the Shift-JIS text is converted on its own, so
// callers cut text only between characters.
void sjisToUtf8(const char *data, size_t size, std::string &out);
void utf8ToSjis(const char *data, size_t size, std::string &out);
// The same into `out`, which has room for `size` + 1 bytes; returns the number written.
size_t utf8ToSjis(const char *data, size_t size, char *out);
// The number of bytes sjisToUtf8 would append. With `pendingLead`, a lead byte at the very end
// is not counted but handed back there (else -1), for text measured in pieces.
size_t utf8SizeOfSjis(const char *data, size_t size, int *pendingLead = nullptr);

// The columns display text takes: a character with a Shift-JIS form counts its bytes there (a
// double-byte character is two columns), an escape character one; any other character two when
// it is wide (East Asian Width W or F), else one.
size_t columnsOfUtf8(const char *data, size_t size);

// Text that enters a document (typed, pasted, dropped): escape characters stay, everything
// without a Shift-JIS form becomes "?". Returns the text as the document will hold it.
QString filterForSjis(QStringView text);

// The display mapping laid out as tables, for converters that walk Shift-JIS text themselves
// (decoders that write display text as they go). An entry holds one character's UTF-8 bytes and
// their count, eight bytes in all so that it is stored with one move; the bytes after the count
// are overwritten by the next store.
struct Utf8Entry
{
    char utf8[7];
    uint8_t length;
};
struct DisplayTables
{
    Utf8Entry single[256]; // each byte taken alone (an escape character where it is no character)
    uint8_t row[256];      // lead byte -> row + 1; 0 for a byte that starts no pair
    uint8_t trail[256];    // 1 for a byte that can follow a lead byte
    Utf8Entry pair[60 * 256]; // by row and trail byte
    // Each BMP character's Shift-JIS bytes (first byte lowest, "?" where there is none) with
    // their count above them; escape characters give their byte back.
    uint32_t toSjis[0x10000];
};
const DisplayTables &displayTables();

// For each BMP character, the display form of its Shift-JIS form ("?" where it has none): what
// a character decoded from another encoding shows as. An entry whose length has kWalkBytes set
// cannot be written on its own (its Shift-JIS form would join the bytes that follow it, or holds
// a line break): walk its Shift-JIS bytes instead.
constexpr uint8_t kWalkBytes = 0x80;
const Utf8Entry *displayOfSjisForms();
// The same for any short run of Shift-JIS bytes: its display entry, with kWalkBytes set where
// the bytes cannot be written on their own.
Utf8Entry displayOfSjisForm(const uint8_t *bytes, size_t count);

} // namespace CodePages
