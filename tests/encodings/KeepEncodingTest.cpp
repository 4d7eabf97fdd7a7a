// Documents that keep their file's encoding: every readable charset read and written back byte
// for byte (line breaks, final break, mark and invalid bytes included), text that enters a
// document limited to what its charset holds, Save As converting, and the design's Shift-JIS
// behaviour with the setting off.
#include "KeepEncoding.h"
#include "AppError.h"
#include "FileCodec.h"
#include "IconvText.h"
#include "KivEncoderJudgment.h"
#include "MemoryTextStore.h"
#include "TSynEditStringJPList.h"
#include "TestDoubles.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// UTF-5 has no iconv form: each character its hexadecimal digits, the first as G-V.
std::string utf5Of(const std::string &utf8)
{
    std::string out;
    const QString text = QString::fromStdString(utf8);
    // A character becomes its code point in hexadecimal without leading zeros, so the length
    // varies: 日 (U+65E5) gives "65E5" and then "M5E5", and a line feed (U+000A) gives the single
    // letter "Q".
    for (const char32_t c : text.toUcs4()) {
        const QByteArray hex = QByteArray::number(uint(c), 16).toUpper();
        // Only the first digit moves to the letters G to V (6 becomes 'G' + 6 = 'M'). The rest
        // stay 0 to F, and that is what shows where the next character starts.
        out.push_back(char('G' + QByteArray(1, hex[0]).toInt(nullptr, 16)));
        out.append(hex.constData() + 1, size_t(hex.size() - 1));
    }
    return out;
}

// HZ (no iconv form either): GB 2312 pairs without their top bits between ~{ and ~}, ~~ for ~.
std::string hzOf(const std::string &utf8)
{
    std::string out;
    bool pairs = false;
    const QString text = QString::fromStdString(utf8);
    for (const char32_t c : text.toUcs4()) {
        const bool wide = c >= 0x80;
        // A shift is written only where the text changes between ASCII and GB 2312, so a run of
        // wide characters shares one pair of braces: "中文 a" gives "~{VPND~} a".
        if (wide != pairs)
            out += wide ? "~{" : "~}";
        pairs = wide;
        if (!wide) {
            out += c == '~' ? "~~" : std::string(1, char(c));
            continue;
        }
        const char32_t one[1] = {c};
        for (const char b : iconvFromUtf8("GB2312", QString::fromUcs4(one, 1).toStdString()))
            out.push_back(char(b & 0x7F));
    }
    // Text that ends in a wide character still has to return to ASCII. Results can then be joined
    // one after another, as the round-trip test does around its invalid bytes.
    if (pairs)
        out += "~}";
    return out;
}

struct Row
{
    // Passed to ReloadWithCharset and expected back from CharsetId.
    int32_t id;
    const char *iconvName; // nullptr: UTF-5; "HZ" is made here
    // A string_view because the UTF-32 marks contain zero bytes. Those rows give the length 4, as
    // a plain literal would be cut at its first zero.
    std::string_view mark;
    const char *sample;  // two lines of characters the charset holds
    const char *invalid; // bytes that are no character here (may be empty)
    // Counted by hand because the bytes may include zeros, as in D8 00 00 41. A size of 0 makes
    // the test skip the variant with invalid bytes for that row.
    size_t invalidSize;
};

