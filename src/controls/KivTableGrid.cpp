// The table grid: cells, looks, selection, painting, keyboard, mouse and in-cell editing (its
// geometry is in KivTableGridGeometry.cpp).
#include "KivTableGrid.h"

#include "KivAccessible.h"
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

// Brackets a changing operation like BeginUpdate/EndUpdate.
class TKivCustomTableGrid::UpdateGuard
{
public:
    explicit UpdateGuard(TKivCustomTableGrid *grid)
        : m_grid(grid)
    {
        // The destructor makes the matching EndUpdate call, so an early return or an exception in
        // the guarded scope still leaves the update count balanced.
        grid->BeginUpdate();
    }
    ~UpdateGuard() { m_grid->EndUpdate(); }
    // A copied guard would call EndUpdate a second time for a single BeginUpdate.
    UpdateGuard(const UpdateGuard &) = delete;
    UpdateGuard &operator=(const UpdateGuard &) = delete;

private:
    TKivCustomTableGrid *m_grid;
};

namespace {

// Callers list the colours from the most specific to the default. An unset colour is an invalid
// QColor and is passed over; if none is valid the result is invalid too.
QColor firstValid(std::initializer_list<QColor> colors)
{
    for (const QColor &c : colors)
        if (c.isValid())
            return c;
    return QColor();
}

} // namespace

TKivCustomTableGrid::TKivCustomTableGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_cells(5, 5, 64, 24)
    , m_editor(new GridCellEditor(viewport()))
{
    KivAccessible::install();
    const QPalette pal = QApplication::palette();
    m_defFixedColor = pal.color(QPalette::Button);
    m_defFixedForeColor = pal.color(QPalette::ButtonText);
    m_defBackColor = pal.color(QPalette::Base);
    m_defForeColor = pal.color(QPalette::Text);
    m_selBackColor = pal.color(QPalette::Highlight);
    m_selForeColor = pal.color(QPalette::HighlightedText);
    m_focusBackColor = pal.color(QPalette::Highlight);
    m_focusForeColor = pal.color(QPalette::HighlightedText);

    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers mouse moves while no button is held, which mouseMoveEvent needs to show
    // the resize cursors over the borders.
    viewport()->setMouseTracking(true);
    // paintEvent fills the whole viewport with m_defBackColor first, so Qt's own background fill
    // would only be painted over.
    viewport()->setAutoFillBackground(false);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    connect(m_editor, &GridCellEditor::keyPressed, this, &TKivCustomTableGrid::editorKeyPressed);
    // An editor that loses the focus keeps what was typed. When HideEditor itself causes the loss,
    // its m_committing test turns this call into a no-op.
    connect(m_editor, &GridCellEditor::focusLost, this, [this] { HideEditor(true); });
    applyScrollBarPolicies();
    refreshLayout();
}

TKivCustomTableGrid::~TKivCustomTableGrid() = default;

// Runs one change to a cell inside an update bracket. The indexes are checked before the guard
// exists, so a bad index that raises an error causes no layout or repaint.
template <typename F> void TKivCustomTableGrid::changeCells(int col, int row, F change)
{
    m_cells.checkIndexes(col, row);
    const UpdateGuard guard(this);
    change();
}

// ---- update bracketing

void TKivCustomTableGrid::BeginUpdate()
{
    ++m_updateCount;
}

void TKivCustomTableGrid::EndUpdate()
{
    // An EndUpdate without an open BeginUpdate stops here, before the count could drop below zero
    // and upset later brackets.
    if (!KIV_SOFT_ASSERT(m_updateCount > 0))
        return;
    // Brackets nest, and only the outermost one acts. After two BeginUpdate calls the count is 2;
    // the first EndUpdate makes it 1 and returns, the second makes it 0 and goes on to the layout
    // and repaint.
    if (--m_updateCount > 0)
        return;
    refreshLayout();
    if (isVisible())
        viewport()->update();
}

void TKivCustomTableGrid::invalidate()
{
    // Inside a bracket nothing is requested, because the closing EndUpdate repaints anyway.
    if (m_updateCount == 0)
        viewport()->update();
}

// ---- cells

void TKivCustomTableGrid::SetCellText(int col, int row, const QString &text)
{
    changeCells(col, row, [&] { m_cells.setText(col, row, text); });
}

QString TKivCustomTableGrid::GetCellText(int col, int row) const
{
    return m_cells.text(col, row);
}

