// The print preview control: shows one page of the print component as it prints on a printer,
// laid out for that printer's paper and resolution and drawn scaled onto the screen when it is
// painted (no picture of a page is kept).
#pragma once

#include <QAbstractScrollArea>

class QPaintDevice;
class TSynEditPrint;

enum class PreviewScale { pscWholePage, pscPageWidth, pscUserScaled };

class TSynEditPrintPreview : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TSynEditPrintPreview(QWidget *parent = nullptr);

    // The component whose pages are shown and the device they are laid out for (the printer
    // they print on); neither is owned.
    TSynEditPrint *SynEditPrint() const { return m_print; }
    void SetSynEditPrint(TSynEditPrint *print);
    QPaintDevice *LayoutDevice() const { return m_device; }
    void SetLayoutDevice(QPaintDevice *device);

    PreviewScale ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(PreviewScale mode);
    // Percent of the paper's real size; setting it switches to user-scaled mode. 100 at first.
    int ScalePercent() const { return m_scalePercent; }
    void SetScalePercent(int percent);

    // Colour values (0x00BBGGRR or a system colour): the area around the page, and the paper.
    int Color() const { return m_color; }
    void SetColor(int value);
    int PageBGColor() const { return m_pageColor; }
    void SetPageBGColor(int value);

    // Pages count from 1; 0 pages only without a component or device.
    int PageCount() const { return m_pageCount; }
    int PageNumber() const { return m_page; }
    void SetPageNumber(int page);
    void FirstPage() { SetPageNumber(1); }
    void PreviousPage() { SetPageNumber(m_page - 1); }
    void NextPage() { SetPageNumber(m_page + 1); }
    void LastPage() { SetPageNumber(m_pageCount); }

    // Lays the pages out again (after the component, its text or the printer changed), keeping
    // the current page where it still exists.
    void UpdatePreview();

    // One scroll line: in whole-page mode a page, otherwise a step of the view, going on to the
    // neighbouring page at the page's end.
    void ScrollLineUp();
    void ScrollLineDown();

    // The page's rectangle on the viewport at the current scale and scroll position.
    QRectF pageRect() const;
    // Screen pixels per layout device pixel.
    double scale() const;
    // Draws page `page` into `target` (screen coordinates of the painter's device).
    void paintPage(QPainter &painter, const QRectF &target, int page) const;

signals:
    // Another page is shown.
    void PreviewPage(int page);
    // The scale mode or percentage changed.
    void ScaleChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QSizeF paperSize() const; // layout device pixels
    void updateScrollBars();

    TSynEditPrint *m_print = nullptr;
    QPaintDevice *m_device = nullptr;
    PreviewScale m_scaleMode = PreviewScale::pscWholePage;
    int m_scalePercent = 100;
    int m_color;
    int m_pageColor = 0xFFFFFF;
    int m_pageCount = 0;
    int m_page = 1;
};
