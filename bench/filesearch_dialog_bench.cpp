// The file search as the user sees it: the result list over a million hits (showing a tab,
// sorting by each column, memory per hit), a search bringing a million hits through the dialog
// (the longest the event loop waits meanwhile), and the dialog beside the headless engine on the
// generated tree (bench/filesearch/make_tree.py) when it exists.
#include "AppPaths.h"
#include "HeadlessSearch.h"
#include "KivEditCtrl.h"
#include "KivTEAppIniData.h"
#include "KivTEDataModule.h"
#include "KivTEFileSearceForm.h"
#include "KivTEFileSearch.h"
#include "SearchResultModel.h"
#include "WidgetBenchMain.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

// The tree make_tree.py makes; MIVO_GREP_TREE names another.
QString treeFolder()
{
    const QString given = qEnvironmentVariable("MIVO_GREP_TREE");
    return given.isEmpty() ? QStringLiteral("/tmp/mivo-grep-tree") : given;
}
constexpr int kMillion = 1000000;

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The world the dialog needs: settings in a folder of their own, the data module, the result
// sets with their list.
struct World
{
    World()
    {
        AppPaths::setSettingsDir(settingsDir.path());
        AppIniData = &settings;
        module = std::make_unique<TTextDataModule>();
        results = std::make_unique<TKivTESearchFilesFactory>();
        SearchResults = results.get();
        view.resize(1000, 600);
        view.setUniformRowHeights(true);
        view.setRootIsDecorated(false);
        results->Attach(nullptr, &view);
        view.show();
    }
    ~World()
    {
        SearchResults = nullptr;
        results.reset();
        module.reset();
        AppIniData = nullptr;
    }
    QTemporaryDir settingsDir;
    TAppIniData settings;
    std::unique_ptr<TTextDataModule> module;
    std::unique_ptr<TKivTESearchFilesFactory> results;
    QTreeView view;
};

World &world()
{
    static World *w = new World;
    return *w;
}

// A million hits over 2,000 files, lines of 20 to 120 bytes, line numbers up to 500,000.
TKivTESearchFiles *millionHits(double *lineBytes = nullptr, long *kilobytes = nullptr)
{
    static TKivTESearchFiles *set = nullptr;
    static double bytes = 0;
    static long used = 0;
    if (!set) {
        const long before = residentKilobytes();
        set = world().results->AddResults(QStringLiteral("million"));
        std::mt19937 rng(7);
        std::string line;
        int64_t total = 0;
        for (int i = 0; i < kMillion; ++i) {
            const QString file
                = QStringLiteral("/data/project/folder%1/file%2.txt").arg(i / 5000).arg(i / 500);
            line.assign(20 + rng() % 100, 'a');
            for (char &c : line)
                c = char("abcdefghij ABC\x82"[rng() % 14]);
            set->AddHit(file, int(1 + rng() % 500000), QByteArrayView(line.data(), line.size()));
            total += int64_t(line.size());
        }
        bytes = double(total) / kMillion;
        used = residentKilobytes() - before;
    }
    if (lineBytes)
        *lineBytes = bytes;
    if (kilobytes)
        *kilobytes = used;
    return set;
}

