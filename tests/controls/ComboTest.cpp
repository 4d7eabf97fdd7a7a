// The combo box: the drop-down list style the launcher dialog uses, sorting and the edit style.
#include "KivComboBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types text that has no key of its own on an ASCII keyboard (as an input method would).
void typeText(QWidget *widget, const QString &text)
{
    // Key code 0 leaves the text as the only thing the widget can act on. sendEvent delivers at
    // once and does not take ownership, so the event can live on the stack and callers can check
    // the result on the next line.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

TEST(ComboTest, DropDownListReactsToTheUsersPickOnly)
{
    TKivCombo combo;
    combo.SetStyle(TKivComboStyle::ucsDropDownList);
    combo.SetAutoSelect(false);
    combo.SetItems({QStringLiteral("小(16*16pic)"), QStringLiteral("中(24*24pic)"),
                    QStringLiteral("大(32*32pic)")});
    combo.SetItemIndex(-1);
    EXPECT_EQ(combo.Edit(), nullptr);
    EXPECT_EQ(combo.Text(), "");
    QSignalSpy changes(&combo, &TKivCombo::OnChange);

    combo.SetItemIndex(2); // from code: no OnChange
    EXPECT_EQ(combo.Text(), QStringLiteral("大(32*32pic)"));
    // With three items the valid indexes are 0 to 2. An index of 7 drops the selection instead of
    // keeping item 2, which also sets up the Down key below to go from -1 to 0.
    combo.SetItemIndex(7);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(changes.count(), 0);

    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.ItemIndex(), 0);
    QTest::keyClick(&combo, Qt::Key_Up); // already first: no change
    EXPECT_EQ(changes.count(), 1);

    combo.resize(150, 22);
    combo.SetDroppedDown(true);
    ASSERT_TRUE(combo.DroppedDown());
    TKivComboPopList *list = combo.PopList();
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the list itself.
    const QRect row = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_FALSE(combo.DroppedDown());
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), QStringLiteral("中(24*24pic)"));
    EXPECT_EQ(changes.count(), 2);

    typeText(&combo, QStringLiteral("大")); // the first letter finds an item
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(changes.count(), 3);
}

TEST(ComboTest, SortedItemsKeepTheirObjects)
{
    TKivCombo combo;
    int a = 1, b = 2;
    combo.AddItem(QStringLiteral("b"), &b);
    combo.AddItem(QStringLiteral("カ"));
    combo.AddItem(QStringLiteral("A"), &a);
    // Selects "b" while it is still first. Sorting puts "A" ahead of it, so the same item must end
    // up selected at index 1.
    combo.SetItemIndex(0);
    combo.SetSorted(true);
    // Items added once sorting is on go to their sorted place: "c" lands before "あ", not at the
    // end.
    combo.AddItem(QStringLiteral("あ"));
    combo.AddItem(QStringLiteral("c"));
    EXPECT_EQ(combo.Items(), QStringList({"A", "b", "c", "あ", "カ"}));
    EXPECT_EQ(combo.ItemObject(0), &a);
    EXPECT_EQ(combo.ItemObject(1), &b);
    EXPECT_EQ(combo.Text(), "b");
    EXPECT_EQ(combo.ItemIndex(), 1);
}

TEST(ComboTest, EditStyleTypesTextAndFindsItsItem)
{
    TKivCombo combo;
    combo.SetItems({"SJIS", "EUC", "UTF8"});
    QSignalSpy changes(&combo, &TKivCombo::OnChange);
    combo.SetText("EUC");
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClick(combo.Edit(), Qt::Key_End);
    QTest::keyClicks(combo.Edit(), "X");
    EXPECT_EQ(combo.Text(), "EUCX");
    EXPECT_EQ(combo.ItemIndex(), -1);
    // The typed "EUCX" matches no item, so Down starts from -1 and takes the first one. The two
    // changes are the typed X and this step; SetText added none.
    QTest::keyClick(combo.Edit(), Qt::Key_Down);
    EXPECT_EQ(combo.Text(), "SJIS");
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
