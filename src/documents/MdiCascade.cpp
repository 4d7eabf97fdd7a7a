// Cascade slots of MDI children.
#include "MdiCascade.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace {
// Computes cascade positions and applies them to MDI children. Both public placing functions go
// through place(), which asks cascadeSlot() for a rectangle from the child's index in creation
// order.
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 240;

int titleBarHeight(QMdiSubWindow *window)
{
    return std::max(8, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
}

void place(QMdiArea *area, QMdiSubWindow *window, int index)
{
    // A maximized or minimized child has to return to normal before it takes the slot's geometry.
    window->showNormal();
    window->setGeometry(cascadeSlot(area->viewport()->rect(), index, titleBarHeight(window)));
}
} // namespace

QRect cascadeSlot(const QRect &area, int index, int step)
{
    const int width = std::min(area.width(), std::max(kMinWidth, area.width() * 3 / 4));
    const int height = std::min(area.height(), std::max(kMinHeight, area.height() * 3 / 4));
    step = std::max(1, step);
    // For an area of 1000 by 800 and a step of 30, children are 750 by 600 and min(8, 6) + 1 = 7
    // places fit, so index 7 starts again at the top left.
    const int places
        = std::max(1, std::min((area.width() - width) / step, (area.height() - height) / step) + 1);
    const int offset = (std::max(0, index) % places) * step;
    return {area.left() + offset, area.top() + offset, std::max(1, width), std::max(1, height)};
}

void cascadeSubWindows(QMdiArea *area)
{
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < windows.size(); ++i)
        place(area, windows[i], i);
}

void placeNewSubWindow(QMdiArea *area)
{
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty())
        place(area, windows.last(), int(windows.size()) - 1);
}
