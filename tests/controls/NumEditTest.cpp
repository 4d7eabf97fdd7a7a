// The number and spin fields: bounds, clamping on read, typing rules, display and the arrows.
#include "KivNumEditCtrl.h"
#include "KivSpinNumEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(NumEditTest, ReadingClampsToTheBoundsAndRewritesTheText)
{
    TKivNumEditCtrl field;
    field.SetMinValue(1);
    field.SetMaxValue(20);
    QSignalSpy changes(&field, &TKivCustomNum::OnChange);
    EXPECT_EQ(field.Text(), "0");
    EXPECT_EQ(field.Value(), 1);
    EXPECT_EQ(field.Text(), "1");
    QTest::keyClicks(&field, "5");
    EXPECT_EQ(field.Text(), "15");
    QTest::keyClicks(&field, "0");
    EXPECT_EQ(field.IntValue(), 20);
    EXPECT_EQ(field.Text(), "20");
    EXPECT_EQ(changes.count(), 2); // the two digits typed; clamping is no change of the user's
}

TEST(NumEditTest, MaxValueIsTakenOnlyWhenZeroOrAboveMinValue)
{
    TKivNumEditCtrl field;
    field.SetMinValue(10);
    field.SetMaxValue(5);
    EXPECT_EQ(field.MaxValue(), 0);
    field.SetMaxValue(15);
    EXPECT_EQ(field.MaxValue(), 15);
    field.SetMaxValue(10);
    EXPECT_EQ(field.MaxValue(), 15);
    field.SetMaxValue(0);
    EXPECT_EQ(field.MaxValue(), 0);
}

TEST(NumEditTest, TypingFollowsTheKeyboardRules)
{
    struct Case
    {
        const char *keys;
        int decimals;
        const char *text;
        int changes;
    };
    const Case cases[] = {
        {"12", 0, "12", 2},      {"a", 0, "0", 0},       // a letter changes nothing
        {"1x2", 0, "12", 2},     {"12.5", 1, "12.5", 3}, // the point itself changes no number
        {"12.56", 1, "12.5", 3},                         // no more decimals than DecimalLen
        {"3.", 0, "3", 1},                               // no point without decimals
        {"-", 0, "0", 0},                                // zero takes no sign
        {"5-", 0, "-5", 2},      {"5--", 0, "5", 3},
        {"007", 0, "7", 1},      {"1234567890123", 0, "123456789", 9}, // IntLen 9 by default
    };
    for (const Case &c : cases) {
        TKivNumEditCtrl field;
        field.SetDecimalLen(c.decimals);
        QSignalSpy changes(&field, &TKivCustomNum::OnChange);
        for (const QChar ch : QString::fromUtf8(c.keys)) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&field, &key);
        }
        EXPECT_EQ(field.Text(), c.text) << c.keys;
        EXPECT_EQ(changes.count(), c.changes) << c.keys;
    }
}

TEST(NumEditTest, BackspaceDeleteAndTheWholeSelection)
{
    TKivNumEditCtrl field;
    field.SetDecimalLen(2);
    QTest::keyClicks(&field, "45.25");
    QSignalSpy changes(&field, &TKivCustomNum::OnChange);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.Text(), "45.2");
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace); // the point goes without a change of number
    EXPECT_EQ(field.Text(), "45");
    EXPECT_EQ(changes.count(), 2);

    QTest::keyClick(&field, Qt::Key_Delete); // nothing selected: nothing happens
    EXPECT_EQ(field.Text(), "45");
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(field.IsAllSelected());
    QTest::keyClicks(&field, "7"); // typing replaces the whole number
    EXPECT_EQ(field.Text(), "7");
    QTest::keyClick(&field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.Text(), "0");
    QTest::keyClicks(&field, "9");
    QTest::keyClick(&field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&field, Qt::Key_Right); // arrows drop the selection
    EXPECT_FALSE(field.IsAllSelected());

    field.SetReadOnly(true);
    QTest::keyClicks(&field, "12");
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.Text(), "9");
}

TEST(NumEditTest, SetValueShowsTheNumberAndFiresOnlyOnAChange)
{
    TKivNumEditCtrl field;
    field.SetDecimalLen(2);
    field.SetIntLen(4);
    QSignalSpy changes(&field, &TKivCustomNum::OnChange);
    field.SetValue(1234.5);
    EXPECT_EQ(field.Text(), "1234.5");
    EXPECT_EQ(field.DisplayText(), "1,234.5");
    field.SetValue(1234.501); // rounds to the same number
    EXPECT_EQ(changes.count(), 1);
    field.SetValue(12345); // five integer digits cannot be shown
    field.SetValue(std::nan(""));
    EXPECT_EQ(field.Text(), "1234.5");
    EXPECT_EQ(changes.count(), 1);

    field.SetDeciDispZero(true);
    EXPECT_EQ(field.DisplayText(), "1,234.50");
    field.SetComma(false);
    field.SetZeroFixed(true);
    field.SetValue(-7);
    EXPECT_EQ(field.DisplayText(), "-0007.00");
    EXPECT_EQ(field.IntValue(), -7);
}

TEST(SpinNumEditTest, BoundsAndArrowsStayWithinThem)
{
    TKivSpinNumEdit spin;
    EXPECT_EQ(spin.MinValue(), -32768);
    EXPECT_EQ(spin.MaxValue(), 32767);
    spin.SetMaxValue(40000);
    EXPECT_EQ(spin.MaxValue(), 32767);
    spin.SetMinValue(0);
    spin.SetMaxValue(20);

    QSignalSpy changes(&spin, &TKivCustomNum::OnChange);
    spin.Step(-1); // at the lower bound already
    EXPECT_EQ(spin.Text(), "0");
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Text(), "1");
    spin.SetValue(20);
    spin.Step(1);
    EXPECT_EQ(spin.Text(), "20");
    EXPECT_EQ(changes.count(), 2);

    // 0 is a real bound here: no sign can be typed, and a larger number reads as the bound.
    QTest::keyClicks(&spin, "-");
    EXPECT_EQ(spin.Text(), "20");
    QTest::keyClicks(&spin, "5");
    EXPECT_EQ(spin.Value(), 20);

    // The arrow control sits at the right edge and clicking it steps.
    spin.resize(80, 22);
    spin.show();
    const QRect arrows = spin.UpDown()->geometry();
    const int frame = KivFieldFrameWidth(&spin, FrameBorderStyle::bsSingle);
    EXPECT_EQ(arrows.right(), spin.width() - 1 - frame);
    EXPECT_EQ(arrows.height(), spin.height() - 2 * frame);
    QTest::mousePress(spin.UpDown(), Qt::LeftButton, {},
                      QPoint(arrows.width() / 2, arrows.height() - 3));
    QTest::mouseRelease(spin.UpDown(), Qt::LeftButton, {},
                        QPoint(arrows.width() / 2, arrows.height() - 3));
    EXPECT_EQ(spin.Text(), "19");
}

} // namespace
