// The control library under load: sorting a long result list by a column click (against Qt's own
// sorting), filling and painting a long table grid, and a keystroke in a long edit field.
#include "KivEditCtrl.h"
#include "KivListViewSorter.h"
#include "KivTableGrid.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Rows like the file search's hits: file name, line number, line text; a fixed seed.
std::vector<QStringList> makeRows(int count)
{
    static const char *const words[] = {"検索", "ファイル", "データ", "設定",  "readme",   "Main",
                                        "src",  "テスト",   "漢字",   "error", "ひらがな", "Value"};
    QRandomGenerator random(20261215);
    std::vector<QStringList> rows;
    rows.reserve(size_t(count));
    auto word = [&random] { return QString::fromUtf8(words[random.bounded(12)]); };
    for (int i = 0; i < count; ++i) {
        const QString file = word() + word() + QStringLiteral(".txt");
        const QString text = word() + QLatin1Char(' ') + word() + QLatin1Char(' ') + word();
        rows.push_back({file, QString::number(random.bounded(100000)), text});
    }
    return rows;
}

std::unique_ptr<QTreeWidget> makeList(const std::vector<QStringList> &rows)
{
    auto view = std::make_unique<QTreeWidget>();
    view->setColumnCount(3);
    QList<QTreeWidgetItem *> items;
    for (const QStringList &row : rows)
        items.append(new QTreeWidgetItem(row));
    view->addTopLevelItems(items);
    view->resize(600, 400);
    return view;
}

void BM_SorterColumnClick(benchmark::State &state)
{
    const auto rows = makeRows(int(state.range(0)));
    auto view = makeList(rows);
    TKivListViewSorter sorter;
    sorter.SetListView(view.get());
    sorter.SetActive(true);
    int column = 0;
    for (auto _ : state) {
        emit view->header()->sectionClicked(column);
        column = (column + 2) % 3; // file name and text columns in turn, both directions
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SorterColumnClick)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Qt's own sorting of the same list, for reference (case-sensitive, UTF-16 order).
void BM_QtSortItems(benchmark::State &state)
{
    const auto rows = makeRows(int(state.range(0)));
    auto view = makeList(rows);
    int column = 0;
    bool ascending = true;
    for (auto _ : state) {
        view->sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        column = (column + 2) % 3;
        ascending = !ascending;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QtSortItems)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

std::unique_ptr<TKivTableGrid> makeGrid(const std::vector<QStringList> &rows)
{
    auto grid = std::make_unique<TKivTableGrid>();
    grid->BeginUpdate();
    grid->SetFixedColCount(0);
    grid->SetColCount(3);
    grid->SetRowCount(int(rows.size()) + 1);
    grid->SetFixedRowCount(1);
    grid->SetSelectMode(TKivSelectMode::smRow);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 3; ++c)
            grid->SetCellText(c, r + 1, rows[size_t(r)][c]);
    grid->EndUpdate();
    return grid;
}

void BM_GridFill(benchmark::State &state)
{
    const auto rows = makeRows(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(makeGrid(rows));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GridFill)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One repaint of a 600 x 400 grid scrolled to the middle: only the rows in view are drawn.
void BM_GridPaint(benchmark::State &state)
{
    const auto rows = makeRows(int(state.range(0)));
    auto grid = makeGrid(rows);
    grid->resize(600, 400);
    grid->show();
    QApplication::processEvents();
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
    QPixmap target(grid->viewport()->size());
    for (auto _ : state)
        grid->viewport()->render(&target);
}
BENCHMARK(BM_GridPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A character typed at the end of a long field and taken back with Backspace, with painting.
void BM_EditKeystroke(benchmark::State &state)
{
    TKivEditCtrl edit;
    edit.resize(400, 22);
    edit.SetText(QString(int(state.range(0)), QChar(0x6F22))); // 漢 repeated
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(&edit, &end);
    QPixmap target(edit.size());
    for (auto _ : state) {
        QKeyEvent type(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("あ"));
        QApplication::sendEvent(&edit, &type);
        edit.render(&target);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(&edit, &back);
        edit.render(&target);
    }
}
BENCHMARK(BM_EditKeystroke)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