void TKivCustomTableGrid::SetCellObject(int col, int row, void *object)
{
    changeCells(col, row, [&] { m_cells.setObject(col, row, object); });
}

void *TKivCustomTableGrid::GetCellObject(int col, int row) const
{
    return m_cells.object(col, row);
}

// The grid's default colours remove a cell's or a line's own.
void TKivCustomTableGrid::SetCellBackColor(int col, int row, const QColor &color)
{
    // The invalid colour stored here makes paintCell fall through to the row's, then the column's,
    // then the grid's colour. A cell set to the default in a coloured row therefore shows the
    // row's colour.
    const QColor own = color == m_defBackColor ? QColor() : color;
    changeCells(col, row, [&] { m_cells.setBackColor(col, row, own); });
}

void TKivCustomTableGrid::SetCellFontColor(int col, int row, const QColor &color)
{
    const QColor own = color == m_defForeColor ? QColor() : color;
    changeCells(col, row, [&] { m_cells.setFontColor(col, row, own); });
}

void TKivCustomTableGrid::SetCellFontStyle(int col, int row, int style)
{
    changeCells(col, row, [&] { m_cells.setFontStyle(col, row, style); });
}

void TKivCustomTableGrid::setLineColor(GridCells::Axis axis, int index,
                                       QColor GridCells::Line::*member, const QColor &color)
{
    // The member pointer says whether the background or the text colour is set, and so also which
    // grid default counts as having no own colour. The index is checked before the bracket opens.
    if (axis == GridCells::Axis::Column)
        m_cells.requireCol(index);
    else
        m_cells.requireRow(index);
    const UpdateGuard guard(this);
    const QColor &defaultColor = member == &GridCells::Line::back ? m_defBackColor : m_defForeColor;
    m_cells.setLineColor(axis, index, member, color == defaultColor ? QColor() : color);
}

void TKivCustomTableGrid::SetRowBackColor(int row, const QColor &color)
{
    setLineColor(GridCells::Axis::Row, row, &GridCells::Line::back, color);
}

void TKivCustomTableGrid::SetRowFontColor(int row, const QColor &color)
{
    setLineColor(GridCells::Axis::Row, row, &GridCells::Line::fore, color);
}

void TKivCustomTableGrid::SetColBackColor(int col, const QColor &color)
{
    setLineColor(GridCells::Axis::Column, col, &GridCells::Line::back, color);
}

void TKivCustomTableGrid::SetColFontColor(int col, const QColor &color)
{
    setLineColor(GridCells::Axis::Column, col, &GridCells::Line::fore, color);
}

void TKivCustomTableGrid::ClearCells(bool wholeRows)
{
    const UpdateGuard guard(this);
    // The typed text is dropped, since committing it would only write into a table that is about
    // to be cleared.
    HideEditor(false);
    m_cells.clearCells(wholeRows);
}

// ---- columns and rows

int TKivCustomTableGrid::GetColWidth(int col) const
{
    return m_cells.colWidth(col);
}

void TKivCustomTableGrid::SetColWidth(int col, int width)
{
    m_cells.checkCol(col);
    setLineSize(GridCells::Axis::Column, col, width);
}

void TKivCustomTableGrid::setLineSize(GridCells::Axis axis, int index, int size)
{
    // A resize drag calls this on every mouse move. Leaving early when the size is unchanged
    // avoids closing the editor and laying out the grid again for nothing.
    if (m_cells.hasSize(axis, index, size))
        return;
    const UpdateGuard guard(this);
    HideEditor(true);
    m_cells.setSize(axis, index, size);
    // The cached start positions must be marked stale before the function ends, because the
    // guard's destructor then calls refreshLayout.
    m_startsValid = false;
}

int TKivCustomTableGrid::GetRowHeight(int row) const
{
    return m_cells.rowHeight(row);
}

void TKivCustomTableGrid::SetRowHeight(int row, int height)
{
    m_cells.checkRow(row);
    setLineSize(GridCells::Axis::Row, row, height);
}

void TKivCustomTableGrid::SetColAlignment(int col, Qt::Alignment alignment)
{
    const UpdateGuard guard(this);
    m_cells.setColAlignment(col, alignment);
}

Qt::Alignment TKivCustomTableGrid::GetColAlignment(int col) const
{
    return m_cells.colAlignment(col);
}

void TKivCustomTableGrid::SetColAttribute(int col, ColumnAttribute attr)
{
    m_cells.requireCol(col);
    const UpdateGuard guard(this);
    // The editor is told whether the column is numeric only when it opens, so an open one is
    // committed before the attribute changes.
    HideEditor(true);
    m_cells.setColAttribute(col, attr);
}

