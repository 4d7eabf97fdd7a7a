// Result sets in the main window's result pane: tabs, rows, selection after deleting, the pane.
#include "FormatLineNumber.h"
#include "KivTEFileSearch.h"

#include <QTabBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Stands in for the main window's pane. Besides the current state it logs each ShowResultPane
// call, so a test can tell a pane that was left alone from one told to show itself twice.
class FakePane : public ResultPaneHost
{
public:
    bool ResultPaneVisible() const override { return visible; }
    void ShowResultPane(bool show) override
    {
        visible = show;
        calls << show;
    }
    bool visible = false;
    QList<bool> calls;
};

class SearchResultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The separator is set outside the fixture's own objects, so TearDown passes nullopt to
        // keep the comma from carrying over into later tests.
        SetLineNumberSeparator(QStringLiteral(","));
        list.setColumnCount(3);
        results.Attach(&tabs, &list, &pane);
        // The main window's change handler: show the selected tab's set.
        QObject::connect(&tabs, &QTabBar::currentChanged, [this](int index) {
            // Counts the signals that reach the handler, so a test can check that an operation
            // changed tabs silently or exactly once.
            ++changes;
            // QTabBar reports index -1 once no tab is left, so a missing set has to be tolerated
            // here.
            if (TKivTESearchFiles *set = results.ResultsOfTab(index))
                set->FillListView(&list);
        });
    }
    void TearDown() override { SetLineNumberSeparator(std::nullopt); }
    // A missing row gives an empty list, so a wrong row count shows up as a failed comparison
    // instead of a null dereference.
    QStringList row(int i) const
    {
        const QTreeWidgetItem *r = list.topLevelItem(i);
        return r ? QStringList{r->text(0), r->text(1), r->text(2)} : QStringList();
    }

    // results is declared after the widgets and the pane it is attached to, so it is destroyed
    // before them.
    QTabBar tabs;
    QTreeWidget list;
    FakePane pane;
    TKivTESearchFilesFactory results;
    int changes = 0;
};

TEST_F(SearchResultsTest, AddResultsAddsSelectedTabAndShowsPane)
{
    TKivTESearchFiles *first = results.AddResults(QStringLiteral("cat"));
    EXPECT_EQ(pane.calls, QList<bool>{true});
    // The hit's text goes in as bytes: 82 A0 is Shift-JIS for あ, and the row shows it decoded. The
    // line number is padded on the left to six characters, so 1,234 gets one space.
    first->AddHit(QStringLiteral("/d/a.txt"), 1234, QByteArray("a cat\x82\xa0"));
    EXPECT_EQ(row(0), (QStringList{"/d/a.txt", " 1,234", QString::fromUtf8("a catあ")}));
    EXPECT_EQ(TKivTESearchFilesFactory::ItemOfRow(list.topLevelItem(0)), first->Item(0));

    TKivTESearchFiles *second = results.AddResults(QStringLiteral("dog"));
    EXPECT_EQ(pane.calls, QList<bool>{true}); // already visible: the list is emptied instead
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("dog"));
    EXPECT_EQ(results.ResultsOfTab(1), second);
    EXPECT_EQ(changes, 0); // selecting the new tab does not run the change handler
}

TEST_F(SearchResultsTest, FillListViewShowsStoredHitsInOrder)
{
    TKivTESearchFiles *set = results.AddResults(QStringLiteral("x"));
    set->AddHit(QStringLiteral("b"), 12, "x2");
    set->AddHit(QStringLiteral("a"), 123456, "x1");
    // This tree was never attached; FillListView works on whichever tree it is given, and the
    // stale row must be gone afterwards.
    QTreeWidget other;
    other.setColumnCount(3);
    other.addTopLevelItem(new QTreeWidgetItem(QStringList{"stale"}));
    set->FillListView(&other);
    ASSERT_EQ(other.topLevelItemCount(), 2);
    // 12 is padded with four spaces to six characters, while 123,456 already has seven and is left
    // whole. The rows keep the order of adding, b before a.
    EXPECT_EQ(other.topLevelItem(0)->text(1), QStringLiteral("    12"));
    EXPECT_EQ(other.topLevelItem(1)->text(1), QStringLiteral("123,456"));
    EXPECT_EQ(other.topLevelItem(1)->text(0), QStringLiteral("a"));
}

TEST_F(SearchResultsTest, DeleteResultsSelectsNeighbourAndHidesPaneWithTheLast)
{
    for (const char *c : {"one", "two", "three"})
        results.AddResults(QString::fromLatin1(c))->AddHit(QString::fromLatin1(c), 1, c);

    results.DeleteResults(1); // the one at its place takes over
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.currentIndex(), 1);
    // Removing the tab and selecting its neighbour must reach the handler once in total, not once
    // for each step.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(row(0).value(0), QStringLiteral("three"));

    results.DeleteResults(1); // the last: the one before it
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(row(0).value(0), QStringLiteral("one"));

    results.DeleteResults(5); // out of range: nothing
    results.DeleteResults(-1);
    EXPECT_EQ(results.Count(), 1);

    results.DeleteResults(0);
    EXPECT_EQ(results.Count(), 0);
    EXPECT_EQ(tabs.count(), 0);
    // One show and one hide over the whole test: the earlier deletions left the pane alone because
    // sets remained.
    EXPECT_EQ(pane.calls, (QList<bool>{true, false}));
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

TEST_F(SearchResultsTest, IndexedAccessOutOfRangeGivesNothing)
{
    TKivTESearchFiles *set = results.AddResults(QStringLiteral("x"));
    EXPECT_EQ(results.Results(1), nullptr);
    EXPECT_EQ(results.Results(-1), nullptr);
    // The set has no hits yet, so even index 0 is out of range.
    EXPECT_EQ(set->Item(0), nullptr);
    EXPECT_EQ(results.ResultsOfTab(3), nullptr);
    EXPECT_EQ(TKivTESearchFilesFactory::ItemOfRow(nullptr), nullptr);
}

TEST_F(SearchResultsTest, ClearFreesEverySetAndLeavesNoRowsBehind)
{
    results.AddResults(QStringLiteral("a"))->AddHit(QStringLiteral("f"), 1, "a");
    results.AddResults(QStringLiteral("b"))->AddHit(QStringLiteral("f"), 2, "b");
    // The list is showing the row of the second set at this point, so its emptiness afterwards is
    // the work of Clear.
    results.Clear();
    EXPECT_EQ(results.Count(), 0);
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

TEST(SearchResultsDetachedTest, WorksWithoutWidgets)
{
    // Attach is not called: sets and hits are kept in the factory itself, and adding or deleting
    // must work without tabs, list or pane.
    TKivTESearchFilesFactory results;
    TKivTESearchFiles *set = results.AddResults(QStringLiteral("x"));
    set->AddHit(QStringLiteral("f"), 3, "x");
    EXPECT_EQ(set->Count(), 1);
    EXPECT_EQ(set->Caption(), QStringLiteral("x"));
    results.DeleteResults(0);
    EXPECT_EQ(results.Count(), 0);
}

} // namespace
