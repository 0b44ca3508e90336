// The base of every query that produces a list for the point-of-interest screens: the query
// parameters, the title, the current index and the cached view of the result items, with the
// default answers of the list operations and the synchronous search (a name search that falls
// back to a distance search). Concrete list queries supply the search and the items.
#pragma once

#include "PlaceSearchQuery.h"
#include "SearchContext.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class cvnBCPlace;

namespace ns_PlaceSearch {

// The parameters every list query starts from; copied into the query.
struct QueryParams {
    QString filterText;
    // 0 by distance, 1 by name, 2 the source's own order.
    int sortMode = 2;
    SearchContext_Ptr context;
};
// Empty filter text, sort mode 2, the shared context.
QueryParams CreateQueryParams(const SearchContext_Ptr& context);

// The names of the regions a query covers; null when it covers none.
using RegionNames_Ptr = QSharedPointer<const QStringList>;

class CListQuery;
using CListQuery_Ptr = QSharedPointer<CListQuery>;

class CListQuery : public CQuery {
public:
    // The radius in kilometres that a finished name search reports: the whole area covered.
    static constexpr double kUnlimitedRadiusKm = 40000.0;
    // The result limit of the name pass of the fallback search.
    static constexpr int32_t kNameSearchLimit = 200;
    static constexpr int kAlphabetical = 0;
    static constexpr int kByDistance = 1;
    static constexpr int kNameWithFallback = 2;

    explicit CListQuery(const QueryParams& params);
    ~CListQuery() override;

    // The list answers of every list query.
    int GetKind() override { return m_kind; }
    void Reset() override { ClearResults(1); }
    void RequestAbort() override {}
    void GetItems(IItemList_Ptr& out, bool refresh) override;
    void GetMapObject(ISearchableMapObject_Ptr& out, int index) override;
    int IsItemSourceMatch(int index, int expected) override;
    int GetBoundingBox(int first, int count, GeoBoundingBox& out) override;
    int GetSearchMethod() override;
    void SetSearchMethod(int method) override;
    void SetSortMode(int mode) override;
    void GetRegionNames(QStringList& out) override;
    void GetFilterText(QString& out) override { out = m_params.filterText; }
    void SetTitle(const QString& text) override { ApplyTitle(m_title, text); }
    void GetTitle(QString& out) override { out = m_title; }
    void GetSubtitle(QString& out) override;
    int GetCurrentIndex() override { return m_currentIndex; }
    void SetCurrentIndex(int index) override { m_currentIndex = index; }
    int Execute(int mode) override;

    // The side interfaces a concrete list query may offer.
    virtual int HasQueryGroup() { return 0; }
    virtual IQueryGroup* GetQueryGroup() { return nullptr; }
    virtual int HasSearchMethod() { return 0; }
    virtual ISearchMethod* GetSearchMethodInterface() { return nullptr; }
    // Five kinds of the search front's queries, each answered by one of them.
    virtual int IsQueryKind1() { return 0; }
    virtual CListQuery* AsQueryKind1() { return nullptr; }
    virtual int IsQueryKind2() { return 0; }
    virtual CListQuery* AsQueryKind2() { return nullptr; }
    virtual int IsQueryKind3() { return 0; }
    virtual CListQuery* AsQueryKind3() { return nullptr; }
    virtual int IsQueryKind4() { return 0; }
    virtual CListQuery* AsQueryKind4() { return nullptr; }
    virtual int IsQueryKind5() { return 0; }
    virtual CListQuery* AsQueryKind5() { return nullptr; }
    // A nested query answers the query at the root of its chain.
    virtual CListQuery* GetRootQuery() { return this; }
    // A group answers its children's leaf queries.
    virtual void GetLeafQueries(QList<CListQuery*>& out);
    // full: also what the query keeps between searches.
    virtual void ClearResults(int full) = 0;
    virtual int IsAbortRequested() { return 0; }
    virtual void ClearAbortRequest() {}
    // A new view over the items.
    virtual IItemList_Ptr GetItemView(bool refresh) = 0;
    // The query's own item list, rebuilt when asked or stale.
    virtual IItemList_Ptr BuildItems(bool rebuild) = 0;
    // The place a text names; none in the base.
    virtual cvnBCPlace* LookUpText(const QString& text);
    virtual int IsSpecialIndex(int /*index*/) { return 0; }
    virtual void ResetSearch() {}
    virtual int GetParamsSortMode() { return m_params.sortMode; }
    // The queries that open the entry at the index.
    virtual QList<IQuery_Ptr> CreateChildQueries(int index) = 0;
    virtual RegionNames_Ptr GetRegions() = 0;

