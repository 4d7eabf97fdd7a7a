// The table grid's cells without a widget: the table's size and fixed part, the column widths and
// row heights, each cell's text, object, own colours and font style, and each column's and row's
// own colours, alignment and attribute, with the index checks and errors of the grid.
#pragma once

#include "KivGridError.h"

#include <QColor>
#include <QString>
#include <vector>

// What a column holds: text (any alignment) or numbers (right-aligned, edited as numbers).
enum class ColumnAttribute { caText, caNumber };

class GridCells
{
public:
    struct Cell
    {
        QString text;
        void *object = nullptr;
        QColor back; // invalid: none of its own
        QColor fore;
        int fontStyle = -1; // -1: the grid's font
    };
    // The looks of a whole column or row.
    struct Line
    {
        QColor back;
        QColor fore;
        Qt::Alignment align = Qt::AlignLeft;
        ColumnAttribute attr = ColumnAttribute::caText;
    };
    enum class Axis { Column, Row };

    // A table of cols x rows cells with one fixed column and row.
    GridCells(int cols, int rows, int colWidth, int rowHeight);

    int colCount() const { return int(m_colWidths.size()); }
    int rowCount() const { return int(m_rowHeights.size()); }
    int fixedColCount() const { return m_fixedCols; }
    int fixedRowCount() const { return m_fixedRows; }
    // Taken as given: callers keep them below the counts.
    void setFixedColCount(int count) { m_fixedCols = count; }
    void setFixedRowCount(int count) { m_fixedRows = count; }
    // Columns and rows are added with the default size and dropped from the end.
    void resize(int cols, int rows);

    // Index checks, raising EKivGridError. A negative column or row stands for the whole row or
    // column and skips that check; both negative is an error. require...: a single column or row
    // that must exist.
    void checkIndexes(int col, int row) const;
    void checkCol(int col) const;
    void checkRow(int row) const;
    void requireCol(int col) const;
    void requireRow(int row) const;

    // Cells (checked; a negative index changes the whole row or column).
    QString text(int col, int row) const;
    void setText(int col, int row, const QString &text);
    void *object(int col, int row) const;
    void setObject(int col, int row, void *object);
    // An invalid colour removes the cell's own.
    void setBackColor(int col, int row, const QColor &color);
    void setFontColor(int col, int row, const QColor &color);
    // Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
    void setFontStyle(int col, int row, int style);
    // For every non-fixed row, clears the whole row's cells (true) or its non-fixed cells (false).
    void clearCells(bool wholeRows);
    // Unchecked, for painting.
    const Cell &cell(int col, int row) const { return m_cells[size_t(row)][size_t(col)]; }

    // Whole columns and rows (checked). An invalid colour removes the line's own.
    void setLineColor(Axis axis, int index, QColor Line::*member, const QColor &color);
    const Line &colLook(int col) const { return m_colLooks[size_t(col)]; }
    const Line &rowLook(int row) const { return m_rowLooks[size_t(row)]; }
    // Only a text column takes an alignment; a number column reads as right-aligned.
    void setColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment colAlignment(int col) const;
    void setColAttribute(int col, ColumnAttribute attr);
    ColumnAttribute colAttribute(int col) const;

    // Sizes. A negative index stands for every column (row); sizes below 0 count as 0.
    int colWidth(int col) const;
    int rowHeight(int row) const;
    const std::vector<int> &colWidths() const { return m_colWidths; }
    const std::vector<int> &rowHeights() const { return m_rowHeights; }
    bool hasSize(Axis axis, int index, int size) const;
    void setSize(Axis axis, int index, int size);
    // The size of new columns (rows); setting it resizes every column (row).
    int defColWidth() const { return m_defColWidth; }
    int defRowHeight() const { return m_defRowHeight; }
    void setDefColWidth(int width);
    void setDefRowHeight(int height);

private:
    // Runs `apply` on the cell, or on every cell of the row / column a negative index stands for.
    template <typename F> void forCells(int col, int row, F apply);
    Cell &cellAt(int col, int row) { return m_cells[size_t(row)][size_t(col)]; }
    std::vector<int> &sizes(Axis axis) { return axis == Axis::Column ? m_colWidths : m_rowHeights; }
    const std::vector<int> &sizes(Axis axis) const
    {
        return axis == Axis::Column ? m_colWidths : m_rowHeights;
    }

    std::vector<int> m_colWidths;
    std::vector<int> m_rowHeights;
    std::vector<std::vector<Cell>> m_cells; // [row][col]
    std::vector<Line> m_colLooks;
    std::vector<Line> m_rowLooks;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_defColWidth;
    int m_defRowHeight;
};