ColumnAttribute TKivCustomTableGrid::GetColAttribute(int col) const
{
    return m_cells.colAttribute(col);
}

// Expects the fixed counts to be set already, as the selection is bounded by them. The fixed-count
// setters call it with unchanged sizes just to renew the start positions and the selection.
void TKivCustomTableGrid::resizeTable(int cols, int rows)
{
    m_cells.resize(cols, rows);
    m_startsValid = false;
    // The selection is pulled back inside the table.
    const int fixedCols = FixedColCount(), fixedRows = FixedRowCount();
    // With one fixed column and m_col at 4, shrinking to 3 columns bounds m_col to 1..2 and gives
    // 2. The inner qMax keeps the upper bound from falling below the lower one, which qBound
    // requires.
    m_col = qBound(fixedCols, m_col, qMax(fixedCols, cols - 1));
    m_row = qBound(fixedRows, m_row, qMax(fixedRows, rows - 1));
}

void TKivCustomTableGrid::SetColCount(int count)
{
    if (count < 1)
        return;
    // At least one column must stay unfixed. A visible grid refuses a smaller count with an error,
    // while a hidden one gives up fixed columns instead: with 3 fixed, a count of 2 leaves 1
    // fixed.
    if (count <= FixedColCount()) {
        if (isVisible())
            throw EKivGridError(
                QStringLiteral("設定可能な最小列数は固定列+1(%1)です\r\n%2が指定されました")
                    .arg(FixedColCount() + 1)
                    .arg(count));
        m_cells.setFixedColCount(count - 1);
    }
    if (count == ColCount())
        return;
    const UpdateGuard guard(this);
    // The editor is committed while its cell still exists; after the resize its column might be
    // gone and the text with it.
    HideEditor(true);
    resizeTable(count, RowCount());
}

void TKivCustomTableGrid::SetRowCount(int count)
{
    if (count < 1)
        return;
    // The same rule as for columns: an error when visible, fewer fixed rows when not.
    if (count <= FixedRowCount()) {
        if (isVisible())
            throw EKivGridError(
                QStringLiteral("設定可能な最小行数は固定行+1(%1)です\r\n%2が指定されました")
                    .arg(FixedRowCount() + 1)
                    .arg(count));
        m_cells.setFixedRowCount(count - 1);
    }
    if (count == RowCount())
        return;
    const UpdateGuard guard(this);
    HideEditor(true);
    resizeTable(ColCount(), count);
}

void TKivCustomTableGrid::SetFixedColCount(int count)
{
    // The highest value allowed leaves one scrolling column, so asking for 9 fixed columns out of
    // 5 gives 4.
    count = qBound(0, count, ColCount() - 1);
    if (count == FixedColCount())
        return;
    const UpdateGuard guard(this);
    HideEditor(true);
    m_cells.setFixedColCount(count);
    resizeTable(ColCount(), RowCount());
}

void TKivCustomTableGrid::SetFixedRowCount(int count)
{
    count = qBound(0, count, RowCount() - 1);
    if (count == FixedRowCount())
        return;
    const UpdateGuard guard(this);
    HideEditor(true);
    m_cells.setFixedRowCount(count);
    // The table keeps its size here; the call moves a selection that now lies in a fixed row down
    // to the first free one.
    resizeTable(ColCount(), RowCount());
}

void TKivCustomTableGrid::SetDefColWidth(int width)
{
    const UpdateGuard guard(this);
    HideEditor(true);
    m_cells.setDefColWidth(width);
    m_startsValid = false;
}

void TKivCustomTableGrid::SetDefRowHeight(int height)
{
    const UpdateGuard guard(this);
    HideEditor(true);
    m_cells.setDefRowHeight(height);
    m_startsValid = false;
}

// ---- looks

#define KIV_GRID_COLOR_SETTER(Name, member)                                                        \
    void TKivCustomTableGrid::Set##Name(const QColor &color)                                       \
    {                                                                                              \
        const UpdateGuard guard(this);                                                             \
        member = color;                                                                            \
    }
