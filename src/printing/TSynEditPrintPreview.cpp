// The print preview control.
#include "TSynEditPrintPreview.h"

#include "HighlighterAttribute.h"
#include "TSynEditPrint.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Shows one page of a print component on screen, scaled to the view or by a percentage, and moves
// through the pages by keys and line scrolling. The layout device supplies the paper size and
// resolution, and the print component counts and draws the pages for it. scale turns layout pixels
// into screen pixels; pageRect and updateScrollBars both build on it, so they have to agree on the
// margins and shadow. UpdatePreview must run after a change to the print component, because the
// page count is kept here.
constexpr int kMargin = 10;   // screen pixels around the page
constexpr int kShadow = 3;    // the page's shadow
constexpr int kLineStep = 40; // screen pixels of one scroll line
constexpr int kClAppWorkSpace = int(0xFF00000C);

QColor colorOf(int value, const QColor &fallback)
{
    return ColorValues::toQColor(value, fallback);
}

} // namespace

TSynEditPrintPreview::TSynEditPrintPreview(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_color(kClAppWorkSpace)
{
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole viewport itself, so Qt need not clear it first.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(kLineStep);
    horizontalScrollBar()->setSingleStep(kLineStep);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

void TSynEditPrintPreview::SetSynEditPrint(TSynEditPrint *print)
{
    m_print = print;
    UpdatePreview();
}

void TSynEditPrintPreview::SetLayoutDevice(QPaintDevice *device)
{
    m_device = device;
    UpdatePreview();
}

void TSynEditPrintPreview::SetScaleMode(PreviewScale mode)
{
    if (mode == m_scaleMode)
        return;
    m_scaleMode = mode;
    updateScrollBars();
    viewport()->update();
    emit ScaleChanged();
}

void TSynEditPrintPreview::SetScalePercent(int percent)
{
    percent = std::clamp(percent, 1, 1000);
    // The same percentage still has work to do when another mode was active, so both must match
    // before returning.
    if (percent == m_scalePercent && m_scaleMode == PreviewScale::pscUserScaled)
        return;
    m_scalePercent = percent;
    m_scaleMode = PreviewScale::pscUserScaled;
    updateScrollBars();
    viewport()->update();
    emit ScaleChanged();
}

void TSynEditPrintPreview::SetColor(int value)
{
    m_color = value;
    viewport()->update();
}

void TSynEditPrintPreview::SetPageBGColor(int value)
{
    m_pageColor = value;
    viewport()->update();
}

void TSynEditPrintPreview::SetPageNumber(int page)
{
    // The inner max keeps the upper limit at 1 when there are no pages; std::clamp requires that
    // it is not below the lower one.
    page = std::clamp(page, 1, std::max(1, m_pageCount));
    if (page == m_page)
        return;
    m_page = page;
    viewport()->update();
    emit PreviewPage(m_page);
}

void TSynEditPrintPreview::UpdatePreview()
{
    // Without a print component or a device the count is 0, and the preview shows a blank sheet as
    // page 1.
    m_pageCount = m_print && m_device ? m_print->pageCount(m_device) : 0;
    const int page = std::clamp(m_page, 1, std::max(1, m_pageCount));
    updateScrollBars();
    viewport()->update();
    m_page = page;
    emit PreviewPage(m_page); // the page count may have changed even when the page did not
}

QSizeF TSynEditPrintPreview::paperSize() const
{
    if (!m_device)
        return QSizeF(210, 297); // only the proportions matter without a device
    return QSizeF(m_device->width(), m_device->height());
}

double TSynEditPrintPreview::scale() const
{
    const QSizeF paper = paperSize();
    const double w = std::max(1, viewport()->width() - 2 * kMargin - kShadow);
    const double h = std::max(1, viewport()->height() - 2 * kMargin - kShadow);
    switch (m_scaleMode) {
    case PreviewScale::pscWholePage: return std::min(w / paper.width(), h / paper.height());
    case PreviewScale::pscPageWidth: return w / paper.width();
    case PreviewScale::pscUserScaled: break;
    }
    // At 100 percent, a 600 dpi layout on a 96 dpi screen gives 96 / 600 = 0.16 screen pixels per
    // layout pixel. Without a device paperSize is in millimetres, and 25.4 units to the inch fits
    // that.
    const double deviceDpi = m_device ? m_device->logicalDpiX() : 25.4;
    return m_scalePercent / 100.0 * viewport()->logicalDpiX() / deviceDpi;
}

QRectF TSynEditPrintPreview::pageRect() const
{
    const QSizeF paper = paperSize() * scale();
    const double areaW = viewport()->width(), areaH = viewport()->height();
    // Each axis is handled separately. A page 400 wide in a view of 600 needs 423 with margins and
    // shadow, so it is centred at (600 - 400 - 3) / 2 = 98.5, rounded to 99; a larger page follows
    // the scroll bar.
    double x = kMargin - horizontalScrollBar()->value();
    double y = kMargin - verticalScrollBar()->value();
    // A page smaller than the view is centred in it.
    if (paper.width() + 2 * kMargin + kShadow <= areaW)
        x = (areaW - paper.width() - kShadow) / 2;
    if (paper.height() + 2 * kMargin + kShadow <= areaH)
        y = (areaH - paper.height() - kShadow) / 2;
    return QRectF(QPointF(std::round(x), std::round(y)), paper);
}

void TSynEditPrintPreview::updateScrollBars()
{
    const QSizeF paper = paperSize() * scale();
    const int needW = int(std::ceil(paper.width())) + 2 * kMargin + kShadow;
    const int needH = int(std::ceil(paper.height())) + 2 * kMargin + kShadow;
    const bool whole = m_scaleMode == PreviewScale::pscWholePage;
    setHorizontalScrollBarPolicy(m_scaleMode == PreviewScale::pscUserScaled
                                     ? Qt::ScrollBarAsNeeded
                                     : Qt::ScrollBarAlwaysOff);
    // Outside whole-page mode the vertical bar is shown even with nothing to scroll, so the view's
    // width, and with it the page-width scale, does not depend on the page's height.
    setVerticalScrollBarPolicy(whole ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setRange(0, std::max(0, needW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, whole ? 0 : std::max(0, needH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void TSynEditPrintPreview::paintPage(QPainter &painter, const QRectF &target, int page) const
{
    painter.save();
    painter.fillRect(target, colorOf(m_pageColor, Qt::white));
    if (m_print && m_device && page >= 1 && page <= m_pageCount) {
        painter.setClipRect(target, Qt::IntersectClip);
        painter.translate(target.topLeft());
        // From here on, coordinates are the layout device's pixels, as drawPage expects. The
        // translation comes first because target is in screen pixels and must not be scaled.
        painter.scale(target.width() / m_device->width(), target.height() / m_device->height());
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_print->drawPage(painter, m_device, page, QDateTime::currentDateTime());
    }
    painter.restore();
}

void TSynEditPrintPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), colorOf(m_color, palette().color(QPalette::Dark)));
    const QRectF page = pageRect();
    painter.fillRect(page.translated(kShadow, kShadow), Qt::black);
    paintPage(painter, page, m_page);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past its rectangle to the right and below, hence the
    // smaller size.
    painter.drawRect(page.adjusted(0, 0, -1, -1));
}

void TSynEditPrintPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TSynEditPrintPreview::ScrollLineUp()
{
    QScrollBar *bar = verticalScrollBar();
    if (m_scaleMode == PreviewScale::pscWholePage) {
        // The whole page is already visible, so a line step turns the page.
        PreviousPage();
    } else if (bar->value() > bar->minimum()) {
        bar->setValue(bar->value() - kLineStep);
    } else if (m_page > 1) {
        // Going up past the top lands at the bottom of the previous page, so that reading carries
        // on; ScrollLineDown does the reverse.
        PreviousPage();
        bar->setValue(bar->maximum());
    }
}

void TSynEditPrintPreview::ScrollLineDown()
{
    QScrollBar *bar = verticalScrollBar();
    if (m_scaleMode == PreviewScale::pscWholePage) {
        NextPage();
    } else if (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + kLineStep);
    } else if (m_page < m_pageCount) {
        NextPage();
        bar->setValue(bar->minimum());
    }
}

void TSynEditPrintPreview::wheelEvent(QWheelEvent *event)
{
    // The window the control sits in decides what the wheel does.
    event->ignore();
}

void TSynEditPrintPreview::keyPressEvent(QKeyEvent *event)
{
    // Page Up and Page Down turn whole pages and do not scroll within one. Home and End stay on
    // the current page unless Ctrl is held, and other keys go to the base class.
    switch (event->key()) {
    case Qt::Key_PageUp: PreviousPage(); break;
    case Qt::Key_PageDown: NextPage(); break;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            FirstPage();
        else
            verticalScrollBar()->setValue(0);
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            LastPage();
        else
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        break;
    case Qt::Key_Up: ScrollLineUp(); break;
    case Qt::Key_Down: ScrollLineDown(); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
}