// Switching to a tab of a million hits: the model takes the set and the list paints its first
// page.
void BM_ShowMillionHitTab(benchmark::State &state)
{
    double lineBytes = 0;
    long kilobytes = 0;
    TKivTESearchFiles *set = millionHits(&lineBytes, &kilobytes);
    QTreeView &view = world().view;
    for (auto _ : state) {
        world().results->ListModel()->showResults(nullptr);
        QCoreApplication::processEvents();
        set->FillListView(&view);
        view.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = view.model()->rowCount();
    state.counters["line_bytes_per_hit"] = lineBytes;
    state.counters["resident_bytes_per_hit"] = double(kilobytes) * 1024.0 / kMillion;
}
BENCHMARK(BM_ShowMillionHitTab)->Unit(benchmark::kMillisecond)->Iterations(5);

// A click on a column header of a list of a million hits.
void BM_SortMillionHits(benchmark::State &state)
{
    TKivTESearchFiles *set = millionHits();
    const int column = int(state.range(0));
    set->FillListView(&world().view);
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        world().results->ListModel()->sort(column, order);
        world().view.viewport()->repaint();
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}
BENCHMARK(BM_SortMillionHits)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs a folder search in the dialog until it closes itself; the longest time the event loop
// was kept from a 5 ms timer goes to `maxGap`.
int64_t runDialog(const QString &folder, const QString &text, bool caseSensitive, bool subFolders,
                  double *maxGap)
{
    world();
    TFormFileSearch dialog;
    dialog.KivEditCtrl1->SetText(text);
    dialog.RadioButton1->setChecked(true);
    dialog.KivEditCtrl2->SetText(folder);
    dialog.CheckBox1->setChecked(false);
    dialog.CheckBox2->setChecked(subFolders);
    dialog.CheckBox3->setChecked(caseSensitive);
    dialog.CheckBox4->setChecked(false);
    QElapsedTimer sinceTick;
    double gap = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        gap = std::max(gap, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.start();
    });
    sinceTick.start();
    tick.start();
    dialog.Execute();
    while (dialog.Running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    world().results->ListModel()->flush();
    QCoreApplication::processEvents();
    if (maxGap)
        *maxGap = gap;
    TKivTESearchFiles *set = SearchResults->Results(SearchResults->Count() - 1);
    const int64_t hits = set ? set->Count() : 0;
    SearchResults->Clear();
    return hits;
}

// A search that brings a million hits (ten files of 100,000 matching lines).
void BM_DialogMillionHits(benchmark::State &state)
{
    static QTemporaryDir folder;
    static bool made = false;
    if (!made) {
        made = true;
        QByteArray text;
        for (int i = 0; i < 100000; ++i)
            text += "a line with cat in it, number " + QByteArray::number(i) + "\r\n";
        for (int f = 0; f < 10; ++f) {
            QFile file(folder.filePath(QStringLiteral("f%1.txt").arg(f)));
            file.open(QIODevice::WriteOnly);
            file.write(text);
        }
    }
    double gap = 0;
    int64_t hits = 0;
    for (auto _ : state)
        hits = runDialog(folder.path(), QStringLiteral("cat"), true, false, &gap);
    state.counters["hits"] = double(hits);
    state.counters["max_event_gap_ms"] = gap;
}
BENCHMARK(BM_DialogMillionHits)->Unit(benchmark::kMillisecond)->Iterations(1);

// The dialog and the headless engine (what mivo-tool grep runs) on the generated tree.
void BM_Tree(benchmark::State &state)
{
    if (!QFileInfo(treeFolder()).isDir()) {
        state.SkipWithError("no tree: run bench/filesearch/make_tree.py");
        return;
    }
    const bool dialog = state.range(0) == 1;
    const bool rare = state.range(1) == 0; // otherwise "error" in any case
    const QString text = rare ? QStringLiteral("Zephyrquartz") : QStringLiteral("error");
    int64_t hits = 0;
    double gap = 0;
    for (auto _ : state) {
        if (dialog) {
            hits = runDialog(treeFolder(), text, rare, true, &gap);
        } else {
            HeadlessSearch search;
            HeadlessSearch::Options options;
            options.folder = treeFolder();
            options.subFolders = true;
            options.searchText = text.toLatin1();
            options.caseSensitive = rare;
            hits = search.run(options, {}).hits;
        }
    }
    state.counters["hits"] = double(hits);
    if (dialog)
        state.counters["max_event_gap_ms"] = gap;
}
BENCHMARK(BM_Tree)
    ->ArgNames({"dialog", "anycase"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] { delete &world(); });
}
