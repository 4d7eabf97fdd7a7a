// Find and replace in a 100 MB Japanese document held by the editing control: find next when the
// only match is on the last line (plain with and without match case, regular expression),
// replace-all of a word with 860 thousand matches answered "all" at the first prompt, undo of
// that pass, and a pattern that backtracks without end.
// Input: $MIVO_FIND_FILE, or /tmp/find-inputs/sjis-marked.txt made by bench/search/run.sh.
#include "TSynEdit.h"
#include "TSynEditRegexSearch.h"
#include "TSynEditSearch.h"
#include "WidgetBenchMain.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

using SB = QsciScintillaBase;
using O = SearchOption;

namespace {

std::unique_ptr<TSynEdit> e;
TSynEditSearch plain;
TSynEditRegexSearch regex;

QString inputFile()
{
    const QString path = qEnvironmentVariable("MIVO_FIND_FILE");
    return path.isEmpty() ? QStringLiteral("/tmp/find-inputs/sjis-marked.txt") : path;
}

TSynEdit &editor()
{
    if (!e) {
        if (!QFile::exists(inputFile())) {
            std::fprintf(stderr, "%s missing: run bench/search/run.sh\n", qPrintable(inputFile()));
            std::exit(2);
        }
        e = std::make_unique<TSynEdit>();
        e->LoadFromFile(inputFile());
    }
    return *e;
}

// range(0): 0 plain with match case, 1 plain ignoring case (the dialog's default), 2 regex.
void BM_FindOnLastLine(benchmark::State &state)
{
    TSynEdit &ed = editor();
    const int kind = int(state.range(0));
    ed.setSearchEngine(kind == 2 ? static_cast<AbstractSearchEngine *>(&regex) : &plain);
    const QString text
        = kind == 2 ? QStringLiteral("検索目印X[Y]+ZZY") : QStringLiteral("検索目印XYZZY");
    const TSynSearchOptions options
        = kind == 0 ? TSynSearchOptions(O::MatchCase) : TSynSearchOptions();
    for (auto _ : state) {
        state.PauseTiming();
        ed.SendScintilla(SB::SCI_GOTOPOS, 0UL);
        state.ResumeTiming();
        if (ed.searchReplace(text, QString(), options) != 1)
            state.SkipWithError("not found");
    }
}
BENCHMARK(BM_FindOnLastLine)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int replaceAllAtFirstPrompt(TSynEdit &ed, TSynSearchOptions extra = {})
{
    ed.setSearchEngine(&plain);
    ed.setOnReplaceText(
        [](const QString &, const QString &, int, int) { return TSynReplaceAction::raReplaceAll; });
    return ed.searchReplace(QStringLiteral("ます"), QStringLiteral("です"),
                            O::Replace | O::ReplaceAll | O::Prompt | O::EntireScope | extra);
}

void BM_ReplaceAllAtFirstPrompt(benchmark::State &state)
{
    TSynEdit &ed = editor();
    for (auto _ : state) {
        state.counters["matches"] = replaceAllAtFirstPrompt(ed);
        state.PauseTiming();
        ed.undo();
        ed.SendScintilla(SB::SCI_EMPTYUNDOBUFFER);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAllAtFirstPrompt)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with match case: the plain scan steps from match to match.
void BM_ReplaceAllMatchCase(benchmark::State &state)
{
    TSynEdit &ed = editor();
    for (auto _ : state) {
        state.counters["matches"] = replaceAllAtFirstPrompt(ed, O::MatchCase);
        state.PauseTiming();
        ed.undo();
        ed.SendScintilla(SB::SCI_EMPTYUNDOBUFFER);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAllMatchCase)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoReplaceAll(benchmark::State &state)
{
    TSynEdit &ed = editor();
    for (auto _ : state) {
        state.PauseTiming();
        replaceAllAtFirstPrompt(ed);
        state.ResumeTiming();
        ed.undo();
        state.PauseTiming();
        ed.SendScintilla(SB::SCI_EMPTYUNDOBUFFER);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// range(0): length of the line of a's that the pattern gives up on; the line after it matches.
void BM_RunawayLinePassedOver(benchmark::State &state)
{
    TSynEdit ed;
    ed.setText(QString(int(state.range(0)), QLatin1Char('a')) + QStringLiteral("b\naa"));
    ed.setSearchEngine(&regex);
    for (auto _ : state)
        if (ed.searchReplace(QStringLiteral("(a+)+$"), QString(), O::EntireScope) != 1)
            state.SkipWithError("the line after was not found");
}
BENCHMARK(BM_RunawayLinePassedOver)->Arg(30)->Arg(100000)->Unit(benchmark::kMillisecond);

// Only loads the document: the memory baseline for the replace run.
void BM_LoadOnly(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(editor().length());
}
BENCHMARK(BM_LoadOnly)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] { e.reset(); });
}
