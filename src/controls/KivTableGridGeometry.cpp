// The table grid's geometry: where columns and rows start, scrolling, hit testing.
#include "KivTableGrid.h"

#include <QScrollBar>
#include <algorithm>

int TKivCustomTableGrid::entryAt(const std::vector<int> &starts, int pos)
{
    const auto it = std::upper_bound(starts.begin(), starts.end(), pos);
    return int(it - starts.begin()) - 1;
}

int TKivCustomTableGrid::colStart(int col) const
{
    if (!m_startsValid) {
        auto fill = [this](std::vector<int> &starts, const std::vector<int> &sizes) {
            starts.resize(sizes.size() + 1);
            starts[0] = 0;
            for (size_t i = 0; i < sizes.size(); ++i)
                starts[i + 1] = starts[i] + sizes[i] + m_lineWidth;
        };
        fill(m_colStarts, m_cells.colWidths());
        fill(m_rowStarts, m_cells.rowHeights());
        m_startsValid = true;
    }
    return m_colStarts[size_t(col)];
}

int TKivCustomTableGrid::rowStart(int row) const
{
    colStart(0); // brings both tables up to date
    return m_rowStarts[size_t(row)];
}

QSize TKivCustomTableGrid::sizeHint() const
{
    const int frame = 2 * frameWidth();
    if (m_autoAdjust)
        return QSize(contentWidth() + frame, contentHeight() + frame);
    return QSize(qMin(contentWidth(), 480) + frame, qMin(contentHeight(), 320) + frame);
}

QSize TKivCustomTableGrid::minimumSizeHint() const
{
    if (m_autoAdjust)
        return sizeHint();
    return QSize(40, 40);
}

void TKivCustomTableGrid::refreshLayout()
{
    if (m_autoAdjust) {
        const int frame = 2 * frameWidth();
        setFixedSize(contentWidth() + frame, contentHeight() + frame);
    }
    updateGeometry();
    refreshScrollBars();
    syncOffsets();
    if (m_editor->field())
        m_editor->place(CellRect(m_editor->col(), m_editor->row()));
}

void TKivCustomTableGrid::refreshScrollBars()
{
    auto setup = [this](QScrollBar *bar, int count, int fixed, int view, auto start) {
        const int body = view - start(fixed);
        const int bodyContent = start(count) - start(fixed);
        if (m_scrollType == TKivScrollType::stTable) {
            bar->setRange(0, qMax(0, bodyContent - body));
            bar->setPageStep(qMax(1, body));
            bar->setSingleStep(20);
            return;
        }
        // By cells: the last top index is the first one from which the rest fits.
        const int entries = count - fixed;
        int last = 0;
        while (last < entries - 1 && start(count) - start(fixed + last) > body)
            ++last;
        int visible = 0;
        while (fixed + last + visible < count
               && start(fixed + last + visible + 1) - start(fixed + last) <= qMax(body, 1))
            ++visible;
        bar->setRange(0, last);
        bar->setPageStep(qMax(1, visible));
        bar->setSingleStep(1);
    };
    setup(horizontalScrollBar(), ColCount(), FixedColCount(), viewport()->width(),
          [this](int i) { return colStart(i); });
    setup(verticalScrollBar(), RowCount(), FixedRowCount(), viewport()->height(),
          [this](int i) { return rowStart(i); });
}

void TKivCustomTableGrid::syncOffsets()
{
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    if (m_scrollType == TKivScrollType::stTable) {
        m_offsetX = h;
        m_offsetY = v;
    } else {
        m_offsetX = colStart(qMin(FixedColCount() + h, ColCount())) - colStart(FixedColCount());
        m_offsetY = rowStart(qMin(FixedRowCount() + v, RowCount())) - rowStart(FixedRowCount());
    }
    const int left = LeftCol(), top = TopRow();
    if (left != m_lastLeftCol || top != m_lastTopRow) {
        const bool first = m_lastLeftCol < 0;
        m_lastLeftCol = left;
        m_lastTopRow = top;
        if (!first)
            emit OnTopLeftChanged();
    }
}

