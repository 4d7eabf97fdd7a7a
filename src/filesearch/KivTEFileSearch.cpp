// File search result sets and their owner.
#include "KivTEFileSearch.h"

#include "SearchResultModel.h"

#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>
#include <cstring>

// Stores the hits of each search in packed form, gives each set a tab and shows one set at a time
// through a single shared model. AddResults creates the set, ties it to a tab and points the model
// at it; AddHit then appends hits and tells the model, which turns them into rows later. The model
// and the tabs hold plain pointers to sets, so the model is made to let go before a set is emptied
// or freed. A set and its tab share one index, so the tab control has to be attached before the
// first set is added.
TKivTESearchFilesFactory *SearchResults = nullptr;

Q_DECLARE_METATYPE(TKivTESearchFiles *)

namespace {

// Line texts are stored in blocks of this size; a longer line gets a block of its own.
constexpr size_t kTextBlockSize = size_t(1) << 20;

} // namespace

TKivTESearchFiles::TKivTESearchFiles(TKivTESearchFilesFactory *owner, const QString &caption)
    : m_owner(owner)
    , m_caption(caption)
{}

TKivTESearchFiles::~TKivTESearchFiles() = default;

// Cuts texts one after another from the current block. Blocks never move or grow, so the pointers
// kept in hits stay valid until Clear. With 100 bytes free, a 300-byte line opens a new block and
// the 100 bytes stay unused. Texts carry no terminator; the length in the hit bounds them.
const char *TKivTESearchFiles::storeText(QByteArrayView text)
{
    const size_t size = size_t(text.size());
    if (size == 0)
        return nullptr;
    if (size > m_blockFree) {
        const size_t blockSize = std::max(size, kTextBlockSize);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        m_blockAt = m_blocks.back().get();
        m_blockFree = blockSize;
    }
    char *at = m_blockAt;
    std::memcpy(at, text.data(), size);
    m_blockAt += size;
    m_blockFree -= size;
    return at;
}

// Compares only with the last name, so hits from a, a, b give file numbers 0, 0, 1, and a later
// return to a adds a third entry. The source is compared too, which keeps two untitled documents
// with the same empty name apart.
int TKivTESearchFiles::AddHit(const QString &fileName, int lineNumber, QByteArrayView lineText,
                              QObject *source)
{
    // Hits come file by file: each name is kept once per run of hits from that file.
    if (m_files.isEmpty() || m_files.constLast() != fileName || m_sources.back() != source) {
        m_files.append(fileName);
        m_sources.emplace_back(source);
    }
    m_hits.push_back(Hit{storeText(lineText), uint32_t(lineText.size()),
                         uint32_t(m_files.size() - 1), int32_t(lineNumber)});
    if (m_owner)
        m_owner->ListModel()->hitsAdded(this);
    return Count() - 1;
}

void TKivTESearchFiles::FillListView(QAbstractItemView *listView) const
{
    if (auto *model = listView ? qobject_cast<SearchResultModel *>(listView->model()) : nullptr)
        model->showResults(this);
}

void TKivTESearchFiles::Clear()
{
    if (m_owner && m_owner->ListModel()->results() == this)
        m_owner->ListModel()->showResults(nullptr);
    m_hits.clear();
    m_files.clear();
    m_sources.clear();
    m_blocks.clear();
    // Zero free bytes makes the next storeText allocate, since the old block is gone.
    m_blockFree = 0;
    m_blockAt = nullptr;
}

std::optional<TKivTESearchFileItem> TKivTESearchFiles::Item(int index) const
{
    if (index < 0 || index >= Count())
        return std::nullopt;
    TKivTESearchFileItem item;
    item.FileName = FileName(index);
    item.LineNumber = LineNumber(index);
    item.LineText = QString::fromUtf8(LineText(index));
    return item;
}

TKivTESearchFilesFactory::TKivTESearchFilesFactory(QObject *parent)
    : QObject(parent)
    , m_model(new SearchResultModel(this))
{}

TKivTESearchFilesFactory::~TKivTESearchFilesFactory()
{
    // The list must not outlive the model that reads the hits.
    if (m_listView && m_listView->model() == m_model)
        m_listView->setModel(nullptr);
    // The sets are members and are freed before QObject deletes the model, its child.
    m_model->showResults(nullptr);
}

void TKivTESearchFilesFactory::Attach(QTabBar *tabControl, QAbstractItemView *listView,
                                      ResultPaneHost *paneHost)
{
    if (m_listView && m_listView != listView && m_listView->model() == m_model)
        m_listView->setModel(nullptr);
    m_tabControl = tabControl;
    m_listView = listView;
    m_paneHost = paneHost;
    if (listView)
        listView->setModel(m_model);
}

TKivTESearchFiles *TKivTESearchFilesFactory::AddResults(const QString &caption)
{
    m_sets.push_back(std::make_unique<TKivTESearchFiles>(this, caption));
    TKivTESearchFiles *set = m_sets.back().get();
    if (m_tabControl) {
        // The first tab added to an empty bar becomes current at once, which would run the change
        // handler before the tab carries its set.
        const QSignalBlocker quiet(m_tabControl);
        const int tab = m_tabControl->addTab(caption);
        m_tabControl->setTabData(tab, QVariant::fromValue(set));
        if (m_paneHost) {
            if (m_paneHost->ResultPaneVisible())
                m_model->showResults(nullptr);
            else
                m_paneHost->ShowResultPane(true);
        }
        m_tabControl->setCurrentIndex(m_tabControl->count() - 1);
    }
    // The new set's hits show as they come.
    m_model->showResults(set);
    return set;
}

// Pointers to this set, including the one AddResults returned, are dead afterwards.
void TKivTESearchFilesFactory::DeleteResults(int index)
{
    if (index < 0 || index >= Count())
        return;
    // The list may show the set going away; the change handler refills it.
    m_model->showResults(nullptr);
    m_sets.erase(m_sets.begin() + index);
    if (!m_tabControl)
        return;
    {
        const QSignalBlocker quiet(m_tabControl);
        if (index < m_tabControl->count())
            m_tabControl->removeTab(index);
        // After removing tab 2 of three, min(2, 1) selects tab 1; after removing tab 0, the next
        // one moves into its place.
        if (!m_sets.empty())
            m_tabControl->setCurrentIndex(std::min(index, m_tabControl->count() - 1));
    }
    if (!m_sets.empty())
        emit m_tabControl->currentChanged(m_tabControl->currentIndex());
    else if (m_paneHost)
        m_paneHost->ShowResultPane(false);
}

void TKivTESearchFilesFactory::Clear()
{
    m_model->showResults(nullptr);
    if (m_tabControl) {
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
