// The views through which the screens read a query's results: the pinned-name order that lists
// chosen names first, the refreshable view whose rows can drop their loaded items, the names of
// a query's sources and the item-name comparator.
#pragma once

#include "ItemLists.h"
#include "PlaceSearchObjects.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct SearchContext;

namespace ns_PlaceSearch {

class CQuery;
struct SPlaceSource;
using SPlaceSources = std::vector<SPlaceSource>;
using SPlaceSources_Ptr = QSharedPointer<const SPlaceSources>;

// The rows a view keeps built; older ones are built again when read.
inline constexpr int kViewRowCacheCapacity = 16;

// The inner indices in pinned order: first the items whose names are pinned, grouped in the
// order of the pinned list and each group in the inner order, then every other item in the
// inner order. Names compare through the language sorting table.
std::vector<int32_t> ComputePinnedOrder(IItemList& inner, const QStringList& pinned);

// Reorders an inner view once, when made; it never follows a change of the inner view.
class CPinnedOrderView : public IItemList {
public:
    CPinnedOrderView(const IItemList_Ptr& inner, const QStringList& pinned);
    ~CPinnedOrderView() override;

    int GetCount() override;
    // Null outside the view.
    void GetItem(ISearchableObject_Ptr& out, int index) override;
    const std::vector<int32_t>& Permutation() const { return m_permutation; }

private:
    IItemList_Ptr m_inner;
    std::vector<int32_t> m_permutation;
};

// A view whose cached rows keep the item the accessor gave them; a dropped row asks the
// accessor again on its next read, so completed details show without recounting the list.
class CRefreshableListView : public IItemList {
public:
    explicit CRefreshableListView(const IItemList_Ptr& accessor, int capacity = kViewRowCacheCapacity);

    int GetCount() override;
    void GetItem(ISearchableObject_Ptr& out, int index) override;

    // index < 0: every cached row; else that row when cached. Rows not cached are untouched.
    void DropLoadedItems(int index);
    int CachedRowCount() const { return m_cache.Size(); }
    bool IsRowLoaded(int index);

private:
    struct Row {
        ISearchableObject_Ptr item;
    };

    IItemList_Ptr m_accessor;
    CProxyCache<Row> m_cache;
};
using CRefreshableListView_Ptr = QSharedPointer<CRefreshableListView>;

// Rows built once and kept while cached. The row is the accessor's item itself, so a caller that
// looks at a row's own class (a category row) still finds it.
class CPlainRowView : public IItemList {
public:
    explicit CPlainRowView(const IItemList_Ptr& accessor, int capacity = kViewRowCacheCapacity);

    int GetCount() override;
    // Null outside the view; a null item is not cached.
    void GetItem(ISearchableObject_Ptr& out, int index) override;
    int CachedRowCount() const { return m_cache.Size(); }

private:
    IItemList_Ptr m_accessor;
    CProxyCache<ISearchableObject> m_cache;
};

// The plain view (rows built once and kept while cached) and the refreshable one, both over an
// item accessor with a row cache of 16.
IItemList_Ptr CreatePlainView(const IItemList_Ptr& accessor);
CRefreshableListView_Ptr CreateRefreshableView(const IItemList_Ptr& accessor);

// Drops the loaded item of the cached row index, or of every cached row when index < 0;
// nothing without a view.
void InvalidateRows(const CRefreshableListView_Ptr& view, int index);

// What the lists that keep a refreshable view do when item details changed: 0 without a view;
// the count when it is 0 or less (nothing emitted); else the loaded items are dropped,
// ListItemsUpdated() goes out through the query's events object and the count is returned.
int RefreshViewItems(const CRefreshableListView_Ptr& view, CQuery& query);

// For each source in order: its region's name when it has a region, else its database's file
// name. None for an absent vector.
QStringList GetCategoryNames(const SPlaceSources_Ptr& sources);
// For each source in order, its database's file name; none for an absent vector.
QStringList GetCategoryFileNames(const SPlaceSources_Ptr& sources);
// The special code (0x1000000, 0x2000000, 0x4000000 or 0) the sources' file names give against
// the context's source names.
int32_t SourceMatchCode(const SPlaceSources_Ptr& sources, const SearchContext& context);

// True when item a's name sorts before item b's through the language sorting table; rows outside
// the view have an empty name.
bool ItemNameLess(IItemList& view, int a, int b);

}  // namespace ns_PlaceSearch
