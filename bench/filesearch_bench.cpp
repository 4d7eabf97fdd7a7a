// File search engine without process start-up: the line scan over text in memory, and the two
// workers over the generated tree (bench/filesearch/make_tree.py) when it exists.
#include "FileScanner.h"
#include "HeadlessSearch.h"
#include "LineMatcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace {

const char *const kTree = "/tmp/mivo-grep-tree";

// A benchmark's range(0) is an index into kQueries, so a query added there also needs both
// DenseRange calls extended.
struct Query
{
    const char *name;
    // Raw bytes in the encoding of the searched text, not Unicode.
    QByteArray text;
    bool caseSensitive;
};

const Query kQueries[] = {
    {"rare", "Zephyrquartz", true},
    {"common", "\x83\x66\x81\x5b\x83\x5e", true}, // the katakana word for "data"
    {"any case", "error", false},
};

// 64 MB of Shift-JIS and ASCII lines, CR LF, with the three queries at their usual rates.
const std::string &memoryText()
{
    // Built on the first call and then kept, so the three queries scan the same text and only one
    // copy is made.
    static const std::string text = [] {
        const char *words[] = {"function",
                               "return",
                               "value",
                               "\x83\x66\x81\x5b\x83\x5e",
                               "Error",
                               "\x8c\x9f\x8d\xf5",
                               "\x95\xb6\x8e\x9a\x97\xf1",
                               "\x82\xc5\x82\xb7",
                               "index",
                               "buffer",
                               "\x93\xfa\x96\x7b\x8c\xea",
                               "the",
                               "of"};
        // The fixed seed gives the same text, and so the same hit counts, in every run.
        std::mt19937 rng(1);
        std::string s;
        while (s.size() < (64u << 20)) {
            // 3 to 12 words: a remainder of 0 gives 3, and 9 gives 12.
            const int n = 3 + int(rng() % 10);
            for (int i = 0; i < n; ++i) {
                s += words[rng() % (sizeof words / sizeof *words)];
                s += ' ';
            }
            // About one line in 100,000. Lines average some 48 bytes, so 64 MB holds about 1.4
            // million of them and roughly 14 rare hits.
            if (rng() % 100000 == 0)
                s += "Zephyrquartz";
            s += "\r\n";
        }
        return s;
    }();
    return text;
}

// Counts lines without keeping their text, so that the time measured is that of the scan and not
// of storing results.
class CountLines : public FileScanner::Sink
{
public:
    bool lineMatched(int64_t, std::string_view) override
    {
        ++count;
        return true;
    }
    int64_t count = 0;
};

void BM_ScanMemory(benchmark::State &state)
{
    const Query &q = kQueries[state.range(0)];
    const LineMatcher matcher(q.text, SearchFlagsFor(q.text, q.caseSensitive, false));
    FileScanner scanner(matcher);
    const std::string &text = memoryText();
    int64_t hits = 0;
    for (auto _ : state) {
        // A new sink for each pass, so hits is the count of one pass and not a sum that grows with
        // the iterations.
        CountLines sink;
        scanner.scanBytes(text, sink);
        hits = sink.count;
    }
    state.SetLabel(std::string(q.name) + ", " + std::to_string(hits) + " lines");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ScanMemory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SearchTree(benchmark::State &state)
{
    // Checked before the loop, so a missing tree gives a skipped benchmark instead of the time of
    // an empty search.
    if (!QFileInfo(QString::fromLatin1(kTree)).isDir()) {
        state.SkipWithError("run bench/filesearch/make_tree.py first");
        return;
    }
    const Query &q = kQueries[state.range(0)];
    HeadlessSearch::Options options;
    options.folder = QString::fromLatin1(kTree);
    options.subFolders = true;
    options.searchText = q.text;
    options.caseSensitive = q.caseSensitive;
    HeadlessSearch::Outcome outcome;
    for (auto _ : state) {
        // Made anew each time, so setting up the engine is part of the figure; the label shows the
        // outcome of the last pass.
        HeadlessSearch search;
        outcome = search.run(options, nullptr);
    }
    state.SetLabel(std::string(q.name) + ", " + std::to_string(outcome.matched) + " files, "
                   + std::to_string(outcome.hits) + " lines");
}
// Wall-clock time, because the CPU time of the calling thread would leave out work done on other
// threads.
BENCHMARK(BM_SearchTree)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    // No widgets are used here, so a core application is enough and no platform has to be chosen.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
