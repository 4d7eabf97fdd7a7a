// Message boxes take the width of their longest line instead of wrapping Japanese text early.
#include "FittedMessageBox.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(FittedMessageBoxTest, TheLongestLineIsNotWrapped)
{
    const QString text = QStringLiteral(
        "このファイルはUTF8で保存されてたものをSHIFT-JISに変換して読み込んでいます\n\n"
        "このシステムの保存形式はSHIFT-JISのみです\n\nSHIFT-JISで保存しますか？");
    FittedMessageBox box(QMessageBox::Question, QStringLiteral("Mivoエディタ"), text,
                         QMessageBox::Yes | QMessageBox::Cancel);
    box.show();
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    const int longest = QFontMetrics(label->font()).horizontalAdvance(text.section('\n', 0, 0));
    EXPECT_GE(label->width(), longest);
    // Six lines of text: three lines and two blank ones, and no line broken in two.
    EXPECT_LE(label->height(), QFontMetrics(label->font()).lineSpacing() * 6);
}
