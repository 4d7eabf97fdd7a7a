// The table grid's cell store: index errors with their messages, whole-line indexes, clearing
// and resizing, without a widget.
#include "GridCells.h"

#include "GridErrors.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(GridCellsTest, IndexErrorsCarryTheirMessagesAndNumbers)
{
    // Five columns by five rows, each 64 wide and 24 high. Valid indexes are 0 to 4, which makes 5
    // the first bad one.
    GridCells cells(5, 5, 64, 24);
    struct Case
    {
        // Held as a function so that the error is raised inside gridErrorOf and not while the
        // table is being built.
        std::function<void()> operation;
        QString message;
    };
    // With both indexes too large, as in (7, 9), the column is the one reported. -1 is refused
    // where it cannot mean a single line: for both indexes at once, or when reading a text.
    const Case cases[] = {
        {[&] { cells.setText(5, 0, "x"); }, "グリッド列インデックスが範囲を超えました[5]"},
        {[&] { cells.setText(0, 5, "x"); }, "グリッド行インデックスが範囲を超えました[5]"},
        {[&] { cells.setObject(7, 9, nullptr); }, "グリッド列インデックスが範囲を超えました[7]"},
        {[&] { cells.setBackColor(-1, -1, Qt::red); },
         "無効なグリッド列/行インデックスが指定されました"},
        {[&] { cells.setSize(GridCells::Axis::Column, 6, 10); },
         "グリッド列インデックスが範囲を超えました[6]"},
        {[&] { cells.setLineColor(GridCells::Axis::Row, 12, &GridCells::Line::back, Qt::red); },
         "グリッド行インデックスが範囲を超えました[12]"},
        {[&] { cells.object(0, 5); }, "グリッド行インデックスが範囲を超えました[5]"},
        {[&] { cells.text(-1, 0); }, "無効なグリッド列/行インデックスが指定されました"},
        {[&] {
             // This case leaves column 2 as a number column, which the alignment check after the
             // loop depends on.
             cells.setColAttribute(2, ColumnAttribute::caNumber);
             cells.setColAlignment(2, Qt::AlignCenter);
         },
         "列属性がテキスト以外の列にテキストアライメントは設定できません"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gridErrorOf(c.operation), c.message);
    EXPECT_EQ(cells.colAlignment(2), Qt::AlignRight) << "a number column reads right-aligned";
}

TEST(GridCellsTest, NegativeIndexStandsForTheWholeLine)
{
    GridCells cells(5, 4, 64, 24);
    cells.setText(-1, 2, QStringLiteral("行"));
    // Only 1 of the two bits is kept: the cells read back 1, not 17.
    cells.setFontStyle(3, -1, 1 | 16);
    cells.setSize(GridCells::Axis::Column, -1, 30);
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(cells.text(col, 2), QStringLiteral("行"));
        EXPECT_EQ(cells.colWidth(col), 30);
    }
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(cells.cell(3, row).fontStyle, 1);
    // With -1 as the index, hasSize asks about the whole axis.
    EXPECT_TRUE(cells.hasSize(GridCells::Axis::Column, -1, 30));
    EXPECT_FALSE(cells.hasSize(GridCells::Axis::Column, -1, 31));
    // Sizes below 0 count as 0.
    cells.setSize(GridCells::Axis::Row, 1, -5);
    EXPECT_EQ(cells.rowHeight(1), 0);
    // The size asked about is clamped as well, so -1 matches the stored 0.
    EXPECT_TRUE(cells.hasSize(GridCells::Axis::Row, 1, -1));
}

TEST(GridCellsTest, ClearingKeepsTheFixedPart)
{
    GridCells cells(3, 4, 60, 18);
    cells.setFixedColCount(1);
    cells.setFixedRowCount(1);
    int item = 42;
    // (0, 2) lies in the fixed column and (0, 0) in both fixed parts, while (1, 3) and (2, 3) are
    // ordinary cells.
    cells.setObject(0, 2, &item);
    cells.setText(0, 0, QStringLiteral("名前"));
    cells.setText(1, 3, QStringLiteral("値"));
    cells.setBackColor(2, 3, Qt::cyan);
    EXPECT_EQ(cells.object(0, 2), &item);

    cells.clearCells(false);
    EXPECT_EQ(cells.object(0, 2), &item) << "the fixed column stays";
    EXPECT_EQ(cells.text(1, 3), "");
    EXPECT_FALSE(cells.cell(2, 3).back.isValid());

    // Passing true also empties the fixed column's (0, 2), but the heading at (0, 0), which is in
    // the fixed row too, keeps its text.
    cells.clearCells(true);
    EXPECT_EQ(cells.object(0, 2), nullptr);
    EXPECT_EQ(cells.text(0, 0), QStringLiteral("名前"));
}

TEST(GridCellsTest, ResizingKeepsCellsAndSizesNewLinesByDefault)
{
    GridCells cells(2, 2, 60, 18);
    cells.setText(1, 1, "kept");
    cells.setSize(GridCells::Axis::Row, 1, 40);
    // Set before the resize, so both the two old columns and the two new ones must be 50 wide. The
    // row default stays 18, and row 1 keeps its own 40.
    cells.setDefColWidth(50);
    cells.resize(4, 3);
    EXPECT_EQ(cells.text(1, 1), "kept");
    EXPECT_EQ(cells.rowHeight(1), 40);
    EXPECT_EQ(cells.rowHeight(2), 18);
    EXPECT_EQ(cells.colWidth(0), 50) << "a new default width resizes every column";
    EXPECT_EQ(cells.colWidth(3), 50);
    // Shrinking moves the bounds at once: column 1 held text a moment ago and is now out of range.
    cells.resize(1, 1);
    EXPECT_EQ(gridErrorOf([&] { cells.text(1, 0); }),
              "グリッド列インデックスが範囲を超えました[1]");
}

} // namespace
