// The print preview window.
#include "KivTEPreviewForm.h"

#include "AppError.h"
#include "EventSounds.h"
#include "FileDialogs.h"
#include "KivFormInfo.h"
#include "KivPanelEX.h"
#include "KivTEAppIniData.h"
#include "KivTEPrintOptionForm.h"
#include "MetalLook.h"
#include "PrintDefaults.h"
#include "TSynEditPrint.h"
#include "TSynEditPrintPreview.h"
#include "UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Limits and step of the zoom in percent. The steps are clamped, not aligned: going down from 100
// gives 80, 60, 40 and then 30, and going up from 30 gives 50, 70 and so on to 190 and then 200.
constexpr int kZoomMin = 30;
constexpr int kZoomMax = 200;
constexpr int kZoomStep = 20;

enum class Glyph { First, Prev, Next, Last, ZoomDown, ZoomUp, Print };

// The toolbar's pictures, drawn at any size the style asks for.
QIcon glyphIcon(Glyph glyph)
{
    // Each picture is drawn for three sizes and two modes, so the toolbar gets a grey picture for
    // a disabled action from the same drawing code.
    QIcon icon;
    for (int size : {16, 24, 32}) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            // The drawing below uses a grid of 16 by 16 units whatever the pixmap size. For 24
            // pixels the factor is 1.5, so a bar 2 units wide becomes 3 pixels.
            p.scale(size / 16.0, size / 16.0);
            const QColor ink = mode == QIcon::Normal ? QColor(0x20, 0x40, 0x90) : QColor(Qt::gray);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // The arrow points left when tipX is less than baseX and right otherwise. Its tip lies
            // at half height, y = 8, and it is filled with whatever brush is current.
            auto triangle = [&](double tipX, double baseX) {
                QPainterPath path;
                path.moveTo(tipX, 8);
                path.lineTo(baseX, 3);
                path.lineTo(baseX, 13);
                path.closeSubpath();
                p.drawPath(path);
            };
            // Replaces both pen and brush, so a glyph that draws a plain ink shape after it would
            // have to set them again.
            auto lens = [&](bool plus) {
                p.setBrush(mode == QIcon::Normal ? QColor(0xE8, 0xF0, 0xFF)
                                                 : QColor(0xF0, 0xF0, 0xF0));
                p.setPen(QPen(ink, 1.5));
                p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
                p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
                p.setPen(QPen(ink, 1.5));
                p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
                if (plus)
                    p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
            };
            switch (glyph) {
            case Glyph::First:
                // The bar ends at x = 5, where the tip of the triangle starts, so the two read as
                // one "to the start" sign. The Last case mirrors this at x = 11.
                p.drawRect(QRectF(3, 3, 2, 10));
                triangle(5, 12);
                break;
            case Glyph::Prev: triangle(4, 11); break;
            case Glyph::Next: triangle(12, 5); break;
            case Glyph::Last:
                triangle(11, 4);
                p.drawRect(QRectF(11, 3, 2, 10));
                break;
            case Glyph::ZoomDown: lens(false); break;
            case Glyph::ZoomUp: lens(true); break;
            case Glyph::Print:
                p.setPen(QPen(ink, 1));
                p.setBrush(Qt::white);
                p.drawRect(QRectF(4.5, 1.5, 7, 5));
                p.setBrush(mode == QIcon::Normal ? QColor(0xB0, 0xB8, 0xC8)
                                                 : QColor(Qt::lightGray));
                p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
                p.setBrush(Qt::white);
                p.drawRect(QRectF(4.5, 10.5, 7, 4));
                break;
            }
            // The painter has to finish before the pixmap is copied into the icon; a pixmap must
            // not be shared while it is still being painted on.
            p.end();
            icon.addPixmap(pixmap, mode);
        }
    }
    return icon;
}

// First half of the notice shown when the system lists no printer. Both callers append what can
// still be done with PDF output, and then carry on.
const QString kNoPrinter = QStringLiteral("プリンターがインストールされていません");

} // namespace

