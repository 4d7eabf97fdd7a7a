// Building the launcher menu from a tree of 2,000 desktop entries in 200 folders, with their
// theme icons, at the small and the large image size.
#include "KivLinkedPopMenu.h"
#include "WidgetBenchMain.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kTopFolders = 10;
constexpr int kSubFolders = 19; // 10 + 10 * 19 = 200 folders
constexpr int kEntriesPerFolder = 10;

// Icons as entries name them: theme names, one that no theme has, and none.
const char *const kIcons[] = {"accessories-text-editor", "utilities-terminal",    "web-browser",
                              "system-file-manager",     "no-such-icon-anywhere", ""};

void writeEntries(const QString &folder, int &serial)
{
    QDir().mkpath(folder);
    for (int i = 0; i < kEntriesPerFolder; ++i, ++serial) {
        QFile file(folder + QStringLiteral("/app%1.desktop").arg(serial));
        file.open(QIODevice::WriteOnly);
        file.write("[Desktop Entry]\nType=Application\nName=App " + QByteArray::number(serial)
                   + "\nExec=true %U\nIcon=" + kIcons[serial % 6] + "\nTerminal=false\n");
    }
}

struct Tree
{
    QTemporaryDir dir;
    int entries = 0;
    int folders = 0;
    Tree()
    {
        for (int t = 0; t < kTopFolders; ++t) {
            const QString top = dir.path() + QStringLiteral("/group%1").arg(t);
            writeEntries(top, entries);
            ++folders;
            for (int s = 0; s < kSubFolders; ++s, ++folders)
                writeEntries(top + QStringLiteral("/sub%1").arg(s), entries);
        }
    }
};

std::unique_ptr<Tree> g_tree;
Tree &tree()
{
    if (!g_tree) {
        // As the program does without a desktop that names an icon theme.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        g_tree = std::make_unique<Tree>();
    }
    return *g_tree;
}

// The first build of the process: icon theme and file types not looked up yet.
void BM_FirstBuild(benchmark::State &state)
{
    Tree &t = tree();
    for (auto _ : state) {
        TKivLinkedPopMenu menu;
        menu.SetRootFolder(t.dir.path());
        benchmark::DoNotOptimize(menu.actions().size());
    }
    state.counters["entries"] = t.entries;
    state.counters["folders"] = t.folders;
}
BENCHMARK(BM_FirstBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

// "最新の情報に更新": building again at the image size given (0 small, 2 large).
void BM_Rebuild(benchmark::State &state)
{
    Tree &t = tree();
    TKivLinkedPopMenu menu;
    menu.SetImageSize(TKivImgSize(state.range(0)));
    menu.SetRootFolder(t.dir.path());
    for (auto _ : state) {
        menu.Rebuild();
        benchmark::DoNotOptimize(menu.Images().size());
    }
}
BENCHMARK(BM_Rebuild)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] { g_tree.reset(); });
}
