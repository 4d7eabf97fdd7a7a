// The highlighter edit window: the attribute list, selection by name as the caret moves, the
// change check, applying, and the window messages; the colour box it is built from.
#include "ColorBox.h"
#include "DocumentsWorld.h"
#include "KivButtonEX.h"
#include "KivTEHighlighterEditForm.h"
#include "SyntaxHighlighter.h"
#include "WindowMessages.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test hands one live C++ highlighter to the edit window, drives the window through its
// widgets or window messages, and reads the result back from the widgets and from the
// highlighter's attributes. The messages go through sendEvent(), which returns only after the
// window has handled them, so results can be checked on the next line. The window works on the
// fixture's own highlighter, so an applied change shows in the attribute itself. The colour box
// and the window's placement are tested without the fixture.
class HighlighterEditFormTest : public DocumentsWorld
{
protected:
    void SetUp() override
    {
        DocumentsWorld::SetUp();
        for (const HighlighterDefinition &def : highlighterDefinitions())
            if (qstrcmp(def.componentName, "SynCppSyn1") == 0)
                highlighter = std::make_unique<SyntaxHighlighter>(def);
        // A fatal failure in SetUp() makes the test framework skip the test body, so no test runs
        // with a null highlighter.
        ASSERT_TRUE(highlighter);
        highlighter->setEnabled(true);
    }
    void TearDown() override
    {
        // The window goes first because it was given a raw pointer to the highlighter.
        form.reset();
        highlighter.reset();
        DocumentsWorld::TearDown();
    }
    void send(int message)
    {
        QEvent e(WindowMessages::eventType(message));
        QCoreApplication::sendEvent(form.get(), &e);
    }
    void select(const QString &name)
    {
        NameMessage m(WindowMessages::WM_HLEDIT_SELECT, name);
        QCoreApplication::sendEvent(form.get(), &m);
    }
    std::unique_ptr<SyntaxHighlighter> highlighter;
    // Built with the fixture object, so the window already exists when SetUp() runs.
    std::unique_ptr<TFormEditHighlighter> form = std::make_unique<TFormEditHighlighter>(nullptr);
};

TEST_F(HighlighterEditFormTest, FollowsTheCaretUnlessTheUserChoseAnotherLine)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("構文強調表示の編集"));
    form->ShowHighlighter(highlighter.get());
    ASSERT_EQ(form->AttributeList->count(), highlighter->attributes().size());
    EXPECT_EQ(form->AttributeList->currentRow(), 0);
    EXPECT_EQ(form->SelectedName, highlighter->attributes().first()->name());
    EXPECT_FALSE(form->ApplyButton->isEnabled());
    EXPECT_FALSE(form->UserSettingsPanel->isEnabled());

    select("comment"); // any letter case; the list shows the attribute's caption
    EXPECT_EQ(form->AttributeList->currentItem()->text(), QStringLiteral("コメント"));
    form->AttributeList->setCurrentRow(0); // the user's own choice
    select("Comment");                     // the same name again: the choice stays
    EXPECT_EQ(form->AttributeList->currentRow(), 0);
    // A different name moves the list again, even after the user's own choice of row.
    select("String");
    EXPECT_EQ(form->AttributeList->currentItem()->text(), QStringLiteral("文字列"));

    send(WindowMessages::WM_HLEDIT_CLEAR);
    EXPECT_EQ(form->AttributeList->count(), 0);
    // isHidden() reads the widget's own flag, so the check means something even if the window is
    // not on screen.
    EXPECT_TRUE(form->AttributePanel->isHidden());
    EXPECT_TRUE(form->SaveButton->isHidden());
}

TEST_F(HighlighterEditFormTest, ApplyIsEnabledOnlyByARealChangeAndActsAtOnce)
{
    form->ShowHighlighter(highlighter.get());
    select("Comment");
    HighlighterAttribute *comment = highlighter->attributeByName("Comment");
    const int before = comment->foreground();
    form->ForegroundBox->SetSelected(0x0000FF);
    // Emitted by hand, so the window's change check runs whether or not SetSelected() signals.
    emit form->ForegroundBox->OnChange();
    EXPECT_TRUE(form->ApplyButton->isEnabled());
    // Going back to the starting colour disables the button again: the check compares values and
    // does not just note that something was touched.
    form->ForegroundBox->SetSelected(before);
    emit form->ForegroundBox->OnChange();
    EXPECT_FALSE(form->ApplyButton->isEnabled());

    // Inverting the current value makes this a real change whatever the default style is.
    form->Bold->setChecked(!comment->isBold());
    EXPECT_TRUE(form->ApplyButton->isEnabled());
    emit form->ApplyButton->OnClick();
    EXPECT_EQ(comment->isBold(), form->Bold->isChecked());
    EXPECT_FALSE(form->ApplyButton->isEnabled());

    QSignalSpy closing(form.get(), &TFormEditHighlighter::closing);
    // The fixture's unique_ptr owns the window; deletion on close would free it a second time.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    send(WindowMessages::WM_HLEDIT_CLOSE);
    EXPECT_EQ(closing.count(), 1);
}

TEST(ColorBoxTest, TakesAndGivesColourValues)
{
    ColorBox box;
    // The cast is needed because 0xFF00000D is an unsigned literal, and the braced list must hold
    // one type.
    for (int value : {0x1FFFFFFF, 0x20000000, 0x0000FF, 0xC0C0C0, int(0xFF00000D), 0x123456}) {
        box.SetSelected(value);
        EXPECT_EQ(box.Selected(), value) << std::hex << value;
    }
    // Reads the text left by the last pass, so 0x123456 has to stay last in the list.
    EXPECT_TRUE(
        box.currentText().startsWith(QStringLiteral("カスタム"))); // 0x123456 is no named colour
}

} // namespace

TEST(HighlighterEditPlacementTest, OpensBesideTheMainWindowOnTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(300, 400);
    struct Case
    {
        const char *where;
        QRect main;
        QPoint expected;
    };
    // The window keeps a gap of 4: on the right x = 100 + 800 + 4 = 904, on the left x = 700 - 300
    // - 4 = 396. Where neither side has 304 free, it goes to the screen edge on the roomier side,
    // and to the right on a tie: 1600 - 300 = 1300. With 250 free on the left and 150 on the
    // right, x is 0. A top of 800 would end at 1200, so y becomes 1000 - 400 = 600.
    const Case cases[] = {
        {"room on the right", QRect(100, 50, 800, 600), QPoint(904, 50)},
        {"room on the left only", QRect(700, 50, 800, 600), QPoint(396, 50)},
        {"no room: at the screen's edge", QRect(0, 0, 1600, 1000), QPoint(1300, 0)},
        {"more room on the left", QRect(250, 0, 1200, 1000), QPoint(0, 0)},
        {"low on the screen: kept on it", QRect(100, 800, 800, 600), QPoint(904, 600)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TFormEditHighlighter::besidePosition(c.main, size, screen), c.expected)
            << c.where;
}
