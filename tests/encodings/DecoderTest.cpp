// Each decoder's character rules and the shared line rules, over small byte strings.
#include "AppError.h"
#include "EncodingsTestUtil.h"
#include "KivTextDecorder_p.h"
#include "TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals; // "...\0..."s keeps its zero bytes

// One rule in one small example: raw input bytes, the row that picks the decoder, and the lines
// expected as Shift-JIS bytes. The last field is printed when the case fails.
struct Case
{
    int32_t row;
    std::string input;
    Lines expected;
    const char *why;
};

// Literals are split after some hex escapes because an escape takes in the hex digits that follow:
// "\x8E" "A" must not become one number. The s suffix or an explicit length keeps zero bytes.
// EUC-JP pairs follow from the arithmetic: A4 A2 loses its high bits to 24 22 and gives 82 A0, and
// A4 with a line feed gives 24 0A and then 82 88. In ISO-2022-JP, 24 8C overflows to 82 0A, whose
// line feed then splits the line.
const Case kCases[] = {
    // EUC-JP
    {-932, "\xA4\xA2", {"\x82\xA0"}, "a JIS X 0208 pair"},
    {-932, "\x8E\xB1", {"\xB1"}, "half-width katakana"},
    {-932,
     "\x8E"
     "A",
     {"\x8E"
      "A"},
     "8E before a byte outside A1-DF passes through"},
    // JIS X 0212 after 8F: one character, its Shift-JIS form (here among the IBM extensions) or ?
    {-932, "\x8F\xB0\xA9\x8F\xD4\xE3", {"\xFA\x68\xFA\x5C"}, "JIS X 0212 kanji with a CP932 form"},
    {-932, "\x8F\xB0\xA1", {"?"}, "a JIS X 0212 kanji without one"},
    {-932, "Torbj\x8F\xAB\xD3rn", {"Torbj?rn"}, "a Latin letter with a diacritic"},
    {-932, "\x8F\xA2\xB7\x8F\xA1\xA1", {"\x81\x60?"}, "a symbol; a code with no character"},
    {-932, "A\x8F", {"A\x8F"}, "8F at the end passes through"},
    {-932, "A\x8F\xB0", {"A\x8F\xB0"}, "8F with one byte left passes through"},
    {-932, "\x8F\xA0\xA1\xA1", {"\x8F\xA0\x81\x40"}, "8F, A0 out of range: bytes, then a pair"},
    {-932, "\x8F\xA4\x41", {"\x8F\x82\xBF"}, "8F, then a pair whose second byte is out of range"},
    {-932,
     "\x8F"
     "AB",
     {"\x8F"
      "AB"},
     "8F before ASCII"},
    {-932, "A\xA4", {"A\xA4"}, "a lone lead byte at the end stays a byte"},
    {-932, "\xA4\n", {"\x82\x88"}, "the second byte is any non-zero byte, LF included"},
    {-932, "\xA4\0\xA4\xA2"s, {"\xA4\0\x82\xA0"s}, "a zero byte is no second byte"},
    {-932, "A\r\xA4\xA2", {"A", "\x82\xA0"}, "a lone CR before a pair"},
    {-932, "\xFF\xFE\xFE", {"\xFF\xEF\xFC"}, "FF is a byte; FE FE wraps by the arithmetic"},
    // ISO-2022-JP
    {-933,
     "\x1B$B$\"\x1B(B"
     "A",
     {"\x82\xA0"
      "A"},
     "switching modes"},
    {-933, "\x1B$B$", {}, "a lone byte in double-byte mode at the end"},
    {-933, "A\x1B$", {"A"}, "an escape sequence cut short ends the text"},
    {-933, "A\x1B$\0B"s, {"A\x1B$\0B"s}, "an escape sequence cut short by a zero byte stays"},
    {-933, "\x1B(I1", {"1"}, "katakana mode reads plain bytes"},
    {-933, "\x1B$B\r\n", {"w)"}, "in double-byte mode CR LF is a pair"},
    {-933, "A\r\x1B(B\nB", {"A", "B"}, "CR, escape, LF is one break"},
    {-933, "A\r\x1B$B$\"", {"A", "\x82\xA0"}, "the look-ahead leaves the mode alone"},
    {-933, "\x1B$B$\x8C$\"", {"\x82", "\x82\xA0"}, "a pair wrapping to LF splits the line"},
    {-933, "\x1B$B$\x82$\"", {"\x82\0\x82\xA0"s}, "a pair wrapping to a zero byte"},
    {-933, "\x1B$B$\0$\"\0"s, {"$\0\x82\xA0\0"s}, "zero bytes in double-byte mode"},
    // UTF-8
    {-65001,
     "\xEF\xBB\xBF"
     "A\r\nB",
     {"A", "B"},
     "the mark is skipped"},
    {65001,
     "\xEF\xBB"
     "XA",
     {"\xEF\xBB"
      "XA"},
     "EF BB before another byte is no mark: its bytes stay"},
    {65001, "\xEF\xBB", {"\xEF\xBB"}, "a mark cut short stays as its bytes"},
    {-65001,
     "\xEF\xBB\xBF"
     "A\0B\r\nC"s,
     {"A\0B"s, "C"},
     "a zero byte is a character"},
    {65001, "A\r\nB\r\n", {"A", "B"}, "no empty line for a final break"},
    {65001, "\xE3\x81\x82", {"\x82\xA0"}, "three-byte character"},
    {65001,
     "A\x80"
     "B",
     {"A\x80"
      "B"},
     "a lone continuation byte stays"},
    {65001,
     "\xF8"
     "A\xFF"
     "B",
     {"\xF8"
      "A\xFF"
      "B"},
     "F8-FF stay"},
    {65001, "\xE3\x81\x42", {"\xE3\x81\x42"}, "a sequence broken by ASCII: every byte stays"},
    {65001, "\xE3\xE3\x81\x82", {"\xE3\x82\xA0"}, "a broken lead before a whole character"},
    {65001,
     "\xC3"
     "A\xF0\x9F\x98"
     "B",
     {"\xC3"
      "A\xF0\x9F\x98"
      "B"},
     "broken two- and four-byte sequences"},
    {65001,
     "\xF0\x9F\x98\x80"
     "A",
     {"?A"},
     "four bytes make one ?"},
    {65001,
     "\xF0\x80\x81\x81"
     "A",
     {"?A"},
     "F0-F7 always give ?"},
    {65001, "A\xE3\x81", {"A\xE3\x81"}, "a sequence cut short by the end stays as its bytes"},
    {65001,
     "A\xE3\x81\0\x82"
     "B"s,
     {"A\xE3\x81\0\x82"
      "B"s},
     "a sequence cut short by a zero byte"},
    {65001,
     "A\xC0\x80"
     "B",
     {"A\0B"s},
     "an overlong NUL is a NUL"},
    {65001, "\xC3\xA9\xE3\x80\x9C", {"?\x81\x60"}, "no Shift-JIS form gives ?; WAVE DASH maps"},
    {65001, "\xC1\xBF", {"\x7F"}, "overlong forms are accepted"},
    // UTF-16
    {-4,
     std::string("\xFF\xFE\x42\x30\x0A\x00\x0A\x00\x44\x30", 10),
     {"\x82\xA0", "", "\x82\xA2"},
     "LE with mark"},
    {-3, std::string("\xFE\xFF\x30\x42", 4), {"\x82\xA0"}, "BE with mark"},
    {-6, std::string("A\0\0\0B\0", 6), {"A\0B"s}, "a zero unit is a character"},
    {-6, std::string("A\0B", 3), {"AB"}, "an odd last byte is a unit"},
    {-5, std::string("\0A\0", 3), {"A\0"s}, "odd last byte, big-endian: a zero unit"},
    {-6, std::string("\x3D\xD8\x00\xDE", 4), {"??"}, "a surrogate pair is two ?"},
    {-6, std::string("\r\0\n\0\r\0", 6), {""}, "CR LF then a final CR"},
    {-4, "\xFF", {}, "a mark cut short"},
    // UTF-5
    {-2,
     "J042K1",
     {"\x82\xA0"
      "A"},
     "the example"},
    {-2, "K1G0DK2", {"A", "B"}, "an encoded CR is a break"},
    {-2, "K1G", {"A\0"s}, "an encoded NUL is a NUL"},
    {-2, "0A", {"?"}, "a first byte below G wraps"},
    {-2, "K1\0K2"s, {"A\0B"s}, "a zero byte is a character"},
    {-2,
     "K1\0"
     "0K2"s,
     {"A\0?B"s},
     "digits after a zero byte are read again"},
    // line rules, shared by the byte family
    {65001, "\n", {}, "a lone break"},
    {65001, "A\n\nB", {"A", "", "B"}, "two LF make an empty line"},
    {65001, "A\r\r\nB", {"A", "", "B"}, "CR then CR LF"},
    {65001, "\r\n\r\nA", {"", "", "A"}, "leading empty lines"},
    {65001, "A\r\n\r\n", {"A"}, "trailing empty lines vanish"},
    // Shift-JIS through its row: the plain loader
    {932, "a\r\nb\nc\rd", {"a", "b", "c", "d"}, "every kind of break"},
    {932, "a\r\n", {"a"}, "a final break"},
    {932, std::string("a\0b", 3), {"a\0b"s}, "the loader keeps zero bytes"},
    {932, "\x82\xA0\x80\xED\x40", {"\x82\xA0\x80\xED\x40"}, "bytes as they are"},
};

