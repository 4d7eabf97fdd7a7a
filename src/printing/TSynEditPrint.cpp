// The print component: layout, bands and page drawing.
#include "TSynEditPrint.h"

#include "AppError.h"
#include "CarefulSave.h"
#include "HighlighterAttribute.h"
#include "KivTEPrintSetting.h"
#include "TSynEdit.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Cuts the source lines into printed rows and pages, then draws those pages with their bands on a
// printer, a PDF or the preview. Page queries and drawing go through layoutFor, which reuses one
// PageLayout while its LayoutKey matches. The layout records only where pages start, and
// pagePieces cuts the text again from there with the same measurements. drawPage fetches the
// layout before calling drawBand, which reads m_layout directly. print and printToPdf prepare
// their device first and then share printPages.
QColor colorOf(int value, const QColor &fallback)
{
    return ColorValues::toQColor(value, fallback);
}

// A font measured on `layout` as the painter's device must be given it to take the same room:
// point sizes are scaled by the ratio of the two resolutions.
class FontScale
{
public:
    // Laying out at 600 dpi and painting at 96 dpi gives a factor of 6.25: a 9 point font becomes
    // 56.25 points, and both come to 75 pixels. The factor stays 1 when both devices are the same
    // or the target reports no resolution.
    FontScale(QPaintDevice *layout, QPaintDevice *target)
        : m_factor(target && target != layout && target->logicalDpiY() > 0
                       ? double(layout->logicalDpiY()) / target->logicalDpiY()
                       : 1.0)
    {}
    QFont operator()(QFont font) const
    {
        if (m_factor != 1.0) {
            font.setPointSizeF(font.pointSizeF() * m_factor);
            // Hinting would fit the glyphs to the screen's pixels, not the paper's.
            font.setHintingPreference(QFont::PreferNoHinting);
        }
        return font;
    }

private:
    double m_factor;
};

// The layout depends on these; a change to any of them lays the text out again.
struct LayoutKey
{
    // The text is not compared here, so replacing it has to drop the layout separately, as
    // setSource does. The line offset counts because it can add a digit to the line numbers and so
    // narrow the text.
    int width = 0, height = 0, dpiX = 0, dpiY = 0;
    PrintFont font;
    PrintMargins margins;
    int tabWidth = 0, lineOffset = 0;
    bool wrap = false, lineNumbers = false, inMargin = false;
    bool operator==(const LayoutKey &) const = default;
};

} // namespace

// Which lines each page holds, for one paper size and resolution. Only each page's starting
// point is kept, so memory grows with the pages by two numbers each.
class PageLayout
{
public:
    LayoutKey key;
    QFont font;
    double mmX = 1, mmY = 1;
    double lineHeight = 1, ascent = 0;
    double numberWidth = 0; // the line-number column inside the text area
    double textWidth = 1;   // the text after the number column
    double bodyWidth = 1;
    int linesPerPage = 1;
    int digits = 1;
    std::vector<std::pair<int, int>> pageStarts; // line, character

    // Whatever paginate uses (metrics, tab width, text width, wrap flag, width cache) is set
    // before it runs at the end. The source is held by reference and must outlive the layout.
    PageLayout(const TSynEditPrint &p, const PrintSource &source, QPaintDevice *device,
               const LayoutKey &k)
        : key(k)
        , font(TSynEditPrint::toQFont(p.Font))
        , m_metrics(font, device)
        , m_source(source)
    {
        mmX = device->logicalDpiX() / 25.4;
        mmY = device->logicalDpiY() / 25.4;
        lineHeight = std::max(1.0, m_metrics.lineSpacing());
        ascent = m_metrics.ascent();
        m_tab = std::max(1, p.TabWidth) * m_metrics.horizontalAdvance(QLatin1Char(' '));
        const auto &m = p.Margins;
        // The device's size is taken as the whole sheet, so all margins come off here. The lower
        // limits of one pixel and, below, one row keep the sizes positive when the margins leave
        // no room.
        bodyWidth = std::max(1.0, device->width() - (m.Left + m.Gutter + m.Right) * mmX);
        const double bodyHeight = device->height() - (m.Top + m.Bottom) * mmY;
        linesPerPage = std::max(1, int(std::floor(bodyHeight / lineHeight)));
        // The last number sets the column: 120 lines numbered from 1 without an offset give 3
        // digits and a column four zeros wide, the fourth being the gap before the text. An empty
        // source counts as one line.
        const qint64 lastNumber = qint64(source.firstLineNumber) + p.LineOffset
                                  + qint64(std::max<size_t>(source.lines.size(), 1)) - 1;
        digits = int(QString::number(std::max<qint64>(lastNumber, 1)).size());
        if (p.LineNumbers && !p.LineNumbersInMargin)
            numberWidth = (digits + 1) * m_metrics.horizontalAdvance(QLatin1Char('0'));
        textWidth = std::max(1.0, bodyWidth - numberWidth);
        m_wrap = p.Wrap;
        // A negative entry means not measured yet; zero would not do, as a character may really
        // have no width.
        std::fill(std::begin(m_ascii), std::end(m_ascii), -1.0f);
        paginate();
    }

