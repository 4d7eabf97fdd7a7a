// Qt's own texts come in Japanese once the translation is installed.
#include "Application.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(QtTextsTest, StandardButtonsReadInJapanese)
{
    ASSERT_TRUE(installJapaneseQtTexts(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QStringLiteral("キャンセル"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
}