// The order of the steps matters. The actions must exist before the menu and toolbar that show
// them, and the print component and printer are prepared before the preview receives them. Pages
// are laid out at the first show, through Recompute.
TFormPreview::TFormPreview(QWidget *owner, TSynEditPrint *print, QPrinter *printer)
    : QDialog(owner)
    , SynEditPrintPreview1(new TSynEditPrintPreview(this))
    , MainMenu1(new QMenuBar(this))
    , ToolBar1(new QToolBar(this))
    , KivPanelPage(new TKivPanelEX(this))
    , KivPanelScale(new TKivPanelEX(this))
    , m_print(print)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("FormPreview"));
    setWindowTitle(QStringLiteral("プレビュー"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // A tall window for a portrait page, within the screen it opens on.
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Leaves a border on small screens: an available area of 800 by 600 gives a window of 720 by
    // 540, while a large one gives the full 720 by 800.
    resize(std::min(720, room.width() - 40), std::min(800, room.height() - 60));
    SynEditPrintPreview1->setObjectName(QStringLiteral("SynEditPrintPreview1"));
    KivPanelPage->setObjectName(QStringLiteral("KivPanelPage"));
    KivPanelScale->setObjectName(QStringLiteral("KivPanelScale"));
    for (TKivPanelEX *panel : {KivPanelPage, KivPanelScale})
        panel->setFixedSize(80, 24);

    createActions();
    createMenuAndToolBar();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(ToolBar1);
    layout->addWidget(SynEditPrintPreview1, 1);

    // Without application settings the metal look is on.
    ApplyMetalLook(this, AppIniData ? AppIniData->generalBool(QStringLiteral("MetalSF")) : true);

    // The preview's background from the print settings, and the current header/footer items.
    if (AppIniData && AppIniData->PrintSettings)
        if (const TAppSettingItem *bg
            = AppIniData->PrintSettings->Find(QStringLiteral("PrevBgColor")))
            SynEditPrintPreview1->SetColor(bg->asInt());
    // Done before the preview receives the print component, so the first layout already contains
    // the header and footer items.
    if (m_print)
        PrintDefaults::applyHeaderFooter(*m_print);
    if (m_printer)
        m_printer->setFullPage(true); // the layout covers the whole paper, as printing does
    SynEditPrintPreview1->SetSynEditPrint(m_print);
    SynEditPrintPreview1->SetLayoutDevice(m_printer);

    // Page and zoom changes that start in the preview itself also reach the labels and buttons
    // through these signals.
    connect(SynEditPrintPreview1, &TSynEditPrintPreview::PreviewPage, this,
            &TFormPreview::refreshPageDisplay);
    connect(SynEditPrintPreview1, &TSynEditPrintPreview::ScaleChanged, this,
            &TFormPreview::refreshZoomDisplay);
    // The connections were made after the preview was set up, so the first state has to be fetched
    // by hand.
    refreshPageDisplay();
    refreshZoomDisplay();

    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);
    KivFormInfo1->ApplyPlacement();
}