// Rows may share an iconv name and differ only in the mark: -3 and -5 are both UTF-16BE, the first
// with FE FF in front. The mark is kept apart because encodeRow does not add it.
const Row kRows[] = {
    {932, "CP932", "", "日本語 ｶﾅ①", "\x80\xFF\x82", 3},
    {-932, "EUC-JP", "", "日本語 ｶﾅ 丂", "\xA1\x21\xFF", 3},
    {-933, "ISO-2022-JP", "", "日本語 abc", "\x1B$B\x7F\x21\x1B(B", 8},
    {-2, nullptr, "", "日本語 é", "\x01", 1},
    {65000, "UTF-7", "", "日本語 a+b é", "+\x80", 2},
    {-65001, "UTF-8", "\xEF\xBB\xBF", "café 😀 한국", "\xE3\x81\x42\xFF", 4},
    {65001, "UTF-8", "", "café naïve 😀 한국 日本語 〜～", "\xE3\x81\x42\xFF\xC0\xAF", 6},
    {-3, "UTF-16BE", "\xFE\xFF", "café 😀 한국", "\xD8\x00\x00\x41", 4},
    {-4, "UTF-16LE", "\xFF\xFE", "café 😀 한국", "\x00\xD8\x41\x00", 4},
    {-5, "UTF-16BE", "", "café 😀 한국", "\xDC\x00", 2},
    {-6, "UTF-16LE", "", "café 😀 한국", "\x00\xDC", 2},
    {-7, "UTF-32BE", std::string_view("\x00\x00\xFE\xFF", 4), "café 😀", "\x00\x11\x00\x00", 4},
    {-8, "UTF-32LE", std::string_view("\xFF\xFE\x00\x00", 4), "café 😀", "\x00\xD8\x00\x00", 4},
    {-9, "UTF-32BE", "", "café 😀", "\x7F\xFF\xFF\xFF", 4},
    {-10, "UTF-32LE", "", "café 😀", "\xFF\xFF\xFF\x7F", 4},
    {-1, "CP1252", "", "café naïve €", "\x81", 1},
    {28592, "ISO-8859-2", "", "Zażółć gęślą", "", 0},
    {949, "CP949", "", "한국어 漢字", "\xFF\xFF", 2},
    {-950, "ISO-2022-KR", "", "한국어 abc", "", 0},
    {1361, "JOHAB", "", "한국어", "\xFF", 1},
    {936, "CP936", "", "中文 简体", "\xFF", 1},
    {-937, "HZ", "", "中文 a~b", "~x", 2},
    {950, "BIG5", "", "中文 繁體", "\xFF", 1},
    {28595, "ISO-8859-5", "", "Привет мир", "", 0},
    {20866, "KOI8-R", "", "Привет мир", "", 0},
    {21866, "KOI8-U", "", "Привіт світ", "", 0},
    {874, "CP874", "", "ภาษาไทย", "\xFF", 1},
    {1254, "CP1254", "", "Türkçe ğış", "\x81", 1},
    {1257, "CP1257", "", "Lietuvių ąčę", "\xA1", 1},
    {1258, "CP1258", "", "Đư ơ", "\xFF", 1},
    {28597, "ISO-8859-7", "", "Ελληνικά", "\xFF", 1},
    {437, "CP437", "", "╔═╗ ü ½", "", 0},
};

// The "mixed" entry makes a file that no single kind of break could reproduce. The second break is
// used only when the file has a final break; without one, "mixed" gives the same bytes as "CRLF".
struct Breaks
{
    const char *name;
    const char *between; // after the first line
    const char *later;   // after the second
};
const Breaks kBreaks[]
    = {{"LF", "\n", "\n"}, {"CR", "\r", "\r"}, {"CRLF", "\r\n", "\r\n"}, {"mixed", "\r\n", "\n"}};

