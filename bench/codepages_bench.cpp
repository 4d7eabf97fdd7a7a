// Throughput of the Shift-JIS <-> UTF-8 display conversion on mixed Japanese text.
#include "CodePages.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Whole lines are appended until `bytes` is reached, so no two-byte character is cut at the end.
// One line is 56 bytes in Shift-JIS (19 wide characters and 18 ASCII), so asking for 16777216
// gives 299594 lines, 16777264 bytes.
std::string japaneseSjis(size_t bytes)
{
    const std::string line
        = CodePages::unicodeToSjis(
              QStringLiteral("日本語のテキスト、ひらがなとカタカナ。ASCII text 12345\r\n"))
              .toStdString();
    std::string out;
    while (out.size() < bytes)
        out += line;
    return out;
}

void BM_SjisToUtf8(benchmark::State &state)
{
    const std::string in = japaneseSjis(size_t(state.range(0)));
    std::string out;
    for (auto _ : state) {
        out.clear();
        CodePages::sjisToUtf8(in.data(), in.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}
BENCHMARK(BM_SjisToUtf8)->Arg(16 << 20);

void BM_Utf8ToSjis(benchmark::State &state)
{
    const std::string sjis = japaneseSjis(size_t(state.range(0)));
    std::string in;
    CodePages::sjisToUtf8(sjis.data(), sjis.size(), in);
    std::string out;
    for (auto _ : state) {
        out.clear();
        CodePages::utf8ToSjis(in.data(), in.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the UTF-8 input, where the same line takes 75 bytes instead of 56, so this rate and
    // that of BM_SjisToUtf8 have different bases.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}
BENCHMARK(BM_Utf8ToSjis)->Arg(16 << 20);

} // namespace

BENCHMARK_MAIN();
