// File search result sets: the hits of each search, one tab each in the main window's result pane,
// and their owner SearchResults, which keeps the tabs and the list of hits in step with them.
#pragma once

#include "KivTESearchFileItem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include <QTabBar>
#include <QTreeWidget>
class QTreeWidgetItem;
class TKivTESearchFilesFactory;

// The window holding the result pane (the main window) shows and hides it.
class ResultPaneHost
{
public:
    virtual ~ResultPaneHost() = default;
    virtual bool ResultPaneVisible() const = 0;
    virtual void ShowResultPane(bool show) = 0;
};

// The hits of one search.
class TKivTESearchFiles
{
public:
    TKivTESearchFiles(TKivTESearchFilesFactory *owner, const QString &caption);

    // The search text of that search; also the tab's caption.
    const QString &Caption() const { return m_caption; }

    // Stores the hit and appends its row to the owner's list view.
    TKivTESearchFileItem *AddHit(const QString &fileName, int lineNumber,
                                 const QByteArray &lineText);
    // Replaces the rows of the list view with one row per stored hit, in order.
    void FillListView(QTreeWidget *listView) const;

    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    // Null when out of range.
    TKivTESearchFileItem *Item(int index) const;

private:
    TKivTESearchFilesFactory *m_owner;
    QString m_caption;
    std::vector<std::unique_ptr<TKivTESearchFileItem>> m_items;
};

class TKivTESearchFilesFactory : public QObject
{
    Q_OBJECT
public:
    explicit TKivTESearchFilesFactory(QObject *parent = nullptr);
    ~TKivTESearchFilesFactory() override;

    // The main window attaches its tab control and list view (columns: file name, line number,
    // text) and itself as the pane's host. Either widget may be absent.
    void Attach(QTabBar *tabControl, QTreeWidget *listView, ResultPaneHost *paneHost = nullptr);
    QTabBar *TabControl() const { return m_tabControl; }
    QTreeWidget *ListView() const { return m_listView; }

    // A new set with its tab, selected (without firing the tab control's change handler); the
    // pane is shown, or its list emptied when it already shows.
    TKivTESearchFiles *AddResults(const QString &caption);
    // Frees set `index` and its tab; the tab at that place (or the one before) is selected and the
    // change handler runs; the pane hides with the last set. An invalid index does nothing.
    void DeleteResults(int index);
    // Frees every set.
    void Clear();

    int Count() const { return int(m_sets.size()); }
    // Null when out of range.
    TKivTESearchFiles *Results(int index) const;

    // The set a tab carries and the hit a row carries (null when none).
    TKivTESearchFiles *ResultsOfTab(int tabIndex) const;
    static TKivTESearchFileItem *ItemOfRow(const QTreeWidgetItem *row);

    // One row of the list view for a hit: file name, line number (width 6), line text.
    static void AddRow(QTreeWidget *listView, TKivTESearchFileItem *item);

private:
    std::vector<std::unique_ptr<TKivTESearchFiles>> m_sets;
    QPointer<QTabBar> m_tabControl;
    QPointer<QTreeWidget> m_listView;
    ResultPaneHost *m_paneHost = nullptr;
};

// The one owner of the result sets, created at start-up before the main window.
extern TKivTESearchFilesFactory *SearchResults;