// Each line expands to a setter that assigns inside an update bracket, so several colours set
// between BeginUpdate and EndUpdate cost one repaint. Cells and lines without a colour of their
// own follow a changed default.
KIV_GRID_COLOR_SETTER(DefFixedColor, m_defFixedColor)
KIV_GRID_COLOR_SETTER(DefFixedForeColor, m_defFixedForeColor)
KIV_GRID_COLOR_SETTER(DefBackColor, m_defBackColor)
KIV_GRID_COLOR_SETTER(DefForeColor, m_defForeColor)
KIV_GRID_COLOR_SETTER(SelBackColor, m_selBackColor)
KIV_GRID_COLOR_SETTER(SelForeColor, m_selForeColor)
KIV_GRID_COLOR_SETTER(FocusBackColor, m_focusBackColor)
KIV_GRID_COLOR_SETTER(FocusForeColor, m_focusForeColor)
KIV_GRID_COLOR_SETTER(LineColor, m_lineColor)
#undef KIV_GRID_COLOR_SETTER

void TKivCustomTableGrid::SetLineWidth(int width)
{
    // Negative widths become 0, which paintCell takes as no grid lines at all.
    width = qMax(0, width);
    if (width == m_lineWidth)
        return;
    const UpdateGuard guard(this);
    m_lineWidth = width;
    m_startsValid = false;
}

void TKivCustomTableGrid::SetAutoAdjust(bool on)
{
    if (on == m_autoAdjust)
        return;
    const UpdateGuard guard(this);
    m_autoAdjust = on;
    // Switching off restores Qt's unrestricted minimum and maximum sizes, so layouts and the user
    // can size the widget again.
    if (!on) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    applyScrollBarPolicies();
}

void TKivCustomTableGrid::SetCanEdit(bool on)
{
    // Together with the opposite test in SetSelectMode this keeps editing and row selection from
    // being switched on at the same time. To change from one to the other, the caller must switch
    // the first off beforehand.
    if (on && m_selectMode == TKivSelectMode::smRow)
        throw EKivGridError(
            QStringLiteral("SelectionModeが行の場合にはエディタの使用はできません"));
    if (!on)
        HideEditor(true);
    m_canEdit = on;
}

void TKivCustomTableGrid::SetScrollBars(GridScrollBars bars)
{
    // While auto adjust is on, both bars are held off and the request is dropped, not remembered
    // for later.
    if (m_autoAdjust)
        return;
    const UpdateGuard guard(this);
    m_scrollBars = bars;
    applyScrollBarPolicies();
}