    double advance(QChar c)
    {
        const ushort u = c.unicode();
        if (u < 128) {
            if (m_ascii[u] < 0)
                m_ascii[u] = float(m_metrics.horizontalAdvance(c));
            return m_ascii[u];
        }
        auto [it, added] = m_other.try_emplace(u, 0.0f);
        if (added)
            it->second = float(m_metrics.horizontalAdvance(c));
        return it->second;
    }

    // The x of each character of [from, to) relative to the piece's start, tabs expanded;
    // calls f(index, x, width) and returns the width of the whole.
    template <typename F> double walk(const QString &text, int from, int to, F &&f)
    {
        double x = 0;
        for (int i = from; i < to; ++i) {
            const QChar c = text[i];
            // Tab stops are multiples of m_tab from the piece's start: with stops every 32, a tab
            // at x = 10 is 22 wide and one at x = 32 is a full 32. A surrogate pair is measured as
            // one glyph, its width put on the high half.
            double w;
            if (c == u'\t')
                w = (std::floor(x / m_tab) + 1) * m_tab - x;
            else if (c.isHighSurrogate() && i + 1 < to)
                w = m_metrics.horizontalAdvance(QStringView(text).mid(i, 2).toString());
            else if (c.isLowSurrogate() && i > from)
                w = 0; // measured with its high half
            else
                w = advance(c);
            if (!f(i, x, w))
                return x;
            x += w;
        }
        return x;
    }

    // The end of the piece of `text` starting at `from`: as many characters as fit, at least
    // one, never splitting a surrogate pair (a double-byte character is one QChar here).
    int pieceEnd(const QString &text, int from)
    {
        const int length = int(text.size());
        if (!m_wrap || from >= length)
            return length;
        int end = length;
        // The character that would cross textWidth starts the next piece. Requiring i > from gives
        // a character wider than the whole area a piece of its own, so the caller still moves on;
        // the 0.01 absorbs rounding in the summed widths.
        walk(text, from, length, [&](int i, double x, double w) {
            if (x + w > textWidth + 0.01 && i > from && !text[i].isLowSurrogate()) {
                end = i;
                return false;
            }
            return true;
        });
        return end;
    }

    // Calls f(piece) for every piece from a starting point until f returns false.
    template <typename F> void pieces(int line, int from, F &&f)
    {
        for (int l = line; l < int(m_source.lines.size()); ++l) {
            const QString &text = m_source.lines[size_t(l)].text;
            int start = l == line ? from : 0;
            // Testing at the end gives an empty line one piece, [0, 0), and so one row on the
            // page.
            do {
                const int end = pieceEnd(text, start);
                if (!f(PrintPiece{l, start, end}))
                    return;
                start = end;
            } while (start < text.size());
        }
    }

private:
    void paginate()
    {
        pageStarts.push_back({0, 0});
        int row = 0;
        // A page is opened only when a further piece arrives for a full one, so no empty page
        // follows the text: with 50 rows to a page, 50 pieces make one page and 51 make two. A
        // source with no lines keeps the single start pushed above.
        pieces(0, 0, [&](const PrintPiece &piece) {
            if (row == linesPerPage) {
                pageStarts.push_back({piece.line, piece.from});
                row = 0;
            }
            ++row;
            return true;
        });
    }

    QFontMetricsF m_metrics;
    const PrintSource &m_source;
    double m_tab = 1;
    bool m_wrap = true;
    float m_ascii[128] = {};
    std::map<ushort, float> m_other;
};

TSynEditPrint::TSynEditPrint() = default;

TSynEditPrint::~TSynEditPrint() = default;

void TSynEditPrint::setSource(PrintSource source)
{
    m_source = std::move(source);
    // The page starts index into the old lines, so they go with them; nothing is measured until a
    // layout is next asked for.
    m_layout.reset();
}

