// The list-view sorter's directions and comparison, and the folder picker.
#include "KivListViewSorter.h"
#include "KivSelectFolderDlg.h"

#include "TestDoubles.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Sorts the rows of a tree widget through clicks on its header and compares the resulting column
// texts, then runs the folder picker on scripted answers. A click is emitted as the header's
// signal, the attached sorter reorders the items, and this helper reads one column from top to
// bottom. The picker tests record what reaches the dialog and can make it throw.
QStringList column(QTreeWidget &view, int col)
{
    QStringList out;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        out << view.topLevelItem(i)->text(col);
    return out;
}

// Emitting the signal directly spares the test a visible widget and mouse positions.
void click(QTreeWidget &view, int col)
{
    emit view.header()->sectionClicked(col);
}

// The rows hold both "A" and "a", which compare as equal, so their order shows whether the sort is
// stable. The sorter is declared after the view and is therefore destroyed first.
class SorterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.setColumnCount(2);
        const char *rows[][2] = {{"b", "2"}, {"A", "3"}, {"a", "1"}, {"C", "5"}};
        for (const auto &r : rows)
            view.addTopLevelItem(new QTreeWidgetItem(QStringList{r[0], r[1]}));
        sorter.SetListView(&view);
        sorter.SetActive(true);
    }
    QTreeWidget view;
    TKivListViewSorter sorter;
};

TEST_F(SorterTest, ClicksCycleTheDirectionOfEachColumnOnItsOwn)
{
    // -1 means that the column has not been sorted yet; 1 is ascending.
    EXPECT_EQ(sorter.Direction(0), -1);
    click(view, 0);
    // ASCII letters compare without regard to case; equal keys keep their order.
    EXPECT_EQ(column(view, 0), QStringList({"A", "a", "b", "C"}));
    click(view, 0);
    // Descending is not the ascending list reversed, which would put "a" before "A": equal keys
    // keep their order here too.
    EXPECT_EQ(column(view, 0), QStringList({"C", "b", "A", "a"}));
    click(view, 0);
    EXPECT_EQ(column(view, 0), QStringList({"A", "a", "b", "C"}));
    EXPECT_EQ(sorter.Direction(0), 1);

    click(view, 1); // another column starts ascending
    EXPECT_EQ(column(view, 1), QStringList({"1", "2", "3", "5"}));
    EXPECT_EQ(sorter.SortColumn(), 1);
    click(view, 0); // the first column goes on from its own direction
    // Sorting by column 1 put "a" (1) before "A" (3), and the stable sort carries that order over.
    // The direction is descending because this column's last click was ascending.
    EXPECT_EQ(column(view, 0), QStringList({"C", "b", "a", "A"}));
}

TEST_F(SorterTest, InactiveSorterLeavesTheOrder)
{
    sorter.SetActive(false);
    click(view, 0);
    EXPECT_EQ(column(view, 0), QStringList({"b", "A", "a", "C"}));
    EXPECT_EQ(sorter.Direction(0), -1);

    // A column added after attaching starts unsorted too.
    sorter.SetActive(true);
    view.setColumnCount(3);
    view.topLevelItem(0)->setText(2, "y");
    view.topLevelItem(1)->setText(2, "x");
    click(view, 2);
    // Two rows have no text in the new column, and empty texts sort before "x" and "y".
    EXPECT_EQ(column(view, 2).mid(0, 2), QStringList({"", ""}));
    EXPECT_EQ(sorter.Direction(2), 1);
}

TEST_F(SorterTest, JapaneseSortsInShiftJisOrderAndTheSelectionStays)
{
    view.clear();
    for (const char *text : {"漢字", "カタカナ", "ひらがな", "ｶﾅ", "abc"})
        view.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(text)}));
    // The selected item moves from row 2 to row 1, so the selection has to follow the item and not
    // the row number.
    view.topLevelItem(2)->setSelected(true);
    view.setCurrentItem(view.topLevelItem(2));
    click(view, 0);
    // Lead bytes 82 (hiragana) < 83 (katakana) < 8A (kanji) < B6 (half-width katakana).
    EXPECT_EQ(column(view, 0), QStringList({"abc", "ひらがな", "カタカナ", "漢字", "ｶﾅ"}));
    ASSERT_EQ(view.selectedItems().size(), 1);
    EXPECT_EQ(view.selectedItems()[0]->text(0), "ひらがな");
    EXPECT_EQ(view.currentItem()->text(0), "ひらがな");
}

// Notes the root and initial folder before it throws or passes the call on to the scripted
// answers.
class RecordingFolderDialogs : public ScriptedFileDialogs
{
public:
    QString folder(QWidget *parent, const QString &caption, const QString &root,
                   const QString &initial) override
    {
        roots << root;
        initials << initial;
        if (fail)
            throw std::runtime_error("broken");
        return ScriptedFileDialogs::folder(parent, caption, root, initial);
    }
    QStringList roots, initials;
    bool fail = false;
};

TEST(SelectFolderDlgTest, ConfirmCancelAndError)
{
    RecordingFolderDialogs dialogs;
    TKivSelectFolderDlg dlg;
    dlg.SetCaption(QStringLiteral("ファイ検索フォルダの選択"));
    dlg.SetRoot("/data");
    dlg.SetInitFolder("/data/src");
    // Answers are used in order, and an empty one stands for cancelling.
    dialogs.folderAnswers = {"/data/src/日本語", ""};
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Folder(), QStringLiteral("/data/src/日本語"));
    EXPECT_EQ(dialogs.captions, QStringList({"ファイ検索フォルダの選択"}));
    EXPECT_EQ(dialogs.roots, QStringList({"/data"}));
    EXPECT_EQ(dialogs.initials, QStringList({"/data/src"}));

    EXPECT_FALSE(dlg.Execute()); // cancelled
    // Cancelling also drops the folder chosen by the earlier call.
    EXPECT_EQ(dlg.Folder(), "");

    dialogs.fail = true;
    // This answer is not reached, because the double throws first. Execute turns the exception
    // into false and leaves no folder.
    dialogs.folderAnswers = {"/x"};
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.Folder(), "");
}

} // namespace