void TKivCustomTableGrid::SetScrollType(TKivScrollType type)
{
    if (type == m_scrollType)
        return;
    const UpdateGuard guard(this);
    m_scrollType = type;
    // The scroll types measure the bars in different units, as the page calculation in
    // keyPressEvent shows, so an old position would mean something else after the change.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void TKivCustomTableGrid::SetSelectMode(TKivSelectMode mode)
{
    // Row selection leaves no single cell to edit.
    if (mode == TKivSelectMode::smRow && m_canEdit)
        throw EKivGridError(
            QStringLiteral("SelectionModeが行の場合にはエディタの使用はできません"));
    const UpdateGuard guard(this);
    m_selectMode = mode;
}

void TKivCustomTableGrid::SetHideSelection(bool hide)
{
    const UpdateGuard guard(this);
    m_hideSelection = hide;
}

void TKivCustomTableGrid::SetBorderStyle(GridBorder border)
{
    const UpdateGuard guard(this);
    m_border = border;
    if (border == GridBorder::gbNone)
        setFrameStyle(QFrame::NoFrame);
    else if (m_ctl3d)
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    else {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        // The qualified call sets the width of the widget's outer frame, whereas this class's own
        // SetLineWidth sets the lines between the cells.
        QAbstractScrollArea::setLineWidth(1);
    }
}

void TKivCustomTableGrid::SetCtl3D(bool on)
{
    m_ctl3d = on;
    // The flag matters only when the border is chosen, so the present border is applied again.
    // With gbNone the grid stays frameless either way.
    SetBorderStyle(m_border);
}

void TKivCustomTableGrid::applyScrollBarPolicies()
{
    const bool horizontal = !m_autoAdjust
                            && (m_scrollBars == GridScrollBars::ssHorizontal
                                || m_scrollBars == GridScrollBars::ssBoth);
    const bool vertical
        = !m_autoAdjust
          && (m_scrollBars == GridScrollBars::ssVertical || m_scrollBars == GridScrollBars::ssBoth);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// ---- selection

int TKivCustomTableGrid::GetSelected(int which) const
{
    // 0 asks for the column and 1 for the row; other values give -1.
    switch (which) {
    case 0: return m_col;
    case 1: return m_row;
    default: return -1;
    }
}

// The selection changes made by keyboard, mouse and SelectCell all end here. It returns false only
// when a handler vetoes the move; callers must already have kept the target out of the fixed
// cells.
bool TKivCustomTableGrid::selectCellInternal(int col, int row)
{
    // Selecting the current cell again only scrolls it into view, with no OnSelectCell and no
    // commit of an open editor.
    if (col == m_col && row == m_row) {
        ensureVisible(col, row);
        return true;
    }
    bool canSelect = true;
    // A handler can set canSelect to false, and then the selection and an open editor stay as they
    // are. The flag is read straight after the emit, so this needs a direct connection.
    emit OnSelectCell(col, row, canSelect);
    if (!canSelect)
        return false;
    // The editor is committed before m_col and m_row change, so handlers of OnChagedByEdit still
    // see the old selection.
    HideEditor(true);
    m_col = col;
    m_row = row;
    ensureVisible(col, row);
    invalidate();
    // A screen reader reads the cell (or row) the selection moved to.
    if (KivAccessible::listening()) {
        QAccessibleEvent moved(this, QAccessible::Focus);
        // Accessible children are numbered row by row: with 5 columns, the cell in row 2, column 3
        // is child 13.
        moved.setChild(row * ColCount() + col);
        KivAccessible::tell(&moved);
    }
    return true;
}

void TKivCustomTableGrid::SelectCell(int col, int row)
{
    m_cells.checkIndexes(col, row);
    // A negative index that gets past the check stands for the current position, so SelectCell(-1,
    // 7) with m_col at 2 goes to column 2, row 7.
    if (col < 0)
        col = m_col;
    if (row < 0)
        row = m_row;
    if (col < FixedColCount() || row < FixedRowCount())
        return;
    const UpdateGuard guard(this);
    selectCellInternal(col, row);
}

void TKivCustomTableGrid::moveSelection(int col, int row)
{
    // Out-of-range targets are pulled to the nearest free cell, which lets the key handlers pass
    // plain sums: row 8 plus a page of 10 in a 12-row table gives row 11. Without a free cell the
    // bounds would cross, hence the early return.
    if (ColCount() <= FixedColCount() || RowCount() <= FixedRowCount())
        return;
    col = qBound(FixedColCount(), col, ColCount() - 1);
    row = qBound(FixedRowCount(), row, RowCount() - 1);
    selectCellInternal(col, row);
}

// ---- painting

void TKivCustomTableGrid::paintCell(QPainter &painter, int col, int row, const QRect &rect) const
{
    const bool fixed = col < FixedColCount() || row < FixedRowCount();
    const GridCells::Cell &c = m_cells.cell(col, row);
    const GridCells::Line &colLook = m_cells.colLook(col);
    const GridCells::Line &rowLook = m_cells.rowLook(row);
    const bool inSelection
        = m_selectMode == TKivSelectMode::smRow ? row == m_row : (col == m_col && row == m_row);
    // Fixed cells never look selected, and neither does the cell being edited. With HideSelection
    // the highlight also goes while the grid lacks the focus.
    const bool selected
        = !fixed && m_selectMode != TKivSelectMode::smNone && inSelection
          && (hasFocus() || !m_hideSelection)
          && !(m_editor->field() && col == m_editor->col() && row == m_editor->row());
    // A cell's own colour wins over its row's, the row's over its column's, and the grid default
    // comes last. The selection and disabled colours below override this result.
    QColor back = firstValid(
        {c.back, rowLook.back, colLook.back, fixed ? m_defFixedColor : m_defBackColor});
    QColor fore = firstValid(
        {c.fore, rowLook.fore, colLook.fore, fixed ? m_defFixedForeColor : m_defForeColor});
    if (selected) {
        back = hasFocus() ? m_focusBackColor : m_selBackColor;
        fore = hasFocus() ? m_focusForeColor : m_selForeColor;
    }
    if (!isEnabled()) {
        // A disabled grid keeps its selection visible, without the highlight's strength.
        if (selected)
            back = palette().color(QPalette::Disabled, QPalette::Window).darker(108);
        fore = palette().color(QPalette::Disabled, QPalette::Text);
    }
    painter.fillRect(rect, back);
    // Light lines at the top and left and darker ones at the bottom and right make fixed cells
    // look raised. Cells of 2 pixels or less have no room for that.
    if (fixed && rect.width() > 2 && rect.height() > 2) {
        const QRect &r = rect;
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    if (!c.text.isEmpty()) {
        QFont font = this->font();
        // The style is a set of bits, so 5 (1 + 4) means bold and underlined. A negative value
        // keeps the grid's own font unchanged.
        if (c.fontStyle >= 0) {
            font.setBold(c.fontStyle & 1);
            font.setItalic(c.fontStyle & 2);
            font.setUnderline(c.fontStyle & 4);
            font.setStrikeOut(c.fontStyle & 8);
        }
        // A numeric column is drawn right-aligned whatever alignment was set for it.
        const Qt::Alignment align
            = (colLook.attr == ColumnAttribute::caNumber ? Qt::AlignRight : colLook.align)
              | Qt::AlignVCenter;
        painter.save();
        // Intersecting keeps the clip set by paintArea. Replacing it would let the text of a
        // half-scrolled cell run over the fixed rows and columns.
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.setFont(font);
        painter.setPen(fore);
        painter.drawText(rect.adjusted(3, 0, -3, 0), int(align) | Qt::TextSingleLine, c.text);
        painter.restore();
    }
    // Grid lines lie outside the cell's rectangle. A cell at x 0 and 64 wide has right() 63, so
    // its line starts at 64; the extra m_lineWidth in length fills the corner where both lines
    // meet.
    if (m_lineWidth > 0) {
        painter.fillRect(
            QRect(rect.right() + 1, rect.top(), m_lineWidth, rect.height() + m_lineWidth),
            m_lineColor);
        painter.fillRect(
            QRect(rect.left(), rect.bottom() + 1, rect.width() + m_lineWidth, m_lineWidth),
            m_lineColor);
    }
}

void TKivCustomTableGrid::paintArea(QPainter &painter, int firstCol, int lastCol, int firstRow,
                                    int lastRow, const QRect &clip) const
{
    // With no fixed columns or rows the last index passed is -1, and the area is skipped here.
    if (firstCol > lastCol || firstRow > lastRow || clip.isEmpty())
        return;
    painter.save();
    painter.setClipRect(clip);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c)
            paintCell(painter, c, r, CellRect(c, r));
    painter.restore();
}

void TKivCustomTableGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QRect view = viewport()->rect();
    painter.fillRect(view, m_defBackColor);
    colStart(0);
    const int fixedWidth = colStart(FixedColCount()), fixedHeight = rowStart(FixedRowCount());
    // The non-fixed entries in view.
    const int firstCol = LeftCol();
    // Adding the scroll offset turns the viewport's right edge into a position in the whole table.
    // The qMin holds when the table ends before the viewport does.
    const int lastCol = qMin(ColCount() - 1, entryAt(m_colStarts, view.width() + m_offsetX));
    const int firstRow = TopRow();
    const int lastRow = qMin(RowCount() - 1, entryAt(m_rowStarts, view.height() + m_offsetY));
    const QRect body(fixedWidth, fixedHeight, view.width() - fixedWidth,
                     view.height() - fixedHeight);
    // The four areas have clips that do not overlap: the scrolling body, the fixed rows, the fixed
    // columns and their corner. Half-scrolled cells are thus cut off at the fixed ones instead of
    // covering them.
    paintArea(painter, firstCol, lastCol, firstRow, lastRow, body);
    paintArea(painter, firstCol, lastCol, 0, FixedRowCount() - 1,
              QRect(fixedWidth, 0, view.width() - fixedWidth, fixedHeight));
    paintArea(painter, 0, FixedColCount() - 1, firstRow, lastRow,
              QRect(0, fixedHeight, fixedWidth, view.height() - fixedHeight));
    paintArea(painter, 0, FixedColCount() - 1, 0, FixedRowCount() - 1,
              QRect(0, 0, fixedWidth, fixedHeight));

    if (hasFocus() && m_selectMode != TKivSelectMode::smNone && !m_editor->field()
        && m_col < ColCount() && m_row < RowCount()) {
        QRect focus = CellRect(m_col, m_row);
        if (m_selectMode == TKivSelectMode::smRow) {
            // In row mode the focus frame spans all free columns but never starts under the fixed
            // ones. Its right end leaves out the grid line after the last column.
            focus.setLeft(qMax(fixedWidth, colStart(FixedColCount()) - m_offsetX));
            focus.setRight(colStart(ColCount()) - m_offsetX - m_lineWidth - 1);
        }
        painter.setClipRect(body);
        QPen pen(m_focusForeColor, 1);
        pen.setDashPattern({1, 1});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height,
        // so -2 on the far sides leaves the same one-pixel inset as +1 on the near sides.
        painter.drawRect(focus.adjusted(1, 1, -2, -2));
    }
}

// ---- keyboard

void TKivCustomTableGrid::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // With stTable the page step is in pixels and is divided by the default row pitch: 240 with
    // rows of 24 and lines of 1 gives 9 rows. Otherwise it already counts rows. The result is at
    // least 1, so the page keys always try to move.
    const int page = qMax(1, verticalScrollBar()->pageStep()
                                 / (m_scrollType == TKivScrollType::stTable
                                        ? qMax(1, DefRowHeight() + m_lineWidth)
                                        : 1));
    switch (event->key()) {
    case Qt::Key_Up: moveSelection(m_col, m_row - 1); return;
    case Qt::Key_Down: moveSelection(m_col, m_row + 1); return;
    case Qt::Key_PageUp: moveSelection(m_col, m_row - page); return;
    case Qt::Key_PageDown: moveSelection(m_col, m_row + page); return;
    case Qt::Key_Left:
        // A selected row has no current cell to move sideways, so the arrow scrolls the view
        // instead.
        if (m_selectMode == TKivSelectMode::smRow)
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else
            moveSelection(m_col - 1, m_row);
        return;
    case Qt::Key_Right:
        if (m_selectMode == TKivSelectMode::smRow)
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else
            moveSelection(m_col + 1, m_row);
        return;
    case Qt::Key_Home:
        if (ctrl || m_selectMode == TKivSelectMode::smRow)
            moveSelection(FixedColCount(), FixedRowCount());
        else
            moveSelection(FixedColCount(), m_row);
        return;
    case Qt::Key_End:
        if (ctrl || m_selectMode == TKivSelectMode::smRow)
            moveSelection(ColCount() - 1, RowCount() - 1);
        else
            moveSelection(ColCount() - 1, m_row);
        return;
    case Qt::Key_F2:
        if (ShowEditor())
            return;
        // If no editor opens, the key goes on to the base class like one the grid does not use.
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        switch (m_enterAction) {
        case TKivEnterAction::eaMoveCol:
            // After the last column Enter goes to the first free column of the next row.
            if (m_col + 1 < ColCount())
                moveSelection(m_col + 1, m_row);
            else
                moveSelection(FixedColCount(), m_row + 1);
            return;
        case TKivEnterAction::eaMoveRow: moveSelection(m_col, m_row + 1); return;
        case TKivEnterAction::eaKillFocus: focusNextChild(); return;
        case TKivEnterAction::eaNone: break;
        }
        break;
    default: {
        const QString text = event->text();
        // ShowEditor stands last because it has an effect: it must run only for a printable
        // character typed without Ctrl.
        if (m_canEdit && !text.isEmpty() && text.at(0).isPrint() && !ctrl && ShowEditor()) {
            // The key that opened the editor is its first character.
            QKeyEvent again(event->type(), event->key(), event->modifiers(), text);
            QApplication::sendEvent(m_editor->field(), &again);
            return;
        }
    }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// ---- mouse

void TKivCustomTableGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        // Borders are tested before cells, so a press on one starts a resize and leaves the
        // selection alone.
        if ((m_resizingCol = colBorderAt(pos)) >= 0) {
            // The origin is the pointer position minus the present width. Pressing at x 130 on a
            // 64-wide column gives 66, and moving to 150 then gives a width of 84.
            m_resizeOrigin = pos.x() - m_cells.colWidths()[size_t(m_resizingCol)];
            return;
        }
        if ((m_resizingRow = rowBorderAt(pos)) >= 0) {
            m_resizeOrigin = pos.y() - m_cells.rowHeights()[size_t(m_resizingRow)];
            return;
        }
    }
    int col, row;
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        && CellAt(pos, &col, &row) && col >= FixedColCount() && row >= FixedRowCount()) {
        // In row mode the column stays as it was, so only the row follows the click.
        selectCellInternal(m_selectMode == TKivSelectMode::smRow ? m_col : col, row);
        m_selecting = event->button() == Qt::LeftButton;
    }
}

void TKivCustomTableGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_resizingCol >= 0) {
        // The width is held at 4 pixels or more, so a drag cannot shrink the column to nothing.
        SetColWidth(m_resizingCol, qMax(4, pos.x() - m_resizeOrigin));
        return;
    }
    if (m_resizingRow >= 0) {
        SetRowHeight(m_resizingRow, qMax(4, pos.y() - m_resizeOrigin));
        return;
    }
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        const QRect view = viewport()->rect();
        // The pointer is pulled back to the viewport's edge, so dragging outside still selects the
        // nearest cell there. If that is a fixed cell, moveSelection goes to the closest free one.
        const QPoint inside(qBound(view.left(), pos.x(), view.right()),
                            qBound(view.top(), pos.y(), view.bottom()));
        int col, row;
        if (CellAt(inside, &col, &row))
            moveSelection(m_selectMode == TKivSelectMode::smRow ? m_col : col, row);
        return;
    }
    if (colBorderAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (rowBorderAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
    else
        viewport()->unsetCursor();
}

void TKivCustomTableGrid::mouseReleaseEvent(QMouseEvent *)
{
    m_resizingCol = m_resizingRow = -1;
    m_selecting = false;
}

void TKivCustomTableGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    int col, row;
    if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint(), &col, &row))
        return;
    if (col < FixedColCount() || row < FixedRowCount())
        return;
    // The signal comes first and is sent even where editing is off. ShowEditor takes no position:
    // it works on the current selection, which the first press of the double click normally moved
    // here.
    emit OnDblClick();
    ShowEditor();
}

void TKivCustomTableGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_popupMenu)
        m_popupMenu->popup(event->globalPos());
    else
        event->ignore();
}

void TKivCustomTableGrid::focusInEvent(QFocusEvent *event)
{
    // The focus decides the highlight colours and the dotted frame, so gaining or losing it needs
    // a repaint.
    invalidate();
    QAbstractScrollArea::focusInEvent(event);
}

void TKivCustomTableGrid::focusOutEvent(QFocusEvent *event)
{
    invalidate();
    QAbstractScrollArea::focusOutEvent(event);
}

void TKivCustomTableGrid::changeEvent(QEvent *event)
{
    invalidate();
    QAbstractScrollArea::changeEvent(event);
}

// ---- in-cell editing

bool TKivCustomTableGrid::ShowEditor()
{
    // Opens only on a free cell in cell mode. An editor that is already open also gives false, so
    // callers can take true to mean that a new one has just appeared.
    if (!m_canEdit || m_selectMode != TKivSelectMode::smCell || m_editor->field() || !isEnabled()
        || m_col < FixedColCount() || m_row < FixedRowCount() || m_col >= ColCount()
        || m_row >= RowCount())
        return false;
    // Scrolling has to come before CellRect is read, or the editor would be placed where the cell
    // used to be.
    ensureVisible(m_col, m_row);
    m_editor->open(m_col, m_row, m_cells.cell(m_col, m_row).text,
                   m_cells.colLook(m_col).attr == ColumnAttribute::caNumber, font(),
                   CellRect(m_col, m_row));
    invalidate();
    return true;
}

