// The editing control with a million lines: painting a page with and without our gutter, jumping
// through the document, word wrap, and editing with the gutter fitting its digits.
#include "TSynEdit.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

using SB = QsciScintillaBase;

namespace {

constexpr int kLines = 1'000'000;

std::unique_ptr<TSynEdit> e;

// One shown editor with a million lines of Japanese text, made once.
TSynEdit &editor()
{
    if (!e) {
        e = std::make_unique<TSynEdit>();
        StoredFont font = e->Font();
        font.Name = QStringLiteral("ＭＳ ゴシック");
        font.SetSize(9);
        e->SetFont(font);
        e->resize(900, 700);
        QByteArray text;
        text.reserve(kLines * 40);
        for (int i = 1; i <= kLines; ++i)
            text.append("行 ")
                .append(QByteArray::number(i))
                .append(" 日本語のテキストと ASCII text\n");
        e->SendScintilla(SB::SCI_APPENDTEXT, (unsigned long)text.size(), text.constData());
        e->show();
        QApplication::processEvents();
    }
    return *e;
}

void setGutter(TSynEdit &e, bool on)
{
    e.Gutter()->SetVisible(on);
    e.Gutter()->SetShowLineNumbers(true);
    e.Gutter()->SetAutoSize(true);
    e.SetGutterGradient(true);
}

// Paints the whole view, as a repaint after scrolling does.
void paint(TSynEdit &e, QImage &target)
{
    QPainter p(&target);
    e.viewport()->render(&p);
}

// range(0): 1 with the gutter (gradient, numbers fitted to seven digits), 0 without.
void BM_PaintPage(benchmark::State &state)
{
    TSynEdit &e = editor();
    setGutter(e, state.range(0));
    QImage target(e.viewport()->size(), QImage::Format_RGB32);
    e.SendScintilla(SB::SCI_SETFIRSTVISIBLELINE, (unsigned long)(kLines - 60));
    for (auto _ : state)
        paint(e, target);
    state.counters["gutter_px"] = e.gutterWidth();
}
BENCHMARK(BM_PaintPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Jumps to a random place (as dragging the scroll bar does) and paints the page.
void BM_JumpAndPaint(benchmark::State &state)
{
    TSynEdit &e = editor();
    setGutter(e, state.range(0));
    QImage target(e.viewport()->size(), QImage::Format_RGB32);
    std::mt19937 random(1);
    for (auto _ : state) {
        e.SendScintilla(SB::SCI_SETFIRSTVISIBLELINE, (unsigned long)(random() % kLines));
        paint(e, target);
    }
}
BENCHMARK(BM_JumpAndPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The rows the gutter works out for a page (the part of painting that is ours), with and without
// word wrap.
void BM_GutterRows(benchmark::State &state)
{
    TSynEdit &e = editor();
    setGutter(e, true);
    e.setWordWrap(state.range(0));
    e.SendScintilla(SB::SCI_SETFIRSTVISIBLELINE, (unsigned long)(kLines / 2));
    QApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(e.gutterRows(0, e.viewport()->height()));
    e.setWordWrap(false);
}
BENCHMARK(BM_GutterRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Breaking a line and taking it back, near the start or at the end of the document (range(0)),
// with the gutter fitting its width to the line count on every change (range(1) 1) or without it.
void BM_LineBreak(benchmark::State &state)
{
    TSynEdit &e = editor();
    setGutter(e, state.range(1));
    e.executeCommand(state.range(0) ? ecEditorBottom : ecEditorTop);
    for (auto _ : state) {
        e.executeCommand(ecLineBreak);
        e.executeCommand(ecDeleteLastChar);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LineBreak)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] { e.reset(); });
}
