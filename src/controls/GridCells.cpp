// The table grid's cells without a widget.
#include "GridCells.h"

#include <algorithm>

namespace {

// Holds a table's data in parallel vectors that resize() changes together, the counts being read
// from the width and height vectors. Setters that take an index check it first and throw
// EKivGridError before anything is changed. Where a method allows it, a negative index stands for
// a whole row or column: forCells() turns it into a loop over cells, sizeRange() into a range of
// sizes.
QString colRangeMessage(int col)
{
    return QStringLiteral("グリッド列インデックスが範囲を超えました[%1]").arg(col);
}

QString rowRangeMessage(int row)
{
    return QStringLiteral("グリッド行インデックスが範囲を超えました[%1]").arg(row);
}

const QString kInvalidIndexes = QStringLiteral("無効なグリッド列/行インデックスが指定されました");

// The sizes an index stands for: one, or all of them for a negative index.
template <class Sizes> auto sizeRange(Sizes &sizes, int index)
{
    // The index must have been checked against the count already. With four sizes, 2 gives the
    // range from 2 up to but not including 3, and -1 gives all four.
    const auto first = sizes.begin() + (index < 0 ? 0 : index);
    return std::make_pair(first, index < 0 ? sizes.end() : first + 1);
}

} // namespace

GridCells::GridCells(int cols, int rows, int colWidth, int rowHeight)
    : m_defColWidth(colWidth)
    , m_defRowHeight(rowHeight)
{
    resize(cols, rows);
}

void GridCells::resize(int cols, int rows)
{
    m_colWidths.resize(size_t(cols), m_defColWidth);
    m_colLooks.resize(size_t(cols));
    m_rowHeights.resize(size_t(rows), m_defRowHeight);
    m_rowLooks.resize(size_t(rows));
    m_cells.resize(size_t(rows));
    // Old rows need the new column count as much as added ones do, so this runs over all rows
    // after the row vector has its new length.
    for (auto &line : m_cells)
        line.resize(size_t(cols));
}

// ---- index checks

void GridCells::checkCol(int col) const
{
    if (col >= colCount())
        throw EKivGridError(colRangeMessage(col));
}

void GridCells::checkRow(int row) const
{
    if (row >= rowCount())
        throw EKivGridError(rowRangeMessage(row));
}

void GridCells::checkIndexes(int col, int row) const
{
    // checkCol() and checkRow() test only the upper bound, so a single negative index passes them;
    // both negative has to be refused here.
    if (col < 0 && row < 0)
        throw EKivGridError(kInvalidIndexes);
    checkCol(col);
    checkRow(row);
}

void GridCells::requireCol(int col) const
{
    if (col < 0)
        throw EKivGridError(kInvalidIndexes);
    checkCol(col);
}

void GridCells::requireRow(int row) const
{
    if (row < 0)
        throw EKivGridError(kInvalidIndexes);
    checkRow(row);
}

// ---- cells

template <typename F> void GridCells::forCells(int col, int row, F apply)
{
    checkIndexes(col, row);
    // In a table of 3 columns and 5 rows, col -1 with row 2 gives columns 0 to 2 of row 2. A table
    // without columns gives c1 = -1, and the inner loop does nothing.
    const int c0 = col < 0 ? 0 : col, c1 = col < 0 ? colCount() - 1 : col;
    const int r0 = row < 0 ? 0 : row, r1 = row < 0 ? rowCount() - 1 : row;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            apply(cellAt(c, r));
}

QString GridCells::text(int col, int row) const
{
    requireCol(col);
    requireRow(row);
    return cell(col, row).text;
}

void GridCells::setText(int col, int row, const QString &text)
{
    forCells(col, row, [&text](Cell &c) { c.text = text; });
}

void *GridCells::object(int col, int row) const
{
    requireCol(col);
    requireRow(row);
    return cell(col, row).object;
}

void GridCells::setObject(int col, int row, void *object)
{
    forCells(col, row, [object](Cell &c) { c.object = object; });
}

void GridCells::setBackColor(int col, int row, const QColor &color)
{
    forCells(col, row, [&color](Cell &c) { c.back = color; });
}

void GridCells::setFontColor(int col, int row, const QColor &color)
{
    forCells(col, row, [&color](Cell &c) { c.fore = color; });
}

void GridCells::setFontStyle(int col, int row, int style)
{
    // The mask drops bits outside the four styles: 17 is stored as 1, bold.
    forCells(col, row, [style](Cell &c) { c.fontStyle = style & 15; });
}

void GridCells::clearCells(bool wholeRows)
{
    // Resetting a cell also drops its object pointer, without deleting the object, along with its
    // colours and font style.
    for (int r = m_fixedRows; r < rowCount(); ++r)
        for (int c = wholeRows ? 0 : m_fixedCols; c < colCount(); ++c)
            cellAt(c, r) = Cell();
}

// ---- columns and rows

void GridCells::setLineColor(Axis axis, int index, QColor Line::*member, const QColor &color)
{
    if (axis == Axis::Column)
        requireCol(index);
    else
        requireRow(index);
    // The member pointer selects the back or fore colour, so both share one index check.
    Line &line = axis == Axis::Column ? m_colLooks[size_t(index)] : m_rowLooks[size_t(index)];
    line.*member = color;
}

void GridCells::setColAlignment(int col, Qt::Alignment alignment)
{
    requireCol(col);
    Line &look = m_colLooks[size_t(col)];
    if (look.attr != ColumnAttribute::caText)
        throw EKivGridError(
            QStringLiteral("列属性がテキスト以外の列にテキストアライメントは設定できません"));
    // Vertical flags are dropped: right and vertically centred is stored as right.
    look.align = alignment & Qt::AlignHorizontal_Mask;
}

Qt::Alignment GridCells::colAlignment(int col) const
{
    requireCol(col);
    const Line &look = m_colLooks[size_t(col)];
    // The stored alignment stays untouched under a number column, so it shows again when the
    // column goes back to text.
    return look.attr == ColumnAttribute::caNumber ? Qt::AlignRight : look.align;
}

void GridCells::setColAttribute(int col, ColumnAttribute attr)
{
    requireCol(col);
    m_colLooks[size_t(col)].attr = attr;
}

ColumnAttribute GridCells::colAttribute(int col) const
{
    requireCol(col);
    return m_colLooks[size_t(col)].attr;
}

// ---- sizes

int GridCells::colWidth(int col) const
{
    requireCol(col);
    return m_colWidths[size_t(col)];
}

int GridCells::rowHeight(int row) const
{
    requireRow(row);
    return m_rowHeights[size_t(row)];
}

bool GridCells::hasSize(Axis axis, int index, int size) const
{
    // Clamped as in setSize(), so asking about -5 matches a stored 0. The index itself isn't
    // checked here.
    size = std::max(0, size);
    const auto [first, last] = sizeRange(sizes(axis), index);
    return std::all_of(first, last, [size](int s) { return s == size; });
}

void GridCells::setSize(Axis axis, int index, int size)
{
    size = std::max(0, size);
    if (axis == Axis::Column)
        checkCol(index);
    else
        checkRow(index);
    const auto [first, last] = sizeRange(sizes(axis), index);
    std::fill(first, last, size);
}

void GridCells::setDefColWidth(int width)
{
    m_defColWidth = std::max(0, width);
    // Widths set for single columns are overwritten too, not just those still at the old default.
    std::fill(m_colWidths.begin(), m_colWidths.end(), m_defColWidth);
}

void GridCells::setDefRowHeight(int height)
{
    m_defRowHeight = std::max(0, height);
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), m_defRowHeight);
}
