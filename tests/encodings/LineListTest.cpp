// The line list on a store in memory: loading and saving without an editing control.
#include "AppError.h"
#include "MemoryTextStore.h"
#include "TSynEditStringJPList.h"
#include "TestDoubles.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

class LineListTest : public ::testing::Test
{
protected:
    // Works on a local copy because QBuffer needs an array it may change. The buffer only has to
    // live until LoadFromStream returns.
    void load(const QByteArray &bytes)
    {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        lines.LoadFromStream(buffer);
    }

    // Must stay above lines, which is built on it: members are constructed in the order they are
    // declared.
    MemoryTextStore store;
    TSynEditStringJPList lines{store};
    ScriptedUserPrompts prompts;
};

TEST_F(LineListTest, ShiftJisComesBackThroughTheStore)
{
    // The length is given because of the zero byte in the middle.
    const QByteArray bytes("\x82\xA0\r\nb\n\x80\xFF\0z\r", 11);
    load(bytes);
    // An invalid byte is shown as U+F700 plus its value: 0x80 becomes U+F780 and 0xFF becomes
    // U+F7FF. That is how Text can give the same bytes back.
    EXPECT_EQ(store.text, "あ\r\nb\n\uF780\uF7FF" + std::string(1, '\0') + "z\r");
    EXPECT_EQ(lines.Text(), bytes);
    // The final CR opens a fourth, empty line.
    EXPECT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines.Strings(0), QByteArray("\x82\xA0"));
    EXPECT_EQ(lines.Strings(3), QByteArray());
    EXPECT_EQ(store.lineBreak, LineBreakKind::CRLF);
    EXPECT_FALSE(store.modified);
}

TEST_F(LineListTest, CancelledLoadLeavesAnEmptyReadOnlyDocument)
{
    load("old");
    // An exception thrown by the progress handler is what cancels a load; it passes through
    // LoadFromStream to the caller.
    lines.SetProgressHandler([](qint64 done, qint64 total) {
        // Past the first pass (measuring): the document is being replaced.
        if (done > total / 2 && done < total)
            throw AppError(QStringLiteral("cancelled"));
    });
    EXPECT_THROW(load("new text"), AppError);
    // The old text does not come back either, as it was dropped when the replacement began.
    EXPECT_TRUE(store.text.empty());
    EXPECT_TRUE(store.readOnly);
    EXPECT_TRUE(lines.Undecoded());
    lines.SetProgressHandler({});
    load("again");
    EXPECT_FALSE(store.readOnly) << "a load that reads the file makes it editable again";
}

TEST_F(LineListTest, HugeTextsGetAStoreWithoutStyles)
{
    const qint64 limit = TSynEditStringJPList::stylesLimit();
    // With a limit of 8, the 13 bytes of the first text are over it and the 3 bytes of the second
    // are under it. The limit is static, so the old value is put back at the end for other tests.
    TSynEditStringJPList::setStylesLimit(8);
    load("a\rlong enough");
    EXPECT_FALSE(store.styles);
    EXPECT_EQ(store.lineBreak, LineBreakKind::CR);
    EXPECT_EQ(store.text, "a\rlong enough");
    EXPECT_TRUE(store.large);
    load("a\nb");
    EXPECT_TRUE(store.styles);
    EXPECT_FALSE(store.large);
    EXPECT_EQ(store.lineBreak, LineBreakKind::LF);
    TSynEditStringJPList::setStylesLimit(limit);
}

} // namespace
