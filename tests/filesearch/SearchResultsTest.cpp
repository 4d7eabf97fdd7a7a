// Result sets in the main window's result pane: tabs, rows, selection after deleting, the pane,
// the list's model (rows by batches, sorting with the list-view sorter's rules).
#include "FormatLineNumber.h"
#include "KivListViewSorter.h"
#include "KivTEFileSearch.h"
#include "SearchResultModel.h"

#include <QHeaderView>
#include <QTabBar>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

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
        SetLineNumberSeparator(QStringLiteral(","));
        results.Attach(&tabs, &list, &pane);
        // The main window's change handler: show the selected tab's set.
        QObject::connect(&tabs, &QTabBar::currentChanged, [this](int index) {
            ++changes;
            if (TKivTESearchFiles *set = results.ResultsOfTab(index))
                set->FillListView(&list);
        });
    }
    void TearDown() override { SetLineNumberSeparator(std::nullopt); }
    QStringList row(int i)
    {
        results.ListModel()->flush();
        const QAbstractItemModel *m = list.model();
        if (i >= m->rowCount())
            return {};
        return {m->index(i, 0).data().toString(), m->index(i, 1).data().toString(),
                m->index(i, 2).data().toString()};
    }
    int rows()
    {
        results.ListModel()->flush();
        return list.model()->rowCount();
    }

    QTabBar tabs;
    QTreeView list;
    FakePane pane;
    TKivTESearchFilesFactory results;
    int changes = 0;
};

TEST_F(SearchResultsTest, AddResultsAddsSelectedTabAndShowsPane)
{
    TKivTESearchFiles *first = results.AddResults(QStringLiteral("cat"));
    EXPECT_EQ(pane.calls, QList<bool>{true});
    first->AddHit(QStringLiteral("/d/a.txt"), 1234, QByteArray("a catあ")); // UTF-8
    EXPECT_EQ(row(0), (QStringList{"/d/a.txt", " 1,234", QString::fromUtf8("a catあ")}));
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("行番号"));

    TKivTESearchFiles *second = results.AddResults(QStringLiteral("dog"));
    EXPECT_EQ(pane.calls, QList<bool>{true}); // already visible: the list is emptied instead
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("dog"));
    EXPECT_EQ(results.ResultsOfTab(1), second);
    EXPECT_EQ(changes, 0); // selecting the new tab does not run the change handler

    // Hits of a set the list does not show stay out of it.
    first->AddHit(QStringLiteral("/d/b.txt"), 1, "cat");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(first->Count(), 2);
}

TEST_F(SearchResultsTest, HitsArriveByBatchesAndFillListViewShowsStoredOrder)
{
    TKivTESearchFiles *set = results.AddResults(QStringLiteral("x"));
    set->AddHit(QStringLiteral("b"), 12, "x2");
    set->AddHit(QStringLiteral("a"), 123456, "x1");
    EXPECT_EQ(list.model()->rowCount(), 0); // not one row per hit as it comes
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(row(0).value(1), QStringLiteral("    12"));
    EXPECT_EQ(row(1).value(1), QStringLiteral("123,456"));

    results.ListModel()->showResults(nullptr);
    set->FillListView(&list);
    EXPECT_EQ(row(1).value(0), QStringLiteral("a"));
    EXPECT_EQ(rows(), 2);
}

TEST_F(SearchResultsTest, HitsKeepTheirPartsAndUntitledSourcesAreForgotten)
{
    TKivTESearchFiles *set = results.AddResults(QStringLiteral("x"));
    auto *document = new QObject;
    set->AddHit(QStringLiteral("f"), 3, "one");
    set->AddHit(QStringLiteral("f"), 4, QByteArray(3 << 20, 'y')); // longer than a text block
    set->AddHit(QString(), 1, "", document);
    EXPECT_EQ(set->FileNames(), (QStringList{"f", ""}));
    const std::optional<TKivTESearchFileItem> item = set->Item(1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->LineNumber, 4);
    EXPECT_EQ(item->LineText.size(), 3 << 20);
    EXPECT_EQ(set->LineText(0), QByteArrayView("one"));
    EXPECT_EQ(set->Source(2), document);
    delete document;
    EXPECT_EQ(set->Source(2), nullptr);
}