void TSynEditPrint::takeDocument(TSynEdit *editor, const QString &title)
{
    const StoredFont &f = editor->Font();
    Font.Name = f.Name;
    Font.Height = f.Height;
    Font.Charset = f.Charset;
    Font.Color = f.Color;
    Font.Style = f.Style;
    Font.PixelsPerInch = 96;
    TabWidth = editor->TabWidth();
    Title = title;
    // SelectedOnly is read at this moment; changing it later does not alter the text until the
    // document is taken again.
    setSource(PrintSource::fromEditor(editor, SelectedOnly));
}

void TSynEditPrint::takeItems(TPrintSetting &settings)
{
    // The lists hold copies, so later edits to the settings do not reach the bands. The layout is
    // kept, because bands are drawn in the margins' room and do not change the body's size.
    Header.Items.clear();
    for (int i = 0; i < settings.HeaderCount(); ++i)
        Header.Items.append(*settings.HeaderItem(i));
    Footer.Items.clear();
    for (int i = 0; i < settings.FooterCount(); ++i)
        Footer.Items.append(*settings.FooterItem(i));
}

PageLayout &TSynEditPrint::layoutFor(QPaintDevice *device)
{
    LayoutKey key{device->width(),
                  device->height(),
                  device->logicalDpiX(),
                  device->logicalDpiY(),
                  Font,
                  Margins,
                  TabWidth,
                  LineOffset,
                  Wrap,
                  LineNumbers,
                  LineNumbersInMargin};
    // Only one layout is kept, so asking by turns for two devices of different size or resolution
    // lays the text out each time. The returned reference lasts until the next rebuild or
    // setSource.
    if (!m_layout || !(m_layout->key == key)) {
        m_layout.reset(); // the old one goes before the new one is built
        m_layout = std::make_unique<PageLayout>(*this, m_source, device, key);
    }
    return *m_layout;
}

int TSynEditPrint::pageCount(QPaintDevice *device)
{
    return int(layoutFor(device).pageStarts.size());
}

std::vector<PrintPiece> TSynEditPrint::pagePieces(QPaintDevice *device, int page)
{
    PageLayout &layout = layoutFor(device);
    std::vector<PrintPiece> out;
    if (page < 1 || page > int(layout.pageStarts.size()))
        return out;
    const auto [line, from] = layout.pageStarts[size_t(page - 1)];
    // The first piece may begin in the middle of a wrapped line. Each piece is stored before the
    // count is tested, so a full page stops at exactly linesPerPage pieces.
    layout.pieces(line, from, [&](const PrintPiece &piece) {
        out.push_back(piece);
        return int(out.size()) < layout.linesPerPage;
    });
    return out;
}

PageRange TSynEditPrint::pageRange(QPaintDevice *device, int page)
{
    const std::vector<PrintPiece> pieces = pagePieces(device, page);
    // An out-of-range page and a source without lines both give all zeros, which is also the range
    // of a page holding just one empty first line.
    if (pieces.empty())
        return {0, 0, 0, 0};
    return {pieces.front().line, pieces.front().from, pieces.back().line, pieces.back().to};
}

QFont TSynEditPrint::toQFont(const PrintFont &f)
{
    QFont font(f.Name);
    // The sign of Height is dropped: -12 at 96 pixels per inch is 12 * 72 / 96 = 9 points. A
    // height of 0 also gives 9 points, since Qt refuses a point size that is not positive.
    const int ppi = f.PixelsPerInch > 0 ? f.PixelsPerInch : 96;
    const double points = std::abs(f.Height) * 72.0 / ppi;
    font.setPointSizeF(points > 0 ? points : 9);
    font.setBold(f.Style & 1);
    font.setItalic(f.Style & 2);
    font.setUnderline(f.Style & 4);
    font.setStrikeOut(f.Style & 8);
    if (f.Pitch == 2)
        font.setFixedPitch(true);
    return font;
}

