#include "PoiSearchFront.h"

#include "CategoryNameTable.h"
#include "CompositeLists.h"
#include "ListAsEntry.h"
#include "PlaceDatabases.h"
#include "PoiDatabaseLevels.h"
#include "RadiusSearch.h"
#include "SearchContext.h"
#include "cvnBCPlace.h"
#include "cvnNameListPlaces.h"

#include <vector>

namespace ns_PlaceSearch {

namespace {

bool HasKind(const Place_Ptr& place, int32_t kind)
{
    return place && place->GetKind() == kind;
}

// The place list as the group a screen opens.
class CPoiPlaceGroup : public CListAsEntry<CPoiPlaceList> {
public:
    using CListAsEntry::CListAsEntry;
    using CPoiPlaceList::CopySetupTo;
};

}  // namespace

// ---- The place list ----

CPoiPlaceList::CPoiPlaceList(const QueryParams& params, const QString& title, SPlaceSources_Ptr sources,
                             RadiusEngineMaker engines)
    : CUnionPlaceList(params, title), m_sources(std::move(sources)), m_engines(std::move(engines))
{
}

CPoiPlaceList::~CPoiPlaceList() = default;

CListQuery_Ptr CPoiPlaceList::CategoryList(const SPlaceSource& source, const cvnBCPlace* category)
{
    auto list = QSharedPointer<CPOIList>::create(SSourceQueryParams{Params(), source}, category, nullptr);
    if (m_engines)
        list->SetRadiusEngine(m_engines(source, category));
    // Made after the list's method was set: it searches as the list does.
    list->SetMethod(GetMethod());
    return list;
}

void CPoiPlaceList::KeepCategories(const QList<int32_t>& numbers)
{
    m_kept = numbers;
}

void CPoiPlaceList::AddCategory(const SPlaceSource& source, const cvnBCPlace* category)
{
    std::unique_ptr<cvnBCPlace> copy = CopyLevelPlace(category);
    if (source.database == nullptr || !copy || copy->GetKind() != cvnPlaceKind10::kKind)
        return;
    {
        QMutexLocker locker(&m_prepareLock);
        m_added.emplace_back(source, std::shared_ptr<cvnBCPlace>(copy.release()));
        m_prepared = true;
        AddChild(*this, CategoryList(source, m_added.back().second.get()));
    }
    // The children found before are complete and not searched again; the view is rebuilt.
    CUnionPlaceList::SearchChildren();
}

void CPoiPlaceList::PrepareChildren()
{
    QMutexLocker locker(&m_prepareLock);
    if (m_prepared)
        return;
    m_prepared = true;
    if (!m_sources)
        return;
    for (const SPlaceSource& source : *m_sources) {
        if (m_kept.isEmpty()) {
            AddChild(*this, CategoryList(source, nullptr));
            continue;
        }
        // Only the source's categories whose names are kept.
        CCategoryRootList categories(SSourceQueryParams{Params(), source});
        categories.DoSearch();
        categories.BuildItems(true);
        for (int i = 0; i < categories.GetCount(); ++i) {
            const cvnBCPlace* category = categories.PlaceAt(i);
            if (category != nullptr && m_kept.contains(CNameTable::Instance().EntryForPlace(category, nullptr).number))
                AddChild(*this, CategoryList(source, category));
        }
    }
}

int CPoiPlaceList::SearchChildren()
{
    PrepareChildren();
    return CUnionPlaceList::SearchChildren();
}

void CPoiPlaceList::CopySetupTo(CPoiPlaceList& other)
{
    other.KeepCategories(m_kept);
    // The added categories again, searched when the other list is.
    for (const auto& [source, category] : m_added)
        AddChild(other, other.CategoryList(source, category.get()));
    if (!m_added.empty())
        other.m_prepared = true;
    other.m_added = m_added;
}

void CPoiPlaceList::CreateGroup(ISearchableObject_Ptr& out)
{
    QString title;
    GetTitle(title);
    auto* group = new CPoiPlaceGroup(Params(), title, m_sources, m_engines);
    const ISearchableObject_Ptr held(group);
    CopySetupTo(*group);
    out = held;
}

// ---- The front ----

SPlaceSource SourceOfMapIndex(const MapQueryParams& where)
{
    const std::shared_ptr<const IPlaceDatabases> databases = CurrentPlaceDatabases();
    if (!databases || where.map < 0 || where.map >= databases->GetCount())
        return {};
    const IPlaceDatabase* database = databases->GetAt(where.map);
    if (database == nullptr)
        return {};
    return SPlaceSource{database, database->GetRegionCount() > 0 ? database->GetRegion(0) : nullptr};
}

CPoiSearchFront::CPoiSearchFront(SourceOfMap sourceOf, RadiusEngineMaker engines)
    : m_sourceOf(std::move(sourceOf)), m_engines(std::move(engines))
{
}

CListQuery_Ptr CPoiSearchFront::MakePlaceListQuery(const QueryParams& params, const QString& title,
                                                   const QStringList& regionTexts)
{
    return QSharedPointer<CPoiPlaceList>::create(params, title, EnumerateDetailSources(params.context, regionTexts),
                                                 m_engines);
}

CListQuery_Ptr CPoiSearchFront::MakeCategoryQuery(const MapQueryParams& params, const Place_Ptr& category)
{
    return MakeSubcategoryQuery(params, category, {});
}

CListQuery_Ptr CPoiSearchFront::MakeSubcategoryQuery(const MapQueryParams& params, const Place_Ptr& category,
                                                     const Place_Ptr& subcategory)
{
    const SPlaceSource source = m_sourceOf ? m_sourceOf(params) : SPlaceSource{};
    if (source.database == nullptr || !HasKind(category, cvnPlaceKind10::kKind) ||
        (subcategory && !HasKind(subcategory, cvnPlaceKind10::kKind)))
        return {};
    auto list =
        QSharedPointer<CPOIList>::create(SSourceQueryParams{params.params, source}, category.data(), subcategory.data());
    if (m_engines)
        list->SetRadiusEngine(m_engines(source, subcategory ? subcategory.data() : category.data()));
    return list;
}

CListQuery_Ptr CPoiSearchFront::MakeGroupQuery(const MapQueryParams& params, const Place_Ptr& group)
{
    const SPlaceSource source = m_sourceOf ? m_sourceOf(params) : SPlaceSource{};
    if (source.database == nullptr || !HasKind(group, cvnPlaceKind15::kKind))
        return {};
    auto list = QSharedPointer<CGroupMemberList>::create(SSourceQueryParams{params.params, source}, group.data());
    if (m_engines)
        list->SetRadiusEngine(m_engines(source, group.data()));
    return list;
}

void CPoiSearchFront::RestrictCategories(CListQuery& placeList, const QList<int32_t>& categories)
{
    if (auto* list = dynamic_cast<CPoiPlaceList*>(&placeList))
        list->KeepCategories(categories);
}

void CPoiSearchFront::AddCategoryResults(CListQuery& placeList, const MapQueryParams& where, const Place_Ptr& category,
                                         CListQuery& /*categoryQuery*/)
{
    auto* list = dynamic_cast<CPoiPlaceList*>(&placeList);
    if (list == nullptr || !HasKind(category, cvnPlaceKind10::kKind))
        return;
    list->AddCategory(m_sourceOf ? m_sourceOf(where) : SPlaceSource{}, category.data());
}

void CPoiSearchFront::PrepareQuery(CListQuery& query)
{
    if (auto* list = dynamic_cast<CPoiPlaceList*>(&query))
        list->PrepareChildren();
}

void CPoiSearchFront::GetSearchRadii(int radius, int method, const SearchContext& context, QList<float>& out)
{
    std::vector<float> steps;
    MakeRadiusSteps(static_cast<float>(radius), method, &context, &steps, false);
    out.clear();
    for (const float step : steps)
        out << step;
}

void InstallPoiSearchFront()
{
    static CPoiSearchFront front;
    SetSearchFrontMaker(&front);
}

}  // namespace ns_PlaceSearch
