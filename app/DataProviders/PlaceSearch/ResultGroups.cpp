#include "ResultGroups.h"

#include "ObjectIcons.h"
#include "cvnBCPlace.h"
#include "cvnNameListPlaces.h"

namespace ns_PlaceSearch {

namespace {

constexpr int32_t kCategoryPlaceKind = 10;
constexpr int32_t kGroupListPlaceKind = 15;

// The second half of a category place's identifier; negative marks a top-level category.
int GetIdPart2(const cvnBCPlace& place)
{
    const auto* category = dynamic_cast<const cvnPlaceKind10*>(&place);
    return category != nullptr ? category->GetIdPart2() : -1;
}

}  // namespace

CResultGroup::CResultGroup(const QString& name, const QString& key) : m_name(name), m_key(key) {}

QString& CResultGroup::GetName(QString& out)
{
    out = m_name;
    return out;
}

QPixmap& CResultGroup::GetIcon(QPixmap& out, int width, int height)
{
    out = GetResultGroupIcon(*this, width, height);
    return out;
}

void CResultGroup::GetIconRef(ObjectIconRef& out)
{
    out = ObjectIconRef(static_cast<uint32_t>(m_symbolKind), static_cast<uint16_t>(m_typeCode),
                        static_cast<int16_t>(kNoSpecificCode));
}

QList<PlaceCategoryCodes> CResultGroup::GetEntryCategoryCodes() const
{
    QList<PlaceCategoryCodes> codes;
    codes.reserve(m_entries.size());
    for (const ResultGroupEntry& entry : m_entries) {
        PlaceCategoryCodes code = entry.place ? GetPlaceCategoryCodes(*entry.place) : PlaceCategoryCodes();
        code.value = entry.map;
        codes.append(code);
    }
    return codes;
}

void CResultGroup::GetCategoryCodes(QList<uint32_t>& out)
{
    out.clear();
    for (const PlaceCategoryCodes& code : GetEntryCategoryCodes())
        out.append(CategoryCode(static_cast<uint16_t>(code.category), static_cast<uint16_t>(code.subcategory)));
}

void AddGroupEntry(CResultGroup& group, const ResultGroupEntry& entry)
{
    if (group.m_symbolKind == kNoSymbolKind && entry.place && entry.place->GetKind() != kGroupListPlaceKind) {
        group.m_symbolKind = GetPlaceSymbolKind(*entry.place);
        group.m_typeCode = GetPlaceTypeCode(*entry.place);
    }
    group.m_entries.append(entry);
}

QPixmap GetResultGroupIcon(const CResultGroup& group, int width, int height)
{
    if (group.SymbolKind() == kNoSymbolKind)
        return GetDefaultObjectIcon();
    return GetSymbolIcon(group.SymbolKind(), group.TypeCode(), kNoSpecificCode, width, height);
}

IQuery_Ptr CreateGroupQuery(CListQuery& query)
{
    if (query.HasQueryGroup() == 0)
        return {};
    IQueryGroup* group = query.GetQueryGroup();
    if (group == nullptr)
        return {};
    ISearchableObject_Ptr made;
    group->CreateGroup(made);
    return made.dynamicCast<IQuery>();
}

IQuery_Ptr CreateResultGroupQuery(const CResultGroup& group, const QueryParams& parent, bool skipAttached)
{
    ISearchFrontMaker* maker = GetSearchFrontMaker();
    if (maker == nullptr)
        return {};
    const CListQuery_Ptr list = maker->MakePlaceListQuery(CreateQueryParams(parent.context), group.Name(), {});
    if (!list)
        return {};
    const auto collector = QSharedPointer<CQueryGroupList>::create(parent, group.Name());

    for (const ResultGroupEntry& entry : group.Entries()) {
        if ((skipAttached && entry.attached) || !entry.place)
            continue;
        const MapQueryParams where{parent, entry.dbHandle, entry.map};
        const int32_t kind = entry.place->GetKind();
        if (kind == kCategoryPlaceKind) {
            if (GetIdPart2(*entry.place) < 0) {
                // A top-level category: its places join the list query at once.
                if (const CListQuery_Ptr category = maker->MakeCategoryQuery(where, entry.place)) {
                    category->DoSearch();
                    maker->AddCategoryResults(*list, where, entry.place, *category);
                }
            } else {
                collector->AddQuery(maker->MakeSubcategoryQuery(where, entry.secondPlace, entry.place));
            }
        } else if (kind == kGroupListPlaceKind) {
            collector->AddQuery(maker->MakeGroupQuery(where, entry.place));
        }
    }

    if (collector->ChildCount() == 0 && list->GetCount() == 0)
        return {};
    if (collector->ChildCount() > 0 || list->GetCount() < 2)
        collector->AddQuery(CreateGroupQuery(*list));

    IQuery_Ptr result;
    if (collector->ChildCount() == 1)
        result = collector->Children().first();
    else if (collector->ChildCount() > 1)
        result = collector;
    else
        result = list;
    if (auto* query = dynamic_cast<CListQuery*>(result.data())) {
        if (CListQuery* root = query->GetRootQuery()) {
            root->SetRootTitle(group.Name());
            root->SetSecondText(group.Name());
        }
    }
    return result;
}

}  // namespace ns_PlaceSearch
