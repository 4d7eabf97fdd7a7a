// Command images painted at start-up: a sheet of paper, a folder, a disk, arrows, a magnifier,
// a printer and window layouts, in a small consistent palette.
#include "KivTEImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace KivTEImages {
namespace {

// Paints the icons as vector shapes on a grid of 16 by 16 units. image() answers from a cache, and
// on a miss has draw() paint the index at three scales by combining the small shape helpers. The
// helpers share one painter and leave its pen and brush changed, so each step sets what it needs,
// and later shapes cover earlier ones. applicationIcon() works apart from this, with its own sizes
// and no cache. Both build pixmaps, so they need a running GUI application.
const QColor kInk(0x33, 0x3a, 0x44);
const QColor kPaper(0xfb, 0xfb, 0xf7);
const QColor kBlue(0x2f, 0x6f, 0xc4);
const QColor kGreen(0x2e, 0x9a, 0x4d);
const QColor kYellow(0xf2, 0xc2, 0x4b);
const QColor kRed(0xc8, 0x3a, 0x3a);

void sheet(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    // The corner cut is 32% of the width: a sheet 11 wide from x = 2.5 loses 3.52, so its top edge
    // stops at 9.98.
    const qreal fold = r.width() * 0.32;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    // These two lines close the triangle of the folded corner, which the outline leaves open.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void lines(QPainter &p, const QRectF &r, int count)
{
    p.setPen(QPen(QColor(0x9a, 0xa4, 0xb0), 1));
    for (int i = 0; i < count; ++i) {
        // Lines sit at 38%, 54%, 70% and 86% of the height, the first one below the fold. A fifth
        // would be at 102%, outside the sheet.
        const qreal y = r.top() + r.height() * (0.38 + 0.16 * i);
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

// Inner parts are fractions of the rectangle, so the smaller disk of SaveAs keeps the same look.
void disk(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kBlue);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + 1, r.width() * 0.6, r.height() * 0.38));
    p.setBrush(QColor(0xd8, 0xdd, 0xe4));
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.bottom() - r.height() * 0.4, r.width() * 0.5,
                      r.height() * 0.4));
}

void arrow(QPainter &p, bool left, const QColor &c)
{
    QPainterPath path;
    // The two directions mirror each other about x = 8: each pair of x values adds up to 16, as
    // 12.5 and 3.5 do.
    path.moveTo(left ? 12.5 : 3.5, 12);
    path.cubicTo(left ? 13 : 3, 6, left ? 9 : 7, 4.5, left ? 5 : 11, 5);
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    // The curve is open, and a brush left from an earlier shape would fill the area between its
    // ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPolygonF head;
    if (left)
        head << QPointF(2, 5) << QPointF(6.5, 1.5) << QPointF(6.5, 8.5);
    else
        head << QPointF(14, 5) << QPointF(9.5, 1.5) << QPointF(9.5, 8.5);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(head);
}

void magnifier(QPainter &p, qreal dx)
{
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    // The handle starts about 4.24 units from the lens centre, inside the radius of 4.5, so the
    // lens drawn afterwards hides that end.
    p.drawLine(QPointF(9.5 + dx, 9.5), QPointF(14 + dx, 14));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(0xcf, 0xe4, 0xfa));
    p.drawEllipse(QPointF(6.5 + dx, 6.5), 4.5, 4.5);
}

void triangle(QPainter &p, bool right)
{
    QPolygonF t;
    if (right)
        t << QPointF(11, 9) << QPointF(15, 12) << QPointF(11, 15);
    else
        t << QPointF(15, 9) << QPointF(11, 12) << QPointF(15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(t);
}

void printer(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0xb9, 0xc2, 0xcc));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(kPaper);
    // Drawn after the body so that the printed page covers the body's lower edge.
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(12.5, 8.5), 0.9, 0.9);
}

void window(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kInk, 1));
    // The opaque fill lets a window hide those drawn before it, which Cascade relies on.
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, 2.5));
}