class KeepEncodingTest : public ::testing::Test
{
protected:
    // Takes a new name on each call (f0.txt, f1.txt and so on), so the files of one test do not
    // overwrite each other. The QFile closes on return, which puts the bytes on disk before the
    // caller loads them.
    QString write(const QByteArray &bytes)
    {
        const QString name = m_dir.filePath(QStringLiteral("f%1.txt").arg(m_files++));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return name;
    }
    QByteArray read(const QString &name)
    {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Declared first, so the setting is on before the other members are built and stays on until
    // they are gone.
    KeepEncodingScope m_keep{true};
    QTemporaryDir m_dir;
    int m_files = 0;
    ScriptedUserPrompts m_prompts;
};

// Encodes UTF-8 text for a row, without its mark. The null name has to be tested first, because
// strcmp must not be given a null pointer.
std::string encodeRow(const Row &row, const std::string &utf8)
{
    if (!row.iconvName)
        return utf5Of(utf8);
    if (std::strcmp(row.iconvName, "HZ") == 0)
        return hzOf(utf8);
    return iconvFromUtf8(row.iconvName, utf8);
}

TEST_F(KeepEncodingTest, EveryReadableCharsetComesBackByteForByte)
{
    for (const Row &row : kRows) {
        for (const Breaks &breaks : kBreaks) {
            for (const bool finalBreak : {false, true}) {
                for (const bool withInvalid : {false, true}) {
                    if (withInvalid && !row.invalidSize)
                        continue;
                    // Invalid bytes go between the lines, each line then encoded on its own (a
                    // stateful encoding starts and ends each as iconv writes it).
                    const std::string first = std::string(row.sample) + breaks.between;
                    // The ASCII prefix makes the second line differ from the first and, in the
                    // charsets with shift sequences, forces a change of mode inside the line.
                    const std::string second
                        = std::string("line 2 ") + row.sample + (finalBreak ? breaks.later : "");
                    std::string bytes(row.mark);
                    if (withInvalid) {
                        bytes += encodeRow(row, first);
                        // Appended with its size, so zero bytes among the invalid ones are kept.
                        bytes.append(row.invalid, row.invalidSize);
                        bytes += encodeRow(row, second);
                    } else {
                        bytes += encodeRow(row, first + second);
                    }
                    // Guards against an encoder that gave nothing or nearly nothing: an almost
                    // empty file would come back unchanged and prove little.
                    ASSERT_GT(bytes.size(), row.mark.size() + 8) << row.id;
                    SCOPED_TRACE(testing::Message() << "row " << row.id << ", " << breaks.name
                                                    << (finalBreak ? ", final break" : "")
                                                    << (withInvalid ? ", invalid bytes" : ""));
                    const QByteArray original(bytes.data(), qsizetype(bytes.size()));
                    const QString name = write(original);
                    MemoryTextStore store;
                    TSynEditStringJPList lines(store);
                    // Read in another charset first, so that the next reload really has to change
                    // it. A new document is already 65001, and without this step the CharsetId
                    // check of that row could not fail. Row 932 goes through 65001 for the same
                    // reason.
                    lines.ReloadWithCharset(row.id == 932 ? 65001 : 932, name);
                    lines.ReloadWithCharset(row.id, name);
                    ASSERT_FALSE(lines.Undecoded());
                    EXPECT_EQ(lines.CharsetId(), row.id);
                    // Compared only without invalid bytes, since first + second does not say how
                    // those are shown. With them, the bytes saved below are the check.
                    if (!withInvalid) {
                        EXPECT_EQ(store.text, first + second);
                    }
                    EXPECT_EQ(lines.FinalBreak(), finalBreak);
                    // Saved over the same file with no edit in between, so a difference from the
                    // original comes from loading or saving.
                    lines.SaveToFile(name);
                    EXPECT_EQ(read(name), original);
                }
            }
        }
    }
}

// Long UTF-8 text is checked in large windows, short pieces a character at a time: both must give
// the same display text wherever a malformed sequence or a character of the escapes' range lies
// (cutting characters around it too), next to a window's edge included.
TEST(KeepEncodingUtf8Test, TextReadsTheSameWholeAsInPieces)
{
    // At least 5000 bytes, which keeps the largest insertion offset below (4999) inside the text;
    // std::string::insert throws beyond the end.
    std::string plain;
    while (plain.size() < 5000)
        plain += "日本語のテキスト、ASCII text（全角）と半角ｶﾅ。\n";
    // In order: a lone continuation byte, two cut-off sequences, a surrogate (U+D800), an overlong
    // form, a value above U+10FFFF, then three well-formed characters: U+F700 and U+F7FF, the ends
    // of the escapes' range, and a four-byte emoji.
    const std::string faults[] = {
        "\x80",         "\xC3",         "\xE3\x81",
        "\xED\xA0\x80", "\xC0\xAF",     "\xF4\x90\x80\x80",
        "\xEF\x9C\x80", "\xEF\x9F\xBF", "\xF0\x9F\x98\x80",
    };
    const std::unique_ptr<FileCodec> codec = FileCodec::create(65001);
    ASSERT_TRUE(codec);
    // One codec serves both lambdas, so each resets it first; otherwise state left by the previous
    // text could leak into the next. The true argument says that no more bytes follow.
    auto decodeWhole = [&](const std::string &bytes) {
        std::string out;
        codec->reset();
        codec->decode(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), true, out);
        return out;
    };
    // Feeds seven bytes at a time. decode returns how many bytes it used, and the rest waits in
    // pending for the next piece. The first seven bytes of 日本語 hold two whole characters and one
    // byte of the third, so characters are regularly cut.
    auto decodeInPieces = [&](const std::string &bytes) {
        std::string out, pending;
        codec->reset();
        for (size_t at = 0; at < bytes.size(); at += 7) {
            pending += bytes.substr(at, 7);
            // Set on the piece that reaches the end: with 14 bytes, at = 7 is already the last, so
            // no empty call follows. An incomplete sequence at the end must be settled in that
            // call.
            const bool last = at + 7 >= bytes.size();
            const size_t used = codec->decode(reinterpret_cast<const uint8_t *>(pending.data()),
                                              pending.size(), last, out);
            pending.erase(0, used);
        }
        return out;
    };
    for (const std::string &fault : faults) {
        for (const size_t at :
             {size_t(0), size_t(1021), size_t(1024), size_t(2047), size_t(4999)}) {
            std::string bytes = plain;
            bytes.insert(at, fault);
            // This insertion lies in front of the first one and pushes it back by the fault's
            // length: for at = 2047 and a three-byte fault, the two end up at 1023 and 2050. With
            // at = 0 they stand side by side.
            bytes.insert(at / 2, fault); // and one more in an earlier window
            SCOPED_TRACE(testing::Message()
                         << "fault " << QByteArray::fromStdString(fault).toHex().constData()
                         << " at " << at);
            const std::string whole = decodeWhole(bytes);
            EXPECT_EQ(whole, decodeInPieces(bytes));
        }
    }
    // The comparisons above would also pass if both ways made the same mistake; here the result is
    // checked against the text itself.
    EXPECT_EQ(decodeWhole(plain), plain);
}

