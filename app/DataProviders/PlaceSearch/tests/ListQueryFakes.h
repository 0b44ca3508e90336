// A scripted list query with a search method and a query group, the search front's maker that
// records what it is asked, and a category name cache that counts its clearings.
#pragma once

#include "CListQuery.h"
#include "CQuery_EventsMngrImpl.h"
#include "ItemLists.h"
#include "PlaceSearchFakes.h"
#include "SearchFrontLinks.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <atomic>

namespace placesearchtest {

class ScriptedListQuery;

// Counts as reached when the query holds at least the context's result limit.
class ScriptedSearchMethod : public ns_PlaceSearch::ISearchMethod {
public:
    explicit ScriptedSearchMethod(ns_PlaceSearch::CListQuery* query) : m_query(query) {}
    ns_PlaceSearch::IQuery* GetQuery() override { return m_query; }
    int IsLimitReached() override
    {
        return m_query->Context() && m_query->GetTotalCount() >= m_query->Context()->resultLimit ? 1 : 0;
    }
    void SetMethod(int value) override { method = value; }
    int GetMethod() override { return method; }
    void SetRadius(int km) override { radius = km; }
    int GetRadius() override { return radius; }
    void SetReferenceDistance(double value, bool) override { reference = value; }
    double GetReferenceDistance() override { return reference; }
    int IsAreaWithinMap() override { return 1; }

    int method = 2;
    int radius = 0;
    double reference = 0.0;

private:
    ns_PlaceSearch::CListQuery* m_query;
};

// What one DoSearch saw.
struct SearchPass {
    int method;
    int resultLimit;
    bool eventsBlocked;
    int sortMode;
};

// Each DoSearch appends the next count of found items; a pass may end in an abort request.
class ScriptedListQuery : public ns_PlaceSearch::CListQuery, public ns_PlaceSearch::IQueryGroup {
public:
    explicit ScriptedListQuery(const ns_PlaceSearch::QueryParams& params, QString tag = QString())
        : CListQuery(params), tag(std::move(tag)), method(this)
    {
    }
    ~ScriptedListQuery() override { WaitForWorker(); }

    int IsObjectList() override { return objectList; }
    int IsItemMapObject(int) override { return 1; }
    int GetCount() override { return static_cast<int>(items.size()); }
    int GetTotalCount() override { return GetCount(); }
    void GetItemSources(QStringList& out, int index) override { out = sources.value(index); }
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    void SetSortMode(int mode) override { sortMode = mode; }
    void GetCountText(QString& out) override { out = QString::number(GetCount()); }
    void GetInfoText(QString& out) override { out.clear(); }
    void RequestAbort() override { abortRequested = true; }
    int IsAbortRequested() override { return abortRequested ? 1 : 0; }
    void ClearAbortRequest() override { abortRequested = false; }

    int DoSearch() override
    {
        ns_PlaceSearch::CQuery_EventsMngrImpl* events = EventsManager();
        passes.append(SearchPass{method.method, Context() ? Context()->resultLimit : -1,
                                 events != nullptr && events->signalsBlocked(), sortMode});
        const int found = script.isEmpty() ? 0 : script.takeFirst();
        for (int i = 0; i < found; ++i)
            items.append(ns_PlaceSearch::ISearchableObject_Ptr(new PlainObject(QStringLiteral("%1 %2").arg(tag).arg(i))));
        if (abortInPass == passes.size())
            abortRequested = true;
        return searchResult;
    }
    void AfterSearch() override { ++afterSearches; }
    int HasSearchMethod() override { return withMethod ? 1 : 0; }
    ns_PlaceSearch::ISearchMethod* GetSearchMethodInterface() override { return withMethod ? &method : nullptr; }
    int HasQueryGroup() override { return withGroup ? 1 : 0; }
    ns_PlaceSearch::IQueryGroup* GetQueryGroup() override { return withGroup ? this : nullptr; }
    void ClearResults(int full) override
    {
        clears.append(full);
        items.clear();
        SetListDirty();
    }
    ns_PlaceSearch::IItemList_Ptr GetItemView(bool) override
    {
        ++views;
        auto list = QSharedPointer<ns_PlaceSearch::CObjectList>::create();
        for (const auto& item : items)
            list->Append(item);
        return list;
    }
    ns_PlaceSearch::IItemList_Ptr BuildItems(bool rebuild) override { return GetItemView(rebuild); }
    QList<ns_PlaceSearch::IQuery_Ptr> CreateChildQueries(int) override { return {}; }
    ns_PlaceSearch::RegionNames_Ptr GetRegions() override { return regions; }

