#include "CategoryGroupList.h"

#include "CategoryNames.h"
#include "DecoratedLevel.h"
#include "MergedView.h"
#include "PlaceDatabases.h"
#include "PoiDatabaseLevels.h"
#include "QueryRun.h"
#include "cvnBCPlace.h"


#include <algorithm>
#include <atomic>
#include <memory>

namespace ns_PlaceSearch {

namespace {

std::atomic<ICategoryGroupMaker*> g_maker{nullptr};

// Kinds 4, 3, 2, 1 first, then every other kind.
int KindRank(int kind)
{
    switch (kind) {
    case 4:
        return 0;
    case 3:
        return 1;
    case 2:
        return 2;
    case 1:
        return 3;
    default:
        return 4;
    }
}

}  // namespace

void SetCategoryGroupMaker(ICategoryGroupMaker* maker)
{
    g_maker.store(maker);
}

ICategoryGroupMaker* GetCategoryGroupMaker()
{
    return g_maker.load();
}

CCategoryGroup::CCategoryGroup(const SCategoryGroupRecord& record)
    : CSourceGroupRow(record.name, record.key), m_name(record.name)
{
}

void CCategoryGroup::AddEntry(const SCategoryGroupEntry& entry)
{
    m_entries.push_back(entry);
    const SCategoryGroupEntry& stored = m_entries.back();
    AddReference(SSourceGroupRef{&stored.source, stored.place, stored.secondPlace, stored.flag});
}

void CGroupStore::GetItem(ISearchableObject_Ptr& out, int index)
{
    out = GroupAt(index);
}

CCategoryGroup_Ptr CGroupStore::GroupAt(int index) const
{
    if (index < 0 || index >= Size())
        return {};
    size_t position = static_cast<size_t>(index);
    if (position < m_order.size()) {
        const int32_t ordered = m_order[position];
        if (ordered < 0 || ordered >= Size())
            return {};
        position = static_cast<size_t>(ordered);
    }
    return m_groups[position];
}

void CGroupStore::Clear()
{
    m_groups.clear();
    m_order.clear();
}

QueryParams MakeQueryParams(const SearchContext_Ptr& details)
{
    QueryParams params = CreateQueryParams(details);
    params.filterText.clear();
    params.sortMode = 2;
    return params;
}

CCategoryGroupList::CCategoryGroupList(const SearchContext_Ptr& details, const QString& title)
    : CListQuery(MakeQueryParams(details)), m_store(CGroupStore_Ptr::create())
{
    if (!title.isEmpty())
        SetTitle(title);
}

CCategoryGroupList::~CCategoryGroupList()
{
    WaitForWorker();
    m_categories.reset();
    m_places.DeleteAll();
    m_owned.clear();
    m_keyIndex.clear();
    m_store.reset();
}

void CCategoryGroupList::GetCountText(QString& out)
{
    out = QStringLiteral("%1").arg(GetCount(), 0);
}

void CCategoryGroupList::GetInfoText(QString& out)
{
    out = QStringLiteral("TODO");
}

int CCategoryGroupList::DoSearch()
{
    ClearAbortRequest();
    SetListDirty();
    NotifyListChanged(0.0);
    return 1;
}

IItemList_Ptr CCategoryGroupList::GetItemView(bool /*refresh*/)
{
    const auto& groups = m_store->Groups();
    std::vector<int32_t> order(groups.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    // Plain UTF-16 code units, not the language order: the rows of this list only.
    std::stable_sort(order.begin(), order.end(),
                     [&groups](int32_t a, int32_t b) { return ItemNameCodeLess(groups[a], groups[b]); });
    m_store->SetOrder(std::move(order));
    // The group rows themselves: a map-object view would drop them, none is a map object.
    return m_store;
}

CCategoryGroup_Ptr CCategoryGroupList::GroupAtRow(int index) const
{
    const int row = MapVisibleIndex(index);
    return row < 0 ? CCategoryGroup_Ptr() : m_store->GroupAt(row);
}

void CCategoryGroupList::GetItemSources(QStringList& out, int index)
{
    out.clear();
    const CCategoryGroup_Ptr group = GroupAtRow(index);
    if (!group)
        return;
    for (const SCategoryGroupEntry& entry : group->Entries())
        out.append(SourceFileName(entry.source.database));
}

QList<IQuery_Ptr> CCategoryGroupList::CreateChildQueries(int index)
{
    QList<IQuery_Ptr> out;
    const CCategoryGroup_Ptr group = GroupAtRow(index);
    ICategoryGroupMaker* maker = GetCategoryGroupMaker();
    if (!group || maker == nullptr)
        return out;
    const CListQuery_Ptr list = maker->BuildGroupList(*group, Context(), false);
    if (!list)
        return out;
    const QString label = SecondText();
    list->SetSecondText(label.isEmpty() ? group->Name() : label + QLatin1Char('\t') + group->Name());
    // An index level opened here comes under "All subcategories" when the details offer it.
    CListQuery_Ptr level = list;
    const SearchContext_Ptr& details = Context();
    if (details && (details->flags & SearchContext::kAllSubcategories) != 0 && list->HasSearchMethod() == 0)
        DecorateLevel(level, QSharedPointer<CAllSubcategoriesRow>::create(list));
    // The decoration carries the path key too: readers of the opened level see the same key.
    level->SetSecondText(list->SecondText());
    out.append(level);
    return out;
}

RegionNames_Ptr CCategoryGroupList::GetRegions()
{
    return RegionNames_Ptr(new QStringList(GetCategoryNames(GetCategories())));
}

SPlaceSources_Ptr CCategoryGroupList::GetCategories()
{
    if (m_categories)
        return m_categories;
    auto sources = QSharedPointer<SPlaceSources>::create();
    for (const CCategoryGroup_Ptr& group : m_store->Groups()) {
        for (const SCategoryGroupEntry& entry : group->Entries()) {
            if (entry.source.database == nullptr && entry.source.region == nullptr)
                continue;
            if (std::find(sources->begin(), sources->end(), entry.source) == sources->end())
                sources->push_back(entry.source);
        }
    }
    m_categories = sources;
    return m_categories;
}

CListQuery_Ptr CCategoryGroupList::CreateList()
{
    if (ICategoryGroupMaker* maker = GetCategoryGroupMaker()) {
        if (CListQuery_Ptr list = maker->CreateAllPlacesList(*this))
            return list;
    }
    return CreateFallbackQuery(Params());
}

bool CCategoryGroupList::Adopt(cvnBCPlace* place)
{
    if (place == nullptr || m_owned.count(place) != 0)
        return true;
    if (!m_places.Add(place))
        return false;
    m_owned.insert(place);
    return true;
}

void CCategoryGroupList::AddEntry(const SCategoryGroupRecord& record, const SCategoryGroupEntry& entry)
{
    if (!Adopt(entry.place)) {
        // The list could not keep the place it took over: nothing may refer to it.
        delete entry.place;
        return;
    }
    CCategoryGroup_Ptr group;
    const auto found = m_keyIndex.constFind(record.key);
    if (found != m_keyIndex.constEnd()) {
        group = m_store->GroupAt(*found);
    } else {
        group = CCategoryGroup_Ptr::create(record);
        m_keyIndex.insert(record.key, m_store->GetCount());
        m_store->Append(group);
    }
    group->AddEntry(entry);
    SetListDirty();
}

void CCategoryGroupList::MergeFrom(CCategoryGroupList& other, const QList<int32_t>& keys)
{
    if (&other == this)
        return;
    // The store's groups in insertion order, whatever order the view set.
    const std::vector<CCategoryGroup_Ptr> groups = other.m_store->Groups();
    // other gives up its places first: each is kept here or deleted below, never twice.
    std::vector<cvnBCPlace*> released;
    released.reserve(static_cast<size_t>(other.m_places.GetCount()));
    for (int i = 0; i < other.m_places.GetCount(); ++i)
        released.push_back(other.m_places.GetAt(i));
    other.m_places.Clear();
    other.m_owned.clear();
    other.m_keyIndex.clear();
    other.m_store->Clear();
    other.m_categories.reset();
    other.SetListDirty();

    for (const CCategoryGroup_Ptr& group : groups) {
        if (!keys.isEmpty() && !keys.contains(group->Key()))
            continue;
        const SCategoryGroupRecord record{group->Name(), group->Key()};
        for (const SCategoryGroupEntry& entry : group->Entries()) {
            // Only places other owned move; a place it did not own stays with its owner.
            if (entry.place != nullptr &&
                std::find(released.begin(), released.end(), entry.place) == released.end() &&
                !OwnsPlace(entry.place)) {
                SCategoryGroupEntry unowned = entry;
                unowned.place = nullptr;
                AddEntry(record, unowned);
                continue;
            }
            AddEntry(record, entry);
        }
    }
    // What is not kept here (the groups left out, places no entry named) is deleted.
    std::sort(released.begin(), released.end());
    released.erase(std::unique(released.begin(), released.end()), released.end());
    for (cvnBCPlace* place : released) {
        if (!OwnsPlace(place))
            delete place;
    }
}

void CCategoryGroupList::ClearGroups()
{
    m_categories.reset();
    m_keyIndex.clear();
    m_store->Clear();
    m_places.DeleteAll();
    m_owned.clear();
    ResetListState();
}

void SetSources(CCategoryGroupList& groupList, const QStringList& includeNames)
{
    groupList.ClearGroups();
    AddMatchingSources(groupList, includeNames);
}

void CCategoryGroupList::GetGroupSourceIndices(int index, const SPlaceSources& sources, std::vector<int32_t>& out) const
{
    out.clear();
    const CCategoryGroup_Ptr group = m_store->GroupAt(index);
    if (!group)
        return;
    for (const SCategoryGroupEntry& entry : group->Entries()) {
        const auto it = std::find(sources.begin(), sources.end(), entry.source);
        if (it != sources.end())
            out.push_back(static_cast<int32_t>(it - sources.begin()));
    }
}

void SetPinnedNames(CListQuery& level, const QStringList& names)
{
    const SearchContext_Ptr& details = level.Context();
    const bool coded = details && details->codedIdentifiers != 0;
    QStringList pinned;
    pinned.reserve(names.size());
    for (const QString& name : names)
        pinned.append(coded ? GetCategoryIdDisplayName(name, true) : name);
    level.SetItemSourceFilter(pinned);
    level.ResetListState();
}

SPlaceSources_Ptr EnumerateSources(const QStringList& includeNames, const QStringList& excludeNames)
{
    const std::shared_ptr<const IPlaceDatabases> databases = CurrentPlaceDatabases();
    auto* sources = new SPlaceSources;
    // The vector keeps the databases alive: a snapshot goes when its last holder does.
    SPlaceSources_Ptr result(sources, [databases](const SPlaceSources* doomed) { delete doomed; });
    if (!databases)
        return result;

    std::vector<const IPlaceDatabase*> taken;
    for (int i = 0; i < databases->GetCount(); ++i) {
        const IPlaceDatabase* database = databases->GetAt(i);
        if (database == nullptr)
            continue;
        const QString name = SourceFileName(database);
        if (IndexOfName(excludeNames, name) >= 0)
            continue;
        if (!includeNames.isEmpty() && IndexOfName(includeNames, name) < 0)
            continue;
        taken.push_back(database);
    }
    std::stable_sort(taken.begin(), taken.end(), [](const IPlaceDatabase* a, const IPlaceDatabase* b) {
        return KindRank(a->GetKind()) < KindRank(b->GetKind());
    });
    for (const IPlaceDatabase* database : taken) {
        const int regions = database->GetRegionCount();
        for (int r = 0; r < regions; ++r) {
            if (const IPlaceRegion* region = database->GetRegion(r))
                sources->push_back(SPlaceSource{database, region});
        }
    }
    return result;
}

SPlaceSources_Ptr EnumerateDetailSources(const SearchContext_Ptr& details, const QStringList& includeNames)
{
    QStringList include = includeNames;
    QStringList exclude;
    if (include.isEmpty() && details)
        include = details->defaultRegions;
    if (include.isEmpty() && details) {
        for (const QString* name : {&details->aaaRegionText, &details->travelAgentRegionText,
                                    &details->code4000000RegionText, &details->furtherRegionText})
            if (!name->isEmpty())
                exclude << *name;
        exclude << details->excludedRegions;
    }
    return EnumerateSources(include, exclude);
}

bool HasTravelAgentSource(const SearchContext_Ptr& details)
{
    if (!details || (details->flags & SearchContext::kTravelAgent) == 0 || details->travelAgentRegionText.isEmpty())
        return false;
    return !EnumerateSources(QStringList{details->travelAgentRegionText}, {})->empty();
}

CListQuery_Ptr MakeTravelAgentList(const SearchContext_Ptr& details)
{
    if (!HasTravelAgentSource(details))
        return {};
    ICategoryGroupMaker* maker = GetCategoryGroupMaker();
    if (maker == nullptr)
        return {};
    const auto list = CCategoryGroupList_Ptr::create(details, QString());
    const QList<CListQuery_Ptr> lists = maker->CreateTravelAgentLists(list, details);
    return lists.isEmpty() ? CListQuery_Ptr() : lists.last();
}

void MergeRegionIndices(SRegionIndexRecord& record, const SRegionIndexEntry& entry)
{
    const auto found = record.positions.constFind(entry.key);
    if (found == record.positions.constEnd()) {
        record.positions.insert(entry.key, static_cast<int>(record.entries.size()));
        record.entries.push_back(entry);
        return;
    }
    std::vector<int32_t>& stored = record.entries[static_cast<size_t>(*found)].indices;
    for (int32_t index : entry.indices) {
        if (std::find(stored.begin(), stored.end(), index) == stored.end())
            stored.push_back(index);
    }
}

}  // namespace ns_PlaceSearch
