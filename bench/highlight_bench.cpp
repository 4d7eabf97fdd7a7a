// Highlighting on a 100 MB file: the pause when the view jumps to the end, how long the styling
// done in idle time takes to catch up, and the table tokenizer's throughput.
#include "SyntaxHighlighter.h"
#include "TableTokenizer.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>
#include <memory>

using SB = QsciScintillaBase;

namespace {

constexpr size_t kDocumentBytes = 100'000'000;

const HighlighterDefinition &definitionOf(const char *component)
{
    for (const HighlighterDefinition &def : highlighterDefinitions())
        if (qstrcmp(def.componentName, component) == 0)
            return def;
    std::abort();
}

QByteArray repeated(const char *chunk, size_t bytes)
{
    QByteArray text;
    text.reserve(qsizetype(bytes + 256));
    while (size_t(text.size()) < bytes)
        text += chunk;
    return text;
}

const char *const kCChunk = "/* A block comment\n   over two lines */\n#include <stdio.h>\n"
                            "static int square(int x) { return x * x; } // line comment\n"
                            "int main(void) { printf(\"%d\\n\", square(42)); return 'a'; }\n";

const char *const kModelicaChunk
    = "/* A block comment\n   over two lines */\nmodel M \"a model\"\n"
      "  parameter Real x = 1.5; // line comment\n  equation der(x) = -x * sin(time);\nend M;\n";

// One editor per document, made once: loading 100 MB is not what is measured.
struct BigDocument
{
    std::unique_ptr<SyntaxHighlighter> highlighter;
    std::unique_ptr<QsciScintilla> editor;
    long lines = 0;
};

std::map<std::string, BigDocument> documents;

BigDocument &document(const char *component, const char *chunk)
{
    BigDocument &d = documents[component];
    if (!d.editor) {
        d.highlighter = std::make_unique<SyntaxHighlighter>(definitionOf(component));
        d.highlighter->setEnabled(true);
        d.editor = std::make_unique<QsciScintilla>();
        d.editor->setUtf8(true);
        d.editor->resize(900, 700);
        const QByteArray text = repeated(chunk, kDocumentBytes);
        d.editor->SendScintilla(SB::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()),
                                text.constData());
        d.highlighter->attach(d.editor.get());
        d.editor->show();
        QApplication::processEvents();
        d.lines = d.editor->SendScintilla(SB::SCI_GETLINECOUNT);
    }
    return d;
}

// Jumps from the top to the last page (as dragging the scroll bar does) and paints it.
// range(0): 1 with styling in idle time (as attached), 0 with everything above styled first.
void scrollToEnd(benchmark::State &state, const char *component, const char *chunk)
{
    BigDocument &d = document(component, chunk);
    d.editor->SendScintilla(SB::SCI_SETIDLESTYLING, state.range(0)
                                                        ? long(SB::SC_IDLESTYLING_TOVISIBLE)
                                                        : long(SB::SC_IDLESTYLING_NONE));
    for (auto _ : state) {
        state.PauseTiming();
        // Nothing styled: clearing marks everything styled with style 0, so start over at 0.
        d.editor->SendScintilla(SB::SCI_CLEARDOCUMENTSTYLE);
        d.editor->SendScintilla(SB::SCI_STARTSTYLING, 0L, 0L);
        d.editor->SendScintilla(SB::SCI_SETFIRSTVISIBLELINE, 0L);
        benchmark::DoNotOptimize(d.editor->grab());
        state.ResumeTiming();
        d.editor->SendScintilla(SB::SCI_SETFIRSTVISIBLELINE, d.lines - 40);
        benchmark::DoNotOptimize(d.editor->grab());
    }
    // How much text the jump styled before the page was shown.
    state.counters["styled_MB"] = double(d.editor->SendScintilla(SB::SCI_GETENDSTYLED)) / 1e6;
    d.editor->SendScintilla(SB::SCI_SETIDLESTYLING, long(SB::SC_IDLESTYLING_TOVISIBLE));
}

void BM_ScrollToEnd_C_100MB(benchmark::State &state)
{
    scrollToEnd(state, "SynCppSyn1", kCChunk);
}
BENCHMARK(BM_ScrollToEnd_C_100MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollToEnd_TableLexer_100MB(benchmark::State &state)
{
    scrollToEnd(state, "SynModelicaSyn1", kModelicaChunk);
}
BENCHMARK(BM_ScrollToEnd_TableLexer_100MB)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// After the jump, the event loop runs until the last page is styled; reports the total time and
// the longest single pass of the loop (the longest the user could wait for a key press).
void catchUp(benchmark::State &state, const char *component, const char *chunk)
{
    BigDocument &d = document(component, chunk);
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Nothing styled: clearing marks everything styled with style 0, so start over at 0.
        d.editor->SendScintilla(SB::SCI_CLEARDOCUMENTSTYLE);
        d.editor->SendScintilla(SB::SCI_STARTSTYLING, 0L, 0L);
        d.editor->SendScintilla(SB::SCI_SETFIRSTVISIBLELINE, 0L);
        QApplication::processEvents();
        state.ResumeTiming();
        d.editor->SendScintilla(SB::SCI_SETFIRSTVISIBLELINE, d.lines - 40);
        const long target = d.editor->SendScintilla(SB::SCI_POSITIONFROMLINE, d.lines - 1);
        QElapsedTimer pass;
        while (d.editor->SendScintilla(SB::SCI_GETENDSTYLED) < target) {
            pass.start();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            worst = std::max(worst, double(pass.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["worst_pass_ms"] = worst;
}

void BM_IdleStylingCatchesUp_C_100MB(benchmark::State &state)
{
    catchUp(state, "SynCppSyn1", kCChunk);
}
BENCHMARK(BM_IdleStylingCatchesUp_C_100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleStylingCatchesUp_TableLexer_100MB(benchmark::State &state)
{
    catchUp(state, "SynModelicaSyn1", kModelicaChunk);
}
BENCHMARK(BM_IdleStylingCatchesUp_TableLexer_100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TableTokenizer(benchmark::State &state)
{
    const TableTokenizer tokenizer(*tableLanguageFor("SynModelicaSyn1"));
    const QByteArray text = repeated(kModelicaChunk, 1'000'000);
    const QList<QByteArray> lines = text.split('\n');
    std::vector<TableTokenizer::Run> runs;
    for (auto _ : state) {
        int tokenState = 0;
        for (const QByteArray &line : lines) {
            runs.clear();
            tokenState
                = tokenizer.tokenizeLine(line.constData(), int(line.size()), tokenState, runs);
        }
        benchmark::DoNotOptimize(runs.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_TableTokenizer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] { documents.clear(); });
}
