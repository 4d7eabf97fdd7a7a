// Reading files as lines: line numbers over every kind of break, the end of the text at a zero
// byte, the "MZ" rule, block edges, and files that cannot be read.
#include "FileScanner.h"
#include "ByteScanAvx2.h"
#include "SearchModel.h"
#include "TestDoubles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace SearchModel;

namespace {

using Hits = std::vector<std::pair<int64_t, std::string>>;

// The line arrives as a view, so a copy is stored and the hits stay valid after the scan, whatever
// becomes of the memory behind the view.
class Collect : public FileScanner::Sink
{
public:
    bool lineMatched(int64_t lineNumber, std::string_view line) override
    {
        hits.emplace_back(lineNumber, std::string(line));
        // True lets the scan go on; the tests that expect several hits from one file depend on it.
        return true;
    }
    Hits hits;
};

// The length is passed explicitly, so a zero byte inside the string is kept instead of ending the
// text.
QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

unsigned flagsOf(bool matchCase, bool wholeWord)
{
    // Unlike SearchFlagsFor, this does not look at the search text, so a text without letters can
    // also be run as an any-case search. The casts give both branches of each conditional the same
    // unsigned type.
    return ssoForward | (matchCase ? unsigned(ssoMatchCase) : 0u)
           | (wholeWord ? unsigned(ssoWholeWord) : 0u);
}

class FileScannerTest : public ::testing::Test
{
protected:
    std::string write(const std::string &name, const std::string &content)
    {
        return writeTestFile(dir.filePath(QString::fromStdString(name)),
                             QByteArray(content.data(), qsizetype(content.size())))
            .toStdString();
    }
    // Searches case-sensitively and without the whole-word rule. The result is handed out only
    // when the caller passes a place for it.
    Hits scanFile(const std::string &path, const std::string &text, size_t readSize = 1 << 20,
                  FileScanner::Result *result = nullptr)
    {
        const LineMatcher matcher(bytes(text), flagsOf(true, false));
        FileScanner scanner(matcher, readSize);
        Collect sink;
        const auto r = scanner.scanFile(path.c_str(), sink);
        if (result)
            *result = r;
        return sink.hits;
    }
    QTemporaryDir dir;
};

TEST_F(FileScannerTest, LineNumbersOverEveryKindOfBreak)
{
    const std::string path = write("breaks.txt", "x\r\nhit 2\rx\nhit 4\n\nhit 6\r\n\r\nhit 8");
    const Hits expected = {{2, "hit 2"}, {4, "hit 4"}, {6, "hit 6"}, {8, "hit 8"}};
    EXPECT_EQ(scanFile(path, "hit"), expected);
    EXPECT_EQ(scanFile(path, "hit", 64), expected); // a small buffer changes nothing
}

TEST_F(FileScannerTest, OneHitPerLineAndTheWholeLine)
{
    const std::string path = write("many.txt", "ab ab ab\nno\n  ab");
    EXPECT_EQ(scanFile(path, "ab"), (Hits{{1, "ab ab ab"}, {3, "  ab"}}));
}

TEST_F(FileScannerTest, ZeroByteEndsTheText)
{
    // A UTF-16 file ends, for the search, at its first zero byte.
    const std::string path = write("utf16.txt", std::string("h\0i\0t\0\n\0hit\n", 13));
    // The text ends after the single "h", so even the plain "hit" further on is not reached.
    EXPECT_TRUE(scanFile(path, "hit").empty());
    const std::string path2 = write("zero.txt", std::string("hit one\nhit\0two\nhit three", 25));
    // The second line is cut at its zero byte and still reported, as "hit". The third line lies
    // behind the zero byte and gives nothing.
    EXPECT_EQ(scanFile(path2, "hit"), (Hits{{1, "hit one"}, {2, "hit"}}));
}

TEST_F(FileScannerTest, FirstLineStartingWithMzGivesNoHits)
{
    EXPECT_TRUE(scanFile(write("a.exe", "MZhit\nhit\n"), "hit").empty());
    // The two letters must open the first line together. Here the first line is only "M", and in
    // the next case "MZ" starts one byte too late, so both files are searched as usual.
    EXPECT_EQ(scanFile(write("b.txt", "M\nZhit\n"), "hit"), (Hits{{2, "Zhit"}}));
    EXPECT_EQ(scanFile(write("c.txt", "xMZ\nhit"), "hit"), (Hits{{2, "hit"}}));
}

TEST_F(FileScannerTest, CrLfSplitAcrossReadsAndLinesLongerThanTheBuffer)
{
    // Place a CR at the last byte of the first 64-byte read.
    std::string content(63, 'x');
    content += "\r\nhit\r\n";
    // With 64-byte reads this line spans several of them and must come out whole. The last "hit"
    // has no break after it.
    content += std::string(500, 'y') + " hit in a long line\n" + "hit";
    const std::string path = write("edges.txt", content);
    const Hits expected
        = {{2, "hit"}, {3, std::string(500, 'y') + " hit in a long line"}, {4, "hit"}};
    EXPECT_EQ(scanFile(path, "hit", 64), expected);
    EXPECT_EQ(scanFile(path, "hit"), expected);
}

TEST_F(FileScannerTest, MissingAndSpecialFilesAreSkipped)
{
    FileScanner::Result result;
    EXPECT_TRUE(scanFile(dir.filePath("missing.txt").toStdString(), "x", 1 << 20, &result).empty());
    EXPECT_EQ(result, FileScanner::Result::Skipped);

    // A named pipe is not read (it would wait forever).
    const std::string fifo = dir.filePath("pipe").toStdString();
    // Nothing opens the pipe for writing, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(scanFile(fifo, "x", 1 << 20, &result).empty());
    EXPECT_EQ(result, FileScanner::Result::Skipped);
}

TEST_F(FileScannerTest, FileThatStatesNoSizeIsReadToItsEnd)
{
    // Files of /proc have size 0 on stat but content when read.
    const Hits hits = scanFile("/proc/self/status", "Name:");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, 1);
}

