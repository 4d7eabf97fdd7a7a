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

// Reading a macro file of 800,000 line breaks, and refusing one whose single line is a 15 MB
// unknown command (the message quotes only its start).
void BM_MacroLoad(benchmark::State &state)
{
    QByteArray file = "MivoEditor macro 1\n";
    if (state.range(0) == 0) {
        for (int i = 0; i < 800000; ++i)
            file += "command ecLineBreak\n";
    } else {
        file += "command " + QByteArray(15 << 20, 'x') + '\n';
    }
    const QString path = QStringLiteral("/tmp/mivo-bench-macro-load.mvm");
    {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(file);
    }
    KeyMacroRecorder recorder;
    for (auto _ : state) {
        try {
            recorder.loadFromFile(path);
        } catch (const std::exception &) {
        }
        benchmark::DoNotOptimize(recorder.steps().size());
    }
    QFile::remove(path);
}
BENCHMARK(BM_MacroLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Playing one text step of 100,000 characters, and 100,000 line breaks, on a shown control.
void BM_MacroPlaybackLong(benchmark::State &state)
{
    QByteArray file = "MivoEditor macro 1\n";
    if (state.range(0) == 0) {
        file += "text ";
        for (int i = 0; i < 100000; ++i)
            file += i % 2 ? "\xE3\x81\x82" : "a";
        file += '\n';
    } else {
        for (int i = 0; i < 100000; ++i)
            file += "command ecLineBreak\n";
    }
    const QString path = QStringLiteral("/tmp/mivo-bench-macro-long.mvm");
    {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(file);
    }
    KeyMacroRecorder recorder;
    recorder.loadFromFile(path);
    QFile::remove(path);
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
}
BENCHMARK(BM_MacroPlaybackLong)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