    ns_PlaceSearch::IQuery* GetQuery() override { return this; }
    void CreateGroup(ns_PlaceSearch::ISearchableObject_Ptr& out) override;

    QString tag;
    ScriptedSearchMethod method;
    bool withMethod = true;
    bool withGroup = true;
    int objectList = 1;
    int searchResult = 1;
    // The pass (1 the first) that ends in an abort request; 0 none.
    int abortInPass = 0;
    QList<int> script;
    QList<SearchPass> passes;
    QList<int> clears;
    int afterSearches = 0;
    int views = 0;
    int sortMode = 2;
    std::atomic<bool> abortRequested{false};
    QList<ns_PlaceSearch::ISearchableObject_Ptr> items;
    QMap<int, QStringList> sources;
    ns_PlaceSearch::RegionNames_Ptr regions;
    // Made by CreateGroup, newest last.
    QList<ns_PlaceSearch::IQuery*> groupsMade;
};

// The group query a scripted query's group makes: a query that is also a list entry.
class ScriptedGroupQuery : public ScriptedListQuery, public ns_PlaceSearch::ISearchableObject {
public:
    using ScriptedListQuery::ScriptedListQuery;
    int GetType() override { return 3; }
    QString& GetName(QString& out) override
    {
        out = tag;
        return out;
    }
    QPixmap& GetIcon(QPixmap& out, int, int) override
    {
        out = QPixmap();
        return out;
    }
};

inline void ScriptedListQuery::CreateGroup(ns_PlaceSearch::ISearchableObject_Ptr& out)
{
    auto* group = new ScriptedGroupQuery(Params(), QStringLiteral("group of %1").arg(tag));
    groupsMade.append(group);
    out = ns_PlaceSearch::ISearchableObject_Ptr(group);
}

inline ScriptedListQuery* Scripted(const ns_PlaceSearch::IQuery_Ptr& query)
{
    return dynamic_cast<ScriptedListQuery*>(query.data());
}

// Makes scripted queries tagged by what they are and records every request in order.
class RecordingSearchFront : public ns_PlaceSearch::ISearchFrontMaker {
public:
    RecordingSearchFront() { ns_PlaceSearch::SetSearchFrontMaker(this); }
    ~RecordingSearchFront() override { ns_PlaceSearch::SetSearchFrontMaker(nullptr); }

