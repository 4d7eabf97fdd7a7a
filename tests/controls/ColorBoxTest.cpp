// The colour list draws each stored colour value as the editor does.
#include "ColorBox.h"
#include "ColorValue.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(ColorBoxTest, SwatchesAgreeWithTheEditorsColours)
{
    // Under a dark palette, where the system colours differ most from the built-in ones.
    const QPalette saved = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    dark.setColor(QPalette::Dark, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
    QApplication::setPalette(dark);
    for (int index = 0; index < ColorValues::systemColorCount; ++index) {
        const int value = ColorValues::systemColor(index);
        EXPECT_EQ(ColorBox::colorOf(value, Qt::red), ColorValues::toQColor(value, Qt::red))
            << index;
    }
    ColorBox box;
    box.SetSelected(ColorValues::systemColor(16));
    EXPECT_EQ(box.Selected(), ColorValues::systemColor(16));
    EXPECT_EQ(box.itemIcon(box.currentIndex()).pixmap(14, 14).toImage().pixelColor(7, 7),
              QColor(0x10, 0x10, 0x10));
    QApplication::setPalette(saved);
}