TEST(DecoderTest, CharacterAndLineRules)
{
    // The check does not stop the loop, so one run reports all the cases that fail.
    for (const Case &c : kCases) {
        const Lines got = decodeWithRow(c.row, c.input);
        // The line counts are printed as well, so that an empty list can be told from a list
        // holding one empty line.
        EXPECT_EQ(got, c.expected)
            << c.why << "\n  got      [" << got.size() << "] " << show(got) << "\n  expected ["
            << c.expected.size() << "] " << show(c.expected);
    }
}

TEST(DecoderTest, StreamIsReadFromItsStart)
{
    QByteArray data("\xE3\x81\x82\nB");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(3);
    TKivUTF8Decorder decoder(QString(), false, false);
    SjisStringList lines;
    // This line must be gone afterwards: loading replaces the contents of the list. If it were
    // appended to, the count would be three.
    lines.add("old");
    decoder.LoadFromStream(buffer, lines);
    ASSERT_EQ(lines.count(), 2);
    EXPECT_EQ(lines.line(0), "\x82\xA0");
}

TEST(DecoderTest, FilesAndTheirErrors)
{
    QTemporaryDir dir;
    // Nothing creates this file. It stands for the missing file in the Shift-JIS case and in the
    // converting decoders further down.
    const QString missing = dir.filePath("missing.txt");
    const QString present = writeTestFile(dir.filePath("present.txt"), "\xA4\xA2\r\nA");

    // Shift-JIS: a missing file gives no lines and no error; one that cannot be read names itself.
    SjisStringList lines;
    // An old line makes the check meaningful: a count of zero then shows that the list was emptied
    // and not merely left alone.
    lines.add("old");
    // The base class itself is the Shift-JIS decoder, so it is created directly here.
    TKivDecorderBase(missing, false, false).LoadFromFile(lines);
    EXPECT_EQ(lines.count(), 0);
    TKivDecorderBase(QString(), false, false).LoadFromFile(lines);
    EXPECT_EQ(lines.count(), 0);
    try {
        // A folder exists but cannot be read as a file, which sets it apart from the missing file
        // above. The failure line after it is reached when nothing is thrown.
        TKivDecorderBase(dir.path(), false, false).LoadFromFile(lines);
        ADD_FAILURE() << "a folder read as a file";
    } catch (const AppError &e) {
        // The message is the label, with its full-width colon, directly followed by the path, so
        // both are compared as one string.
        EXPECT_EQ(e.message(), QStringLiteral("Error： LoadFromFile") + dir.path());
    }

    // The converting decoders read the file, and pass an error opening it on.
    TKivEUCJPDecorder(present, false, false).LoadFromFile(lines);
    // The list was empty after the failed load, and the file holds one pair, a CR LF and an A: two
    // lines.
    ASSERT_EQ(lines.count(), 2);
    EXPECT_EQ(lines.line(0), "\x82\xA0");
    // The two lines just loaded are removed first, so that the list holds exactly one known line
    // before the failing loads.
    lines.clear();
    lines.add("kept");
    // Here a missing file is an error, unlike in the Shift-JIS case above. The exception has to
    // come before the list is touched, which the count after both calls confirms.
    EXPECT_THROW(TKivUTF8Decorder(missing, false, false).LoadFromFile(lines), AppError);
    EXPECT_THROW(TKivUTF16Decorder(missing, false, false).LoadFromFile(lines), AppError);
    EXPECT_EQ(lines.count(), 1) << "lines stay when the file cannot be opened";
}

TEST(DecoderTest, StringListLoaderSplitsAtEveryBreakAndKeepsZeroBytes)
{
    SjisStringList lines;
    // The input mixes the kinds of break. After "a" and its CR LF, two lone CRs make two empty
    // lines; "b" is followed by two LFs, which leave one more. The zero byte before "d" belongs to
    // its line, and "e" needs no final break.
    lines.loadFromBytes("a\r\n\r\rb\n\nc\r\n\0d\ne"s);
    const Lines expected = {"a", "", "", "b", "", "c", "\0d"s, "e"};
    Lines got;
    for (qsizetype i = 0; i < lines.count(); ++i)
        got.emplace_back(lines.line(i));
    // The lines are copied into a plain vector so that one comparison covers their number, order
    // and bytes, zero bytes included.
    EXPECT_EQ(got, expected);
    // Joining uses the given break between lines and adds none after the last, so the kinds of
    // break in the input are not brought back: the CR LF and lone CRs come out as LF.
    EXPECT_EQ(lines.text("\n"), "a\n\n\nb\n\nc\n\0d\ne"s);
}

} // namespace