// Creates every action of the window and connects it. Menu and toolbar only refer to these
// actions, so enabling or disabling one here changes it in both places.
void TFormPreview::createActions()
{
    auto action = [this](const char *name, const QString &caption, const QString &hint,
                         const QString &shortcut) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        // An action with an empty hint keeps Qt's own tooltip, which is derived from its caption.
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
        if (!shortcut.isEmpty())
            a->setShortcut(QKeySequence(shortcut));
        addAction(a); // shortcuts work wherever the focus is in the window
        return a;
    };
    ActFirst = action("ActFirst", QString(), QStringLiteral("先頭ページを表示"), QString());
    ActPrev = action("ActPrev", QString(), QStringLiteral("前ページを表示"), QString());
    ActNext = action("ActNext", QString(), QStringLiteral("次ページを表示"), QString());
    ActLast = action("ActLast", QString(), QStringLiteral("最終ページを表示"), QString());
    ActZoonDown = action("ActZoonDown", QString(), QStringLiteral("ズームダウン"),
                         QStringLiteral("Ctrl+Shift+D"));
    ActZoonUp = action("ActZoonUp", QString(), QStringLiteral("ズームアップ"),
                       QStringLiteral("Ctrl+Shift+U"));
    ActWholeSize = action("ActWholeSize", QStringLiteral("全画面表示"), QString(),
                          QStringLiteral("Ctrl+Shift+A"));
    ActPageWidth = action("ActPageWidth", QStringLiteral("ページ幅"), QString(),
                          QStringLiteral("Ctrl+Shift+W"));
    ActOrigin
        = action("ActOrigin", QStringLiteral("100％"), QString(), QStringLiteral("Ctrl+Shift+O"));
    ActPrint = action("ActPrint", QString(), QStringLiteral("印刷の実行"),
                      QStringLiteral("Ctrl+Shift+P"));
    ActClose = action("ActClose", QStringLiteral("閉じる(&Q)"), QString(), QString());
    ActOptSetting = action("ActOptSetting", QStringLiteral("印刷設定...."), QString(), QString());
    ActPrinterSetup
        = action("ActPrinterSetup", QStringLiteral("プリンターセットアップ"), QString(), QString());

    ActFirst->setIcon(glyphIcon(Glyph::First));
    ActPrev->setIcon(glyphIcon(Glyph::Prev));
    ActNext->setIcon(glyphIcon(Glyph::Next));
    ActLast->setIcon(glyphIcon(Glyph::Last));
    ActZoonDown->setIcon(glyphIcon(Glyph::ZoomDown));
    ActZoonUp->setIcon(glyphIcon(Glyph::ZoomUp));
    ActPrint->setIcon(glyphIcon(Glyph::Print));

    // The zoom handlers capture the child widget's pointer by value. The window is the context
    // object of the connections, so they end with it.
    TSynEditPrintPreview *preview = SynEditPrintPreview1;
    // Takes the page method as a member pointer, so the four page buttons share one handler: click
    // sound, move, then refresh of the page label and buttons.
    auto navigate = [this](QAction *a, void (TSynEditPrintPreview::*go)()) {
        connect(a, &QAction::triggered, this, [this, go] {
            PlayEventSound(skClick);
            (SynEditPrintPreview1->*go)();
            refreshPageDisplay();
        });
    };
    navigate(ActFirst, &TSynEditPrintPreview::FirstPage);
    navigate(ActPrev, &TSynEditPrintPreview::PreviousPage);
    navigate(ActNext, &TSynEditPrintPreview::NextPage);
    navigate(ActLast, &TSynEditPrintPreview::LastPage);
    // Steps from the current ScalePercent, also when a fitted mode is active. The label and the
    // enabled states are not touched here; they follow through ScaleChanged.
    connect(ActZoonDown, &QAction::triggered, this, [preview] {
        PlayEventSound(skClick);
        preview->SetScalePercent(std::max(kZoomMin, preview->ScalePercent() - kZoomStep));
    });
    connect(ActZoonUp, &QAction::triggered, this, [preview] {
        PlayEventSound(skClick);
        preview->SetScalePercent(std::min(kZoomMax, preview->ScalePercent() + kZoomStep));
    });
    connect(ActWholeSize, &QAction::triggered, this, [preview] {
        PlayEventSound(skClick);
        preview->SetScaleMode(PreviewScale::pscWholePage);
    });
    connect(ActPageWidth, &QAction::triggered, this, [preview] {
        PlayEventSound(skClick);
        preview->SetScaleMode(PreviewScale::pscPageWidth);
    });
    connect(ActOrigin, &QAction::triggered, this, [preview] {
        PlayEventSound(skClick);
        preview->SetScalePercent(100);
    });
    connect(ActPrint, &QAction::triggered, this, &TFormPreview::printDocument);
    connect(ActClose, &QAction::triggered, this, &QDialog::close);
    connect(ActOptSetting, &QAction::triggered, this, &TFormPreview::openPrintOptions);
    connect(ActPrinterSetup, &QAction::triggered, this, &TFormPreview::printerSetup);
}

