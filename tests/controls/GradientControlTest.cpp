// Gradient panels and buttons: the gradient formula, what is painted where, and clicking.
#include "KivButtonEX.h"
#include "KivGraphicsButtonEX.h"
#include "KivPanelEX.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// grab renders the widget without showing it. The fixed RGB32 format lets two shots be compared
// with == without a difference in format or alpha getting in the way.
QImage shot(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QPixmap solid(int size, const QColor &color)
{
    QPixmap pixmap(size, size);
    pixmap.fill(color);
    return pixmap;
}

// Compares neighbouring channels with a tolerance of 7, so small rounding in the greying passes
// while pure red, 255 apart, fails.
bool isGrey(const QColor &c)
{
    return qAbs(c.red() - c.green()) < 8 && qAbs(c.green() - c.blue()) < 8;
}

TEST(GradationTest, LineColoursFollowTheIntegerFormula)
{
    struct Case
    {
        // start and end are the red channel's ends; the blue channel gets them swapped, so each
        // case tests a rising and a falling run together.
        int start, end, index, count, expected;
    };
    // start + (end - start) * i / (n - 1), the division truncating toward zero.
    const Case cases[] = {
        {0, 255, 0, 4, 0},     {0, 255, 1, 4, 85},    {0, 255, 2, 4, 170}, {0, 255, 3, 4, 255},
        {200, 100, 1, 4, 167}, {200, 100, 2, 4, 134}, {10, 20, 1, 3, 15},  {10, 11, 1, 3, 10},
        {77, 200, 0, 1, 77}, // a single line gets the start colour
    };
    for (const Case &c : cases) {
        const QColor got = TKivGradation::lineColor(QColor(c.start, 0, c.end),
                                                    QColor(c.end, 0, c.start), c.index, c.count);
        EXPECT_EQ(got.red(), c.expected)
            << c.start << ">" << c.end << " " << c.index << "/" << c.count;
        // The blue channel runs the other way with the same formula.
        EXPECT_EQ(got.blue(), c.end + (c.start - c.end) * c.index / qMax(1, c.count - 1))
            << c.index << "/" << c.count;
    }
}

TEST(GradientPanelTest, PaintsOneLinePerPixelInEitherDirection)
{
    const QColor start(255, 0, 0), end(0, 0, 255);
    for (TGradFlow flow : {TGradFlow::gdVert, TGradFlow::gdHorz}) {
        TKivPanelEX panel;
        panel.resize(40, 12);
        panel.SetCaptionShow(false);
        panel.Gradation()->SetStartColor(start);
        panel.Gradation()->SetEndColor(end);
        panel.Gradation()->SetGradFrow(flow);
        const QImage image = shot(panel);
        // Inside the two-pixel border.
        if (flow == TGradFlow::gdVert) {
            for (int y = 2; y < 10; ++y)
                EXPECT_EQ(image.pixelColor(20, y), TKivGradation::lineColor(start, end, y, 12))
                    << y;
        } else {
            // The same rule across the width of 40: at x = 20 red is 255 - 5100 / 39 = 125 and
            // blue is 130.
            for (int x = 2; x < 38; ++x)
                EXPECT_EQ(image.pixelColor(x, 6), TKivGradation::lineColor(start, end, x, 40)) << x;
        }
    }

    TKivPanelEX plain;
    plain.resize(40, 12);
    plain.SetColor(QColor(10, 120, 30));
    plain.setPlainLook();
    EXPECT_EQ(shot(plain).pixelColor(20, 6), QColor(10, 120, 30));
}

TEST(GradientPanelTest, CaptionIsDrawnOnlyWhenNarrowerThanTheControlMinusFour)
{
    const QString caption = QStringLiteral("設定を保存");
    TKivPanelEX probe;
    // Measured with the control's own font, so the test holds whichever font the platform
    // supplies.
    const int textWidth = probe.fontMetrics().horizontalAdvance(caption);
    // The text width cancels out of the condition, leaving extra > 4: 3 and 4 must hide the
    // caption, 5 and 12 must show it. 4 is the exact boundary.
    for (int extra : {3, 4, 5, 12}) {
        TKivPanelEX withCaption(caption), without;
        for (TKivPanelEX *p : {&withCaption, &without}) {
            p->resize(textWidth + extra, 25);
            p->setPlainLook();
        }
        // The two panels differ only in their caption, so any differing pixel means that the
        // caption was drawn.
        const bool drawn = shot(withCaption) != shot(without);
        EXPECT_EQ(drawn, textWidth < textWidth + extra - 4) << "extra " << extra;
    }
}

TEST(GradientPanelTest, PictureIsGreyedWhenDisabledAndShiftedWhenPressed)
{
    TKivGraphicsButtonEX button;
    button.resize(40, 24);
    button.setPlainLook();
    button.SetColor(Qt::white);
    button.Image()->SetPicture(solid(4, Qt::red));
    button.Image()->SetLeft(8);
    // The picture is centred vertically: (24 - 4) / 2 = 10, so at rest it covers x 8 to 11 and y
    // 10 to 13. The second point checked, (12, 14), lies just outside its bottom-right corner.
    const int top = (24 - 4) / 2;

    QImage image = shot(button);
    EXPECT_EQ(image.pixelColor(8, top), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(12, top + 4), QColor(Qt::red));

    // The press lands clear of the picture, and the shot has to be taken before the release. The
    // two checks together accept a shift of 1 to 4 pixels right and down.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 12));
    image = shot(button);
    EXPECT_NE(image.pixelColor(8, top), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(12, top + 4), QColor(Qt::red));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(30, 12));

    TKivPanelEX panel;
    panel.resize(40, 24);
    panel.Image()->SetPicture(solid(16, Qt::red));
    panel.setEnabled(false);
    // A 16-pixel picture at the default left of 8 covers x 8 to 23 and y 4 to 19, so (16, 12) is
    // well inside it.
    const QColor greyed = shot(panel).pixelColor(16, 12);
    EXPECT_TRUE(isGrey(greyed)) << greyed.name().toStdString();
}

