// File search result sets and their owner.
#include "KivTEFileSearch.h"

#include "CodePages.h"
#include "FormatLineNumber.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

// Keeps the hits of each file search as a result set and mirrors them in an attached tab bar and
// list. The factory owns the sets and each set owns its hits; tabs and rows carry plain pointers
// to them, so the factory empties the list before it frees a set. Tabs are changed with their
// signals blocked, and DeleteResults then emits currentChanged itself, once sets and tabs agree
// again.
TKivTESearchFilesFactory *SearchResults = nullptr;

// Lets the plain pointers travel in a QVariant, as tab data and as row data.
Q_DECLARE_METATYPE(TKivTESearchFiles *)
Q_DECLARE_METATYPE(TKivTESearchFileItem *)

TKivTESearchFiles::TKivTESearchFiles(TKivTESearchFilesFactory *owner, const QString &caption)
    : m_owner(owner)
    , m_caption(caption)
{}

TKivTESearchFileItem *TKivTESearchFiles::AddHit(const QString &fileName, int lineNumber,
                                                const QByteArray &lineText)
{
    auto item = std::make_unique<TKivTESearchFileItem>();
    item->FileName = fileName;
    item->LineNumber = lineNumber;
    item->LineText = lineText;
    m_items.push_back(std::move(item));
    // The vector holds unique_ptrs, so a hit keeps its address when the vector grows and the
    // pointers in the rows stay valid.
    TKivTESearchFileItem *added = m_items.back().get();
    if (m_owner && m_owner->ListView())
        TKivTESearchFilesFactory::AddRow(m_owner->ListView(), added);
    return added;
}

void TKivTESearchFiles::FillListView(QTreeWidget *listView) const
{
    if (!listView)
        return;
    listView->setUpdatesEnabled(false);
    listView->clear();
    for (const auto &item : m_items)
        TKivTESearchFilesFactory::AddRow(listView, item.get());
    listView->setUpdatesEnabled(true);
}

TKivTESearchFileItem *TKivTESearchFiles::Item(int index) const
{
    // The sign is tested before the cast, since -1 as size_t would be a huge index.
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

TKivTESearchFilesFactory::TKivTESearchFilesFactory(QObject *parent)
    : QObject(parent)
{}

TKivTESearchFilesFactory::~TKivTESearchFilesFactory()
{
    // Rows and tabs must not outlive the hits they point at.
    if (m_listView)
        m_listView->clear();
}

void TKivTESearchFilesFactory::Attach(QTabBar *tabControl, QTreeWidget *listView,
                                      ResultPaneHost *paneHost)
{
    // Only remembers the widgets: sets stored earlier get no tab here. The two widgets are held by
    // QPointer and turn null when destroyed, but the host is a plain pointer and must outlive its
    // use.
    m_tabControl = tabControl;
    m_listView = listView;
    m_paneHost = paneHost;
}

void TKivTESearchFilesFactory::AddRow(QTreeWidget *listView, TKivTESearchFileItem *item)
{
    auto *row = new QTreeWidgetItem();
    row->setText(0, item->FileName);
    row->setText(1, FormatLineNumber(item->LineNumber, 6));
    row->setText(2, CodePages::sjisToDisplay(item->LineText));
    row->setData(0, Qt::UserRole, QVariant::fromValue(item));
    listView->addTopLevelItem(row);
}

TKivTESearchFileItem *TKivTESearchFilesFactory::ItemOfRow(const QTreeWidgetItem *row)
{
    return row ? row->data(0, Qt::UserRole).value<TKivTESearchFileItem *>() : nullptr;
}

TKivTESearchFiles *TKivTESearchFilesFactory::AddResults(const QString &caption)
{
    m_sets.push_back(std::make_unique<TKivTESearchFiles>(this, caption));
    TKivTESearchFiles *set = m_sets.back().get();
    if (m_tabControl) {
        // The first tab added to an empty bar becomes current at once, so without the blocker the
        // change handler would run before the tab carries its set.
        const QSignalBlocker quiet(m_tabControl);
        const int tab = m_tabControl->addTab(caption);
        m_tabControl->setTabData(tab, QVariant::fromValue(set));
        if (m_paneHost) {
            if (m_paneHost->ResultPaneVisible()) {
                if (m_listView)
                    m_listView->clear();
            } else {
                m_paneHost->ShowResultPane(true);
            }
        }
        m_tabControl->setCurrentIndex(m_tabControl->count() - 1);
    }
    return set;
}

void TKivTESearchFilesFactory::DeleteResults(int index)
{
    if (index < 0 || index >= Count())
        return;
    // The list may show the rows of the set going away; the change handler refills it.
    if (m_listView)
        m_listView->clear();
    // The same index serves sets and tabs because AddResults appends to both; each closes the gap
    // by one place.
    m_sets.erase(m_sets.begin() + index);
    if (!m_tabControl)
        return;
    {
        const QSignalBlocker quiet(m_tabControl);
        if (index < m_tabControl->count())
            m_tabControl->removeTab(index);
        // Of three sets, deleting index 2 selects tab 1, while deleting index 0 selects the new
        // tab 0.
        if (!m_sets.empty())
            m_tabControl->setCurrentIndex(std::min(index, m_tabControl->count() - 1));
    }
    // Emitted by hand after the blocker is gone, so the list is refilled even when the current
    // index is the same number as before but stands for another set.
    if (!m_sets.empty())
        emit m_tabControl->currentChanged(m_tabControl->currentIndex());
    else if (m_paneHost)
        m_paneHost->ShowResultPane(false);
}

void TKivTESearchFilesFactory::Clear()
{
    if (m_listView)
        m_listView->clear();
    if (m_tabControl) {
        // The tabs go before the sets they point at. No change handler runs and the pane is
        // neither shown nor hidden here.
        const QSignalBlocker quiet(m_tabControl);
        while (m_tabControl->count() > 0)
            m_tabControl->removeTab(0);
    }
    m_sets.clear();
}

TKivTESearchFiles *TKivTESearchFilesFactory::Results(int index) const
{
    return index >= 0 && index < Count() ? m_sets[size_t(index)].get() : nullptr;
}

TKivTESearchFiles *TKivTESearchFilesFactory::ResultsOfTab(int tabIndex) const
{
    if (!m_tabControl || tabIndex < 0 || tabIndex >= m_tabControl->count())
        return nullptr;
    return m_tabControl->tabData(tabIndex).value<TKivTESearchFiles *>();
}