// Must run after createActions and after the two panels are constructed. The toolbar takes the
// panels in as widgets, the page label between Prev and Next and the scale label between the zoom
// buttons.
void TFormPreview::createMenuAndToolBar()
{
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = MainMenu1->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(ActClose);
    QMenu *view = MainMenu1->addMenu(QStringLiteral("表示(&V)"));
    view->addAction(ActOrigin);
    view->addAction(ActWholeSize);
    view->addAction(ActPageWidth);
    QMenu *settings = MainMenu1->addMenu(QStringLiteral("設定(&S)"));
    settings->addAction(ActPrinterSetup);
    settings->addAction(ActOptSetting);

    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->addAction(ActFirst);
    ToolBar1->addAction(ActPrev);
    ToolBar1->addWidget(KivPanelPage);
    ToolBar1->addAction(ActNext);
    ToolBar1->addAction(ActLast);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActZoonDown);
    ToolBar1->addWidget(KivPanelScale);
    ToolBar1->addAction(ActZoonUp);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActPrint);
    auto *close = new QToolButton(ToolBar1);
    close->setObjectName(QStringLiteral("CloseButton"));
    // The button takes its text, enabled state and click from the action, so closing here and
    // closing from the menu run the same path.
    close->setDefaultAction(ActClose);
    close->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addWidget(close);
    // The buttons show pictures only: a screen reader names each by its hint.
    ToolBar1->setAccessibleName(QStringLiteral("ツールバー"));
    // Only entries without a caption are named from the tooltip. ActPrev, for example, was created
    // with an empty caption and gets its hint as the accessible name.
    for (QAction *a : ToolBar1->actions())
        if (QWidget *button = ToolBar1->widgetForAction(a); button && a->text().isEmpty())
            button->setAccessibleName(a->toolTip());
}

void TFormPreview::Recompute()
{
    // The layout comes first because the page count depends on it. The displays are refreshed last
    // so that they read the new pages.
    SynEditPrintPreview1->UpdatePreview();
    SynEditPrintPreview1->FirstPage();
    refreshPageDisplay();
    refreshZoomDisplay();
}

void TFormPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown again, for example after being hidden. Only the first show lays out
    // and jumps to page 1, so the reader keeps the current page later on.
    if (!m_shownOnce) {
        m_shownOnce = true;
        Recompute();
    }
}

// Reads everything from the preview, so it can be called after any change. On page 1 of 3 the
// label is "1/3", with First and Prev off and Next and Last on; with one page or none, all four
// are off.
void TFormPreview::refreshPageDisplay()
{
    const int page = SynEditPrintPreview1->PageNumber();
    const int count = SynEditPrintPreview1->PageCount();
    KivPanelPage->SetCaption(QStringLiteral("%1/%2").arg(page).arg(count));
    ActFirst->setEnabled(page >= 2 && count > 1);
    ActPrev->setEnabled(page >= 2 && count > 1);
    ActNext->setEnabled(page < count && count > 1);
    ActLast->setEnabled(page < count && count > 1);
}

// Shows either the name of the fitted mode or the percentage, then updates the mode actions. It
// runs on each ScaleChanged signal.
void TFormPreview::refreshZoomDisplay()
{
    const TSynEditPrintPreview *preview = SynEditPrintPreview1;
    switch (preview->ScaleMode()) {
    case PreviewScale::pscWholePage: KivPanelScale->SetCaption(QStringLiteral("(全画面)")); break;
    case PreviewScale::pscPageWidth: KivPanelScale->SetCaption(QStringLiteral("(ページ幅)")); break;
    case PreviewScale::pscUserScaled:
        KivPanelScale->SetCaption(QString::number(preview->ScalePercent()));
        // Only here: in the other modes the zoom steps keep what they were.
        ActZoonDown->setEnabled(preview->ScalePercent() > kZoomMin);
        ActZoonUp->setEnabled(preview->ScalePercent() < kZoomMax);
        break;
    }
    updateViewActions();
}

// Switches off the action that would change nothing. 100% is off only when the user scale is
// exactly 100; a fitted mode that happens to come out at 100 leaves it on.
void TFormPreview::updateViewActions()
{
    const TSynEditPrintPreview *preview = SynEditPrintPreview1;
    ActWholeSize->setEnabled(preview->ScaleMode() != PreviewScale::pscWholePage);
    ActPageWidth->setEnabled(preview->ScaleMode() != PreviewScale::pscPageWidth);
    ActOrigin->setEnabled(
        !(preview->ScaleMode() == PreviewScale::pscUserScaled && preview->ScalePercent() == 100));
}

void TFormPreview::TurnWheel(int notches)
{
    TSynEditPrintPreview *preview = SynEditPrintPreview1;
    // The mode is read once for the whole turn, while the page number is read again for each notch
    // because scrolling can change it.
    const bool whole = preview->ScaleMode() == PreviewScale::pscWholePage;
    // In whole-page mode a notch up on page 1, or a notch down on the last page, is dropped. At
    // most one of the two loops runs, since the first stops at zero.
    for (; notches > 0; --notches)
        if (!(whole && preview->PageNumber() == 1))
            preview->ScrollLineUp();
    for (; notches < 0; ++notches)
        if (!(whole && preview->PageNumber() == preview->PageCount()))
            preview->ScrollLineDown();
    refreshPageDisplay();
}