void TKivCustomTableGrid::HideEditor(bool keep)
{
    // Closing the editor can make it report a lost focus, which calls this method again;
    // m_committing ends that inner call at once.
    if (!m_editor->field() || m_committing)
        return;
    m_committing = true;
    // The position is read before close, while the editor still belongs to its cell.
    const int col = m_editor->col(), row = m_editor->row();
    const GridCellEditor::Closed closed = m_editor->close();
    // The grid takes the focus back only if the editor had it, so a user who has moved on to
    // another widget is not pulled back.
    if (closed.hadFocus)
        setFocus(Qt::OtherFocusReason);
    m_committing = false;
    if (keep && col < ColCount() && row < RowCount()) {
        const QString oldText = m_cells.cell(col, row).text;
        // Unchanged text causes neither a write nor a signal. Otherwise the cell is written first,
        // so a handler that reads it finds the new text.
        if (closed.text != oldText) {
            SetCellText(col, row, closed.text);
            emit OnChagedByEdit(col, row, oldText, closed.text);
        }
    }
    invalidate();
}

void TKivCustomTableGrid::editorKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Escape discards the text, while other keys commit it. The editor is closed before the key is
    // replayed, so the grid handles the key with no edit in progress.
    HideEditor(key != Qt::Key_Escape);
    // Enter moves on only as EnterAction says; the other keys move the selection.
    if (key == Qt::Key_Escape || (enter && m_enterAction == TKivEnterAction::eaNone))
        return;
    // The key is replayed with its modifiers through the grid's own handler, so Enter and the
    // movement keys follow the same rules as without an editor.
    QKeyEvent again(QEvent::KeyPress, key, modifiers);
    keyPressEvent(&again);
}
