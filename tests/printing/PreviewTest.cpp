// The preview window: its actions and displays as the pages and zoom change, the wheel, and the
// pages it shows being the pages that print (same printer layout, fonts to the paper's scale).
#include "AccessibleWalk.h"
#include "FontSubstitutes.h"
#include "KivPanelEX.h"
#include "KivTEPreviewForm.h"
#include "TSynEditPrint.h"
#include "TSynEditPrintPreview.h"
#include "TestDoubles.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Runs the preview window on a PDF printer, so that layout and printing need no real device. Each
// test sets the source lines first and then makes a form, which works on the fixture's print and
// printer objects through pointers; the form is local to the test and so goes before they do. The
// tests trigger the form's actions and read the result from its captions, the enabled states and
// the preview control. Two tests go further and compare the printed PDF, or the pixels of a
// painted page, with the layout.
class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before any layout is made, because the choice of font decides where lines wrap
        // and how many pages there are.
        FontSubstitutes::install();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        print.Font.Name = QStringLiteral("ＭＳ ゴシック");
        print.Font.Height = -13;
    }
    // `count` lines, each starting with its own token "行N"; every fifth one wraps.
    void setLines(int count)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i) {
            QString line = QStringLiteral("行%1 日本語のテキスト").arg(i + 1);
            // Counting starts at 0, so 行1, 行6, 行11 and so on are the long ones. Their continuation
            // rows carry no token, which the comparison with the PDF relies on.
            if (i % 5 == 0)
                line += QString(120, QChar(0x3042));
            lines << line;
        }
        print.setSource(PrintSource::fromLines(lines));
    }
    std::unique_ptr<TFormPreview> makeForm()
    {
        // The form has no parent, so the unique_ptr is its only owner.
        auto form = std::make_unique<TFormPreview>(nullptr, &print, &printer);
        form->resize(600, 700);
        form->show();
        return form;
    }
    static QString shown(const TFormPreview &form) { return form.KivPanelPage->Caption(); }
    static QString zoom(const TFormPreview &form) { return form.KivPanelScale->Caption(); }
    static std::vector<bool> navigation(const TFormPreview &form)
    {
        // In the order first, previous, next, last; the expected lists below depend on it.
        return {form.ActFirst->isEnabled(), form.ActPrev->isEnabled(), form.ActNext->isEnabled(),
                form.ActLast->isEnabled()};
    }

    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
    TSynEditPrint print;
    ScriptedUserPrompts prompts;
    RecordingSoundPlayer sounds;
};

TEST_F(PreviewTest, NavigationFollowsThePageShown)
{
    setLines(3);
    auto single = makeForm();
    EXPECT_EQ(shown(*single), QStringLiteral("1/1"));
    EXPECT_EQ(navigation(*single), std::vector<bool>({false, false, false, false}));

    // Replaces the source in the print object that both forms share, so the first form is not
    // looked at again.
    setLines(400);
    auto form = makeForm();
    const int pages = form->SynEditPrintPreview1->PageCount();
    // With four pages or more, page 2 and the last page but one are different pages, so the steps
    // below can't pass by coincidence.
    ASSERT_GE(pages, 4);
    EXPECT_EQ(shown(*form), QStringLiteral("1/%1").arg(pages));
    EXPECT_EQ(navigation(*form), std::vector<bool>({false, false, true, true}));
    form->ActNext->trigger();
    EXPECT_EQ(shown(*form), QStringLiteral("2/%1").arg(pages));
    EXPECT_EQ(navigation(*form), std::vector<bool>({true, true, true, true}));
    form->ActLast->trigger();
    // arg() fills both places marked %1, so seven pages give "7/7".
    EXPECT_EQ(shown(*form), QStringLiteral("%1/%1").arg(pages));
    EXPECT_EQ(navigation(*form), std::vector<bool>({true, true, false, false}));
    form->ActPrev->trigger();
    EXPECT_EQ(form->SynEditPrintPreview1->PageNumber(), pages - 1);
    form->ActFirst->trigger();
    EXPECT_EQ(shown(*form), QStringLiteral("1/%1").arg(pages));
}

