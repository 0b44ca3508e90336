// The search front's lists over the POI database levels: a category, subcategory or group of
// one map opens that level's list with a radius engine of its own, and the place list of the
// front is the union of the points of interest of the sources its region texts name, kept to
// some categories or made of the categories' lists added to it.
#pragma once

#include "CategoryGroupList.h"
#include "PoiLevelEngine.h"
#include "SearchFrontLinks.h"
#include "UnionPlaceList.h"

#include <QList>
#include <QMutex>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class cvnBCPlace;

namespace ns_PlaceSearch {

// The place list: every point of interest of its sources, only those of the kept categories
// when some are, or, once categories' lists were added, those lists alone.
class CPoiPlaceList : public CUnionPlaceList, public IQueryGroup {
public:
    CPoiPlaceList(const QueryParams& params, const QString& title, SPlaceSources_Ptr sources,
                  RadiusEngineMaker engines);
    ~CPoiPlaceList() override;

    // The interned numbers of the categories kept; empty keeps all. Before the children are made.
    void KeepCategories(const QList<int32_t>& numbers);
    // The category's list of that source joins the list and is searched now; a list with
    // added categories makes no other children.
    void AddCategory(const SPlaceSource& source, const cvnBCPlace* category);
    // Makes the children unless there are some.
    void PrepareChildren();
    int SearchChildren() override;

    int HasQueryGroup() override { return 1; }
    IQueryGroup* GetQueryGroup() override { return this; }
    IQuery* GetQuery() override { return this; }
    // A list like this one, not yet searched.
    void CreateGroup(ISearchableObject_Ptr& out) override;

    const QList<int32_t>& KeptCategories() const { return m_kept; }

protected:
    // other gets the kept and the added categories, the added ones not yet searched.
    void CopySetupTo(CPoiPlaceList& other);

private:
    CListQuery_Ptr CategoryList(const SPlaceSource& source, const cvnBCPlace* category);

    SPlaceSources_Ptr m_sources;
    RadiusEngineMaker m_engines;
    QList<int32_t> m_kept;
    // The added categories, as copies.
    std::vector<std::pair<SPlaceSource, std::shared_ptr<cvnBCPlace>>> m_added;
    // The children are made once, by the front's preparation or by the search's thread.
    QMutex m_prepareLock;
    bool m_prepared = false;
};

// The source of a map: the database at that index of the current place databases, with its
// first region; no database outside them.
SPlaceSource SourceOfMapIndex(const MapQueryParams& where);

class CPoiSearchFront : public ISearchFrontMaker {
public:
    using SourceOfMap = std::function<SPlaceSource(const MapQueryParams&)>;
    explicit CPoiSearchFront(SourceOfMap sourceOf = &SourceOfMapIndex, RadiusEngineMaker engines = &MakePoiRadiusEngine);

    // The sources whose names stand in the region texts; without any, the context's default
    // regions; without those, all but the context's special and excluded regions.
    CListQuery_Ptr MakePlaceListQuery(const QueryParams& params, const QString& title,
                                      const QStringList& regionTexts) override;
    // Null without a source or a place of the right kind.
    CListQuery_Ptr MakeCategoryQuery(const MapQueryParams& params, const Place_Ptr& category) override;
    CListQuery_Ptr MakeSubcategoryQuery(const MapQueryParams& params, const Place_Ptr& category,
                                        const Place_Ptr& subcategory) override;
    CListQuery_Ptr MakeGroupQuery(const MapQueryParams& params, const Place_Ptr& group) override;
    void RestrictCategories(CListQuery& placeList, const QList<int32_t>& categories) override;
    void AddCategoryResults(CListQuery& placeList, const MapQueryParams& where, const Place_Ptr& category,
                            CListQuery& categoryQuery) override;
    // The place lists here have no link between them.
    void LinkCategories(CListQuery& /*first*/, CListQuery& /*second*/, const QList<int32_t>& /*numbers*/) override {}
    void PrepareQuery(CListQuery& query) override;
    // The radius steps of the radius search: one search without a centre (method 0), the given
    // or the details' radius, else the fine table.
    void GetSearchRadii(int radius, int method, const SearchContext& context, QList<float>& out) override;

private:
    SourceOfMap m_sourceOf;
    RadiusEngineMaker m_engines;
};

// Installs one search front for the process.
void InstallPoiSearchFront();

}  // namespace ns_PlaceSearch