    // Drops the cached item view and marks the list dirty.
    void ResetListState();
    bool IsListDirty() const { return m_listDirty != 0; }
    void SetListDirty() { m_listDirty = 1; }
    void SetKind(int kind) { m_kind = kind; }
    // Names whose items the view lists first, in this order; set by the search front.
    void SetItemSourceFilter(const QStringList& names);
    const QStringList& ItemSourceFilter() const { return m_itemSourceFilter; }
    // The unfiltered index of a visible one (itself while the view is not filtered); -1
    // for a visible index the filtered view does not have.
    int MapVisibleIndex(int index) const;
    const QueryParams& Params() const { return m_params; }
    const SearchContext_Ptr& Context() const { return m_params.context; }
    QString RootTitle() const { return m_rootTitle; }
    void SetRootTitle(const QString& text) { m_rootTitle = text; }
    QString SecondText() const { return m_secondText; }
    void SetSecondText(const QString& text) { m_secondText = text; }

protected:
    void MarkListStale() override { SetListDirty(); }
    QString& FilterTextField() { return m_params.filterText; }
    // GetMapObject of an object list: makes the index current and gives the map object of the
    // built items at its unfiltered index; null outside them.
    void MapObjectOfBuiltItems(ISearchableMapObject_Ptr& out, int index);

private:
    int SearchByNameWithFallback(ISearchMethod& method);

    QueryParams m_params;
    QString m_title;
    int m_kind = 0;
    int m_currentIndex = -1;
    IItemList_Ptr m_view;
    uint8_t m_listDirty = 1;
    QStringList m_itemSourceFilter;
    // Owned by the filtered view in m_view; null while the view is not filtered.
    const std::vector<int32_t>* m_indexMap = nullptr;
    QString m_rootTitle;
    QString m_secondText;
};

// A list query that holds child queries under a title; its own list is empty.
class CQueryGroupList : public CListQuery {
public:
    CQueryGroupList(const QueryParams& params, const QString& title);

    void AddQuery(const IQuery_Ptr& query);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    const QList<IQuery_Ptr>& Children() const { return m_children; }

    int IsObjectList() override { return 0; }
    int IsItemMapObject(int /*index*/) override { return 0; }
    int GetCount() override { return 0; }
    int GetTotalCount() override;
    void GetItemSources(QStringList& out, int /*index*/) override { out.clear(); }
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    void GetCountText(QString& out) override { out = QStringLiteral("0"); }
    void GetInfoText(QString& out) override { out.clear(); }
    int DoSearch() override { return 1; }
    void AfterSearch() override {}
    void GetLeafQueries(QList<CListQuery*>& out) override;
    void ClearResults(int /*full*/) override { SetListDirty(); }
    IItemList_Ptr GetItemView(bool refresh) override;
    IItemList_Ptr BuildItems(bool rebuild) override;
    QList<IQuery_Ptr> CreateChildQueries(int /*index*/) override { return m_children; }
    RegionNames_Ptr GetRegions() override { return {}; }

private:
    QList<IQuery_Ptr> m_children;
};

// An empty group with those parameters and no title.
CListQuery_Ptr CreateFallbackQuery(const QueryParams& params);

}  // namespace ns_PlaceSearch
