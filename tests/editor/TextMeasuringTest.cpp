// The control measures runs of text from cached character widths where that is exact, and lays
// out only the changed part of a long line after an edit. Both must draw and place the caret
// exactly as measuring every run through Qt's text layout does.
#include "TSynEdit.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

using SB = QsciScintillaBase;

namespace {

// Japanese, ASCII, tabs, control characters, combining marks and wide punctuation.
const char *const kSample = "日本語のテキスト、「かな」とカナ。ASCII text, 123!\n"
                            "\tタブ\tの後\t\tx = a[i] + b; // 注釈\n"
                            "制御\x01文字\x1f と e\xcc\x81 \xe3\x81\x8b\xe3\x82\x99 結合文字\n"
                            "ﾊﾝｶｸｶﾅ ＡＢＣ１２３ ｢全角｣ 𠀋 end";

struct MeasuringMode
{
    explicit MeasuringMode(bool throughLayout) { SB::setMeasureThroughLayout(throughLayout); }
    ~MeasuringMode() { SB::setMeasureThroughLayout(false); }
};

std::unique_ptr<TSynEdit> makeShown(const QString &family, const QByteArray &text)
{
    auto editor = std::make_unique<TSynEdit>();
    StoredFont font;
    font.Name = family;
    font.Height = -16;
    editor->SetFont(font);
    editor->resize(700, 220);
    editor->SendScintilla(SB::SCI_SETTEXT, text.constData());
    editor->show();
    QApplication::processEvents();
    return editor;
}

QImage drawn(const QString &family, bool throughLayout)
{
    const MeasuringMode mode(throughLayout);
    auto editor = makeShown(family, kSample);
    editor->SendScintilla(SB::SCI_SETCARETPERIOD, 0UL); // no blinking between the two pictures
    return editor->grab().toImage();
}

// The fonts the settings name, proportional and fixed, and one with kerning that always goes
// through the text layout.
const char *const kFamilies[]
    = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "DejaVu Sans", "DejaVu Sans Mono"};

TEST(TextMeasuringTest, TextIsDrawnPixelForPixelAsThroughTheTextLayout)
{
    for (const char *family : kFamilies) {
        const QImage layout = drawn(QString::fromUtf8(family), true);
        const QImage cached = drawn(QString::fromUtf8(family), false);
        ASSERT_EQ(layout.size(), cached.size());
        // Same glyphs at the same places give the same pixels; anti-aliasing adds nothing here,
        // since each glyph is drawn at the same fractional position either way.
        int differing = 0;
        for (int y = 0; y < layout.height(); ++y)
            for (int x = 0; x < layout.width(); ++x)
                differing += layout.pixel(x, y) != cached.pixel(x, y);
        EXPECT_EQ(differing, 0) << family;
    }
}

// The caret's place along a long line, in the full layout and after edits that lay out only
// the changed part, against a fresh layout through the text layout.
TEST(TextMeasuringTest, CaretPlacesAlongALongLineMatchTheTextLayout)
{
    QByteArray line;
    for (int i = 0; line.size() < 300000; ++i)
        line += i % 7 == 0 ? "日本語の文章、句読点。\t" : "かなカナ漢字ASCII mixed ";
    const auto xs = [](TSynEdit &editor) {
        std::vector<long> out;
        const long length = editor.SendScintilla(SB::SCI_GETLENGTH);
        for (long pos = 0; pos < length; pos += 997) {
            pos = editor.SendScintilla(SB::SCI_POSITIONBEFORE, pos + 1);
            out.push_back(editor.SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, pos));
        }
        return out;
    };
    for (const char *family : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "DejaVu Sans"}) {
        std::vector<long> expected;
        {
            const MeasuringMode mode(true);
            auto editor = makeShown(QString::fromUtf8(family), "x" + line + "あい");
            expected = xs(*editor);
        }
        auto editor = makeShown(QString::fromUtf8(family), line);
        QApplication::processEvents();
        // Edits at the start, in the middle and at the end, each laid out before the next.
        editor->SendScintilla(SB::SCI_INSERTTEXT, 0UL, "x");
        editor->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, 1L);
        const long middle
            = editor->SendScintilla(SB::SCI_POSITIONBEFORE, (unsigned long)(line.size() / 2));
        editor->SendScintilla(SB::SCI_INSERTTEXT, (unsigned long)middle, "あ");
        editor->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0UL, 1L);
        editor->SendScintilla(SB::SCI_DELETERANGE, (unsigned long)middle, 3L);
        editor->SendScintilla(SB::SCI_APPENDTEXT, 6UL, "あい");
        const std::vector<long> got = xs(*editor);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(got[i], expected[i], 1) << family << " at sample " << i;
    }
}

// Which fonts take the cached widths: the Japanese fonts the settings name do (or the tests
// above compare the text layout with itself); fonts with kerning or mark positioning do not.
TEST(TextMeasuringTest, TheJapaneseFontsAreMeasuredFromCachedWidths)
{
    for (const char *family : {"IPAGothic", "IPAPGothic", "IPAMincho"})
        EXPECT_TRUE(SB::measuresByCachedAdvances(QFont(QString::fromUtf8(family), 12))) << family;
    for (const char *family : {"DejaVu Sans", "DejaVu Sans Mono"})
        EXPECT_FALSE(SB::measuresByCachedAdvances(QFont(QString::fromUtf8(family), 12))) << family;
}

} // namespace
