// The converter: row lookup, the "not supported" message, and errors passed on.
#include "AppError.h"
#include "EncodingsTestUtil.h"
#include "KivTextFileConverter.h"
#include "TestDoubles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TextFileConverterTest, RowsDecodersAndTheNotSupportedMessage)
{
    ScriptedUserPrompts prompts;
    TKivTextFileConverter converter;
    ASSERT_NE(converter.CurrentCharSet(), nullptr);
    EXPECT_EQ(converter.CurrentCharSet()->Id, 932);

    QByteArray data("\xA4\xA2\nB");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    SjisStringList lines;
    lines.add("old");

    // No row: false, nothing touched, nothing said.
    EXPECT_FALSE(converter.ConvertStream(12345, buffer, lines));
    EXPECT_EQ(converter.CurrentCharSet(), nullptr);
    EXPECT_EQ(lines.count(), 1);
    EXPECT_TRUE(prompts.shown.isEmpty());

    // A row without a decoder: the message, false, lines untouched.
    EXPECT_FALSE(converter.ConvertStream(-8, buffer, lines));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("このファイルタイプは対応していません"));
    EXPECT_EQ(prompts.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(converter.CurrentCharSet()->ShortName, QStringLiteral("U32L"));
    EXPECT_EQ(lines.count(), 1);

    // A decoder: the lines, and the row that was used.
    EXPECT_TRUE(converter.ConvertStream(-932, buffer, lines));
    ASSERT_EQ(lines.count(), 2);
    EXPECT_EQ(lines.line(0), "\x82\xA0");
    EXPECT_EQ(converter.CurrentCharSet()->ShortName, QStringLiteral("EUC"));
}

TEST(TextFileConverterTest, FileErrorsGoToTheCaller)
{
    ScriptedUserPrompts prompts;
    QTemporaryDir dir;
    TKivTextConvertObj converter;
    SjisStringList lines;
    EXPECT_THROW(converter.ConvertFile(-932, dir.filePath("missing"), lines), AppError);
    // The Shift-JIS row reads a missing file as no lines.
    lines.add("old");
    EXPECT_TRUE(converter.ConvertFile(932, dir.filePath("missing"), lines));
    EXPECT_EQ(lines.count(), 0);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

} // namespace
