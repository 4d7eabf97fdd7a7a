// The table grid widget: its errors, sizes, colours, selection, update bracketing and in-cell
// editing (the cells themselves: GridCellsTest).
#include "KivTableGrid.h"

#include "GridErrors.h"

#include "KivEditCtrl.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A grid like the dialogs' lists: one fixed title row, no fixed column, whole-row selection.
void setUpList(TKivTableGrid &grid, int rows)
{
    grid.SetFixedColCount(0);
    grid.SetColCount(3);
    grid.SetRowCount(rows);
    grid.SetFixedRowCount(1);
    // A column takes 60 + 1 = 61 pixels and a row 18 + 1 = 19, because the line is counted with
    // the cell. The size checks further down are worked out from these two numbers.
    grid.SetDefColWidth(60);
    grid.SetDefRowHeight(18);
    grid.SetLineWidth(1);
    grid.SetSelectMode(TKivSelectMode::smRow);
}

TEST(TableGridTest, IndexErrorsCarryTheirMessagesAndNumbers)
{
    TKivTableGrid grid; // 5 x 5
    // Pairs a call that must fail with the exact message expected. The lambdas hold the grid by
    // reference, so what one case sets is still set for the next.
    struct Case
    {
        std::function<void()> operation;
        QString message;
    };
    // The bounds are those of a 5 x 5 grid, so 5 is already one past the last index. Two negative
    // indexes together name no row or column and are refused, while a single -1 is accepted below.
    // The last two cases need two calls each, as the second one fails because of what the first
    // has set.
    const Case cases[] = {
        {[&] { grid.SetCellText(5, 0, "x"); }, "グリッド列インデックスが範囲を超えました[5]"},
        {[&] { grid.SetCellBackColor(-1, -1, Qt::red); },
         "無効なグリッド列/行インデックスが指定されました"},
        {[&] { grid.SetColWidth(6, 10); }, "グリッド列インデックスが範囲を超えました[6]"},
        {[&] { grid.SetRowBackColor(12, Qt::red); },
         "グリッド行インデックスが範囲を超えました[12]"},
        {[&] { grid.SelectCell(1, 8); }, "グリッド行インデックスが範囲を超えました[8]"},
        {[&] {
             grid.SetColAttribute(2, ColumnAttribute::caNumber);
             grid.SetColAlignment(2, Qt::AlignCenter);
         },
         "列属性がテキスト以外の列にテキストアライメントは設定できません"},
        {[&] {
             grid.SetSelectMode(TKivSelectMode::smRow);
             grid.SetCanEdit(true);
         },
         "SelectionModeが行の場合にはエディタの使用はできません"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gridErrorOf(c.operation), c.message);

    // A negative index stands for the whole row or column.
    grid.SetCellText(-1, 2, QStringLiteral("行"));
    // SetCellText(-1, 2) spreads over the columns of row 2, so all five cells hold the text.
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(grid.GetCellText(col, 2), QStringLiteral("行"));
}

TEST(TableGridTest, ColumnAndRowCountsWhileShowing)
{
    TKivTableGrid grid;
    // A count of zero or less is ignored without an error, and the grid keeps its five rows.
    grid.SetRowCount(0);
    grid.SetRowCount(-3);
    EXPECT_EQ(grid.RowCount(), 5);

    grid.show();
    // One fixed row plus one ordinary row makes 2 the smallest count while the grid is showing. A
    // request for 1 raises the error and changes nothing.
    EXPECT_EQ(gridErrorOf([&] { grid.SetRowCount(1); }),
              "設定可能な最小行数は固定行+1(2)です\r\n1が指定されました");
    grid.SetFixedColCount(2);
    EXPECT_EQ(gridErrorOf([&] { grid.SetColCount(2); }),
              "設定可能な最小列数は固定列+1(3)です\r\n2が指定されました");
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.ColCount(), 5);
    grid.hide();

    // Not showing, the fixed part gives way.
    grid.SetRowCount(1);
    // One row cannot be both the title and the content, so the fixed count drops from 1 to 0
    // instead of the call failing.
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.FixedRowCount(), 0);
}

TEST(TableGridTest, ShrinkingPullsTheSelectionBackInside)
{
    TKivTableGrid grid;
    grid.SetRowCount(10);
    // The selection starts in the last cell. Four rows pull row 9 back to 3, and three columns
    // pull column 4 back to 2. GetSelected gives the column for 0, the row for 1 and -1 for an
    // index beyond these.
    grid.SelectCell(4, 9);
    grid.SetRowCount(4);
    grid.SetColCount(3);
    EXPECT_EQ(grid.GetSelected(0), 2);
    EXPECT_EQ(grid.GetSelected(1), 3);
    EXPECT_EQ(grid.GetSelected(2), -1);
}