TEST_F(PreviewTest, ZoomStepsModesAndTheirDisplay)
{
    setLines(10);
    auto form = makeForm();
    TSynEditPrintPreview *preview = form->SynEditPrintPreview1;
    EXPECT_EQ(zoom(*form), QStringLiteral("(全画面)"));
    // The action of the mode in use is disabled, the other modes stay available.
    EXPECT_FALSE(form->ActWholeSize->isEnabled());
    EXPECT_TRUE(form->ActPageWidth->isEnabled());
    EXPECT_TRUE(form->ActOrigin->isEnabled());

    // From whole-page mode the kept 100 percent goes up a step.
    form->ActZoonUp->trigger();
    EXPECT_EQ(preview->ScaleMode(), PreviewScale::pscUserScaled);
    EXPECT_EQ(zoom(*form), QStringLiteral("120"));
    EXPECT_TRUE(form->ActWholeSize->isEnabled());

    form->ActOrigin->trigger();
    EXPECT_EQ(zoom(*form), QStringLiteral("100"));
    EXPECT_FALSE(form->ActOrigin->isEnabled());
    form->ActZoonDown->trigger();
    EXPECT_TRUE(form->ActOrigin->isEnabled());

    // Set directly, to get close to the lower end: one step of 20 leads from 50 to 30, where
    // zooming out stops.
    preview->SetScalePercent(50);
    form->ActZoonDown->trigger();
    EXPECT_EQ(preview->ScalePercent(), 30);
    EXPECT_FALSE(form->ActZoonDown->isEnabled());
    EXPECT_TRUE(form->ActZoonUp->isEnabled());

    // A full step would give 210; the result is held at the upper limit of 200.
    preview->SetScalePercent(190);
    form->ActZoonUp->trigger();
    EXPECT_EQ(preview->ScalePercent(), 200);
    EXPECT_FALSE(form->ActZoonUp->isEnabled());
    EXPECT_EQ(zoom(*form), QStringLiteral("200"));

    form->ActPageWidth->trigger();
    EXPECT_EQ(zoom(*form), QStringLiteral("(ページ幅)"));
    EXPECT_FALSE(form->ActPageWidth->isEnabled());
    EXPECT_TRUE(form->ActOrigin->isEnabled());
    // Outside the user-scaled mode the zoom steps keep their state.
    EXPECT_FALSE(form->ActZoonUp->isEnabled());
    // Back at 100 percent in user-scaled mode, so the zoom steps are worked out afresh and zooming
    // in is possible again.
    form->ActOrigin->trigger();
    EXPECT_TRUE(form->ActZoonUp->isEnabled());
}

TEST_F(PreviewTest, WheelTurnsPagesInWholePageModeButNotPastEitherEnd)
{
    setLines(400);
    auto form = makeForm();
    TSynEditPrintPreview *preview = form->SynEditPrintPreview1;
    const int pages = preview->PageCount();
    form->TurnWheel(1); // away from the user on page 1
    EXPECT_EQ(preview->PageNumber(), 1);
    // Negative steps go forward, one page for each: from 1 to 3.
    form->TurnWheel(-2);
    EXPECT_EQ(preview->PageNumber(), 3);
    EXPECT_EQ(shown(*form), QStringLiteral("3/%1").arg(pages));
    preview->LastPage();
    // Already on the last page, so the number must neither grow nor start again at 1.
    form->TurnWheel(-1);
    EXPECT_EQ(preview->PageNumber(), pages);
    form->TurnWheel(1);
    EXPECT_EQ(preview->PageNumber(), pages - 1);

    // In the other modes the wheel scrolls the page, and goes on to the next one at its end.
    preview->FirstPage();
    form->ActPageWidth->trigger();
    form->TurnWheel(-1);
    // One step only moves the scroll bar; the page is taller than the window in this mode.
    EXPECT_EQ(preview->PageNumber(), 1);
    EXPECT_GT(preview->verticalScrollBar()->value(), 0);
    // Far more than one page's height. The page reached depends on the window, so only leaving
    // page 1 is checked.
    form->TurnWheel(-200);
    EXPECT_GT(preview->PageNumber(), 1);
}

// pdftotext's words on each page that are line tokens ("行N").
std::map<int, std::set<int>> tokensPerPage(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::map<int, std::set<int>> out;
    int page = 0;
    // Matches either the start of a page or one token, in document order. The token has to be a
    // whole word, which the space after the number in setLines() ensures.
    static const QRegularExpression token(QStringLiteral("<page |<word [^>]*>行(\\d+)</word>"));
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page")))
            out[++page];
        else
            out[page].insert(m.captured(1).toInt());
    }
    return out;
}