TEST(GradientPanelTest, TransparentPictureLetsTheBackgroundShow)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    picture.setPixelColor(1, 1, Qt::red); // the bottom-left pixel stays green: the key colour
    TKivPanelEX panel;
    panel.resize(30, 24);
    panel.setPlainLook();
    panel.SetColor(Qt::white);
    panel.SetCaptionShow(false);
    panel.Image()->SetPicture(QPixmap::fromImage(picture));
    panel.Image()->SetTransParent(true);
    const QImage image = shot(panel);
    // The picture's origin is at (8, 10), so this is a green key pixel that must let the white
    // face through, and (9, 11) is the red pixel set at (1, 1).
    EXPECT_EQ(image.pixelColor(8, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(9, 11), QColor(Qt::red));
}

TEST(GradientButtonTest, ClicksOnlyWhenReleasedOverTheButton)
{
    TKivButtonEX button(QStringLiteral("実行"));
    TKivGraphicsButtonEX graphic;
    // The list type is spelled out because the two pointers have different types, from which a
    // plain braced list could not deduce one.
    for (GradientControl *b : std::initializer_list<GradientControl *>{&button, &graphic}) {
        b->resize(75, 25);
        QSignalSpy clicks(b, &GradientControl::OnClick);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 12));
        EXPECT_EQ(clicks.count(), 1);

        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 12));
        EXPECT_TRUE(b->isPressed());
        // Built by hand so that it carries the held left button, as a drag does. x = 120 is
        // outside the 75-pixel width, so the pressed look must go before the release comes.
        QMouseEvent away(QEvent::MouseMove, QPointF(120, 12), b->mapToGlobal(QPointF(120, 12)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &away);
        EXPECT_FALSE(b->isPressed());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(120, 12));
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_FALSE(b->isPressed());
    }
}

TEST(GradientButtonTest, SpaceShowsPressedAndClicksOnRelease)
{
    TKivButtonEX button(QStringLiteral("OK"));
    QSignalSpy clicks(&button, &GradientControl::OnClick);
    // Press and release are sent separately so that the state between them can be checked.
    QTest::keyPress(&button, Qt::Key_Space);
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(clicks.count(), 0);
    QTest::keyRelease(&button, Qt::Key_Space);
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(clicks.count(), 1);

    // A graphic button takes no focus and so no keys.
    TKivGraphicsButtonEX graphic;
    QSignalSpy graphicClicks(&graphic, &GradientControl::OnClick);
    // QTest sends the key straight to the widget whether it has focus or not, so this shows that
    // the control itself ignores Space.
    QTest::keyClick(&graphic, Qt::Key_Space);
    EXPECT_EQ(graphicClicks.count(), 0);
    EXPECT_EQ(graphic.focusPolicy(), Qt::NoFocus);
}

TEST(GradientButtonTest, LookSwitchesRepaintOnlyOnChange)
{
    TKivButtonEX button;
    // The changed signal stands in for the repaint: a new button starts with the gradient on, so
    // only a real switch may emit it.
    QSignalSpy changes(button.Gradation(), &TKivGradation::changed);
    button.setGradientLook(); // already on
    EXPECT_EQ(changes.count(), 0);
    button.setPlainLook();
    button.setPlainLook();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(button.Gradation()->UseGradation());
    button.setGradientLook();
    EXPECT_EQ(changes.count(), 2);
}

} // namespace

// With a dark desktop palette the plain look follows it, while the metal look keeps its light
// face and dark text for itself and for the labels on it; fields keep the palette's colours.
TEST(GradientPanelTest, MetalKeepsItsColoursUnderADarkPalette)
{
    // The application palette is shared by all tests in the process, so it is put back at the end.
    // EXPECT failures do not return early, so the restore is still reached.
    const QPalette old = QApplication::palette();
    QPalette dark = old;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    QApplication::setPalette(dark);
    {
        TKivPanelEX panel(QStringLiteral("表示"));
        // The label and the field are declared after their parent panel, so they are destroyed
        // first and detach themselves. In the other order the panel would delete objects that live
        // on the stack.
        QLabel label(QStringLiteral("ラベル"), &panel);
        QLineEdit field(&panel);
        const auto text = [](const QWidget &w) { return w.palette().color(QPalette::WindowText); };
        EXPECT_EQ(panel.FontColor(), QColor(Qt::black));
        EXPECT_EQ(text(label), QColor(Qt::black));
        EXPECT_EQ(field.palette().color(QPalette::Base), QColor(0x20, 0x20, 0x20));

        panel.setPlainLook();
        EXPECT_EQ(panel.FontColor(), QColor(0xe0, 0xe0, 0xe0));
        EXPECT_EQ(text(label), QColor(0xe0, 0xe0, 0xe0));
        // Going back to metal must recolour the existing label again, not just one created under
        // that look.
        panel.setGradientLook();
        EXPECT_EQ(text(label), QColor(Qt::black));
    }
    QApplication::setPalette(old);
}