TEST(TableGridTest, AutoAdjustSizesTheControlToItsContent)
{
    TKivTableGrid grid;
    setUpList(grid, 3);
    grid.SetAutoAdjust(true);
    EXPECT_EQ(grid.width(), 3 * 61 + 4); // a 3-D border adds 4
    const int height = grid.height();
    EXPECT_EQ(height, 3 * 19 + 4);
    grid.SetRowCount(4);
    EXPECT_EQ(grid.height(), height + 19);
    grid.SetColWidth(0, 100);
    // The widened column counts its own line too: 101 + 122 + 4 = 227.
    EXPECT_EQ(grid.width(), 100 + 1 + 2 * 61 + 4);
    grid.SetCtl3D(false);
    // Without the 3-D look the border adds 2 instead of 4, so four rows give 76 + 2 = 78.
    EXPECT_EQ(grid.height(), 4 * 19 + 2);
    // Scroll bars stay off meanwhile.
    grid.SetScrollBars(GridScrollBars::ssBoth);
    EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(TableGridTest, ColoursCellsRowsAndTheDefaultThatRemovesThem)
{
    TKivTableGrid grid;
    setUpList(grid, 4);
    grid.SetHideSelection(true);
    grid.SetAutoAdjust(true);
    // Draws the viewport anew at each call and reads the middle pixel of the cell. The cells hold
    // no text here, so that pixel is the background.
    auto colourAt = [&grid](int col, int row) {
        const QRect r = grid.CellRect(col, row);
        return grid.viewport()->grab().toImage().pixelColor(r.center());
    };
    grid.SetRowBackColor(2, Qt::yellow);
    grid.SetCellBackColor(1, 2, Qt::cyan);
    EXPECT_EQ(colourAt(0, 2), QColor(Qt::yellow));
    EXPECT_EQ(colourAt(1, 2), QColor(Qt::cyan));
    // Giving a row the default colour takes its own colour away. The cell's cyan is kept apart
    // from the row's colour and stays.
    grid.SetRowBackColor(2, grid.DefBackColor());
    EXPECT_EQ(colourAt(0, 2), grid.DefBackColor());
    EXPECT_EQ(colourAt(1, 2), QColor(Qt::cyan));
    EXPECT_EQ(colourAt(0, 0), grid.DefFixedColor());
}

TEST(TableGridTest, UpdatesNestAndRepaintAtTheOutermostEnd)
{
    TKivTableGrid grid;
    grid.show();
    // The paints caused by showing the grid have to be over before the counter is installed, or
    // they would be counted too.
    QApplication::processEvents();
    int paints = 0;
    // Counts the viewport's paint events. The filter returns false so that each event still
    // reaches the viewport and the grid is painted as usual.
    struct Counter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paints;
    grid.viewport()->installEventFilter(&counter);

    grid.BeginUpdate();
    grid.BeginUpdate();
    grid.SetCellText(1, 1, "a");
    // The inner end only takes back one level. The text set after it must still cause no paint.
    grid.EndUpdate();
    grid.SetCellText(2, 2, "b");
    QApplication::processEvents();
    EXPECT_EQ(paints, 0);
    EXPECT_TRUE(grid.IsUpdating());
    grid.EndUpdate();
    QApplication::processEvents();
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(grid.IsUpdating());
}

TEST(TableGridTest, SelectionObjectsAndClearing)
{
    TKivTableGrid grid;
    setUpList(grid, 4);
    int item = 42;
    grid.SetCellObject(0, 2, &item);
    EXPECT_EQ(grid.GetCellObject(0, 2), &item);

    int asked = 0;
    bool refuse = true;
    QObject::connect(&grid, &TKivCustomTableGrid::OnSelectCell, [&](int, int, bool &canSelect) {
        ++asked;
        canSelect = !refuse;
    });
    grid.SelectCell(0, 3);
    // Row 1 is the first row below the title and is selected from the start. The refused move to
    // row 3 leaves it there.
    EXPECT_EQ(grid.GetSelected(1), 1);
    refuse = false;
    grid.SelectCell(0, 3);
    EXPECT_EQ(grid.GetSelected(1), 3);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.GetSelected(1), 2);
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.GetSelected(1), 1);
    grid.SelectCell(0, 0); // a fixed row is not selectable
    EXPECT_EQ(grid.GetSelected(1), 1);
    // The handler was asked for the refused move, the accepted one, Up and Home. The fixed row was
    // turned down without asking it.
    EXPECT_EQ(asked, 4);

    grid.SetCellText(0, 0, QStringLiteral("名前"));
    grid.SetCellText(1, 3, QStringLiteral("値"));
    grid.ClearCells(true);
    EXPECT_EQ(grid.GetCellObject(0, 2), nullptr);
    EXPECT_EQ(grid.GetCellText(1, 3), "");
    EXPECT_EQ(grid.GetCellText(0, 0), QStringLiteral("名前"));
}

TEST(TableGridTest, InCellEditingChangesTheValue)
{
    TKivTableGrid grid;
    grid.SetCanEdit(true);
    grid.SetCellText(1, 1, "old");
    QSignalSpy edits(&grid, &TKivCustomTableGrid::OnChagedByEdit);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto *editor = qobject_cast<TKivEditCtrl *>(grid.InplaceEditor());
    ASSERT_NE(editor, nullptr);
    // The result below is "new" and not "oldnew", so typing replaces the value the editor opened
    // with.
    QTest::keyClicks(editor, "new");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid.InplaceEditor(), nullptr);
    EXPECT_EQ(grid.GetCellText(1, 1), "new");
    ASSERT_EQ(edits.count(), 1);
    // The third argument of the signal is the value before the edit.
    EXPECT_EQ(edits[0][2].toString(), "old");

    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClicks(grid.InplaceEditor(), "zzz");
    // Escape closes the editor without storing "zzz" and without a second signal.
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
    EXPECT_EQ(grid.GetCellText(1, 1), "new");
    EXPECT_EQ(edits.count(), 1);
}

} // namespace
