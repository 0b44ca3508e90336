// The user's own map objects from the user geodata store (custom points of interest, polylines
// or polygons), optionally of one category and by a name filter, ordered by distance or by
// name. The store query runs on the place-search worker; the items are made afterwards in the
// interface thread.
#pragma once

#include "CListQuery.h"
#include "ItemLists.h"
#include "NameFallbackSearchMethod.h"
#include "SearchLocation.h"
#include "ShapeInterfaces.h"

#include <QMutex>

#include <atomic>

namespace ns_PlaceSearch {

class CCustomMapObjectsQuery : public CListQuery {
public:
    using CategoryId = Shapes::UdoID_t;

    static constexpr int kCustomPois = 0;
    static constexpr int kPolylines = 1;
    static constexpr int kPolygons = 2;
    // The store's own default: custom points of interest.
    static constexpr int kStoreDefaultKind = 3;
    static constexpr int kProxyCacheSize = 16;

    // category 0: any category.
    CCustomMapObjectsQuery(const QueryParams& params, CategoryId category, const QString& title,
                           int objectKind = kStoreDefaultKind);
    ~CCustomMapObjectsQuery() override;

    int IsObjectList() override { return 1; }
    int IsItemMapObject(int /*index*/) override { return 1; }
    void RequestAbort() override { m_abortRequested.store(1); }
    int GetCount() override;
    int GetTotalCount() override { return GetCount(); }
    void GetMapObject(ISearchableMapObject_Ptr& out, int index) override;
    void GetItemSources(QStringList& out, int /*index*/) override { out.clear(); }
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    void SetSortMode(int mode) override { ApplySortMode(m_sortMode, mode, m_farthestDistance); }
    void GetCountText(QString& out) override { out.clear(); }
    void GetInfoText(QString& out) override { out.clear(); }
    void OnCurrentPositionChanged() override;
    int DoSearch() override;
    void AfterSearch() override {}
    int GetPreferredRunMode() override { return kWorkerThread; }
    int HasSearchMethod() override { return 1; }
    ISearchMethod* GetSearchMethodInterface() override { return &m_method; }
    void ClearResults(int full) override;
    int IsAbortRequested() override { return m_abortRequested.load(); }
    void ClearAbortRequest() override { m_abortRequested.store(0); }
    IItemList_Ptr GetItemView(bool refresh) override;
    IItemList_Ptr BuildItems(bool rebuild) override;
    void ResetSearch() override { Reset(); }
    QList<IQuery_Ptr> CreateChildQueries(int /*index*/) override { return {}; }
    RegionNames_Ptr GetRegions() override { return {}; }

    // Runs the store query; 1.
    int RunQuery();

    CategoryId Category() const { return m_category; }
    int ObjectKind() const { return m_objectKind; }
    int SortMode() const { return m_sortMode; }
    // After a sort by distance, the distance in kilometres of the farthest item.
    double FarthestDistance() const { return m_farthestDistance; }

    // The store query text: method 0 sorts by name, any other by nearest to the location;
    // empty for a kind the store has no query for.
    static QString BuildQueryText(int method, CategoryId category, const QString& filterText, int objectKind,
                                  const GeoPosition3D& location);

protected:
    void MarkListStale() override;

private:
    // The search method stays 2: the store query is always sorted by nearest.
    using CSearchMethod = CNameFallbackSearchMethod;

    CSearchMethod m_method;
    std::atomic<int> m_abortRequested{0};
    CategoryId m_category = 0;
    int m_objectKind = kStoreDefaultKind;
    IItemList_Ptr m_items;
    QSharedPointer<CMapObjectListView> m_itemView;
    uint8_t m_itemsStale = 1;
    int m_sortMode = 2;
    double m_farthestDistance = 0.0;
    CSharedPositionProvider_Ptr m_provider;
    Shapes::IShapesDataManagerPtr m_shapes;
    // Written by the worker's run, read by the interface thread afterwards.
    QMutex m_resultsLock;
    Shapes::IShapeListPtr m_results;
};

}  // namespace ns_PlaceSearch
