#include "ObjectListViews.h"

#include "LanguageSortTable.h"
#include "PlaceLists.h"
#include "PlaceSearchQuery.h"
#include "QueryRun.h"
#include "SearchContext.h"

#include <algorithm>

namespace ns_PlaceSearch {

namespace {

int CompareNames(const QString& a, const QString& b)
{
    return LanguageSortTable::Compare(LanguageSortTable::Default(), reinterpret_cast<const char16_t*>(a.utf16()),
                                      reinterpret_cast<const char16_t*>(b.utf16()));
}

QString ItemName(IItemList& view, int index)
{
    ISearchableObject_Ptr item;
    view.GetItem(item, index);
    QString name;
    if (item)
        item->GetName(name);
    return name;
}

}  // namespace

std::vector<int32_t> ComputePinnedOrder(IItemList& inner, const QStringList& pinned)
{
    // 64-bit keys: pinned count times item count outgrows 32 bits for long lists.
    const int64_t count = std::max(inner.GetCount(), 0);
    const int64_t n = pinned.size();
    std::vector<int64_t> keys;
    keys.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const QString name = ItemName(inner, static_cast<int>(i));
        int64_t position = n;
        for (int64_t p = 0; p < n; ++p) {
            if (CompareNames(name, pinned[p]) == 0) {
                position = p;
                break;
            }
        }
        keys.push_back(position * count + i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<int32_t> order;
    order.reserve(keys.size());
    for (int64_t key : keys)
        order.push_back(static_cast<int32_t>(key < n * count ? key % count : key - n * count));
    return order;
}

CPinnedOrderView::CPinnedOrderView(const IItemList_Ptr& inner, const QStringList& pinned) : m_inner(inner)
{
    if (m_inner)
        m_permutation = ComputePinnedOrder(*m_inner, pinned);
}

CPinnedOrderView::~CPinnedOrderView()
{
    m_permutation.clear();
    m_inner.reset();
}

int CPinnedOrderView::GetCount()
{
    return m_inner ? m_inner->GetCount() : 0;
}

void CPinnedOrderView::GetItem(ISearchableObject_Ptr& out, int index)
{
    out.reset();
    if (!m_inner || index < 0)
        return;
    if (m_permutation.empty()) {
        m_inner->GetItem(out, index);
        return;
    }
    // A position the permutation does not cover (the inner view grew) shows nothing.
    if (static_cast<size_t>(index) >= m_permutation.size())
        return;
    m_inner->GetItem(out, m_permutation[static_cast<size_t>(index)]);
}

CRefreshableListView::CRefreshableListView(const IItemList_Ptr& accessor, int capacity)
    : m_accessor(accessor), m_cache(capacity)
{
}

int CRefreshableListView::GetCount()
{
    return m_accessor ? m_accessor->GetCount() : 0;
}

void CRefreshableListView::GetItem(ISearchableObject_Ptr& out, int index)
{
    out.reset();
    if (index < 0 || index >= GetCount())
        return;
    QSharedPointer<Row> row = m_cache.Find(index);
    if (!row) {
        row = QSharedPointer<Row>::create();
        m_cache.Insert(index, row);
    }
    if (!row->item)
        m_accessor->GetItem(row->item, index);
    out = row->item;
}

void CRefreshableListView::DropLoadedItems(int index)
{
    m_cache.ForEach([index](int position, const QSharedPointer<Row>& row) {
        if (index < 0 || position == index)
            row->item.reset();
    });
}

bool CRefreshableListView::IsRowLoaded(int index)
{
    bool loaded = false;
    m_cache.ForEach([index, &loaded](int position, const QSharedPointer<Row>& row) {
        if (position == index)
            loaded = !row->item.isNull();
    });
    return loaded;
}

CPlainRowView::CPlainRowView(const IItemList_Ptr& accessor, int capacity) : m_accessor(accessor), m_cache(capacity) {}

int CPlainRowView::GetCount()
{
    return m_accessor ? m_accessor->GetCount() : 0;
}

void CPlainRowView::GetItem(ISearchableObject_Ptr& out, int index)
{
    out.reset();
    if (index < 0 || index >= GetCount())
        return;
    out = m_cache.Find(index);
    if (out)
        return;
    m_accessor->GetItem(out, index);
    if (out)
        m_cache.Insert(index, out);
}

IItemList_Ptr CreatePlainView(const IItemList_Ptr& accessor)
{
    return QSharedPointer<CMapObjectListView>::create(accessor, kViewRowCacheCapacity);
}

CRefreshableListView_Ptr CreateRefreshableView(const IItemList_Ptr& accessor)
{
    return CRefreshableListView_Ptr::create(accessor, kViewRowCacheCapacity);
}

void InvalidateRows(const CRefreshableListView_Ptr& view, int index)
{
    if (view)
        view->DropLoadedItems(index);
}

int RefreshViewItems(const CRefreshableListView_Ptr& view, CQuery& query)
{
    if (!view)
        return 0;
    const int count = view->GetCount();
    if (count <= 0)
        return count;
    InvalidateRows(view, -1);
    query.NotifyListItemsUpdated();
    return count;
}

QStringList GetCategoryNames(const SPlaceSources_Ptr& sources)
{
    QStringList names;
    if (!sources)
        return names;
    for (const SPlaceSource& source : *sources)
        names << (source.region != nullptr ? PlaceSourceRegionName(source) : PlaceSourceFileName(source));
    return names;
}

QStringList GetCategoryFileNames(const SPlaceSources_Ptr& sources)
{
    QStringList names;
    if (!sources)
        return names;
    for (const SPlaceSource& source : *sources)
        names << PlaceSourceFileName(source);
    return names;
}

int32_t SourceMatchCode(const SPlaceSources_Ptr& sources, const SearchContext& context)
{
    return ClassifySources(GetCategoryFileNames(sources), context);
}

bool ItemNameLess(IItemList& view, int a, int b)
{
    return CompareNames(ItemName(view, a), ItemName(view, b)) < 0;
}

}  // namespace ns_PlaceSearch