void TFormPreview::wheelEvent(QWheelEvent *event)
{
    // A notch is 120; finer wheels add up to one.
    m_wheelRest += event->angleDelta().y();
    // Division truncates toward zero, so both directions work alike. Three events of 50 give 150,
    // which is one notch with 30 kept; three of -50 give minus one notch with -30 kept.
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches != 0)
        TurnWheel(notches);
    event->accept();
}

// Asks for the printer settings, then either writes a PDF file or sends the pages to the printer.
// The preview is laid out again afterwards on success and on failure, because the dialog may have
// changed the paper.
void TFormPreview::printDocument()
{
    if (!m_print || !m_printer)
        return;
    PlayEventSound(skClick);
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        SoundMessage(kNoPrinter + QStringLiteral("\r\n\r\n印刷はPDFファイルへの出力だけができます"),
                     skAlert);
    // The dialog starts from the component's own number of copies, at least 1, and from "all
    // pages", so a page range left from an earlier print is not offered again.
    m_printer->setCopyCount(std::max(1, m_print->Copies));
    m_printer->setFromTo(0, 0);
    m_printer->setPrintRange(QPrinter::AllPages);
    if (!FileDialogs::instance().printerSetup(this, m_printer))
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on every way out of the method, including the return
    // after an error.
    struct RestoreCursor
    {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Both stay 0 unless a page range was chosen in the dialog; 0 and 0 are passed on for the
    // whole document.
    int from = 0, to = 0;
    if (m_printer->printRange() == QPrinter::PageRange) {
        from = m_printer->fromPage();
        to = m_printer->toPage();
    }
    try {
        // Set again after the dialog and before pageLayout() is read, so the output uses the same
        // full-page geometry as the preview.
        m_printer->setFullPage(true);
        if (m_printer->outputFormat() == QPrinter::PdfFormat
            && !m_printer->outputFileName().isEmpty()) {
            // A PDF file is written whole or not at all, laid out as the preview shows it.
            m_print->printToPdf(m_printer->outputFileName(), m_printer->pageLayout(),
                                m_printer->resolution(), from, to);
        } else {
            // The copies chosen in the dialog, for this print only.
            const int stored = m_print->Copies;
            // The component's value is replaced only while print runs. The guard below puts the
            // old number back when the block ends, also when print throws, and that happens before
            // the handler runs.
            m_print->Copies = m_printer->copyCount();
            struct RestoreCopies
            {
                TSynEditPrint *print;
                int copies;
                ~RestoreCopies() { print->Copies = copies; }
            } restoreCopies{m_print, stored};
            m_print->print(m_printer, from, to);
        }
    } catch (const std::exception &error) {
        SynEditPrintPreview1->UpdatePreview();
        refreshPageDisplay();
        showException(error);
        return;
    }
    SynEditPrintPreview1->UpdatePreview();
    refreshPageDisplay();
}

void TFormPreview::printerSetup()
{
    PlayEventSound(skClick);
    if (!m_printer)
        return;
    // Without a printer the paper can still be chosen for PDF files.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        SoundMessage(kNoPrinter + QStringLiteral("\r\n\r\nPDFファイルへの出力の設定だけができます"),
                     skAlert);
    // A cancelled dialog skips the new layout, so preview and page stay as they are.
    if (!FileDialogs::instance().printerSetup(this, m_printer))
        return;
    PlayEventSound(skNotify);
    m_printer->setFullPage(true);
    // Paper or resolution may differ now, so the pages are laid out again. Unlike Recompute, this
    // does not ask for page 1.
    SynEditPrintPreview1->UpdatePreview();
    refreshPageDisplay();
}

void TFormPreview::openPrintOptions()
{
    PlayEventSound(skClick);
    // The dialog writes into the print component and the preview while it is open, so the result
    // of exec is not needed. Its controls are loaded once both have been handed over; only the
    // page display is refreshed afterwards, as the page count may have changed.
    TFormOptionPrint options(this);
    options.SetSynEditPrint(m_print);
    options.SetPreview(SynEditPrintPreview1);
    options.exec();
    refreshPageDisplay();
}
