// The streamed load and save of a kept document against the line list itself: a file read into
// a document in its charset and saved unedited, over small tricky inputs and seeded random ones
// built from pieces of each charset, each streamed in blocks down to a byte.
#include "KeptStream.h"
#include "AppError.h"
#include "IconvText.h"
#include "KeepEncoding.h"
#include "MemoryTextStore.h"
#include "TSynEditStringJPList.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// One charset with the raw pieces its test files are built from: cut-off sequences, stray shift
// sequences, marks in odd places and bytes that are no character.
struct Charset
{
    int32_t id;
    // A null name also means that the sample texts are left out, so such a charset is tested with
    // its pieces and plain ASCII strings only.
    const char *iconvName;           // nullptr: pieces written here
    std::vector<std::string> pieces; // byte strings the charset's files are made of, besides text
};

// Not all of these exist in each charset; one that encodes to nothing is skipped or adds nothing.
// "+" and "-" are here because they open and close an encoded run in UTF-7.
const char *const kTexts[]
    = {"日本語", "ｶﾅ", "abc", " ~\\¥", "①〜～", "丂", "é", "😀", "한국", "+", "-", "a+b-c"};

const std::vector<Charset> &charsets()
{
    // Built once on the first call and shared by the tests, so callers must copy a list before
    // adding to it.
    static const std::vector<Charset> rows = {
        {932, "CP932", {"\x80", "\xFF", "\x82", "\x81\x7F", "\xED\x40", "\x87\x90"}},
        {-932, "EUC-JP", {"\x8E", "\x8F\xA2", "\xA1\x21", "\xFF", "\x8E\xE0", "\xA9\xA1"}},
        {-933,
         "ISO-2022-JP",
         {"\x1B$B", "\x1B$@", "\x1B(B", "\x1B(J", "\x1B(I", "\x1B$(D", "\x1B", "\x7F\x21", "$\"",
          "\x1B$B$\"\x1B(J", "\x0E", "\x1B$(B", "\x21\x21", "\x1B(I\x31", "\x1B$(D\x22\x2F"}},
        {65001,
         "UTF-8",
         {"\xEF\xBB\xBF", "\xE3\x81", "\xFF", "\xC0\xAF", "\xEF\x9C\x80", "\xED\xA0\x80"}},
        {-65001, "UTF-8", {"\xEF\xBB\xBF", "\xEF\xBB", "\xF0\x9F\x98"}},
        {-4, "UTF-16LE", {"\xFF\xFE", "\x00\xD8", std::string("\x00\xDC", 2), "\x00\xF7", "A"}},
        {-5, "UTF-16BE", {"\xFE\xFF", "\xD8\x00", std::string("\xDC\x00", 2), "\xF7\x00", "A"}},
        {-8,
         "UTF-32LE",
         {std::string("\xFF\xFE\x00\x00", 4), std::string("\x00\xD8\x00\x00", 4), "Z"}},
        {65000,
         "UTF-7",
         {"+", "+-", "-", "+AGE", "+AGEAYg-", "+2D3eAA-", "!", "+ZeVnLIqe-", "\x80"}},
        {-2, nullptr, {"G", "J042", "K1", "VFFFF", "0", "Z"}},
        {-950, "ISO-2022-KR", {"\x1B$)C", "\x0E", "\x0F", "\x0E\x21\x21\x0F", "\x1B$)"}},
        {-1, "CP1252", {"\x81", "\x8D", "\x80"}},
        {936, "CP936", {"\xFF", "\x81", "\x81\x30"}},
    };
    return rows;
}