QString TSynEditPrint::romanNumber(int n)
{
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    static const std::pair<int, const char *> table[]
        = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
           {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    QString out;
    // Because the table runs downwards and includes pairs such as CM and IV, taking the largest
    // value that fits is enough: 1994 goes M, CM, XC, IV and gives MCMXCIV. Numbers outside 1 to
    // 3999 have already left in ordinary digits.
    for (const auto &[value, letters] : table) {
        while (n >= value) {
            out += QLatin1String(letters);
            n -= value;
        }
    }
    return out;
}

QString TSynEditPrint::expandMacros(const QString &text, int page, int pageCount,
                                    const QString &title, const QDateTime &now, bool roman)
{
    // The program speaks Japanese whatever the system's locale (C on a bare system).
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    auto number = [roman](int n) { return roman ? romanNumber(n) : QString::number(n); };
    auto value = [&](const QString &name, QString *out) {
        const QString date = locale.toString(now.date(), QLocale::ShortFormat);
        const QString time = locale.toString(now.time(), QLocale::ShortFormat);
        if (name == QLatin1String("PAGENUM"))
            *out = number(page);
        else if (name == QLatin1String("PAGECOUNT"))
            *out = number(pageCount);
        else if (name == QLatin1String("TITLE"))
            *out = title;
        else if (name == QLatin1String("DATE"))
            *out = date;
        else if (name == QLatin1String("TIME"))
            *out = time;
        else if (name == QLatin1String("DATETIME"))
            *out = date + u' ' + time;
        else if (name == QLatin1String("TIMEDATE"))
            *out = time + u' ' + date;
        else
            return false;
        return true;
    };
    QString out;
    qsizetype i = 0;
    // In "$5 $PAGENUM$" on page 3, "5 " is no macro, so one "$" is copied and the search resumes
    // after it; the second "$" then opens PAGENUM, giving "$5 3". Expanded text is not scanned
    // again, so a "$" in a title stays as it is.
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'$', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'$', open + 1);
        if (close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        QString expanded;
        if (value(text.mid(open + 1, close - open - 1).toUpper(), &expanded)) {
            out += expanded;
            i = close + 1;
        } else {
            // Not a macro: the "$" stays, and the closing one may open the next macro.
            out += u'$';
            i = open + 1;
        }
    }
    return out;
}

void TSynEditPrint::drawBand(QPainter &painter, QPaintDevice *device, const PrintBand &band,
                             bool header, int page, const QDateTime &now)
{
    if (band.Items.isEmpty())
        return;
    PageLayout &layout = *m_layout;
    const FontScale scaled(device, painter.device());
    // With mirrored margins an even page starts at the right margin's distance and the gutter
    // falls on the right-hand side; the body width is the same either way.
    const bool mirrored = Margins.MirrorMargins && page % 2 == 0;
    const double left = (mirrored ? Margins.Right : Margins.Left + Margins.Gutter) * layout.mmX;
    const double right = left + layout.bodyWidth;

    int lines = 1;
    for (const THeaderFooterItem &item : band.Items)
        lines = std::max(lines, item.LineNumber);
    std::vector<double> heights(size_t(lines),
                                QFontMetricsF(toQFont(band.DefaultFont), device).height());
    std::vector<bool> used(size_t(lines), false);
    for (const THeaderFooterItem &item : band.Items) {
        const size_t l = size_t(std::max(1, item.LineNumber) - 1);
        const double h = QFontMetricsF(toQFont(item.Font), device).height();
        heights[l] = used[l] ? std::max(heights[l], h) : h;
        used[l] = true;
    }
    double total = 0;
    for (double h : heights)
        total += h;
    const double inner = Margins.HFInternalMargin * layout.mmY;
    // The header is placed by its bottom edge: at 20 mm, with 10 mm of lines and 0.5 mm of inner
    // margin above and below, it starts at 9 mm. The footer is placed by its top edge.
    const double top = header ? Margins.Header * layout.mmY - total - 2 * inner
                              : device->height() - Margins.Footer * layout.mmY;
    const QRectF frame(left, top, right - left, total + 2 * inner);

    painter.save();
    if (band.FrameTypes & ftShaded)
        painter.fillRect(frame, colorOf(band.ShadedColor, Qt::lightGray));
    QPen pen(colorOf(band.LineColor, Qt::black));
    pen.setWidthF(std::max(1.0, layout.mmX * 0.2));
    painter.setPen(pen);
    // A box takes the place of the single line, which is otherwise drawn on the side facing the
    // text.
    if (band.FrameTypes & ftBox)
        painter.drawRect(frame);
    else if (band.FrameTypes & ftLine)
        painter.drawLine(header ? frame.bottomLeft() : frame.topLeft(),
                         header ? frame.bottomRight() : frame.topRight());

    const int count = int(layout.pageStarts.size());
    for (const THeaderFooterItem &item : band.Items) {
        const size_t l = size_t(std::max(1, item.LineNumber) - 1);
        double y = top + inner;
        for (size_t k = 0; k < l; ++k)
            y += heights[k];
        const QFont font = toQFont(item.Font);
        const QFontMetricsF metrics(font, device);
        const QString text = expandMacros(item.Text, page, count, Title, now, band.RomanNumbers);
        const double width = metrics.horizontalAdvance(text);
        // Alignment 1 is right, 2 is centred and other values are left. On even pages 1 -
        // alignment swaps 0 and 1, while centred text stays put.
        int alignment = item.Alignment;
        if (band.MirrorPosition && page % 2 == 0 && alignment != 2)
            alignment = 1 - alignment;
        double x;
        if (alignment == 1)
            x = right - Margins.RightHFTextIndent * layout.mmX - width;
        else if (alignment == 2)
            x = (left + right - width) / 2;
        else
            x = left + Margins.LeftHFTextIndent * layout.mmX;
        // The position was worked out with the unscaled font on the layout device; the scaled one
        // makes the painter's device draw at that same size.
        painter.setFont(scaled(font));
        painter.setPen(colorOf(item.Font.Color, Qt::black));
        // Lines of one band line share a baseline: the bottom of the line less the descent.
        painter.drawText(QPointF(x, y + heights[l] - metrics.descent()), text);
    }
    painter.restore();
}

