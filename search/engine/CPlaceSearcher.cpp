#include "CPlaceSearcher.h"

#include <algorithm>
#include <new>

namespace {

constexpr size_t kCategoryNameBytes = 100;
constexpr uint16_t kNoDisplayCode = 0xFFFF;

}  // namespace

// ---- One map -----------------------------------------------------------------------------

std::unique_ptr<CPlaceSearcher> CPlaceSearcher::Create(IPlaceEngineMap* map, IPlaceSearchMap* search)
{
    std::unique_ptr<CPlaceSearcher> searcher(new (std::nothrow) CPlaceSearcher);
    if (searcher == nullptr) {
        return nullptr;
    }
    searcher->m_engine.reset(new (std::nothrow) CPlaceSearchEngine(map, search));
    return searcher;
}

CPlaceSearcher::~CPlaceSearcher() = default;

int CPlaceSearcher::CategoryCount(int16_t categoryIndex)
{
    IPlaceCategorySource* categories = Categories();
    if (categories == nullptr) {
        return 0;
    }
    return categoryIndex == -1 ? categories->CategoryCount() : categories->SubcategoryCount(categoryIndex);
}

int32_t CPlaceSearcher::PlaceCount(int16_t categoryIndex, int16_t subcategoryIndex)
{
    IPlaceCategorySource* categories = Categories();
    if (categories == nullptr) {
        return 0;
    }
    if (categoryIndex != -1) {
        return categories->PlaceCount(categoryIndex, subcategoryIndex);
    }
    const uint32_t records = m_engine->SearchMap()->RecordCount();
    if (records != 0) {
        return static_cast<int32_t>(std::min<uint32_t>(records, 0x7FFFFFFF));
    }
    int64_t sum = 0;
    for (int16_t c = 0; c < categories->CategoryCount(); ++c) {
        sum += categories->PlaceCount(c, -1);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, 0x7FFFFFFF));
}

uint16_t CPlaceSearcher::DisplayCode(int16_t categoryIndex, int16_t subcategoryIndex)
{
    IPlaceCategorySource* categories = Categories();
    if (categories == nullptr) {
        return 0;
    }
    if (subcategoryIndex != -1) {
        const uint16_t sub = categories->DisplayCode(categoryIndex, subcategoryIndex);
        if (sub != kNoDisplayCode) {
            return sub;
        }
    }
    const uint16_t code = categories->DisplayCode(categoryIndex, -1);
    return code != kNoDisplayCode ? code : uint16_t{0};
}

int CPlaceSearcher::CategoryName(int16_t categoryIndex, int16_t subcategoryIndex, char* out, size_t size)
{
    IPlaceCategorySource* categories = Categories();
    if (categories == nullptr || out == nullptr || size == 0) {
        return kPlaceBadState;
    }
    out[0] = '\0';
    const size_t room = std::min(size, kCategoryNameBytes + 1);
    if (!categories->CategoryName(categoryIndex, subcategoryIndex, out, room)) {
        out[0] = '\0';
        return kPlaceBadState;
    }
    out[room - 1] = '\0';
    return kPlaceOk;
}

const char* CPlaceSearcher::GroupName(int index)
{
    IPlaceCategorySource* categories = Categories();
    return categories != nullptr ? categories->GroupString(index) : nullptr;
}

int CPlaceSearcher::SearchNear(const MapPoint& centre, int16_t categoryIndex, int16_t subcategoryIndex,
                               int16_t group, int wanted, double radiusKm, uint32_t flags, const char* name,
                               bvCDbNearSearchNotifyer* notifier, const PlaceAttributeText* attributeTexts,
                               int32_t attributeCount, float ringStepKm)
{
    if (!IsUsable()) {
        return kPlaceBadState;
    }
    return m_engine->SearchNear(centre, categoryIndex, subcategoryIndex, group, wanted, radiusKm, flags, name,
                                notifier, attributeTexts, attributeCount, ringStepKm);
}

int CPlaceSearcher::SearchNearWithCallback(const MapPoint& centre, int16_t categoryIndex, int16_t subcategoryIndex,
                                           int16_t group, int wanted, double radiusKm, uint32_t flags,
                                           const char* name, CCallbackNearSearchNotifyer::Callback callback,
                                           void* userData)
{
    if (!IsUsable()) {
        return kPlaceBadState;
    }
    CCallbackNearSearchNotifyer notifier(callback, userData);
    return m_engine->SearchNear(centre, categoryIndex, subcategoryIndex, group, wanted, radiusKm, flags, name,
                                callback != nullptr ? &notifier : nullptr, nullptr, 0, 0.0f);
}

int CPlaceSearcher::SearchAlongRoute(const CRouteSearchRequest& request)
{
    return IsUsable() ? m_engine->SearchAlongRoute(request) : kPlaceBadState;
}

int CPlaceSearcher::ResultCount() const
{
    return IsUsable() ? m_engine->ResultCount() : 0;
}

int CPlaceSearcher::Step(int how, COutputPlace** out)
{
    return IsUsable() ? m_engine->Step(how, out) : kPlaceBadState;
}

int CPlaceSearcher::LoadReference(const PlaceReference& reference, COutputPlace** out)
{
    return IsUsable() ? m_engine->LoadReference(reference, out) : kPlaceBadState;
}