// Drawn in 16 units whatever the scale, so that a scaled screen gets the image at its own
// resolution instead of an enlarged small one.
QPixmap draw(int index, int scale)
{
    QPixmap pm(16 * scale, 16 * scale);
    // Lets the painter keep using 16 units: at scale 2 the pixmap has 32 pixels a side. It has to
    // be set before the painter opens.
    pm.setDevicePixelRatio(scale);
    // A new pixmap's contents are undefined until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case New:
        // Edges lie on half units so that a pen 1 unit wide fills whole pixels at scale 1: an edge
        // at 2.5 covers 2 to 3.
        sheet(p, QRectF(2.5, 0.5, 11, 15));
        p.setPen(QPen(kYellow.darker(130), 1.2));
        p.drawLine(QPointF(12, 10), QPointF(12, 15));
        p.drawLine(QPointF(9.5, 12.5), QPointF(14.5, 12.5));
        break;
    // The braces give the polygon its own scope; without them the later case labels would jump
    // past its initialisation.
    case Open: {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kYellow.darker(115));
        p.drawRect(QRectF(0.5, 3.5, 13, 10));
        p.drawRect(QRectF(0.5, 2.5, 5, 2));
        QPolygonF front;
        front << QPointF(0.5, 13.5) << QPointF(3, 6.5) << QPointF(15.5, 6.5) << QPointF(13.5, 13.5);
        p.setBrush(kYellow);
        p.drawPolygon(front);
        break;
    }
    case Save: disk(p, QRectF(1.5, 1.5, 13, 13)); break;
    case SaveAs:
        disk(p, QRectF(0.5, 0.5, 11, 11));
        p.setPen(QPen(kRed, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 15), QPointF(15, 8));
        break;
    case Undo: arrow(p, true, kBlue); break;
    case Redo: arrow(p, false, kBlue); break;
    case Find: magnifier(p, 0); break;
    case FindNext:
        // Shifted one unit left, the lens with its outline ends at x = 10.75, just clear of the
        // triangle that starts at 11.
        magnifier(p, -1);
        triangle(p, true);
        break;
    case FindPrev:
        magnifier(p, -1);
        triangle(p, false);
        break;
    case Print: printer(p); break;
    case Close:
        sheet(p, QRectF(1.5, 0.5, 11, 15));
        lines(p, QRectF(1.5, 0.5, 11, 15), 3);
        p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 9), QPointF(14.5, 14.5));
        p.drawLine(QPointF(14.5, 9), QPointF(9, 14.5));
        break;
    case PrinterSetup:
        printer(p);
        p.setPen(QPen(kInk, 1.4));
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(12.5, 12.5), 2.5, 2.5);
        break;
    case TileHorz:
        // Two frames 7 units high with a gap of 1 between them: 0.5 to 7.5 and 8.5 to 15.5.
        window(p, QRectF(0.5, 0.5, 15, 7));
        window(p, QRectF(0.5, 8.5, 15, 7));
        break;
    case TileVert:
        window(p, QRectF(0.5, 0.5, 7, 15));
        window(p, QRectF(8.5, 0.5, 7, 15));
        break;
    case Cascade:
        window(p, QRectF(0.5, 0.5, 10, 9));
        window(p, QRectF(3.5, 3.5, 10, 9));
        window(p, QRectF(5.5, 6.5, 10, 9));
        break;
    // The null pixmap tells image() that the index has no picture, as for 12 to 14.
    default: return QPixmap();
    }
    return pm;
}

} // namespace

QIcon image(int index)
{
    static QHash<int, QIcon> cache;
    auto it = cache.constFind(index);
    if (it != cache.constEnd())
        return it.value();
    QIcon icon;
    for (const int scale : {1, 2, 3}) {
        const QPixmap pm = draw(index, scale);
        // An unknown index fails at the first scale, so the icon stays null. It is cached as well,
        // and later calls return it without drawing.
        if (pm.isNull())
            break;
        icon.addPixmap(pm);
    }
    cache.insert(index, icon);
    return icon;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Turns the 16-unit design into pixels: size 48 gives 3, so the 8-unit sheet is 24 pixels
        // wide.
        const qreal s = size / 16.0;
        QLinearGradient fill(0, 0, 0, size);
        fill.setColorAt(0, kBlue.lighter(130));
        fill.setColorAt(1, kBlue.darker(120));
        p.setPen(QPen(kInk, s * 0.6));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5 * s, 0.5 * s, 15 * s, 15 * s), 3 * s, 3 * s);
        // A sheet with lines of text on it.
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawRect(QRectF(4 * s, 3 * s, 8 * s, 10 * s));
        p.setBrush(kBlue);
        // Text lines start at 4.5, 6.5, 8.5 and 10.5 units; the last is shorter, like the end of a
        // paragraph.
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(5 * s, (4.5 + 2 * i) * s, (i == 3 ? 3.5 : 6) * s, 0.9 * s));
        // Painting has to end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace KivTEImages