TEST_F(FileScannerTest, StopFlagEndsTheScan)
{
    const std::string path = write("stop.txt", "hit\nhit\nhit\n");
    const LineMatcher matcher("hit", flagsOf(true, false));
    FileScanner scanner(matcher);
    std::atomic<bool> stop{false};
    // The flag is raised inside the callback, before the hit is stored, and the callback still
    // returns true. So it is the flag alone that ends the scan, and the hit being reported at that
    // moment is kept.
    struct StopAfterFirst : Collect
    {
        std::atomic<bool> *flag = nullptr;
        bool lineMatched(int64_t n, std::string_view line) override
        {
            flag->store(true);
            return Collect::lineMatched(n, line);
        }
    } sink;
    sink.flag = &stop;
    EXPECT_EQ(scanner.scanFile(path.c_str(), sink, &stop), FileScanner::Result::Stopped);
    EXPECT_EQ(sink.hits.size(), 1u);
}

TEST_F(FileScannerTest, AgreesWithPlainModelOnRandomFiles)
{
    // The fixed seed gives the same files on each run, so a failing round can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 80; ++round) {
        std::string content = randomBytes(rng, rng() % 1500, true);
        if (round % 7 == 0 && content.size() > 10)
            content[rng() % content.size()] = '\0';
        // These rounds must give no hits. The prefix goes in after the zero byte is placed, so it
        // always stands at the very start.
        if (round % 13 == 0)
            content.insert(0, "MZ");
        // Taking one to three bytes out of the content makes hits likely. The start is at most
        // size - 5, so the piece never runs past the end.
        std::string text = content.size() > 5
                               ? content.substr(rng() % (content.size() - 4), 1 + rng() % 3)
                               : std::string("a");
        // No line can contain a break or a zero byte, so such a piece is replaced by a text that
        // can occur. The length 3 makes the zero byte part of the searched set.
        if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            text = "aB";
        const std::string path = write("random.txt", content);
        // Bit 0 is the case rule and bit 1 the whole-word rule, so 0 to 3 covers the four
        // combinations.
        for (int flags = 0; flags < 4; ++flags) {
            const bool matchCase = flags & 1, wholeWord = flags & 2;
            const LineMatcher matcher(bytes(text), flagsOf(matchCase, wholeWord));
            const Hits expected = modelScan(content, text, matchCase, wholeWord);
            // Both the AVX2 loops (where the processor has them) and the SSE2 ones, with reads
            // that split lines and with one read for the whole file.
            for (bool avx2 : {true, false}) {
                ByteScanAvx2::setAllowed(avx2);
                for (size_t readSize : {size_t(64), size_t(1) << 20}) {
                    FileScanner scanner(matcher, readSize);
                    Collect fromFile;
                    scanner.scanFile(path.c_str(), fromFile);
                    ASSERT_EQ(fromFile.hits, expected)
                        << "round " << round << " flags " << flags << " read size " << readSize
                        << " avx2 " << avx2;
                }
            }
            // The setting is static and the loop leaves it switched off, so it is turned on again
            // before the in-memory scan.
            ByteScanAvx2::setAllowed(true);
            Collect inMemory;
            // Scanning from memory must give the same lines and numbers as reading the file.
            FileScanner(matcher).scanBytes(content, inMemory);
            ASSERT_EQ(inMemory.hits, expected) << "round " << round << " flags " << flags;
        }
    }
}

} // namespace