int CPlaceSearcher::StartBrowse(int16_t categoryIndex, int16_t subcategoryIndex, int16_t group, const char* text,
                                uint32_t flags)
{
    return IsUsable() ? m_engine->StartBrowse(categoryIndex, subcategoryIndex, group, text, flags) : kPlaceBadState;
}

int CPlaceSearcher::CountMatches(int16_t keyField, const char* text, bool evenWithExternalNames)
{
    return IsUsable() ? m_engine->CountMatches(keyField, text, evenWithExternalNames) : 0;
}

int CPlaceSearcher::CategoriesOfType(uint16_t type, int16_t* categoryIndex, int16_t* subcategoryIndex)
{
    IPlaceCategorySource* categories = Categories();
    return categories != nullptr ? PlaceCategoriesOfType(*categories, type, categoryIndex, subcategoryIndex) : 1;
}

bool CPlaceSearcher::GroupsOfCategory(std::vector<int16_t>& groups, int16_t categoryIndex, int16_t subcategoryIndex)
{
    groups.clear();
    IPlaceCategorySource* categories = Categories();
    return categories != nullptr && PlaceGroupsOfCategory(*categories, groups, categoryIndex, subcategoryIndex);
}

// ---- All maps ----------------------------------------------------------------------------

std::unique_ptr<CPlaceSearcherSet> CPlaceSearcherSet::Create(IPlaceMapList* maps)
{
    std::unique_ptr<CPlaceSearcherSet> set(new (std::nothrow) CPlaceSearcherSet);
    if (set == nullptr) {
        return nullptr;
    }
    set->m_maps = maps;
    const int count = maps != nullptr ? std::max(maps->Count(), 0) : 0;
    try {
        set->m_searchers.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        set->m_searchers.push_back(CPlaceSearcher::Create(maps->EngineMap(i), maps->SearchMap(i)));
    }
    set->m_first = set->m_searchers.empty() ? nullptr : set->m_searchers[0].get();
    return set;
}

CPlaceSearcherSet::~CPlaceSearcherSet() = default;

CPlaceSearcher* CPlaceSearcherSet::At(int index) const
{
    return index >= 0 && index < Count() ? m_searchers[static_cast<size_t>(index)].get() : nullptr;
}

int CPlaceSearcherSet::CategoryCount(int16_t categoryIndex)
{
    return IsUsable() ? m_first->CategoryCount(categoryIndex) : 0;
}

uint16_t CPlaceSearcherSet::DisplayCode(int16_t categoryIndex, int16_t subcategoryIndex)
{
    return IsUsable() ? m_first->DisplayCode(categoryIndex, subcategoryIndex) : uint16_t{0};
}

int CPlaceSearcherSet::CategoryName(int16_t categoryIndex, int16_t subcategoryIndex, char* out, size_t size)
{
    return IsUsable() ? m_first->CategoryName(categoryIndex, subcategoryIndex, out, size) : kPlaceBadState;
}

int32_t CPlaceSearcherSet::PlaceCount(int16_t categoryIndex, int16_t subcategoryIndex)
{
    if (!IsUsable()) {
        return 0;
    }
    int64_t sum = 0;
    for (const std::unique_ptr<CPlaceSearcher>& s : m_searchers) {
        if (s != nullptr) {
            sum += s->PlaceCount(categoryIndex, subcategoryIndex);
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, 0x7FFFFFFF));
}

int CPlaceSearcherSet::SearchNear(const MapPoint& centre, int16_t categoryIndex, int16_t subcategoryIndex,
                                  int16_t group, int wanted, double radiusKm, uint32_t flags, const char* name,
                                  bvCDbNearSearchNotifyer* notifier, float ringStepKm)
{
    if (!IsUsable()) {
        return kPlaceBadState;
    }
    std::vector<CPlaceSearchEngine*> engines;
    engines.reserve(m_searchers.size());
    for (const std::unique_ptr<CPlaceSearcher>& s : m_searchers) {
        engines.push_back(s != nullptr ? s->Engine() : nullptr);
    }
    m_all.SearchNear(engines, centre, categoryIndex, subcategoryIndex, group, wanted, radiusKm, flags, name, notifier,
                     ringStepKm);
    return kPlaceOk;
}

int CPlaceSearcherSet::MergedCount() const
{
    return IsUsable() ? const_cast<CPlaceNearAllMaps&>(m_all).Merged().MergedCount() : 0;
}

int CPlaceSearcherSet::Step(int how, CPlaceSearcher** searcher, PlaceReference* reference, int16_t* mapIndex)
{
    if (!IsUsable()) {
        return kPlaceBadState;
    }
    const CPlaceResultEntry* entry = nullptr;
    const int rc = m_all.Merged().Step(how, &entry);
    if (rc != kPlaceOk) {
        return rc;
    }
    CPlaceSearcher* owner = At(entry->mapIndex);
    if (owner == nullptr || !owner->IsUsable()) {
        return kPlaceBadState;
    }
    if (searcher != nullptr) {
        *searcher = owner;
    }
    if (reference != nullptr) {
        *reference = PlaceReferenceOf(*entry, owner->Engine()->SearchMap()->Categories().HasGroups());
    }
    if (mapIndex != nullptr) {
        *mapIndex = entry->mapIndex;
    }
    return kPlaceOk;
}
