// Cascading MDI children as desktop programs do: each a large share of the frame's area, each
// one title bar lower and further right than the one before, starting again at the top left when
// the next one would leave the area.
#pragma once

#include <QRect>

class QMdiArea;

// The place of the child at `index` (0-based) in `area`, stepping by `step` pixels.
QRect cascadeSlot(const QRect &area, int index, int step);
// Places every child of `area` in its slot, in the order they were created.
void cascadeSubWindows(QMdiArea *area);
// Places the newest child of `area` in its slot.
void placeNewSubWindow(QMdiArea *area);