void TSynEditPrint::drawPage(QPainter &painter, int page, const QDateTime &now)
{
    drawPage(painter, painter.device(), page, now);
}

void TSynEditPrint::drawPage(QPainter &painter, QPaintDevice *device, int page,
                             const QDateTime &now)
{
    // This has to come before the bands, which read m_layout. The reference stays good through
    // pagePieces below, as nothing in the key changes while drawing.
    PageLayout &layout = layoutFor(device);
    const FontScale scaled(device, painter.device());
    painter.fillRect(QRectF(0, 0, device->width(), device->height()), colorOf(Color, Qt::white));
    drawBand(painter, device, Header, true, page, now);
    drawBand(painter, device, Footer, false, page, now);

    const bool mirrored = Margins.MirrorMargins && page % 2 == 0;
    const double bodyLeft = (mirrored ? Margins.Right : Margins.Left + Margins.Gutter) * layout.mmX;
    const double bodyTop = Margins.Top * layout.mmY;
    const double textLeft = bodyLeft + layout.numberWidth;
    const std::vector<PrintPiece> pieces = pagePieces(device, page);

    painter.save();
    const QFont base = layout.font;
    std::vector<QFont> fonts;
    // The fonts run parallel to the looks, so a run's look indexes both. A look can add bold,
    // italic, underline or strikeout to the base font but not take them away.
    for (const Look &look : m_source.looks) {
        QFont f = base;
        if (Highlight) {
            f.setBold(base.bold() || (look.style & 1));
            f.setItalic(base.italic() || (look.style & 2));
            f.setUnderline(base.underline() || (look.style & 4));
            f.setStrikeOut(base.strikeOut() || (look.style & 8));
        }
        fonts.push_back(scaled(f));
    }
    const QFont baseFont = scaled(base);
    const QColor ink = Colors ? colorOf(Font.Color, Qt::black) : QColor(Qt::black);
    const QFontMetricsF numberMetrics(base, device);
    for (size_t row = 0; row < pieces.size(); ++row) {
        const PrintPiece &piece = pieces[row];
        const PrintLine &line = m_source.lines[size_t(piece.line)];
        const double y = bodyTop + double(row) * layout.lineHeight;
        const double baseline = y + layout.ascent;
        // Only the first piece of a wrapped line carries the number. With firstLineNumber 1 and
        // LineOffset 10, line index 0 prints as 11.
        if (LineNumbers && piece.from == 0) {
            const QString number
                = QString::number(qint64(m_source.firstLineNumber) + LineOffset + piece.line);
            const double w = numberMetrics.horizontalAdvance(number);
            const double zero = numberMetrics.horizontalAdvance(QLatin1Char('0'));
            const double x = LineNumbersInMargin ? bodyLeft - zero / 2 - w : textLeft - zero - w;
            painter.setFont(baseFont);
            painter.setPen(ink);
            painter.drawText(QPointF(x, baseline), number);
        }
        // An unwrapped line may run past the text area, so it is clipped to its row. The number
        // lies left of that clip and is therefore drawn first, and clipping is switched off after
        // the row for the next number.
        if (!Wrap)
            painter.setClipRect(QRectF(textLeft, y, layout.textWidth, layout.lineHeight));
        // Each run, cut at tabs, is drawn at the x the layout measured.
        size_t run = 0;
        // nextRun is the first run that starts after the piece does, while run is the one the
        // current segment belongs to. For runs starting at 0, 5 and 12 and a piece from 5, nextRun
        // begins at 2 and flush moves run to 1.
        size_t nextRun = 0;
        while (nextRun < line.runs.size() && line.runs[nextRun].start <= piece.from)
            ++nextRun;
        int segmentStart = piece.from;
        double segmentX = 0;
        auto flush = [&](int end) {
            // Nothing lies between two adjacent tabs or before a tab that opens the piece, so
            // empty segments are dropped.
            if (end <= segmentStart)
                return;
            while (run + 1 < line.runs.size() && line.runs[run + 1].start <= segmentStart)
                ++run;
            const int lookIndex = line.runs.empty() ? -1 : line.runs[run].look;
            const QString text = line.text.mid(segmentStart, end - segmentStart);
            QColor fg = ink;
            if (lookIndex >= 0 && Highlight) {
                const Look &look = m_source.looks[size_t(lookIndex)];
                painter.setFont(fonts[size_t(lookIndex)]);
                if (Colors) {
                    fg = look.foreground.isValid() ? look.foreground : ink;
                    if (look.background.isValid()) {
                        const double w = layout.walk(line.text, segmentStart, end,
                                                     [](int, double, double) { return true; });
                        painter.fillRect(QRectF(textLeft + segmentX, y, w, layout.lineHeight),
                                         look.background);
                    }
                }
            } else {
                painter.setFont(baseFont);
            }
            painter.setPen(fg);
            painter.drawText(QPointF(textLeft + segmentX, baseline), text);
        };
        layout.walk(line.text, piece.from, piece.to, [&](int i, double x, double w) {
            // A run that starts on a tab is counted here although the tab does the cutting; flush
            // finds that run by comparing its start with the next segment's.
            const bool runStarts = nextRun < line.runs.size() && line.runs[nextRun].start == i;
            if (runStarts)
                ++nextRun;
            if (line.text[i] == u'\t') {
                flush(i);
                segmentStart = i + 1;
                segmentX = x + w;
            } else if (runStarts) {
                flush(i);
                segmentStart = i;
                segmentX = x;
            }
            return true;
        });
        // Draws what follows the last cut; with one run and no tabs that is the whole piece.
        flush(piece.to);
        if (!Wrap)
            painter.setClipping(false);
    }
    painter.restore();
}

