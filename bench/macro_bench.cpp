// Playing back a macro of 10,000 recorded keystrokes (typed characters and caret commands
// mixed, as a user's editing is) on a shown editing control.
#include "KeyMacroRecorder.h"
#include "SynEditCommands.h"
#include "TSynEdit.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

void BM_MacroPlayback10000Keystrokes(benchmark::State &state)
{
    // Every second keystroke a command, so that typed characters stay single steps.
    QByteArray file = "MivoEditor macro 1\n";
    for (int i = 0; i < 5000; ++i)
        file += (i % 50 == 49 ? "text \xE3\x81\x82\ncommand ecLineBreak\n"
                              : "text a\ncommand ecLeft\n");
    KeyMacroRecorder recorder;
    const auto steps = KeyMacroRecorder::parseFileText(file);
    const QByteArray path = "/tmp/mivo-bench-macro.mvm";
    {
        QFile out(QString::fromLatin1(path));
        out.open(QIODevice::WriteOnly);
        out.write(file);
    }
    recorder.loadFromFile(QString::fromLatin1(path));
    for (auto _ : state) {
        state.PauseTiming();
        TSynEdit editor;
        editor.resize(800, 600);
        editor.show();
        QApplication::processEvents();
        state.ResumeTiming();
        recorder.playback(&editor);
        QApplication::processEvents();
        benchmark::DoNotOptimize(editor.text().size());
    }
    state.counters["steps"] = double(steps.size());
}
BENCHMARK(BM_MacroPlayback10000Keystrokes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
