// The main window's result pane: a tab for each file search result set above the list of the
// chosen set's hits.
#pragma once

#include <QWidget>

#include <functional>

class QTabBar;
class QTreeView;
class TKivListViewSorter;

class SearchResultPane : public QWidget
{
    Q_OBJECT
public:
    explicit SearchResultPane(QWidget *parent = nullptr);

    QTabBar *tabBar() const { return m_tabs; }
    QTreeView *listView() const { return m_list; }
    TKivListViewSorter *sorter() const { return m_sorter; }

    // Shows or hides the pane; shown, it takes 150 pixels of the splitter it stands in. Hidden,
    // the list lets go of the set it showed.
    void showPane(bool show);
    // Opens the selected hit at its line through `openDocument` (which answers 0 when the file
    // was already open); a hit of an untitled document activates that document instead.
    void openSelectedHit(const std::function<int(const QString &, int)> &openDocument);

signals:
    // A double click on a hit.
    void hitActivated();
    // A right click on the tabs or the list, at `at` in the coordinates of `from`.
    void menuRequested(QWidget *from, const QPoint &at);

private:
    QTabBar *m_tabs;
    QTreeView *m_list;
    TKivListViewSorter *m_sorter;
};
