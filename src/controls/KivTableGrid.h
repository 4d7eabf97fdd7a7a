// The table grid: text cells with fixed header rows and columns, per-cell, per-row and
// per-column colours and fonts, an object reference per cell, cell or row selection, optional
// in-cell editing, and an optional mode in which it sizes itself to its content.
#pragma once

#include "GridCellEditor.h"
#include "GridCells.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QMenu>
#include <QPointer>
#include <vector>

enum class TKivScrollType { stTable, stGrid };
enum class TKivEnterAction { eaNone, eaMoveCol, eaMoveRow, eaKillFocus };
enum class TKivSelectMode { smCell, smRow, smNone };
enum class GridScrollBars { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class GridBorder { gbNone, gbSingle };

class TKivCustomTableGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TKivCustomTableGrid(QWidget *parent = nullptr);
    ~TKivCustomTableGrid() override;

    // ---- properties
    // The control sizes itself to all its columns and rows (+2 for a flat border, +4 for a 3-D
    // one); scroll bars are off meanwhile.
    bool AutoAdjust() const { return m_autoAdjust; }
    void SetAutoAdjust(bool on);
    // In-cell editing; refused with row selection.
    bool CanEdit() const { return m_canEdit; }
    void SetCanEdit(bool on);
    bool CanReSizeColWidth() const { return m_canResizeCols; }
    void SetCanReSizeColWidth(bool on) { m_canResizeCols = on; }
    bool CanReSizeRowHeight() const { return m_canResizeRows; }
    void SetCanReSizeRowHeight(bool on) { m_canResizeRows = on; }
    int ColCount() const { return m_cells.colCount(); }
    void SetColCount(int count);
    int RowCount() const { return m_cells.rowCount(); }
    // Values below 1 are ignored.
    void SetRowCount(int count);
    int FixedColCount() const { return m_cells.fixedColCount(); }
    void SetFixedColCount(int count);
    int FixedRowCount() const { return m_cells.fixedRowCount(); }
    void SetFixedRowCount(int count);
    // Size of new columns and rows; setting it resizes every column (row).
    int DefColWidth() const { return m_cells.defColWidth(); }
    void SetDefColWidth(int width);
    int DefRowHeight() const { return m_cells.defRowHeight(); }
    void SetDefRowHeight(int height);
    QColor DefFixedColor() const { return m_defFixedColor; }
    void SetDefFixedColor(const QColor &color);
    QColor DefFixedForeColor() const { return m_defFixedForeColor; }
    void SetDefFixedForeColor(const QColor &color);
    QColor DefBackColor() const { return m_defBackColor; }
    void SetDefBackColor(const QColor &color);
    QColor DefForeColor() const { return m_defForeColor; }
    void SetDefForeColor(const QColor &color);
    QColor SelBackColor() const { return m_selBackColor; }
    void SetSelBackColor(const QColor &color);
    QColor SelForeColor() const { return m_selForeColor; }
    void SetSelForeColor(const QColor &color);
    QColor FocusBackColor() const { return m_focusBackColor; }
    void SetFocusBackColor(const QColor &color);
    QColor FocusForeColor() const { return m_focusForeColor; }
    void SetFocusForeColor(const QColor &color);
    QColor LineColor() const { return m_lineColor; }
    void SetLineColor(const QColor &color);
    int LineWidth() const { return m_lineWidth; }
    void SetLineWidth(int width);
    TKivEnterAction EnterAction() const { return m_enterAction; }
    void SetEnterAction(TKivEnterAction action) { m_enterAction = action; }
    // Cannot be changed while AutoAdjust is on.
    GridScrollBars ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(GridScrollBars bars);
    // stGrid scrolls by whole cells, stTable by pixels.
    TKivScrollType ScrollType() const { return m_scrollType; }
    void SetScrollType(TKivScrollType type);
    TKivSelectMode SelectMode() const { return m_selectMode; }
    void SetSelectMode(TKivSelectMode mode);
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool hide);
    GridBorder BorderStyle() const { return m_border; }
    void SetBorderStyle(GridBorder border);
    // A 3-D (sunken) border rather than a flat line [true].
    bool Ctl3D() const { return m_ctl3d; }
    void SetCtl3D(bool on);
    // Shown on a right click (not owned).
    QMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu *menu) { m_popupMenu = menu; }

    // ---- operations (column first, then row; 0-based, fixed ones included). A negative column
    // or row stands for the whole row or column; both negative is an error.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return m_updateCount > 0; }

    void SetCellText(int col, int row, const QString &text);
    QString GetCellText(int col, int row) const;
    void SetCellObject(int col, int row, void *object);
    void *GetCellObject(int col, int row) const;
    // An invalid colour removes the cell's own colour, as does the grid's default colour.
    void SetCellBackColor(int col, int row, const QColor &color);
    void SetCellFontColor(int col, int row, const QColor &color);
    // Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
    void SetCellFontStyle(int col, int row, int style);
    void SetRowBackColor(int row, const QColor &color);
    void SetRowFontColor(int row, const QColor &color);
    void SetColBackColor(int col, const QColor &color);
    void SetColFontColor(int col, const QColor &color);
    int GetColWidth(int col) const;
    void SetColWidth(int col, int width);
    int GetRowHeight(int row) const;
    void SetRowHeight(int row, int height);
    // Horizontal alignment of a text column's cells.
    void SetColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment GetColAlignment(int col) const;
    void SetColAttribute(int col, ColumnAttribute attr);
    ColumnAttribute GetColAttribute(int col) const;
    int GetRowCount() const { return RowCount(); }
    int GetFixedRowCount() const { return FixedRowCount(); }
    // Moves the selection to the cell (OnSelectCell may refuse); fixed cells are not selectable.
    void SelectCell(int col, int row);
    // The selected column (which = 0) or row (which = 1); -1 for any other value.
    int GetSelected(int which) const;
    // For every non-fixed row, clears the whole row's cells (true) or its non-fixed cells (false):
    // text, object and the cells' own colours and fonts.
    void ClearCells(bool wholeRows);

    // The first non-fixed column and row shown.
    int LeftCol() const;
    int TopRow() const;
    // The cell at a point of the viewport; false when there is none.
    bool CellAt(const QPoint &point, int *col, int *row) const;
    // The cell's rectangle in viewport coordinates (without its grid lines).
    QRect CellRect(int col, int row) const;
    // The open in-cell editor, or null.
    QWidget *InplaceEditor() const { return m_editor->field(); }
    // Opens the editor on the selected cell (only with CanEdit); true when it opened.
    bool ShowEditor();
    // Closes the editor, keeping (true) or dropping its text.
    void HideEditor(bool keep);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Before a cell is selected; clearing canSelect refuses it.
    void OnSelectCell(int col, int row, bool &canSelect);
    // After an in-cell edit changed a value.
    void OnChagedByEdit(int col, int row, const QString &oldValue, const QString &newValue);
    void OnTopLeftChanged();
    void OnDblClick();
    void OnResize();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class UpdateGuard;
    // The frame's line width; the grid's own lines are LineWidth and SetLineWidth.
    using QAbstractScrollArea::lineWidth;
    using QAbstractScrollArea::setLineWidth;

    // A change to the cells col, row stand for: the indexes are checked first, then the change
    // runs bracketed like BeginUpdate/EndUpdate.
    template <typename F> void changeCells(int col, int row, F change);
    void setLineSize(GridCells::Axis axis, int index, int size);
    void setLineColor(GridCells::Axis axis, int index, QColor GridCells::Line::*member,
                      const QColor &color);
    void resizeTable(int cols, int rows);
    // A key pressed in the in-cell editor.
    void editorKeyPressed(int key, Qt::KeyboardModifiers modifiers);

    // The first entry whose span (from its start to the next start) holds `pos`; `starts` has
    // one more element than there are entries.
    static int entryAt(const std::vector<int> &starts, int pos);
    // Geometry along one axis: the start of entry `index` (lines included).
    int colStart(int col) const;
    int rowStart(int row) const;
    int contentWidth() const { return colStart(ColCount()); }
    int contentHeight() const { return rowStart(RowCount()); }
    void applyScrollBarPolicies();
    void refreshLayout();
    void refreshScrollBars();
    void syncOffsets();
    void invalidate();
    void ensureVisible(int col, int row);
    bool selectCellInternal(int col, int row);
    void moveSelection(int col, int row);
    void paintCell(QPainter &painter, int col, int row, const QRect &rect) const;
    void paintArea(QPainter &painter, int firstCol, int lastCol, int firstRow, int lastRow,
                   const QRect &clip) const;
    // A column border under the pointer in the fixed rows, for resizing; -1 when none.
    int colBorderAt(const QPoint &point) const;
    int rowBorderAt(const QPoint &point) const;

    GridCells m_cells;
    mutable std::vector<int> m_colStarts;
    mutable std::vector<int> m_rowStarts;
    mutable bool m_startsValid = false;

    QColor m_defFixedColor;
    QColor m_defFixedForeColor;
    QColor m_defBackColor;
    QColor m_defForeColor;
    QColor m_selBackColor;
    QColor m_selForeColor;
    QColor m_focusBackColor;
    QColor m_focusForeColor;
    QColor m_lineColor{0x80, 0x80, 0x80};
    int m_lineWidth = 1;
    bool m_autoAdjust = false;
    bool m_canEdit = false;
    bool m_canResizeCols = false;
    bool m_canResizeRows = false;
    TKivEnterAction m_enterAction = TKivEnterAction::eaNone;
    GridScrollBars m_scrollBars = GridScrollBars::ssBoth;
    TKivScrollType m_scrollType = TKivScrollType::stGrid;
    TKivSelectMode m_selectMode = TKivSelectMode::smCell;
    bool m_hideSelection = true;
    GridBorder m_border = GridBorder::gbSingle;
    bool m_ctl3d = true;
    QPointer<QMenu> m_popupMenu;

    int m_updateCount = 0;
    int m_col = 1;
    int m_row = 1;
    int m_offsetX = 0; // pixels the non-fixed part is scrolled by
    int m_offsetY = 0;
    int m_lastLeftCol = -1;
    int m_lastTopRow = -1;

    int m_resizingCol = -1;
    int m_resizingRow = -1;
    int m_resizeOrigin = 0;
    bool m_selecting = false;

    GridCellEditor *m_editor;
    bool m_committing = false;
};

class TKivTableGrid : public TKivCustomTableGrid
{
    Q_OBJECT
public:
    explicit TKivTableGrid(QWidget *parent = nullptr)
        : TKivCustomTableGrid(parent)
    {}
};
