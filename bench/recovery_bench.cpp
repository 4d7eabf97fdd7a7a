// Recovery copies of a 100 MB document: what the window's thread pays (the text taken from the
// control, the copy handed to the worker) and what the worker then takes to write it, with the
// memory the copy needs while it waits.
#include "AppPaths.h"
#include "DocumentRecovery.h"
#include "RecoveryCopies.h"
#include "TSynEdit.h"
#include "TSynEditStringJPList.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using SB = QsciScintillaBase;

namespace {

std::unique_ptr<TSynEdit> e;
std::unique_ptr<QTemporaryDir> folder;

// Resident memory in KiB.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// A shown editor holding 100 MB of Japanese text (UTF-8), with a character typed in the middle
// so that the buffer's gap is where the user works.
TSynEdit &editor()
{
    if (!e) {
        const QByteArray line
            = QStringLiteral("これは大きなファイルの復元用コピーの試験です。0123456789\n").toUtf8();
        QByteArray text;
        text.reserve(100'000'000 + line.size());
        while (text.size() < 100'000'000)
            text += line;
        e = std::make_unique<TSynEdit>();
        e->resize(900, 700);
        e->show();
        e->Lines()->RestoreText(text, 65001, QStringLiteral("UTF8"), LineBreakKind::LF);
        e->SendScintilla(SB::SCI_GOTOPOS, static_cast<unsigned long>(text.size() / 2));
        e->SendScintilla(SB::SCI_ADDTEXT, 1UL, "x");
        QApplication::processEvents();
        folder = std::make_unique<QTemporaryDir>();
        AppPaths::setSettingsDir(folder->path()); // copies go to its "recovery"
    }
    return *e;
}

RecoveryCopy info()
{
    RecoveryCopy copy;
    copy.fileName = QStringLiteral("/tmp/big.txt");
    copy.title = QStringLiteral("big.txt");
    copy.charsetId = 65001;
    copy.decoderName = QStringLiteral("UTF8");
    copy.lineBreak = "LF";
    return copy;
}

// The window's part, at one turn of the event loop: the most taken from the control at once,
// into fresh memory as when a copy begins.
void BM_RecoveryOneTurn(benchmark::State &state)
{
    TSynEdit &ed = editor();
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray text(qsizetype(ed.rawLength()), Qt::Uninitialized);
        // A slice across the gap, which is in the middle.
        const qint64 from = ed.rawLength() / 2 - DocumentRecovery::kSlice / 2;
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            DocumentRecovery::copySlice(&ed, text, from, DocumentRecovery::kSlice));
    }
}
BENCHMARK(BM_RecoveryOneTurn)->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole text taken slice by slice and handed to the worker (the sum of the turns), with
// the memory the copy adds until the worker has written it.
void BM_RecoveryAllTurns(benchmark::State &state)
{
    TSynEdit &ed = editor();
    RecoveryCopies &copies = RecoveryCopies::instance();
    const quint64 document = RecoveryCopies::newDocument();
    long extraKiB = 0;
    int turns = 0;
    for (auto _ : state) {
        const long before = residentKiB();
        QByteArray text(qsizetype(ed.rawLength()), Qt::Uninitialized);
        turns = 0;
        for (qint64 taken = 0; taken < text.size(); ++turns)
            taken = DocumentRecovery::copySlice(&ed, text, taken, DocumentRecovery::kSlice);
        extraKiB = std::max(extraKiB, residentKiB() - before);
        copies.write(document, info(), std::move(text));
        state.PauseTiming();
        copies.flush();
        state.ResumeTiming();
    }
    copies.remove(document);
    copies.flush();
    state.counters["turns"] = turns;
    state.counters["extra_MB"] = double(extraKiB) / 1024.0;
}
BENCHMARK(BM_RecoveryAllTurns)->Unit(benchmark::kMillisecond)->Iterations(10);

// The worker's part: the copy written and in place (fsynced), on the disk of /tmp.
void BM_RecoveryWorkerWrite(benchmark::State &state)
{
    TSynEdit &ed = editor();
    RecoveryCopies &copies = RecoveryCopies::instance();
    const quint64 document = RecoveryCopies::newDocument();
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray text = DocumentRecovery::snapshot(&ed);
        state.ResumeTiming();
        copies.write(document, info(), std::move(text));
        copies.flush();
    }
    copies.remove(document);
    copies.flush();
}
BENCHMARK(BM_RecoveryWorkerWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] {
        e.reset();
        folder.reset();
    });
}