    ns_PlaceSearch::CListQuery_Ptr MakePlaceListQuery(const ns_PlaceSearch::QueryParams& params, const QString& title,
                                                      const QStringList& regionTexts) override
    {
        log << QStringLiteral("place list '%1' [%2]").arg(title, regionTexts.join(','));
        auto query = QSharedPointer<ScriptedListQuery>::create(params, QStringLiteral("place list"));
        query->SetTitle(title);
        query->regions = ns_PlaceSearch::RegionNames_Ptr(new QStringList(regionTexts));
        placeLists.append(query);
        return query;
    }
    ns_PlaceSearch::CListQuery_Ptr MakeCategoryQuery(const ns_PlaceSearch::MapQueryParams& params,
                                                     const ns_PlaceSearch::Place_Ptr& category) override
    {
        log << QStringLiteral("category %1 map %2").arg(PlaceTag(category)).arg(params.map);
        auto query = QSharedPointer<ScriptedListQuery>::create(params.params, QStringLiteral("category"));
        query->script = {categoryPlaces.value(category.data())};
        return query;
    }
    ns_PlaceSearch::CListQuery_Ptr MakeSubcategoryQuery(const ns_PlaceSearch::MapQueryParams& params,
                                                        const ns_PlaceSearch::Place_Ptr& category,
                                                        const ns_PlaceSearch::Place_Ptr& subcategory) override
    {
        const QString tag = QStringLiteral("subcategory %1 of %2").arg(PlaceTag(subcategory), PlaceTag(category));
        log << tag;
        return QSharedPointer<ScriptedListQuery>::create(params.params, tag);
    }
    ns_PlaceSearch::CListQuery_Ptr MakeGroupQuery(const ns_PlaceSearch::MapQueryParams& params,
                                                  const ns_PlaceSearch::Place_Ptr& group) override
    {
        const QString tag = QStringLiteral("group %1").arg(PlaceTag(group));
        log << tag;
        return QSharedPointer<ScriptedListQuery>::create(params.params, tag);
    }
    void RestrictCategories(ns_PlaceSearch::CListQuery&, const QList<int32_t>& categories) override
    {
        QStringList codes;
        for (int32_t code : categories)
            codes << QString::number(code);
        log << QStringLiteral("restrict [%1]").arg(codes.join(','));
    }
    void AddCategoryResults(ns_PlaceSearch::CListQuery& placeList, const ns_PlaceSearch::MapQueryParams&,
                            const ns_PlaceSearch::Place_Ptr& category, ns_PlaceSearch::CListQuery& categoryQuery) override
    {
        log << QStringLiteral("add %1 places of %2").arg(categoryQuery.GetCount()).arg(PlaceTag(category));
        auto& list = dynamic_cast<ScriptedListQuery&>(placeList);
        list.items.append(dynamic_cast<ScriptedListQuery&>(categoryQuery).items);
    }
    void LinkCategories(ns_PlaceSearch::CListQuery& first, ns_PlaceSearch::CListQuery& second,
                        const QList<int32_t>& numbers) override
    {
        QStringList text;
        for (int32_t n : numbers)
            text << QString::number(n);
        QString firstTitle;
        QString secondTitle;
        first.GetTitle(firstTitle);
        second.GetTitle(secondTitle);
        log << QStringLiteral("link '%1' with '%2' [%3]").arg(firstTitle, secondTitle, text.join(','));
    }
    void PrepareQuery(ns_PlaceSearch::CListQuery& query) override
    {
        log << QStringLiteral("prepare %1").arg(dynamic_cast<ScriptedListQuery&>(query).tag);
    }
    void GetSearchRadii(int, int, const SearchContext&, QList<float>& out) override { out.clear(); }

    QString PlaceTag(const ns_PlaceSearch::Place_Ptr& place) const { return place ? tags.value(place.data()) : "none"; }

    QStringList log;
    QMap<const cvnBCPlace*, QString> tags;
    // How many places a top-level category's query finds.
    QMap<const cvnBCPlace*, int> categoryPlaces;
    QList<QSharedPointer<ScriptedListQuery>> placeLists;
};

// Numbers names in the order first asked; locked, as clearing may meet a worker.
class CountingNameCache : public ns_PlaceSearch::ICategoryNameCache {
public:
    CountingNameCache() { ns_PlaceSearch::SetCategoryNameCache(this); }
    ~CountingNameCache() override { ns_PlaceSearch::SetCategoryNameCache(nullptr); }
    int EntryForCategoryName(const QString& name) override
    {
        QMutexLocker lock(&mutex);
        asked << name;
        if (!numbers.contains(name))
            numbers.insert(name, static_cast<int>(numbers.size()));
        return numbers.value(name);
    }
    void Clear() override
    {
        QMutexLocker lock(&mutex);
        numbers.clear();
        ++clears;
        if (onClear)
            onClear();
    }

    QMutex mutex;
    QMap<QString, int> numbers;
    QStringList asked;
    int clears = 0;
    std::function<void()> onClear;
};

}  // namespace placesearchtest
