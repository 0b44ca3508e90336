// What this library asks of the search front, which sits above it: its place list, category,
// subcategory and group queries with the steps that prepare and link them, and its category
// name cache. The search front installs both at start-up; until then no such query is made,
// no category number is known and there is no cache to empty.
#pragma once

#include "CListQuery.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <cstdint>

class CMapHandle;
class cvnBCPlace;

namespace ns_PlaceSearch {

using Place_Ptr = QSharedPointer<cvnBCPlace>;

// The parameters of a query over one map of one database.
struct MapQueryParams {
    QueryParams params;
    CMapHandle* dbHandle = nullptr;
    int32_t map = 0;
};

class ISearchFrontMaker {
public:
    virtual ~ISearchFrontMaker() = default;
    // A place list query of the address and place database; an empty region list means the
    // context's default regions.
    virtual CListQuery_Ptr MakePlaceListQuery(const QueryParams& params, const QString& title,
                                              const QStringList& regionTexts) = 0;
    virtual CListQuery_Ptr MakeCategoryQuery(const MapQueryParams& params, const Place_Ptr& category) = 0;
    virtual CListQuery_Ptr MakeSubcategoryQuery(const MapQueryParams& params, const Place_Ptr& category,
                                                const Place_Ptr& subcategory) = 0;
    virtual CListQuery_Ptr MakeGroupQuery(const MapQueryParams& params, const Place_Ptr& group) = 0;
    // The place list keeps only these categories.
    virtual void RestrictCategories(CListQuery& placeList, const QList<int32_t>& categories) = 0;
    // Adds the items a category query found in that map to the place list.
    virtual void AddCategoryResults(CListQuery& placeList, const MapQueryParams& where, const Place_Ptr& category,
                                    CListQuery& categoryQuery) = 0;
    virtual void LinkCategories(CListQuery& first, CListQuery& second, const QList<int32_t>& numbers) = 0;
    // Before the query's group query is taken.
    virtual void PrepareQuery(CListQuery& query) = 0;
    // The radii in kilometres of a marine object search.
    virtual void GetSearchRadii(int radius, int method, const SearchContext& context, QList<float>& out) = 0;
};

// Not owned; null removes it.
void SetSearchFrontMaker(ISearchFrontMaker* maker);
ISearchFrontMaker* GetSearchFrontMaker();

// The process-wide map from a category name to its number.
class ICategoryNameCache {
public:
    virtual ~ICategoryNameCache() = default;
    // The number of the name, added when new.
    virtual int EntryForCategoryName(const QString& name) = 0;
    virtual void Clear() = 0;
};

// Not owned; null removes it.
void SetCategoryNameCache(ICategoryNameCache* cache);
ICategoryNameCache* GetCategoryNameCache();

}  // namespace ns_PlaceSearch