// UTF-8 files are read a megabyte at a time into the room after the text: characters cut by a
// block's end, faults beside it and a mark all come out as decoding them whole gives, and the
// file is written back byte for byte.
TEST_F(KeepEncodingTest, LargeUtf8FilesReadInBlocksComeBackWhole)
{
    std::string plain;
    // 5 << 19 is 2,621,440 bytes, two and a half blocks, so the text crosses two block edges and
    // ends inside a third block.
    while (plain.size() < (5u << 19))
        plain += "日本語のテキスト、ASCII text（全角）と半角ｶﾅ。\r\n";
    const size_t block = 1u << 20;
    const struct
    {
        const char *name;
        bool mark;
        // Offsets count in the plain text, before anything is inserted, and must be in ascending
        // order.
        std::vector<std::pair<size_t, std::string>> faults; // inserted from the last one back
    } cases[] = {
        {"valid", false, {}},
        {"mark", true, {}},
        {"faults at the edges",
         false,
         {{block - 1, "\x80"}, {block + 1, "\xEF\x9C\x80"}, {2 * block - 2, "\xE3\x81"}}},
        {"mark and a cut-off end", true, {{block - 3, "\xED\xA0\x80"}, {plain.size(), "\xE3"}}},
    };
    const std::unique_ptr<FileCodec> codec = FileCodec::create(65001);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = plain;
        // Going backwards keeps the smaller offsets valid while inserting. In the finished file a
        // later fault is still moved by the earlier ones: the one listed at 2 * block - 2 ends up
        // four bytes further, at 2 * block + 2.
        for (auto f = c.faults.rbegin(); f != c.faults.rend(); ++f)
            bytes.insert(f->first, f->second);
        std::string expected;
        codec->reset();
        codec->decode(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), true,
                      expected);
        // Added only after the expected text was decoded, so the document must show no mark while
        // the saved file must have it again. It also moves the rest by three bytes, which puts the
        // fault listed at block - 3 exactly at the block edge.
        if (c.mark)
            bytes.insert(0, "\xEF\xBB\xBF");
        const QByteArray original(bytes.data(), qsizetype(bytes.size()));
        const QString name = write(original);
        MemoryTextStore store;
        TSynEditStringJPList lines(store);
        lines.ReloadWithCharset(932, name); // a new document is UTF-8 already
        lines.ReloadWithCharset(65001, name);
        ASSERT_EQ(lines.CharsetId(), 65001);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, megabytes of them,
        // on a failure.
        EXPECT_TRUE(store.text == expected);
        EXPECT_EQ(store.lineBreak, LineBreakKind::CRLF);
        lines.SaveToFile(name);
        EXPECT_TRUE(read(name) == original);
    }
}

TEST_F(KeepEncodingTest, DetectedUtf8FileIsSavedAsUtf8WithItsBreaks)
{
    // A configuration file: one character typed, saved.
    const QByteArray original("# 設定ファイル\nname = 日本語\n");
    const QString name = write(original);
    MemoryTextStore store;
    TSynEditStringJPList lines(store);
    lines.SetAutoDecode(true);
    TKivEncoderJudgment::setPreferUtf8(true);
    lines.LoadFromFile(name);
    // The preference belongs to the class, not to this document, so it is set back right after the
    // load and does not reach other tests.
    TKivEncoderJudgment::setPreferUtf8(false);
    EXPECT_EQ(lines.DecoderName(), QStringLiteral("UTF8"));
    EXPECT_EQ(store.lineBreak, LineBreakKind::LF);
    // An empty range (0 to 0) makes this an insertion. It goes straight to the store, as typing
    // would, and the save has to pick it up from there.
    store.storeReplace(0, 0, "x", 1);
    lines.SaveToFile(name);
    EXPECT_EQ(read(name), QByteArray("x") + original);
}