void TSynEditPrint::printPages(QPagedPaintDevice *device, QPainter &painter, int from, int to)
{
    const int count = pageCount(device);
    // Zero or less means the first page for from and the last for to, and numbers past the end
    // fall back to the last page: from 9 to 0 in a document of 5 pages prints page 5.
    from = from > 0 ? std::min(from, count) : 1;
    to = to > 0 ? std::min(to, count) : count;
    // Taken once, so that all pages of a job show the same date and time.
    const QDateTime now = QDateTime::currentDateTime();
    for (int page = from; page <= to; ++page) {
        // The device begins with a page already open, so newPage is called only between pages.
        if (page > from)
            device->newPage();
        drawPage(painter, page, now);
    }
}

void TSynEditPrint::print(QPrinter *printer, int from, int to)
{
    // Full-page mode puts the origin at the paper's corner, from which the print margins are
    // measured. It is set before the layout reads the printer's size.
    printer->setFullPage(true);
    printer->setCopyCount(std::max(1, Copies));
    printer->setDocName(Title);
    QPainter painter;
    if (!painter.begin(printer))
        throw AppError(QStringLiteral("プリンターに出力できません"));
    printPages(printer, painter, from, to);
    painter.end();
}

void TSynEditPrint::printToPdf(const QString &fileName, const QPageLayout &pageLayout,
                               int resolution, int from, int to)
{
    CarefulSave file(fileName);
    {
        // The writer and painter live in this block so that both are finished before the commit.
        // An exception leaves the function without reaching the commit.
        QPdfWriter writer(&file.device());
        QPageLayout paper = pageLayout;
        // Qt checks margins against the minimum, so the minimum is cleared first. Zero margins
        // make the writer's size the whole sheet, from which the layout subtracts the print
        // margins itself.
        paper.setMinimumMargins(QMarginsF());
        paper.setMargins(QMarginsF());
        writer.setPageLayout(paper);
        writer.setResolution(resolution > 0 ? resolution : 600);
        writer.setTitle(Title);
        writer.setCreator(QStringLiteral("MivoEditor"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw AppError(QStringLiteral("%1 に書き込めません").arg(fileName));
        printPages(&writer, painter, from, to);
        painter.end();
    }
    file.commit();
}