TEST_F(PreviewTest, WhatThePreviewShowsIsWhatPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    setLines(300);
    ScriptedFileDialogs dialogs;
    dialogs.printerSetupAnswer = true;
    auto form = makeForm();
    TSynEditPrintPreview *preview = form->SynEditPrintPreview1;
    // The layout does not depend on the zoom or the window's size.
    form->ActZoonUp->trigger();
    form->resize(400, 300);
    const int pages = preview->PageCount();
    ASSERT_GE(pages, 3);
    std::map<int, std::set<int>> expected;
    for (int page = 1; page <= pages; ++page) {
        // Adds the page with an empty set, as tokensPerPage() does; a page holding only
        // continuation rows would otherwise make the maps differ.
        expected[page];
        for (const PrintPiece &piece : print.pagePieces(&printer, page))
            if (piece.from == 0)
                expected[page].insert(piece.line + 1);
    }

    form->ActPrint->trigger();
    // Without an installed printer one message is expected, but the PDF must be written all the
    // same: the comparison below runs in both cases.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_TRUE(prompts.shown[0].text.startsWith(
            QStringLiteral("プリンターがインストールされていません")));
    }
    EXPECT_EQ(tokensPerPage(printer.outputFileName()), expected);
    EXPECT_EQ(preview->PageCount(), pages);
}

TEST_F(PreviewTest, TextTakesThePapersRoomOnScreen)
{
    // A line of "あ" fills the text width on paper; drawn on a small screen page it must still
    // reach the right margin, so the fonts are scaled with the page and not left at screen size.
    print.Header.Items.clear();
    // With header and footer empty, the dark pixels found below can only come from the text.
    print.Footer.Items.clear();
    print.setSource(PrintSource::fromLines({QString(400, QChar(0x3042))}));
    TSynEditPrintPreview preview;
    // The preview stands alone here, without the form, so the print object and the layout device
    // have to be set before UpdatePreview() can lay out pages.
    preview.SetSynEditPrint(&print);
    preview.SetLayoutDevice(&printer);
    printer.setFullPage(true);
    preview.UpdatePreview();
    const QPageLayout paper = printer.pageLayout();
    QImage image(420, 594, QImage::Format_RGB32); // A4 at 2 pixels per millimetre
    image.fill(Qt::white);
    {
        // In a scope of its own, so that painting has ended before the pixels are read.
        QPainter painter(&image);
        preview.paintPage(painter, QRectF(0, 0, 420, 594), 1);
    }
    // The furthest dark pixel to the right and to the bottom; -1 remains if the page came out
    // blank, which the assertion after the loop catches.
    int right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    // 210 mm over 420 pixels is 0.5 mm for each. With a right margin of 20 mm, for example, the
    // text should end at 190 mm, near pixel 380; the tolerance of 8 mm is 16 pixels.
    const double mmPerPixel = paper.fullRect(QPageLayout::Millimeter).width() / 420.0;
    const double textRight = 210 - print.Margins.Right;
    EXPECT_NEAR(right * mmPerPixel, textRight, 8.0);         // within a character of the margin
    EXPECT_GT(bottom * mmPerPixel, print.Margins.Top + 5.0); // more than one line
}

TEST_F(PreviewTest, PrinterSetupLaysThePagesOutForTheNewPaper)
{
    // Stands in for the setup dialog: it changes the paper on the printer it is given and reports
    // acceptance, as a user choosing A5 would.
    struct PaperDialogs : ScriptedFileDialogs
    {
        bool printerSetup(QWidget *, QPrinter *p) override
        {
            p->setPageSize(QPageSize(QPageSize::A5));
            return true;
        }
    } dialogs;
    setLines(300);
    auto form = makeForm();
    const int a4 = form->SynEditPrintPreview1->PageCount();
    form->ActPrinterSetup->trigger();
    // A5 has half the area of A4, so the same 300 lines need more pages. The caption has to show
    // the new total as well.
    EXPECT_GT(form->SynEditPrintPreview1->PageCount(), a4);
    EXPECT_EQ(shown(*form), QStringLiteral("1/%1").arg(form->SynEditPrintPreview1->PageCount()));
}

TEST_F(PreviewTest, EveryControlHasAName)
{
    setLines(10);
    auto form = makeForm();
    // Lets the pending events of showing the form run before its controls are walked.
    QApplication::processEvents();
    // The walk returns the controls it found without a name as text, so a failure prints which
    // ones they are.
    EXPECT_EQ(AccessibleWalk::unnamed(form.get()).toStdString(), "");
}

} // namespace