TEST_F(KeepEncodingTest, NewDocumentIsUtf8WithLineFeeds)
{
    MemoryTextStore store;
    TSynEditStringJPList lines(store);
    EXPECT_EQ(lines.CharsetId(), 65001);
    EXPECT_EQ(store.lineBreak, LineBreakKind::LF);
    // Seven bytes: two for é, four for the emoji and one for the line feed.
    store.storeReplace(0, 0, "é😀\n", 7);
    const QString name = m_dir.filePath(QStringLiteral("new.txt"));
    lines.SaveToFile(name);
    EXPECT_EQ(read(name), QByteArray("é😀\n"));
}

TEST_F(KeepEncodingTest, IncomingTextIsLimitedToTheDocumentsCharset)
{
    // 한 and the emoji are not in the Japanese charsets. U+F780 is how a document shows an invalid
    // byte 0x80, so it has to pass the filter.
    const QString text = QStringLiteral("한😀あ〜\uF780");
    struct Case
    {
        int32_t id;
        QString kept;
    } cases[] = {
        {932, QStringLiteral("?\u003Fあ〜\uF780")},
        {-932, QStringLiteral("?\u003Fあ〜\uF780")},
        {65001, text},
        {-4, text},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const QString name = write("a");
        MemoryTextStore store;
        TSynEditStringJPList lines(store);
        lines.ReloadWithCharset(c.id == 932 ? 65001 : 932, name);
        lines.ReloadWithCharset(c.id, name);
        EXPECT_EQ(lines.FilterIncoming(text), c.kept);
    }
}

TEST_F(KeepEncodingTest, SaveAsConvertsAndNamesTheFirstCharacterItCannotWrite)
{
    const QString name = write("abc\r\n日本 😀 \xC3\xA9\r\n");
    MemoryTextStore store;
    TSynEditStringJPList lines(store);
    lines.ReloadWithCharset(932, name);
    lines.ReloadWithCharset(65001, name);
    // Sets the charset and break for the next save. The text itself still holds the emoji and é,
    // which is why FirstUnsavable can find them.
    ASSERT_TRUE(lines.SetSaveFormat(932, LineBreakKind::LF));
    const auto unsavable = lines.FirstUnsavable();
    ASSERT_TRUE(unsavable);
    EXPECT_EQ(unsavable->character, U'😀');
    // Lines count from 1 here. The é on the same line cannot be written either, but only the
    // earlier character is reported.
    EXPECT_EQ(unsavable->line, 2);
    const QString target = m_dir.filePath(QStringLiteral("sjis.txt"));
    EXPECT_TRUE(lines.SaveToFile(target)) << "read back: the text now holds the '?'";
    // CP932 has no é either: both become "?", and the breaks become LF.
    EXPECT_EQ(read(target), QByteArray("abc\n\x93\xFA\x96\x7B ? ?\n"));
    EXPECT_EQ(lines.CharsetId(), 932);
    // The document now matches the file: the replaced characters are gone from the text as well,
    // so nothing unsavable is left and a later save in UTF-16 cannot bring them back.
    EXPECT_EQ(store.text, "abc\n日本 ? ?\n");
    EXPECT_FALSE(lines.FirstUnsavable());

    // Back to UTF-16 with a mark: everything fits.
    ASSERT_TRUE(lines.SetSaveFormat(-4, LineBreakKind::CRLF));
    EXPECT_FALSE(lines.FirstUnsavable());
    lines.SaveToFile(target);
    // The size is given because of the zero bytes. The literal is split after \xFE because a
    // hexadecimal escape takes in as many digits as follow, and the "a" would become part of it.
    EXPECT_EQ(read(target).left(6), QByteArray("\xFF\xFE"
                                               "a\0b\0",
                                               6));
}

TEST_F(KeepEncodingTest, WithTheSettingOffSavesAreShiftJisWithCrLf)
{
    // Overrides, for the rest of this test, the setting that the fixture turned on.
    KeepEncodingScope design(false);
    const QString name = write("# 設定\nname = é\n");
    MemoryTextStore store;
    TSynEditStringJPList lines(store);
    lines.SetAutoDecode(true);
    lines.LoadFromFile(name);
    EXPECT_EQ(lines.DecoderName(), QStringLiteral("UTF8"));
    // The losses come at load time: é is already "?", the line feed has become CRLF and the final
    // break is gone. Saving then only writes this text as Shift-JIS.
    EXPECT_EQ(store.text, "# 設定\r\nname = ?");
    lines.SaveToFile(name);
    EXPECT_EQ(read(name), QByteArray("# \x90\xDD\x92\xE8\r\nname = ?"));
}

} // namespace
