// Typing in one very long line: a key at the end and in the middle of a line of 1 or 10 MB of
// Japanese prose (plain) or of minified JavaScript (its highlighter attached), each timed with
// the event loop run afterwards (repaint, status) as the user sees it; Ctrl+End onto such a
// line; and the time until an editor that has shown such a line goes idle.
// `/1` in the last argument measures every run through Qt's text layout (the control's
// cached-advance measuring off), for comparison.
#include "CodePages.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <random>
#include <string>

using SB = QsciScintillaBase;

namespace {

// A line of `bytes` bytes: Japanese prose (its punctuation, no spaces) or minified JavaScript.
QByteArray makeLine(bool script, qsizetype bytes)
{
    std::mt19937 rng(7);
    static const char *const prose[]
        = {"日本語",   "の", "文章", "は", "句読点",   "、",   "漢字", "かな",
           "カタカナ", "を", "含む", "。", "「引用」", "東京", "明日", "天気"};
    static const char *const js[] = {"function(a,b){return a+b}", "var x=1;", "if(x>2){y=[1,2,3]}",
                                     "\"str\"+'q'", "for(i=0;i<n;i++)f(i);"};
    QByteArray line;
    line.reserve(bytes + 64);
    while (line.size() < bytes)
        line += script ? js[rng() % std::size(js)] : prose[rng() % std::size(prose)];
    return line;
}

struct Setup
{
    std::unique_ptr<TSynEdit> editor;
    std::unique_ptr<SyntaxHighlighter> highlighter;
};

void key(TSynEdit &ed, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(&ed, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(&ed, &release);
    QApplication::processEvents();
}

// range(0): 0 prose, 1 minified JavaScript with its highlighter; range(1): megabytes.
Setup shown(const benchmark::State &state)
{
    Setup s;
    const bool script = state.range(0) == 1;
    s.editor = std::make_unique<TSynEdit>();
    StoredFont font; // the editor's default font
    font.Name = QStringLiteral("ＭＳ ゴシック");
    s.editor->SetFont(font);
    s.editor->resize(900, 700);
    s.editor->show();
    const QByteArray line = makeLine(script, state.range(1) << 20);
    s.editor->SendScintilla(SB::SCI_SETTEXT, line.constData());
    if (script) {
        for (const HighlighterDefinition &def : highlighterDefinitions())
            if (qstrcmp(def.componentName, "SynJScriptSyn1") == 0)
                s.highlighter = std::make_unique<SyntaxHighlighter>(def);
        s.highlighter->setEnabled(true);
        s.highlighter->attach(s.editor.get());
    }
    s.editor->setFocus();
    QApplication::processEvents();
    return s;
}

struct ThroughLayout
{
    explicit ThroughLayout(bool on) { SB::setMeasureThroughLayout(on); }
    ~ThroughLayout() { SB::setMeasureThroughLayout(false); }
};

// range(2): 0 at the end, 1 in the middle; range(3): 1 measures through the text layout.
void BM_TypeInLongLine(benchmark::State &state)
{
    const ThroughLayout measuring(state.range(3) == 1);
    Setup s = shown(state);
    TSynEdit &ed = *s.editor;
    const long length = ed.SendScintilla(SB::SCI_GETLENGTH);
    const long at = state.range(2) == 0
                        ? length
                        : ed.SendScintilla(SB::SCI_POSITIONBEFORE, (unsigned long)(length / 2));
    ed.SendScintilla(SB::SCI_GOTOPOS, (unsigned long)at);
    QApplication::processEvents();
    key(ed, 0, Qt::NoModifier, QStringLiteral("x")); // the layout after the jump, untimed
    for (auto _ : state) {
        key(ed, 0, Qt::NoModifier, QStringLiteral("日"));
        state.PauseTiming();
        key(ed, Qt::Key_Backspace);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypeInLongLine)
    ->ArgsProduct({{0, 1}, {1, 10, 100}, {0, 1}, {0}})
    ->Args({0, 1, 0, 1})
    ->Args({1, 1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Ctrl+End from the start of the line (the way back untimed).
void BM_CtrlEndInLongLine(benchmark::State &state)
{
    Setup s = shown(state);
    TSynEdit &ed = *s.editor;
    for (auto _ : state) {
        key(ed, Qt::Key_End, Qt::ControlModifier);
        state.PauseTiming();
        key(ed, Qt::Key_Home, Qt::ControlModifier);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CtrlEndInLongLine)
    ->ArgsProduct({{0, 1}, {1, 10, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Opening a file of one such line as the editor does (reading, decoding, the first paint), with
// the highlighter its extension picks for JavaScript.
void BM_OpenLongLine(benchmark::State &state)
{
    const bool script = state.range(0) == 1;
    QTemporaryDir dir;
    const QString path
        = dir.filePath(script ? QStringLiteral("line.js") : QStringLiteral("line.txt"));
    {
        QFile file(path);
        // Prose in Shift-JIS, as the editor reads files by default; the script is ASCII.
        const QByteArray line = makeLine(script, state.range(1) << 20);
        std::string sjis;
        CodePages::utf8ToSjis(line.constData(), size_t(line.size()), sjis);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(sjis.data(), qint64(sjis.size())) != qint64(sjis.size()))
            std::abort();
    }
    for (auto _ : state) {
        auto editor = std::make_unique<TSynEdit>();
        StoredFont font;
        font.Name = QStringLiteral("ＭＳ ゴシック");
        editor->SetFont(font);
        editor->resize(900, 700);
        editor->show();
        std::unique_ptr<SyntaxHighlighter> highlighter;
        editor->LoadFromFile(path);
        if (script) {
            for (const HighlighterDefinition &def : highlighterDefinitions())
                if (qstrcmp(def.componentName, "SynJScriptSyn1") == 0)
                    highlighter = std::make_unique<SyntaxHighlighter>(def);
            highlighter->setEnabled(true);
            highlighter->attach(editor.get());
        }
        editor->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        highlighter.reset();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLongLine)
    ->ArgsProduct({{0, 1}, {10, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// After a key at the end of the line, the CPU time the process still spends in the event loop
// during the 3 s that follow (caret blinking, idle styling, layout): an idle editor spends
// almost none.
void BM_CpuAfterKeyInLongLine(benchmark::State &state)
{
    Setup s = shown(state);
    TSynEdit &ed = *s.editor;
    key(ed, Qt::Key_End, Qt::ControlModifier);
    key(ed, 0, Qt::NoModifier, QStringLiteral("日"));
    for (auto _ : state) {
        timespec before{}, after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < 3000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        const double cpuMs
            = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
        state.counters["cpu_ms_in_3s"] = cpuMs;
    }
}
BENCHMARK(BM_CpuAfterKeyInLongLine)
    ->ArgsProduct({{0, 1}, {1, 10}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