TEST_F(SearchResultsTest, DeleteResultsSelectsNeighbourAndHidesPaneWithTheLast)
{
    for (const char *c : {"one", "two", "three"})
        results.AddResults(QString::fromLatin1(c))->AddHit(QString::fromLatin1(c), 1, c);

    results.DeleteResults(1); // the one at its place takes over
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.currentIndex(), 1);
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
    EXPECT_EQ(pane.calls, (QList<bool>{true, false}));
    EXPECT_EQ(rows(), 0);
}

TEST_F(SearchResultsTest, IndexedAccessOutOfRangeGivesNothing)
{
    TKivTESearchFiles *set = results.AddResults(QStringLiteral("x"));
    EXPECT_EQ(results.Results(1), nullptr);
    EXPECT_EQ(results.Results(-1), nullptr);
    EXPECT_FALSE(set->Item(0));
    EXPECT_EQ(results.ResultsOfTab(3), nullptr);
    EXPECT_EQ(results.ListModel()->hitOfRow(0), -1);
}

TEST_F(SearchResultsTest, ClearFreesEverySetAndLeavesNoRowsBehind)
{
    results.AddResults(QStringLiteral("a"))->AddHit(QStringLiteral("f"), 1, "a");
    results.AddResults(QStringLiteral("b"))->AddHit(QStringLiteral("f"), 2, "b");
    results.Clear();
    EXPECT_EQ(results.Count(), 0);
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(rows(), 0);
}

// The sorter's rules on the model: each column cycles ascending, descending; ASCII letters
// compare without case, Japanese in Shift-JIS order, equal texts keep their order; the
// selected hit stays selected; hits arriving after a sort go below.
TEST_F(SearchResultsTest, SorterSortsTheModelByItsRules)
{
    TKivTESearchFiles *set = results.AddResults(QStringLiteral("x"));
    set->AddHit(QStringLiteral("b"), 2, "い");
    set->AddHit(QStringLiteral("A"), 10, "b");
    set->AddHit(QStringLiteral("a"), 1000, "あ");
    set->AddHit(QStringLiteral("C"), 3, "B");
    TKivListViewSorter sorter;
    sorter.SetListView(&list);
    sorter.SetActive(true);
    auto column = [this](int c) {
        QStringList out;
        for (int r = 0; r < rows(); ++r)
            out << row(r).value(c);
        return out;
    };
    auto click = [this](int c) { emit list.header()->sectionClicked(c); };

    ASSERT_EQ(rows(), 4);
    list.selectionModel()->select(list.model()->index(3, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    click(0);
    EXPECT_EQ(column(0), (QStringList{"A", "a", "b", "C"}));
    EXPECT_EQ(list.selectionModel()->selectedRows().value(0).row(), 3); // "C" still selected
    click(0);
    EXPECT_EQ(column(0), (QStringList{"C", "b", "A", "a"}));
    click(1); // padded texts, so numbers come in order
    EXPECT_EQ(column(1), (QStringList{"     2", "     3", "    10", " 1,000"}));
    click(2); // "B" (line 3) was above "b" (line 10)
    EXPECT_EQ(column(2), (QStringList{"B", "b", QString::fromUtf8("あ"), QString::fromUtf8("い")}));

    set->AddHit(QStringLiteral("0"), 1, "a");
    EXPECT_EQ(column(0).last(), QStringLiteral("0"));
    EXPECT_EQ(results.ListModel()->hitOfRow(4), 4);
}

TEST(SearchResultsDetachedTest, WorksWithoutWidgets)
{
    TKivTESearchFilesFactory results;
    TKivTESearchFiles *set = results.AddResults(QStringLiteral("x"));
    set->AddHit(QStringLiteral("f"), 3, "x");
    EXPECT_EQ(set->Count(), 1);
    EXPECT_EQ(set->Caption(), QStringLiteral("x"));
    results.DeleteResults(0);
    EXPECT_EQ(results.Count(), 0);
}

} // namespace