// loadAndSave gives the reference result through a document, streamed gives the result under test,
// and expectSame compares them. No expected bytes are written down, so new inputs need no extra
// work.
class KeptStreamTest : public ::testing::Test
{
protected:
    // What the line list writes for the file read in charset Id and saved unedited.
    std::string loadAndSave(int32_t id, const std::string &bytes)
    {
        // The same file is reused for each input. Truncating drops the rest of a longer earlier
        // one, and closing before the reload makes sure that the bytes have been written.
        const QString name = m_dir.filePath(QStringLiteral("in.txt"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), qint64(bytes.size()));
        file.close();
        MemoryTextStore store;
        TSynEditStringJPList lines(store);
        // Goes through another charset first, so that the second reload is a real change even for
        // 65001, the charset of a new document.
        lines.ReloadWithCharset(id == 932 ? 65001 : 932, name);
        lines.ReloadWithCharset(id, name);
        EXPECT_FALSE(lines.Undecoded()) << id;
        return lines.Text().toStdString();
    }
    static std::string streamed(int32_t id, const std::string &bytes, size_t blockSize)
    {
        QByteArray data(bytes.data(), qsizetype(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        std::string out;
        // The callback may be called many times with small parts, so the output is collected by
        // appending.
        KeptStream::write(
            id, buffer, [&out](const char *d, size_t n) { out.append(d, n); }, blockSize);
        return out;
    }
    void expectSame(int32_t id, const std::string &bytes, std::initializer_list<size_t> blocks)
    {
        // Loaded once and compared with each block size, as the result must not depend on where
        // the blocks are cut.
        const std::string saved = loadAndSave(id, bytes);
        for (const size_t block : blocks)
            EXPECT_EQ(streamed(id, bytes, block), saved)
                << "charset " << id << ", blocks of " << block << ": "
                << QByteArray(bytes.data(), qsizetype(bytes.size())).toHex(' ').constData();
    }

    KeepEncodingScope m_keep{true};
    QTemporaryDir m_dir;
};

TEST_F(KeptStreamTest, TrickyFilesStreamAsTheyLoadAndSave)
{
    for (const Charset &c : charsets()) {
        ASSERT_TRUE(KeptStream::available(c.id)) << c.id;
        // Covers an empty file, no final break, mixed breaks, a lone CR at the end (which might
        // have been half of a CRLF), zero bytes and a long line.
        std::vector<std::string> files
            = {"",   "a",    "a\r\nb\nc\rd",          "a\r\nb\nc\r",
               "\r", "\n\n", std::string("\0a\0", 3), std::string(5000, 'x') + "\r\n"};
        // Each piece alone, at the start, at the end, between lines and twice over.
        for (const std::string &piece : c.pieces)
            for (const std::string &file :
                 {piece, piece + "ab\n", "line\r\n" + piece, "a\n" + piece + "\nb", piece + piece})
                files.push_back(file);
        // Text, alone and around a piece.
        for (const char *text : kTexts) {
            // Empty if there is no iconv name or if the charset cannot hold the text; the check
            // below then skips it.
            const std::string encoded = c.iconvName ? iconvFromUtf8(c.iconvName, text) : "";
            if (encoded.empty())
                continue;
            files.push_back(encoded);
            files.push_back(encoded + "\r\n" + encoded + "\n");
            for (const std::string &piece : c.pieces)
                files.push_back(encoded + piece + encoded);
        }
        // Blocks of 1 to 3 bytes cut multi-byte characters, escape sequences and CRLF pairs at
        // their inner positions. A block of 1 << 20 bytes holds any of these files whole.
        for (const std::string &file : files)
            expectSame(c.id, file, {1, 2, 3, 1 << 20});
    }
}

TEST_F(KeptStreamTest, SeededRandomFilesStreamAsTheyLoadAndSave)
{
    // A fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937 rng(20261231);
    for (const Charset &c : charsets()) {
        // A copy, because the texts and breaks added below must not end up in the shared list.
        std::vector<std::string> pool = c.pieces;
        for (const char *text : kTexts)
            if (c.iconvName)
                pool.push_back(iconvFromUtf8(c.iconvName, text));
        for (const char *b : {"\r\n", "\n", "\r", " ", "A"})
            pool.emplace_back(b);
        for (int round = 0; round < 300; ++round) {
            std::string file;
            // 0 to 23 parts, so empty files occur too.
            const int parts = int(rng() % 24);
            for (int k = 0; k < parts; ++k) {
                // About one part in six is a single random byte; the others come from the pool,
                // which keeps the files close to real ones while still breaking sequences.
                if (rng() % 6 == 0)
                    file.push_back(char(rng() % 256));
                else
                    file += pool[rng() % pool.size()];
            }
            // A random block size from 1 to 7, then one block that holds the whole file.
            expectSame(c.id, file, {1 + rng() % 7, 1 << 20});
            if (HasFailure())
                return; // one input is enough to look at
        }
    }
}

TEST_F(KeptStreamTest, UnreadableStreamRaisesBeforeWritingAnything)
{
    for (const int32_t id : {932, -932, -933}) {
        // Never opened, so reading from it fails. The flag shows that the error came before the
        // callback got anything, when a caller has not yet written part of a file.
        QFile closed(m_dir.filePath(QStringLiteral("never-opened.txt")));
        bool wrote = false;
        EXPECT_THROW(
            KeptStream::write(id, closed, [&wrote](const char *, size_t) { wrote = true; }),
            AppError);
        EXPECT_FALSE(wrote);
    }
}

} // namespace
