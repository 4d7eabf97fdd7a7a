// Editing at the end of a 100 MB Japanese document: single keystrokes, paste, undo and caret
// jumps, each timed with the event loop run afterwards (repaint, status) as the user sees it.
// Input: $MIVO_BIG_FILE, or /tmp/mivo-inputs/sjis.txt made by bench_gen_japanese_inputs.
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

using SB = QsciScintillaBase;

namespace {

std::unique_ptr<TSynEdit> e;
std::unique_ptr<SyntaxHighlighter> highlighter;

QString inputFile()
{
    const QString path = qEnvironmentVariable("MIVO_BIG_FILE");
    return path.isEmpty() ? QStringLiteral("/tmp/mivo-inputs/sjis.txt") : path;
}

// One shown editor with the document loaded, made once.
TSynEdit &editor()
{
    if (!e) {
        if (!QFile::exists(inputFile())) {
            std::fprintf(stderr, "%s missing: run bench_gen_japanese_inputs /tmp/mivo-inputs 100\n",
                         qPrintable(inputFile()));
            std::exit(2);
        }
        e = std::make_unique<TSynEdit>();
        e->resize(900, 700);
        e->show();
        e->LoadFromFile(inputFile());
        e->setFocus();
        QApplication::processEvents();
    }
    return *e;
}

// range(0): 1 with the C/C++ highlighter attached (idle styling), 0 plain text.
void setHighlighted(TSynEdit &ed, bool on)
{
    if (on && !highlighter) {
        for (const HighlighterDefinition &def : highlighterDefinitions())
            if (qstrcmp(def.componentName, "SynCppSyn1") == 0)
                highlighter = std::make_unique<SyntaxHighlighter>(def);
        if (!highlighter)
            std::abort();
        highlighter->setEnabled(true);
        highlighter->attach(&ed);
    } else if (!on && highlighter) {
        highlighter->detach(&ed);
        highlighter.reset();
    }
    QApplication::processEvents();
}

void key(TSynEdit &ed, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(&ed, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(&ed, &release);
    QApplication::processEvents();
}

void toEnd(TSynEdit &ed)
{
    if (ed.SendScintilla(SB::SCI_GETCURRENTPOS) != ed.SendScintilla(SB::SCI_GETLENGTH))
        key(ed, Qt::Key_End, Qt::ControlModifier);
}

// One edit at the end, then the step that undoes it (untimed), so the document stays the same.
void timeEdit(benchmark::State &state, void (*edit)(TSynEdit &), void (*restore)(TSynEdit &))
{
    TSynEdit &ed = editor();
    setHighlighted(ed, state.range(0));
    toEnd(ed);
    for (auto _ : state) {
        edit(ed);
        state.PauseTiming();
        restore(ed);
        state.ResumeTiming();
    }
    ed.SendScintilla(SB::SCI_EMPTYUNDOBUFFER);
}

void undo(TSynEdit &ed)
{
    key(ed, Qt::Key_Z, Qt::ControlModifier);
}
void backspace(TSynEdit &ed)
{
    key(ed, Qt::Key_Backspace);
}

void BM_TypeCharacter(benchmark::State &state)
{
    timeEdit(
        state, [](TSynEdit &ed) { key(ed, 0, Qt::NoModifier, QStringLiteral("日")); }, backspace);
}
BENCHMARK(BM_TypeCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Enter(benchmark::State &state)
{
    timeEdit(
        state, [](TSynEdit &ed) { key(ed, Qt::Key_Return); }, backspace);
}
BENCHMARK(BM_Enter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Backspace(benchmark::State &state)
{
    timeEdit(state, backspace,
             [](TSynEdit &ed) { key(ed, 0, Qt::NoModifier, QStringLiteral("。")); });
}
BENCHMARK(BM_Backspace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Paste(benchmark::State &state)
{
    QApplication::clipboard()->setText(QStringLiteral("貼り付けた文章です。\r\n二行目\r\n"));
    timeEdit(
        state, [](TSynEdit &ed) { key(ed, Qt::Key_V, Qt::ControlModifier); }, undo);
}
BENCHMARK(BM_Paste)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Undo(benchmark::State &state)
{
    timeEdit(state, undo, [](TSynEdit &ed) { key(ed, Qt::Key_Y, Qt::ControlModifier); });
}
// Needs something to undo: one character typed first.
BENCHMARK(BM_Undo)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Setup([](const benchmark::State &) {
        toEnd(editor());
        key(editor(), 0, Qt::NoModifier, QStringLiteral("x"));
    });

// A caret move from one place to another and back (the way back untimed).
void timeMove(benchmark::State &state, int k, Qt::KeyboardModifiers mods, int backKey,
              Qt::KeyboardModifiers backMods)
{
    TSynEdit &ed = editor();
    setHighlighted(ed, state.range(0));
    toEnd(ed);
    for (auto _ : state) {
        key(ed, k, mods);
        state.PauseTiming();
        key(ed, backKey, backMods);
        state.ResumeTiming();
    }
}

void BM_CtrlEnd(benchmark::State &state)
{
    timeMove(state, Qt::Key_End, Qt::ControlModifier, Qt::Key_Home, Qt::ControlModifier);
}
BENCHMARK(BM_CtrlEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CtrlHome(benchmark::State &state)
{
    timeMove(state, Qt::Key_Home, Qt::ControlModifier, Qt::Key_End, Qt::ControlModifier);
}
BENCHMARK(BM_CtrlHome)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PageUpNearEnd(benchmark::State &state)
{
    timeMove(state, Qt::Key_PageUp, Qt::NoModifier, Qt::Key_PageDown, Qt::NoModifier);
}
BENCHMARK(BM_PageUpNearEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LeftNearEnd(benchmark::State &state)
{
    timeMove(state, Qt::Key_Left, Qt::NoModifier, Qt::Key_Right, Qt::NoModifier);
}
BENCHMARK(BM_LeftNearEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first keystroke after loading into a new editor, when the control first makes room in
// its buffers.
void BM_FirstKeystrokeAfterLoad(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<TSynEdit>();
        fresh->resize(900, 700);
        fresh->show();
        fresh->LoadFromFile(inputFile());
        QApplication::processEvents();
        toEnd(*fresh);
        state.ResumeTiming();
        key(*fresh, 0, Qt::NoModifier, QStringLiteral("日"));
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstKeystrokeAfterLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] { e.reset(); });
}
