// The places of several place lists as one list: the union searches its children radius by
// radius and merges their rows into one view after each radius, until the view holds the
// context's maximum result count. The union is its own search centre; the merged view is
// replaced, never changed in place, so a reader holding the old view keeps a consistent list.
#pragma once

#include "CompositeLists.h"
#include "MergedView.h"
#include "ObjectListViews.h"

#include <QMutex>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

struct GeoPosition;

namespace ns_PlaceSearch {

// By the items' names through the language sorting table; a null item has an empty name.
bool ItemSortNameLess(const ISearchableObject_Ptr& a, const ISearchableObject_Ptr& b);

class CUnionPlaceList : public CCompositeList, public ISearchMethod {
public:
    CUnionPlaceList(const QueryParams& params, const QString& title);
    // Waits for the worker, which runs the union, before the children can go.
    ~CUnionPlaceList() override;

    int IsObjectList() override { return 1; }
    // The answer of the child that holds the row; a row beyond the view is a place.
    int IsItemMapObject(int index) override;
    int GetPreferredRunMode() override { return kWorkerThread; }
    // The merged view's count, read under the lock.
    int GetCount() override;
    void GetCountText(QString& out) override;
    void GetInfoText(QString& out) override { out = QStringLiteral("TODO"); }
    // A new mode rebuilds the view and announces it with the reached radius; the same mode does
    // nothing.
    void SetSortMode(int mode) override;
    int SortMode() const { return m_sortMode.load(); }
    // The item object of the child that holds the row; none beyond the view.
    void GetMapObject(ISearchableMapObject_Ptr& out, int index) override;
    // The sources of the child that holds the row; none beyond the view.
    void GetItemSources(QStringList& out, int index) override;
    // Places open nothing; a row of a child that lists no places (the chart's station groups)
    // opens what that child's row opens.
    QList<IQuery_Ptr> CreateChildQueries(int index) override;

    // The radius loop over the children.
    int SearchChildren() override;
    // The children's own commit, then the rows are dropped and the view rebuilt and announced.
    void AfterSearch() override;
    // The reached radius goes back to 0 and the view is replaced by an empty one.
    void ClearResults(int full) override;
    // The merged view itself (the item accessor); a row cache over it.
    IItemList_Ptr BuildItems(bool rebuild) override;
    IItemList_Ptr GetItemView(bool refresh) override;
    // A child's change is kept for the radius loop, which announces it after the step.
    void NotifyListChanged(double value) override;
    // The distances shown are stale: the cached rows load their items again, announced when the
    // view has rows.
    void OnCurrentPositionChanged() override;

    // ---- The search centre ----
    int HasSearchMethod() override { return 1; }
    ISearchMethod* GetSearchMethodInterface() override { return this; }
    IQuery* GetQuery() override { return this; }
    // Any child's count has reached the context's maximum result count.
    int IsLimitReached() override;
    // Stores the mode, announces the new subtitle and gives every child's centre the same mode.
    void SetMethod(int mode) override;
    int GetMethod() override { return m_locationMode.load(); }
    void SetRadius(int km) override { m_radius.store(static_cast<float>(km)); }
    int GetRadius() override { return static_cast<int>(m_radius.load()); }
    void SetRadiusKm(float km) { m_radius.store(km); }
    float RadiusKm() const { return m_radius.load(); }
    void SetReferenceDistance(double value, bool /*force*/) override { m_reachedRadius.store(value); }
    double GetReferenceDistance() override { return m_reachedRadius.load(); }
    int IsAreaWithinMap() override { return 1; }

    // The search centre moved: the results go, the centre is automatic again and every child is
    // told of the move.
    void OnCenterMoved(const GeoPosition& position);

    // The current merged view (never null), taken under the lock.
    CMergedView_Ptr MergedView();
    // How many views were built; for the benchmark and the tests.
    int RebuildCount() const { return m_rebuilds.load(); }
    // The context's maximum result count, -1 without a context.
    int MaximumCount() const;

protected:
    void MarkListStale() override { SetListDirty(); }

private:
    // Builds a new view over the children's rebuilt accessors and puts it in place.
    void RebuildMergedView();
    // The child that holds the view's row and the row within it; false beyond the view.
    bool ChildRowOf(int index, CListQuery_Ptr& child, int& row);
    void SetChildRadius(CListQuery& child, float km);

    std::atomic<int32_t> m_locationMode{2};
    std::atomic<float> m_radius{0.0f};
    std::atomic<double> m_reachedRadius{0.0};
    // Guards the view and the row cache; never held while a child is asked anything.
    QMutex m_lock;
    CMergedView_Ptr m_view;
    CRefreshableListView_Ptr m_rowCache;
    std::atomic<int> m_sortMode{2};
    // Set by the children's changes in the searching thread, consumed by the radius loop.
    std::atomic<uint8_t> m_childChanged{0};
    std::atomic<int> m_rebuilds{0};
};
using CUnionPlaceList_Ptr = QSharedPointer<CUnionPlaceList>;

}  // namespace ns_PlaceSearch
