// Lists made of child lists: the composite forwards the query operations to its children and
// gathers their changes and failures into one report after its search, so that a screen sees one
// query; the joined list also shows its children's items as one list in name order and builds
// the list of all places below them.
#pragma once

#include "CListQuery.h"
#include "ObjectListViews.h"
#include "PlaceSearchObjects.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace ns_PlaceSearch {

class CCompositeList;
using CCompositeList_Ptr = QSharedPointer<CCompositeList>;

// The sources a level covers; levels other than the place lists that know them answer here.
class ILevelSources {
public:
    virtual ~ILevelSources() = default;
    virtual SPlaceSources_Ptr GetCategories() = 0;
};

// The second interface of the index levels: the list of all places below them.
class IListFactory {
public:
    virtual ~IListFactory() = default;
    virtual CListQuery* GetOwner() = 0;
    // A new level; never null.
    virtual CListQuery_Ptr CreateList() = 0;
    // The list a search by name looks through: the list of all places, where the lists of
    // groups of map objects give their objects.
    virtual CListQuery_Ptr CreateListForName() { return CreateList(); }
};

// The sources of any level: a place list's own, a composite's gathered ones, or those of a
// level that answers ILevelSources; null for any other level.
SPlaceSources_Ptr LevelSources(CListQuery* level);
// The level's list factory, null when it is none.
IListFactory* AsListFactory(CListQuery* level);
// The composite the level is, null when it is none.
CCompositeList* AsComposite(CListQuery* level);

class CCompositeList : public CListQuery, public ILevelSources {
public:
    // A non-empty title replaces the query's title.
    CCompositeList(const QueryParams& params, const QString& title);
    // Waits for the worker before the children go.
    ~CCompositeList() override;

    // Outside abort: marks the composite aborted and passes the request to every child.
    void RequestAbort() override;
    int IsAbortRequested() override { return m_aborted.load(); }
    void ClearAbortRequest() override;
    int GetTotalCount() override;
    // Every child, then the own events; true only when all answered true.
    bool BlockEvents(bool block) override;
    // The children's list changes reach this composite directly, in the searching thread.
    int ConnectListChanged(QObject* receiver, const char* member, int type) override;
    int ConnectQueryFailed(QObject* receiver, const char* member, int type) override;
    // Stores the text, passes it to every child and announces the new subtitle.
    void SetFilterText(const QString& text) override;
    // A child changed: only noted; the composite announces once, after its search.
    void NotifyListChanged(double value) override;
    // A child failed: the composite is failed and its children are asked to stop.
    void NotifyQueryFailed() override;
    // One search of the children; reports an outside abort, else a failure, once at the end.
    int DoSearch() override;
    // The children in order until one fails or the search is aborted or failed; a child's
    // failed search marks the composite failed.
    virtual int SearchChildren();
    void AfterSearch() override;
    // Drops the view and the failure, stops first when full, then clears every child.
    void ClearResults(int full) override;
    void GetLeafQueries(QList<CListQuery*>& out) override;
    // The region names of every child in order; null when none has any.
    RegionNames_Ptr GetRegions() override;
    // Built on the first call from the children's sources, each once; kept afterwards.
    SPlaceSources_Ptr GetCategories() override;

    // Use AddChild: it unwraps and flattens.
    void AppendChild(const CListQuery_Ptr& child);
    const std::vector<CListQuery_Ptr>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    bool IsFailed() const { return m_failed.load() != 0; }

protected:
    void SetFailed() { m_failed.store(1); }
    bool IsAbortedOrFailed() const { return m_aborted.load() != 0 || m_failed.load() != 0; }

private:
    // The children's failures arrive in the events' thread while the search runs in another.
    std::atomic<uint8_t> m_listChanged{0};
    std::atomic<uint8_t> m_aborted{0};
    std::atomic<uint8_t> m_failed{0};
    std::vector<CListQuery_Ptr> m_children;
    SPlaceSources_Ptr m_categories;
};

// A decorated level is added as the level it decorates; a composite as its children, each by AddChild.
// A null child is ignored.
void AddChild(CCompositeList& composite, const CListQuery_Ptr& child);
void AddChildren(CCompositeList& composite, const std::vector<CListQuery_Ptr>& children);
void AddChildrenOf(CCompositeList& composite, const CCompositeList& other);

// All children's items as one accessor, shown in the given order when it covers every item.
class CJoinTable : public IItemList {
public:
    CJoinTable() = default;
    explicit CJoinTable(std::vector<ISearchableObject_Ptr> items) : m_items(std::move(items)) {}

    int GetCount() override { return static_cast<int>(m_items.size()); }
    // Null outside the table.
    void GetItem(ISearchableObject_Ptr& out, int index) override;
    // Ignored unless it has one entry per item.
    void SetOrder(std::vector<int32_t> order);
    int ItemCount() const { return static_cast<int>(m_items.size()); }

private:
    std::vector<ISearchableObject_Ptr> m_items;
    std::vector<int32_t> m_order;
};
using CJoinTable_Ptr = QSharedPointer<CJoinTable>;

class CJoinedList : public CCompositeList, public IListFactory {
public:
    CJoinedList(const QueryParams& params, const QString& title);
    CJoinedList(const QueryParams& params, const CListQuery_Ptr& first, const CListQuery_Ptr& second);
    ~CJoinedList() override;

    int IsObjectList() override { return 0; }
    int IsItemMapObject(int /*index*/) override { return 0; }
    int GetCount() override;
    // Rebuilds the join when asked; the join table either way.
    IItemList_Ptr BuildItems(bool rebuild) override;
    IItemList_Ptr GetItemView(bool refresh) override;
    // The sources of the child that holds the shown row; none for a row beyond the list.
    void GetItemSources(QStringList& out, int index) override;
    // What the child that holds the row (in name order) opens for it.
    QList<IQuery_Ptr> CreateChildQueries(int index) override;
    void GetCountText(QString& out) override;
    void GetInfoText(QString& out) override;

    CListQuery* GetOwner() override { return this; }
    // One child: its own list of all places; else a union of every child's list.
    CListQuery_Ptr CreateList() override;
    // The same, where a child that lists groups of map objects gives the objects of its groups.
    CListQuery_Ptr CreateListForName() override;

    // (child, item within the child) of each joined item, in child order.
    const std::vector<std::pair<int32_t, int32_t>>& ItemOrigins() const { return m_origins; }

private:
    // The origin of the item at position index of the name order; false beyond it.
    bool OriginAt(int index, std::pair<int32_t, int32_t>& origin) const;
    CListQuery_Ptr JoinedFullList(bool byName);
    void RebuildJoin();

    CJoinTable_Ptr m_join;
    std::vector<std::pair<int32_t, int32_t>> m_origins;
    std::vector<int32_t> m_nameOrder;
    // The join table holds their items.
    QList<IItemList_Ptr> m_childAccessors;
};
using CJoinedList_Ptr = QSharedPointer<CJoinedList>;

}  // namespace ns_PlaceSearch
