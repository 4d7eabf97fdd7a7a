// The registry's rows, their order and their dependence on installed code pages.
#include "CodePages.h"
#include "KivCharSetList.h"
#include "KivTextDecorder_p.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Builds character set lists under a controlled set of installed code pages and checks the rows
// that result. SetUp marks each of these pages as installed, so the rows don't depend on the
// machine, and TearDown drops the overrides again. The overrides are shared by the whole process,
// and a list has to be built after they are set. That is why the tests create their own lists and
// build a new one after changing a page.
const int kTestedCodePages[]
    = {932, 28592, 949, 1361, 936, 950, 28595, 20866, 21866, 874, 1254, 1257, 1258, 28597};

class CharSetListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int cp : kTestedCodePages)
            CodePages::setCodePageInstalled(cp, true);
    }
    // Without this, an override such as a missing 932 would carry over into later tests in the
    // same process.
    void TearDown() override { CodePages::resetCodePageOverrides(); }

    static QString ids(const TCharSetList &rows)
    {
        QStringList out;
        // Gives "Id:ShortName" for a row. The automatic row has an empty short name, which is why
        // the expected text begins with a bare "0:".
        for (int i = 0; i < rows.Count(); ++i)
            out << QString::number(rows.Items(i)->Id) + ':' + rows.Items(i)->ShortName;
        return out.join(' ');
    }
};

TEST_F(CharSetListTest, AllThirtyFourRowsInOrder)
{
    const TCharSetList rows;
    ASSERT_EQ(rows.Count(), 34);
    // One comparison covers the ids, short names and order together, and a failure prints the
    // whole list.
    EXPECT_EQ(ids(rows),
              "0: 932:SJIS -932:EUC -933:JIS -2:UTF5 65000:UTF7 -65001:UTF8 65001:UTF8 -3:U16B "
              "-4:U16L -5:U16B -6:U16L -7:U32B -8:U32L -9:U32B -10:U32L -1:LTN1 28592:LTN2 949:UHC "
              "-950:I2KR 1361:Jhb 936:GBK -936:I2CN -937:HZ 950:BIG5 28595:CYRL 20866:KO8R "
              "21866:KO8U 874:THAI 1254:TRK 1257:BALT 1258:VTNM 28597:GRK 437:DOS");
    EXPECT_EQ(rows.Items(33)->Caption, QStringLiteral("MSDOS(us)"));
    EXPECT_EQ(rows.Items(0)->Caption, QStringLiteral("自動判定"));
    // 34 is one past the last row and -1 is one before the first: both give a null pointer.
    EXPECT_EQ(rows.Items(34), nullptr);
    EXPECT_EQ(rows.Items(-1), nullptr);
}

TEST_F(CharSetListTest, DecodersFlagsAndByteOrder)
{
    struct Row
    {
        int32_t id;
        const char *decoder; // nullptr: none
        int flag;
        bool swap;
        bool skip;
    } expected[] = {
        {0, nullptr, 1, false, false},
        {932, "TKivDecorderBase", 2, false, false},
        {-932, "TKivEUCJPDecorder", 2, false, false},
        {-933, "TKivJISDecorder", 2, false, false},
        {-2, "TKivUTF5Decorder", 2, false, false},
        {65000, nullptr, 2, false, false},
        {-65001, "TKivUTF8Decorder", 2, false, false},
        {65001, "TKivUTF8Decorder", 0, false, true},
        {-3, "TKivUTF16Decorder", 0, true, true},
        {-4, "TKivUTF16Decorder", 0, false, true},
        {-5, "TKivUTF16Decorder", 2, true, false},
        {-6, "TKivUTF16Decorder", 2, false, false},
        {-7, nullptr, 0, false, false},
        {-10, nullptr, 2, false, false},
        {-1, nullptr, 2, false, false},
        {437, nullptr, 2, false, false},
    };
    const TCharSetList rows;
    int withDecoder = 0;
    for (int i = 0; i < rows.Count(); ++i)
        withDecoder += rows.Items(i)->DecoderClass != nullptr;
    // The table above names a decoder for ten rows, and this total covers the rows it leaves out:
    // a decoder added to 28592, say, would be noticed here.
    EXPECT_EQ(withDecoder, 10);
    for (const Row &r : expected) {
        const TCharSetItem *row = rows.FindById(r.id);
        ASSERT_NE(row, nullptr) << r.id;
        EXPECT_EQ(row->Flag, r.flag) << r.id;
        EXPECT_EQ(row->SwapBytes, r.swap) << r.id;
        EXPECT_EQ(row->SkipBom, r.skip) << r.id;
        const auto decoder = row->CreateDecoder(QStringLiteral("f.txt"));
        // Rows without a decoder stop here, since DecoderClass is null for them and is
        // dereferenced below.
        if (!r.decoder) {
            EXPECT_EQ(decoder, nullptr) << r.id;
            continue;
        }
        ASSERT_NE(decoder, nullptr) << r.id;
        EXPECT_STREQ(row->DecoderClass->className, r.decoder);
        // The file name and both flags have to reach the decoder from the row that created it.
        EXPECT_EQ(decoder->FileName(), QStringLiteral("f.txt"));
        EXPECT_EQ(decoder->SwapBytes(), r.swap);
        EXPECT_EQ(decoder->SkipBom(), r.skip);
    }
}

