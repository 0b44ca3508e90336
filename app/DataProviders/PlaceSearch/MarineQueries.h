// The list queries over a map's marine object source: the group query lists the source's object
// groups and opens an object query for one of them; the object query searches the source
// around the search position with growing radii and lists what it found as marine items.
#pragma once

#include "CListQuery.h"
#include "ItemLists.h"
#include "MarineObjectItems.h"
#include "NameFallbackSearchMethod.h"
#include "SearchLocation.h"

#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <atomic>

class QObject;

namespace ns_PlaceSearch {

// The marine objects of one map, as the map-engine service hands them out. Its results live
// in the source until ClearSearch or the next search.
class MarineObjectSource {
public:
    // The search results of Search.
    static constexpr int kSearchComplete = 2;
    static constexpr int kSearchCompleteAll = 3;
    static constexpr int kSearchFailed = 4;

    virtual ~MarineObjectSource() = default;
    virtual void ClearSearch() = 0;
    virtual QStringList GetGroupNames() = 0;
    // Empty when the source has no such group.
    virtual QString GetCurrentGroupName() = 0;
    virtual QString GetTideGroupName() = 0;
    virtual void GetGroupIcon(QPixmap& out, const QString& groupName) = 0;
    // Adds the objects of the group (every group for an empty name) within the radius to the
    // results. progress may be null; else the query's events object, whose
    // OnListItemsUpdated() slot a source may invoke as objects arrive.
    virtual int Search(QObject* progress, const QString& groupName, const GeoPosition3D& centre,
                       int radiusMetres) = 0;
    // Any thread, while a search runs.
    virtual void RequestAbort() = 0;
    virtual void GetResults(QList<IMarineChartObject_Ptr>& out) = 0;
    virtual int GetResultCount() = 0;
};
using MarineObjectSource_Ptr = QSharedPointer<MarineObjectSource>;

// The list entry of one object group.
class CMarineGroupEntry : public ISearchableObject, public IObjectCategories {
public:
    static constexpr int kType = 8;

    CMarineGroupEntry(const QString& name, const MarineObjectSource_Ptr& source);

    IObjectCategories* GetCategories() override { return this; }
    int GetType() override { return kType; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;

private:
    QString m_name;
    MarineObjectSource_Ptr m_source;
};

class CMarineGroupQuery : public CListQuery, public IQueryGroup {
public:
    // An empty title keeps the base's.
    CMarineGroupQuery(const QueryParams& params, const MarineObjectSource_Ptr& source, const QString& title);
    ~CMarineGroupQuery() override;

    int IsObjectList() override { return 0; }
    int IsItemMapObject(int /*index*/) override { return 0; }
    int GetCount() override;
    int GetTotalCount() override { return static_cast<int>(m_groupNames.size()); }
    void GetItemSources(QStringList& out, int /*index*/) override { out.clear(); }
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    void GetCountText(QString& out) override;
    void GetInfoText(QString& out) override { out.clear(); }
    int DoSearch() override;
    void AfterSearch() override {}
    int HasQueryGroup() override { return 1; }
    IQueryGroup* GetQueryGroup() override { return this; }
    void ClearResults(int full) override;
    IItemList_Ptr GetItemView(bool refresh) override;
    IItemList_Ptr BuildItems(bool rebuild) override;
    QList<IQuery_Ptr> CreateChildQueries(int index) override;
    RegionNames_Ptr GetRegions() override { return {}; }
    // Without a source 0; else the source's group names, and 1.
    int RunQuery();

    // The group: an object query over every group titled "Navionics objects"; without a
    // source the fallback query. Either is also a list entry, as the group interface hands it
    // out.
    IQuery* GetQuery() override { return this; }
    void CreateGroup(ISearchableObject_Ptr& out) override;

    const MarineObjectSource_Ptr& Source() const { return m_source; }

private:
    MarineObjectSource_Ptr m_source;
    IItemList_Ptr m_items;
    QStringList m_groupNames;
};

class CMarineObjectQuery;

// The object query's search method: always 2 (a name filter with the distance fallback).
using CMarineSearchMethod = CNameFallbackSearchMethod;

class CMarineObjectQuery : public CListQuery {
public:
    // An empty group name searches every group. The title is also the root title.
    CMarineObjectQuery(const QueryParams& params, const MarineObjectSource_Ptr& source, const QString& groupName,
                       const QString& title);
    ~CMarineObjectQuery() override;

    int IsObjectList() override { return 1; }
    int IsItemMapObject(int /*index*/) override { return 1; }
    // Passed to the source at once.
    void RequestAbort() override;
    int GetCount() override;
    int GetTotalCount() override { return GetCount(); }
    void GetMapObject(ISearchableMapObject_Ptr& out, int index) override;
    void GetItemSources(QStringList& out, int /*index*/) override { out.clear(); }
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    // 0 by distance, 1 by name, 2 the source's order.
    void SetSortMode(int mode) override { ApplySortMode(m_sortMode, mode, m_listChangedValue); }
    void GetCountText(QString& out) override { out.clear(); }
    void GetInfoText(QString& out) override { out.clear(); }
    int DoSearch() override;
    void AfterSearch() override {}
    int GetPreferredRunMode() override { return kWorkerThread; }
    int HasSearchMethod() override { return 1; }
    ISearchMethod* GetSearchMethodInterface() override { return &m_method; }
    void ClearResults(int full) override;
    int IsAbortRequested() override { return m_abortRequested.load() ? 1 : 0; }
    void ClearAbortRequest() override { m_abortRequested.store(false); }
    IItemList_Ptr GetItemView(bool refresh) override;
    IItemList_Ptr BuildItems(bool rebuild) override;
    void ResetSearch() override { Reset(); }
    QList<IQuery_Ptr> CreateChildQueries(int /*index*/) override { return {}; }
    RegionNames_Ptr GetRegions() override { return {}; }
    // The search with growing radii: 1, or 0 without a source or when the source fails.
    int RunQuery();

    const MarineObjectSource_Ptr& Source() const { return m_source; }
    const QString& GroupName() const { return m_groupName; }
    int SortMode() const { return m_sortMode; }
    // After a sort by distance the farthest item's distance; 0.0 after a sort by name.
    double ListChangedValue() const { return m_listChangedValue; }

protected:
    void MarkListStale() override;

private:
    CMarineSearchMethod m_method;
    std::atomic<bool> m_abortRequested{false};
    MarineObjectSource_Ptr m_source;
    QString m_groupName;
    QSharedPointer<CMapObjectList> m_items;
    IItemList_Ptr m_viewHolder;
    bool m_itemsStale = true;
    int m_sortMode = 2;
    double m_listChangedValue = 0.0;
    CSharedPositionProvider_Ptr m_provider;
};

// 0 by distance (nearest first; the value becomes the farthest distance), 1 by name (the value
// becomes 0.0); any other mode keeps the order and the value.
void SortMarineItems(QList<ISearchableMapObject_Ptr>& items, int mode, double& listChangedValue);

}  // namespace ns_PlaceSearch