int TKivCustomTableGrid::LeftCol() const
{
    colStart(0);
    const int at = entryAt(m_colStarts, colStart(FixedColCount()) + m_offsetX);
    return qBound(FixedColCount(), at, ColCount() - 1);
}

int TKivCustomTableGrid::TopRow() const
{
    colStart(0);
    const int at = entryAt(m_rowStarts, rowStart(FixedRowCount()) + m_offsetY);
    return qBound(FixedRowCount(), at, RowCount() - 1);
}

QRect TKivCustomTableGrid::CellRect(int col, int row) const
{
    const int x = colStart(col) - (col < FixedColCount() ? 0 : m_offsetX);
    const int y = rowStart(row) - (row < FixedRowCount() ? 0 : m_offsetY);
    return QRect(x, y, m_cells.colWidths()[size_t(col)], m_cells.rowHeights()[size_t(row)]);
}

bool TKivCustomTableGrid::CellAt(const QPoint &point, int *col, int *row) const
{
    colStart(0);
    const int fixedWidth = colStart(FixedColCount()), fixedHeight = rowStart(FixedRowCount());
    const int x = point.x() < fixedWidth ? point.x() : point.x() + m_offsetX;
    const int y = point.y() < fixedHeight ? point.y() : point.y() + m_offsetY;
    if (point.x() < 0 || point.y() < 0 || x >= contentWidth() || y >= contentHeight())
        return false;
    *col = entryAt(m_colStarts, x);
    *row = entryAt(m_rowStarts, y);
    return *col >= 0 && *row >= 0;
}

void TKivCustomTableGrid::ensureVisible(int col, int row)
{
    auto reveal = [this](QScrollBar *bar, int index, int fixed, int view, int offset, auto start) {
        if (index < fixed)
            return;
        const int body = view - start(fixed);
        const int top = start(index) - start(fixed);
        const int bottom = start(index + 1) - start(fixed);
        int target = offset;
        if (top < offset)
            target = top;
        else if (bottom > offset + body)
            target = qMin(top, bottom - body);
        if (target == offset)
            return;
        if (m_scrollType == TKivScrollType::stTable) {
            bar->setValue(target);
            return;
        }
        int k = 0;
        while (fixed + k < index && start(fixed + k) - start(fixed) < target)
            ++k;
        bar->setValue(k);
    };
    if (m_selectMode != TKivSelectMode::smRow)
        reveal(horizontalScrollBar(), col, FixedColCount(), viewport()->width(), m_offsetX,
               [this](int i) { return colStart(i); });
    reveal(verticalScrollBar(), row, FixedRowCount(), viewport()->height(), m_offsetY,
           [this](int i) { return rowStart(i); });
}

void TKivCustomTableGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    refreshScrollBars();
    syncOffsets();
    emit OnResize();
}

void TKivCustomTableGrid::scrollContentsBy(int, int)
{
    syncOffsets();
    if (m_editor->field())
        m_editor->place(CellRect(m_editor->col(), m_editor->row()));
    invalidate();
}

// ---- borders under the pointer

int TKivCustomTableGrid::colBorderAt(const QPoint &point) const
{
    if (!m_canResizeCols || point.y() >= rowStart(FixedRowCount()))
        return -1;
    for (int c = 0; c < ColCount(); ++c) {
        const QRect r = CellRect(c, 0);
        if (c >= FixedColCount() && r.right() < colStart(FixedColCount()))
            continue;
        if (qAbs(point.x() - (r.right() + 1)) <= 2)
            return c;
    }
    return -1;
}

int TKivCustomTableGrid::rowBorderAt(const QPoint &point) const
{
    if (!m_canResizeRows || point.x() >= colStart(FixedColCount()))
        return -1;
    for (int r = 0; r < RowCount(); ++r) {
        const QRect rect = CellRect(0, r);
        if (r >= FixedRowCount() && rect.bottom() < rowStart(FixedRowCount()))
            continue;
        if (qAbs(point.y() - (rect.bottom() + 1)) <= 2)
            return r;
    }
    return -1;
}
