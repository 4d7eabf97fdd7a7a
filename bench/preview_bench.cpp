// The print preview of a 100,000-line Japanese document: from the 印刷 command's work (the
// component takes the document) to the first page painted, and turning to the last page.
#include "FontSubstitutes.h"
#include "KivTEPreviewForm.h"
#include "TSynEdit.h"
#include "TSynEditPrint.h"
#include "TSynEditPrintPreview.h"
#include "WidgetBenchMain.h"

#include <QAction>
#include <QFile>
#include <QPrinter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The form is given pointers to the print component and the printer. It is declared last so that
// it is destroyed first, before what it points to.
struct World
{
    TSynEdit editor;
    QPrinter printer{QPrinter::HighResolution};
    TSynEditPrint print;
    std::unique_ptr<TFormPreview> form;

    World()
    {
        FontSubstitutes::install();
        QString text;
        for (int i = 0; i < 100000; ++i)
            text += QStringLiteral(
                        "%1 行目: 日本語のテキストを印刷プレビューで確かめるための行です。"
                        "ABC abc 0123456789\n")
                        .arg(i + 1);
        editor.setText(text);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    // What the preview command does, up to the first page on the screen.
    void open()
    {
        print.takeDocument(&editor, QStringLiteral("big.txt"));
        form = std::make_unique<TFormPreview>(nullptr, &print, &printer);
        form->resize(720, 760);
        form->show();
        // Grabbing renders the viewport at once, so the painting falls inside the measured time
        // without running the event loop.
        form->SynEditPrintPreview1->viewport()->grab();
    }
};

// Created by BM_PreviewFirstPage and shared with the benchmarks registered after it, so the
// document is built only once.
World *world = nullptr;

// Takes the number from a line such as "VmRSS:   123456 kB": the label is cut off, the rest
// trimmed, and the first field is 123456. Gives 0 if the file or the line is not there.
long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

void BM_PreviewFirstPage(benchmark::State &state)
{
    if (!world)
        world = new World;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous form is destroyed while the clock is stopped; otherwise open() would
        // replace it within the measured time.
        world->form.reset();
        state.ResumeTiming();
        world->open();
    }
    state.counters["pages"] = world->form->SynEditPrintPreview1->PageCount();
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewTurnToLastPage(benchmark::State &state)
{
    if (!world->form)
        world->open();
    TFormPreview &form = *world->form;
    for (auto _ : state) {
        state.PauseTiming();
        // Going back and painting page one untimed makes each pass a real turn to the last page.
        form.SynEditPrintPreview1->FirstPage();
        form.SynEditPrintPreview1->viewport()->grab();
        state.ResumeTiming();
        form.ActLast->trigger();
        form.SynEditPrintPreview1->viewport()->grab();
    }
}
BENCHMARK(BM_PreviewTurnToLastPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every page shown once: the memory after it against before (no picture is kept per page).
void BM_PreviewEveryPageMemory(benchmark::State &state)
{
    TFormPreview &form = *world->form;
    TSynEditPrintPreview *preview = form.SynEditPrintPreview1;
    long grown = 0;
    for (auto _ : state) {
        preview->FirstPage();
        preview->viewport()->grab();
        // Read after the first page is painted, so what that first painting allocates is not
        // counted as growth.
        const long before = residentKiB();
        for (int page = 1; page <= preview->PageCount(); ++page) {
            preview->SetPageNumber(page);
            preview->viewport()->grab();
        }
        grown = residentKiB() - before;
    }
    state.counters["pages"] = preview->PageCount();
    state.counters["rss_growth_KiB"] = double(grown);
}
BENCHMARK(BM_PreviewEveryPageMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Widgets have to be destroyed while the QApplication exists. A plain pointer deleted in this
    // callback avoids leaving that to static destruction after main.
    return runWidgetBenchmarks(argc, argv, [] {
        delete world;
        world = nullptr;
    });
}
