// The print component: its properties and stored defaults' values, the header and footer bands,
// the page layout (which lines each page holds) and the drawing of one page, shared by the
// preview and by printing to a printer or a PDF file.
#pragma once

#include "PrintSource.h"
#include "THeaderFooterItem.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPageLayout;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;
class TPrintSetting;
class TSynEdit;

// Millimetres. Header is the distance from the paper's top edge to the bottom of the header
// band, Footer from the bottom edge to the top of the footer band; the band's lines stack away
// from the text.
struct PrintMargins
{
    double Left = 20, Right = 15, Top = 25, Bottom = 25, Header = 20, Footer = 20;
    double LeftHFTextIndent = 2, RightHFTextIndent = 2, HFInternalMargin = 0.5, Gutter = 0;
    bool MirrorMargins = false;
    bool operator==(const PrintMargins &) const = default;
};

enum FrameType { ftLine = 1, ftBox = 2, ftShaded = 4 };

struct PrintBand
{
    PrintFont DefaultFont = defaultBandFont();
    int FrameTypes = ftLine;
    int LineColor = 0x000000;
    int ShadedColor = 0xC0C0C0;
    bool MirrorPosition = false;
    bool RomanNumbers = false;
    QList<THeaderFooterItem> Items; // never stored with the defaults

    bool operator==(const PrintBand &) const = default;
};

// Where a page's text starts and ends: a piece of a line is [from, to) of its characters.
struct PrintPiece
{
    int line;
    int from;
    int to;
};

struct PageRange
{
    int firstLine, firstFrom; // 0-based line, character it starts at
    int lastLine, lastTo;     // 0-based line, character after the last printed
};

class PageLayout;

class TSynEditPrint
{
public:
    TSynEditPrint();
    ~TSynEditPrint();

    int Copies = 1;
    PrintMargins Margins;
    PrintFont Font{QStringLiteral("ＭＳ Ｐゴシック"), 128, 0, -12, 0, 96, 0};
    int TabWidth = 4;
    bool Colors = true;
    bool Highlight = true;
    bool Wrap = true;
    bool LineNumbers = false;
    bool LineNumbersInMargin = false;
    int LineOffset = 0;
    bool SelectedOnly = false;
    int Color = 0xFFFFFF; // 0x00BBGGRR
    QString Title;
    PrintBand Header;
    PrintBand Footer;

    // The text to print; the layout is made again at the next use.
    void setSource(PrintSource source);
    const PrintSource &source() const { return m_source; }
    // Takes a document to print: its text (the selection only with SelectedOnly), its font and
    // tab width, whatever the stored defaults said, and its title.
    void takeDocument(TSynEdit *editor, const QString &title);
    // Replaces the items of both bands with the settings' header and footer items, in order.
    void takeItems(TPrintSetting &settings);

    // Lays the text out for a device's paper and resolution (painter origin at the paper's
    // corner). Made again when the device's size or resolution or the properties changed.
    int pageCount(QPaintDevice *device);
    PageRange pageRange(QPaintDevice *device, int page); // page from 1
    std::vector<PrintPiece> pagePieces(QPaintDevice *device, int page);

    // Draws page `page` (from 1) with the painter, whose device is the one laid out for; `now`
    // is what "$DATE$" and "$TIME$" show.
    void drawPage(QPainter &painter, int page, const QDateTime &now);
    // Draws page `page` as laid out for `layoutDevice` (a printer) with a painter on another
    // device (the screen), whose coordinates the caller has scaled to the layout device's
    // pixels. Fonts are sized for the layout device's resolution, so the text takes the same
    // room as on paper.
    void drawPage(QPainter &painter, QPaintDevice *layoutDevice, int page, const QDateTime &now);

    // Prints every page (or pages from..to, 0 for all) on a printer set to full-page mode.
    void print(QPrinter *printer, int from = 0, int to = 0);
    // Writes a PDF file with the fonts embedded. The old file survives any failure and no partial
    // file is left; raises AppError naming the file.
    // `resolution` is the dots per inch the pages are laid out at; from..to as for print.
    void printToPdf(const QString &fileName, const QPageLayout &pageLayout, int resolution = 600,
                    int from = 0, int to = 0);

    // The text of a band item with its macros expanded (letter case ignored).
    static QString expandMacros(const QString &text, int page, int pageCount, const QString &title,
                                const QDateTime &now, bool roman);
    static QString romanNumber(int n);
    // A stored font as a font to draw with (the point size from height and pixels per inch).
    static QFont toQFont(const PrintFont &font);

private:
    PageLayout &layoutFor(QPaintDevice *device);
    void drawBand(QPainter &painter, QPaintDevice *device, const PrintBand &band, bool header,
                  int page, const QDateTime &now);
    void printPages(QPagedPaintDevice *device, QPainter &painter, int from, int to);

    PrintSource m_source;
    std::unique_ptr<PageLayout> m_layout;
};
