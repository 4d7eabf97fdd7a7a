// File search result sets: the hits of each search, one tab each in the main window's result pane,
// and their owner SearchResults, which keeps the tabs and the list of hits in step with them.
#pragma once

#include "KivTESearchFileItem.h"

#include <QAbstractItemView>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <memory>
#include <optional>
#include <vector>

class SearchResultModel;
class TKivTESearchFilesFactory;

// The window holding the result pane (the main window) shows and hides it.
class ResultPaneHost
{
public:
    virtual ~ResultPaneHost() = default;
    virtual bool ResultPaneVisible() const = 0;
    virtual void ShowResultPane(bool show) = 0;
};

// The hits of one search. A search may bring a million hits, so they are kept packed: a small
// record per hit, the line texts in large blocks, each file name once.
class TKivTESearchFiles
{
public:
    TKivTESearchFiles(TKivTESearchFilesFactory *owner, const QString &caption);
    ~TKivTESearchFiles();

    // The search text of that search; also the tab's caption.
    const QString &Caption() const { return m_caption; }

    // Stores the hit (its line in UTF-8); the list shows it when it shows this set. Returns the
    // hit's index.
    // `source` is the open document's control a hit was found in (for an untitled document,
    // whose name cannot find it again); it is forgotten when the control goes.
    int AddHit(const QString &fileName, int lineNumber, QByteArrayView lineText,
               QObject *source = nullptr);
    // Makes the list view (over the factory's model) show this set's hits in stored order.
    void FillListView(QAbstractItemView *listView) const;

    void Clear();
    int Count() const { return int(m_hits.size()); }
    // A copy of hit `index`; nothing when out of range.
    std::optional<TKivTESearchFileItem> Item(int index) const;

    // The parts of hit `index` (which must be in range), without copying.
    const QString &FileName(int index) const { return m_files[m_hits[size_t(index)].file]; }
    QObject *Source(int index) const { return m_sources[m_hits[size_t(index)].file]; }
    int LineNumber(int index) const { return m_hits[size_t(index)].line; }
    QByteArrayView LineText(int index) const
    {
        const Hit &h = m_hits[size_t(index)];
        return QByteArrayView(h.text, h.length);
    }
    // The index of the hit's file name among the set's distinct names (for sorting by name).
    int FileIndex(int index) const { return int(m_hits[size_t(index)].file); }
    const QStringList &FileNames() const { return m_files; }

private:
    struct Hit
    {
        const char *text;
        uint32_t length;
        uint32_t file;
        int32_t line;
    };
    const char *storeText(QByteArrayView text);

    TKivTESearchFilesFactory *m_owner;
    QString m_caption;
    std::vector<Hit> m_hits;
    QStringList m_files;
    std::vector<QPointer<QObject>> m_sources; // beside m_files
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockFree = 0;
    char *m_blockAt = nullptr;
};

class TKivTESearchFilesFactory : public QObject
{
    Q_OBJECT
public:
    explicit TKivTESearchFilesFactory(QObject *parent = nullptr);
    ~TKivTESearchFilesFactory() override;

    // The main window attaches its tab control and list view (which is given the factory's
    // model: file name, line number, text) and itself as the pane's host. Either widget may be
    // absent.
    void Attach(QTabBar *tabControl, QAbstractItemView *listView,
                ResultPaneHost *paneHost = nullptr);
    QTabBar *TabControl() const { return m_tabControl; }
    QAbstractItemView *ListView() const { return m_listView; }
    // The rows of the list view: the hits of one set (or none).
    SearchResultModel *ListModel() const { return m_model; }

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

    // The set a tab carries (null when none).
    TKivTESearchFiles *ResultsOfTab(int tabIndex) const;

private:
    std::vector<std::unique_ptr<TKivTESearchFiles>> m_sets;
    QPointer<QTabBar> m_tabControl;
    QPointer<QAbstractItemView> m_listView;
    SearchResultModel *m_model;
    ResultPaneHost *m_paneHost = nullptr;
};

// The one owner of the result sets, created at start-up before the main window.
extern TKivTESearchFilesFactory *SearchResults;