TEST_F(CharSetListTest, LookupById)
{
    const TCharSetList rows;
    EXPECT_EQ(rows.FindById(65001)->Caption, QStringLiteral("UTF-8N"));
    EXPECT_EQ(rows.FindById(-65001)->Caption, QStringLiteral("UTF-8(BOM)"));
    // FindById(0) finds the automatic row, so 0 is an ordinary id here and doesn't mean "not
    // found"; an unknown id gives a null pointer.
    EXPECT_EQ(rows.FindById(0)->ShortName, QString());
    EXPECT_EQ(rows.FindById(12345), nullptr);
}

TEST_F(CharSetListTest, MissingCodePagesRemoveTheirRows)
{
    // The MS-DOS row goes with the Greek one, whatever 437 says.
    CodePages::setCodePageInstalled(28597, false);
    CodePages::setCodePageInstalled(437, true);
    {
        const TCharSetList rows;
        // 34 rows less the Greek and the MS-DOS one.
        EXPECT_EQ(rows.Count(), 32);
        EXPECT_EQ(rows.FindById(28597), nullptr);
        EXPECT_EQ(rows.FindById(437), nullptr);
    }
    // Without 932 the whole Japanese and Unicode group is gone, -1 included.
    CodePages::setCodePageInstalled(932, false);
    CodePages::setCodePageInstalled(949, false);
    const TCharSetList rows;
    // 437 and 28597 are still gone, which leaves 32. The 16 are the rows from 932 to -1 in the
    // order tested above, and the 2 are 949 and -950, so 14 remain.
    EXPECT_EQ(rows.Count(), 32 - 16 - 2);
    for (int32_t id : {932, -932, -65001, -10, -1, 949, -950})
        EXPECT_EQ(rows.FindById(id), nullptr) << id;
    EXPECT_EQ(rows.Items(0)->Id, 0);
    // The automatic row stays in front, and 28592 moves up to follow it directly.
    EXPECT_EQ(rows.Items(1)->Id, 28592);
}

TEST_F(CharSetListTest, RowsCanBeAddedAndCleared)
{
    TCharSetList rows;
    // The last two arguments are the mark flag and then the byte order flag: true, false gives
    // SkipBom set and SwapBytes clear, as checked below.
    TCharSetItem *row = rows.AddCharSet(99, QStringLiteral("x"), QStringLiteral("X"), 2,
                                        decoderClassOf<TKivUTF16Decorder>(), true, false);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(rows.Items(rows.Count() - 1), row);
    EXPECT_TRUE(row->SkipBom);
    EXPECT_FALSE(row->SwapBytes);
    // Clear takes the built-in rows along with the added one, so the count is 0 and not 34.
    rows.Clear();
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(rows.FindById(99), nullptr);
}

} // namespace
