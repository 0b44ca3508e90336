#include "cvnCPlaceDBFetcher.h"

#include "CAddressIndexHandle.h"
#include "CAddressSearcher.h"
#include "CCityNameIndex.h"
#include "CPlaceEngineBase.h"
#include "CPlaceSearchEngine.h"
#include "CPlaceSearcher.h"
#include "IPlaceDBMaps.h"
#include "bvCDbStringComparator.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"

#include <cstring>
#include <new>

namespace {

IPlaceDBMaps* g_defaultMaps = nullptr;

// A UTF-16 work buffer of kFetchTextBytes.
constexpr size_t kWideTextUnits = kFetchTextBytes / sizeof(char16_t);

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Appends text behind the length units already in destination, within capacity (terminator
// included); a surrogate pair that does not fit whole is left out.
void AppendWide(char16_t* destination, size_t capacity, size_t* length, const char16_t* text)
{
    size_t at = *length;
    for (size_t i = 0; text[i] != 0 && at + 1 < capacity; ++i) {
        if (IsHighSurrogate(text[i]) && at + 2 >= capacity) {
            break;
        }
        destination[at++] = text[i];
    }
    destination[at] = 0;
    *length = at;
}

void DestroySearcher(CAddressSearcher* searcher)
{
    CAddressSearcher::Destroy(&searcher);
}

// The engine of a group searcher over a map of the map set: one that runs the near search when
// the map gives its search view too.
std::unique_ptr<CPlaceEngineBase> MakeGroupEngine(IPlaceEngineMap* map)
{
    auto* search = dynamic_cast<IPlaceSearchMap*>(map);
    if (search == nullptr) {
        return std::unique_ptr<CPlaceEngineBase>(new (std::nothrow) CPlaceEngineBase(map));
    }
    return std::unique_ptr<CPlaceEngineBase>(new (std::nothrow) CPlaceSearchEngine(map, search));
}

// Copies an 8-bit text into a 101-byte field, cut at 100 bytes.
void CopyRecordText(char* field, const char* text)
{
    const size_t n = text != nullptr ? strnlen(text, kFetchRecordTextBytes - 1) : 0;
    if (n != 0) {
        std::memmove(field, text, n);
    }
    field[n] = '\0';
}

}  // namespace

void cvnSetDefaultPlaceDBMaps(IPlaceDBMaps* maps)
{
    g_defaultMaps = maps;
}

IPlaceDBMaps* cvnGetDefaultPlaceDBMaps()
{
    return g_defaultMaps;
}

cvnCPlaceDBFetcher::cvnCPlaceDBFetcher()
{
    Reset();
}

cvnCPlaceDBFetcher::cvnCPlaceDBFetcher(cvnCDestinationSelection* owner)
{
    Reset();
    m_owner = owner;
}

cvnCPlaceDBFetcher::~cvnCPlaceDBFetcher()
{
    Reset();
}

void cvnCPlaceDBFetcher::Reset()
{
    m_owner = nullptr;
    m_regionSearcher.reset();
    m_poiOutput = nullptr;
    m_poiRequest = nullptr;
    m_progressCallback = nullptr;
    m_roadStage = 0;
    m_fillNames = 1;
    m_uniqueCities = 1;
    m_distinctAreaNames = 1;
    std::memset(m_attrText, 0, sizeof m_attrText);
    DestroySearchers();
    m_attrDataCreator.reset();
}

void cvnCPlaceDBFetcher::DestroySearchers()
{
    // The region searcher belongs to the index's cache; the group searchers read through the
    // place maps, so they go first; the exit list reads through the place searcher set.
    m_exitList.reset();
    m_ownExitPlaces.reset();
    m_crossStreets.reset();
    m_regionSearcher.reset();
    m_groupSearcherSet.reset();
    m_groupSearcher.reset();
    m_placeSearcherSet.reset();
    m_placeSearcher.reset();
    m_addressSearcher.reset();
    m_addressIndex.reset();
}

void cvnCPlaceDBFetcher::ResetSearchers()
{
    const bool hadIndex = m_addressIndex != nullptr;
    const int zipOrder = hadIndex ? m_addressIndex->IsZipOrder() : 0;
    const bool hadSearcher = m_addressSearcher != nullptr;
    const bool hadPlaceSearcher = m_placeSearcher != nullptr;
    const bool hadPlaceSet = m_placeSearcherSet != nullptr;
    const bool hadGroupSearcher = m_groupSearcher != nullptr;
    const bool hadGroupSet = m_groupSearcherSet != nullptr;
    // A region searcher of the old index would read the old map data.
    DestroySearchers();

    if (hadIndex && EnsureAddressIndex() == 0) {
        m_addressIndex->SetZipOrder(zipOrder);
    }
    if (hadSearcher) {
        EnsureAddressSearcher();
    }
    // Making the set drops the place searcher, so the set comes first.
    if (hadPlaceSet) {
        EnsurePlaceSearcherSet();
    }
    if (hadPlaceSearcher) {
        EnsurePlaceSearcher();
    }
    if (hadGroupSearcher) {
        EnsureGroupSearcher();
    }
    if (hadGroupSet) {
        EnsureGroupSearcherSet();
    }
}

CMapInfoEntry* cvnCPlaceDBFetcher::OwnerMap() const
{
    return m_owner != nullptr ? m_owner->GetAddressMap() : nullptr;
}

CMapEntry* cvnCPlaceDBFetcher::OwnerMapSet() const
{
    return m_owner != nullptr ? m_owner->GetMapSet() : nullptr;
}

bool cvnCPlaceDBFetcher::HasHandle() const
{
    return m_owner != nullptr && m_owner->GetDbHandle() != nullptr;
}

std::shared_ptr<CAddressSearcher> cvnCPlaceDBFetcher::MakeAddressSearcher(CMapInfoEntry* map) const
{
    IPlaceDBMaps* maps = m_owner->GetMapData();
    IAddressSearchMap* view = maps != nullptr && map != nullptr ? maps->AddressSearchMap(m_owner->GetDbHandle(), map)
                                                                : nullptr;
    if (view == nullptr) {
        return nullptr;
    }
    CAddressSearcher* made = nullptr;
    CAddressSearcher::Create(&made, *view);
    if (made == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<CAddressSearcher>(made, &DestroySearcher);
}

std::unique_ptr<CPlaceSearcher> cvnCPlaceDBFetcher::MakePlaceSearcher(CMapInfoEntry* map) const
{
    IPlaceDBMaps* maps = m_owner->GetMapData();
    if (maps == nullptr || map == nullptr) {
        return nullptr;
    }
    IPlaceEngineMap* engineMap = maps->PlaceEngineMap(m_owner->GetDbHandle(), map);
    IPlaceSearchMap* searchMap = maps->PlaceSearchMap(m_owner->GetDbHandle(), map);
    if (engineMap == nullptr || searchMap == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CPlaceSearcher> searcher = CPlaceSearcher::Create(engineMap, searchMap);
    if (searcher != nullptr) {
        GiveAddressMaps(*searcher);
    }
    return searcher;
}

void cvnCPlaceDBFetcher::GiveAddressMaps(CPlaceSearcher& searcher) const
{
    // A place's address reads the roads of the maps the handle lends.
    IPlaceDBMaps* maps = m_owner->GetMapData();
    if (maps != nullptr && searcher.Engine() != nullptr) {
        searcher.Engine()->AddressLocator().SetAddressMaps(maps->AddressMaps(m_owner->GetDbHandle()));
    }
}

std::unique_ptr<CGroupSearcher> cvnCPlaceDBFetcher::MakeGroupSearcher(CMapInfoEntry* map) const
{
    IPlaceDBMaps* maps = m_owner->GetMapData();
    if (maps == nullptr || map == nullptr) {
        return nullptr;
    }
    IPlaceEngineMap* engineMap = maps->PlaceEngineMap(m_owner->GetDbHandle(), map);
    IPlaceSearchMap* searchMap = maps->PlaceSearchMap(m_owner->GetDbHandle(), map);
    if (engineMap == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CPlaceEngineBase> engine(searchMap != nullptr
                                                 ? new (std::nothrow) CPlaceSearchEngine(engineMap, searchMap)
                                                 : new (std::nothrow) CPlaceEngineBase(engineMap));
    if (engine == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<CGroupSearcher>(new (std::nothrow) CGroupSearcher(std::move(engine)));
}

template <typename Slot, typename Make>
void cvnCPlaceDBFetcher::SearcherForMap(Slot& slot, CMapInfoEntry* map, bool needOwnerMap, Make make)
{
    // Another map replaces the searcher and becomes the current one; otherwise a missing one is
    // built over the current map.
    if (map != nullptr && map != OwnerMap()) {
        slot.reset();
        slot = make(map);
        m_owner->SetCurrentMap(map);
    } else if (slot == nullptr && (!needOwnerMap || OwnerMap() != nullptr)) {
        slot = make(OwnerMap());
    }
}

int32_t cvnCPlaceDBFetcher::EnsureAddressSearcher(CMapInfoEntry* map)
{
    if (!HasHandle()) {
        return kFetchNoSearcher;
    }
    SearcherForMap(m_addressSearcher, map, false, [this](CMapInfoEntry* m) { return MakeAddressSearcher(m); });
    return m_addressSearcher != nullptr ? 0 : kFetchNoSearcher;
}

int32_t cvnCPlaceDBFetcher::EnsureAddressIndex(CMapEntry* mapSet)
{
    if (!HasHandle()) {
        return kFetchNoSearcher;
    }
    const auto make = [this](CMapEntry* set) -> std::unique_ptr<CAddressIndexHandle> {
        IPlaceDBMaps* maps = m_owner->GetMapData();
        IAddressIndexSession* session =
            maps != nullptr && set != nullptr ? maps->AddressIndexSession(m_owner->GetDbHandle(), set) : nullptr;
        if (session == nullptr) {
            return nullptr;
        }
        return std::unique_ptr<CAddressIndexHandle>(new (std::nothrow) CAddressIndexHandle(*session));
    };
    if (mapSet != nullptr && mapSet != OwnerMapSet()) {
        m_regionSearcher.reset();
        m_addressIndex.reset();
        m_addressIndex = make(mapSet);
        m_owner->SetCurrentMapSet(mapSet);
    } else if (m_addressIndex == nullptr) {
        m_addressIndex = make(OwnerMapSet());
    }
    return m_addressIndex != nullptr ? 0 : kFetchNoSearcher;
}

int32_t cvnCPlaceDBFetcher::EnsureCrossStreetSearch(CMapInfoEntry* map)
{
    if (!HasHandle()) {
        return kFetchNoSearcher;
    }
    if (map != nullptr) {
        m_owner->SetCurrentMap(map);
        m_crossStreets.reset();
    }
    return MakeCrossStreetList() ? 0 : kFetchNoSearcher;
}

int32_t cvnCPlaceDBFetcher::EnsurePlaceSearcher(CMapInfoEntry* map)
{
    if (!HasHandle()) {
        return kFetchNoSearcher;
    }
    SearcherForMap(m_placeSearcher, map, true, [this](CMapInfoEntry* m) { return MakePlaceSearcher(m); });
    return m_placeSearcher != nullptr ? 0 : kFetchNoSearcher;
}

int32_t cvnCPlaceDBFetcher::EnsurePlaceSearcherSet()
{
    if (m_placeSearcherSet == nullptr) {
        if (!HasHandle() || OwnerMapSet() == nullptr) {
            return kFetchNoSearcher;
        }
        IPlaceDBMaps* maps = m_owner->GetMapData();
        IPlaceMapList* list = maps != nullptr ? maps->PlaceMapList(m_owner->GetDbHandle(), OwnerMapSet()) : nullptr;
        if (list == nullptr) {
            return kFetchNoSearcher;
        }
        m_placeSearcher.reset();
        m_placeSearcherSet = CPlaceSearcherSet::Create(list);
        for (int i = 0; m_placeSearcherSet != nullptr && i < m_placeSearcherSet->Count(); ++i) {
            if (CPlaceSearcher* searcher = m_placeSearcherSet->At(i)) {
                GiveAddressMaps(*searcher);
            }
        }
    }
    return m_placeSearcherSet != nullptr ? 0 : kFetchNoSearcher;
}

int32_t cvnCPlaceDBFetcher::EnsureGroupSearcher(CMapInfoEntry* map)
{
    if (!HasHandle()) {
        return kFetchNoSearcher;
    }
    SearcherForMap(m_groupSearcher, map, true, [this](CMapInfoEntry* m) { return MakeGroupSearcher(m); });
    return m_groupSearcher != nullptr && m_groupSearcher->IsReady() ? 0 : kFetchNoSearcher;
}

int32_t cvnCPlaceDBFetcher::EnsureGroupSearcherSet()
{
    if (m_groupSearcherSet == nullptr) {
        if (!HasHandle() || OwnerMapSet() == nullptr) {
            return kFetchNoSearcher;
        }
        IPlaceDBMaps* maps = m_owner->GetMapData();
        IPlaceMapList* list = maps != nullptr ? maps->PlaceMapList(m_owner->GetDbHandle(), OwnerMapSet()) : nullptr;
        if (list == nullptr) {
            return kFetchNoSearcher;
        }
        std::vector<IPlaceEngineMap*> engines;
        const int n = list->Count();
        for (int i = 0; i < n; ++i) {
            if (IPlaceEngineMap* engine = list->EngineMap(i)) {
                engines.push_back(engine);
            }
        }
        m_groupSearcherSet = CGroupSearcherSet::Create(engines, &MakeGroupEngine);
    }
    return m_groupSearcherSet != nullptr && m_groupSearcherSet->IsReady() ? 0 : kFetchNoSearcher;
}

// ---- Dispatch ----

int32_t cvnCPlaceDBFetcher::Fetch(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    if (request == nullptr) {
        return kFetchBadRequest;
    }
    const int32_t source = request->GetSource();
    switch (request->GetKind()) {
    case kRequestCity:
        if ((source & kRequestSourceSearcher) != 0)
            return FetchCitiesBySearcher(request, output, count);
        return (source & kRequestSourceIndex) != 0 ? FetchCitiesByIndex(request, output, count) : 0;
    case kRequestRoad:
    case kRequestRoadLetters:
        if ((source & kRequestSourceSearcher) != 0)
            return FetchRoads(request, output, count);
        return (source & kRequestSourceIndex) != 0 ? FetchRoadsInCity(request, output, count) : 0;
    case kRequestAddressRange:
        if ((source & kRequestSourceSearcher) != 0)
            return FetchAddressRange(request, output);
        return (source & kRequestSourceIndex) != 0 ? FetchAddressRangeByIndex(request, output) : 0;
    case kRequestAddress:
        if ((source & kRequestSourceSearcher) != 0)
            return FetchHouseNumber(request, output);
        return (source & kRequestSourceIndex) != 0 ? FetchHouseNumbersByIndex(request, output, count) : 0;
    case kRequestPOICategory:
        return FetchPOICategories(request, output, count);
    case kRequestPOI:
        return FetchPOIs(request, output, count, nullptr, nullptr);
    case kRequestPOIDetail:
        return FetchPOIDetail(request, output);
    case kRequestGroups:
        return FetchGroups(request, output, count);
    case kRequestGroup:
        return FetchGroupMembers(request, output, count, nullptr, nullptr);
    case kRequestGroupDetail:
        return FetchGroupDetail(request, output);
    case kRequestCrossStreets:
        return FetchCrossStreets(request, output, count);
    case kRequestPOIsAlongRoute:
        return FetchPOIsAlongRoute(request, output, count);
    case kRequestFreewayExits:
        return FetchFreewayExits(request, output, count);
    case kRequestExitCategories:
        return FetchExitCategories(request, output, count);
    case kRequestExitPOIs:
        return FetchExitPOIs(request, output, count);
    case kRequestCategoryGroups:
        return FetchCategoryGroups(request, output, count);
    default:
        // Kind 14 goes through FetchPOIAttrData only.
        return 0;
    }
}

// ---- Shared rules ----

int cvnCPlaceDBFetcher::StepModeOf(int32_t fetchMode)
{
    switch (fetchMode) {
    case kFetchNew:
    case kFetchNext:
        return kStepNext;
    case kFetchPrevious:
        return kStepPrevious;
    default:
        return kStepAgain;
    }
}

bool cvnCPlaceDBFetcher::BelowMaximum(const cvnBCRequest& request, int32_t delivered)
{
    return request.GetCount() == -1 || delivered < request.GetCount();
}

int32_t cvnCPlaceDBFetcher::ApplyCountThreshold(int32_t matches, int32_t* count) const
{
    const int32_t n = matches < 0 ? 0 : matches;
    if (count != nullptr) {
        *count = n;
    }
    const int32_t threshold = m_owner != nullptr ? m_owner->GetThreshold() : cvnCDestinationSelection::kNoThreshold;
    return threshold != cvnCDestinationSelection::kNoThreshold && n > threshold ? kFetchOverThreshold : 0;
}

void cvnCPlaceDBFetcher::EncodeRequestText(const bvCDbStringComparator* comparator, const char16_t* text, char* out,
                                           size_t outSize)
{
    if (out == nullptr || outSize == 0) {
        return;
    }
    out[0] = '\0';
    if (comparator != nullptr && text != nullptr && text[0] != 0) {
        comparator->EncodeString(text, out, outSize);
    }
    out[outSize - 1] = '\0';
}

void cvnCPlaceDBFetcher::DecodeToField(const bvCDbStringComparator* comparator, const char* text, char16_t* field,
                                       size_t capacity)
{
    if (field == nullptr || capacity == 0) {
        return;
    }
    field[0] = 0;
    if (comparator == nullptr || text == nullptr || text[0] == '\0') {
        return;
    }
    char16_t wide[kWideTextUnits] = {};
    comparator->DecodeString(text, wide, kWideTextUnits, 0);
    wide[kWideTextUnits - 1] = 0;
    size_t length = 0;
    AppendWide(field, capacity, &length, wide);
}

const bvCDbStringComparator* cvnCPlaceDBFetcher::AddressComparator() const
{
    const CAddressSearcher* searcher = m_regionSearcher != nullptr ? m_regionSearcher.get() : m_addressSearcher.get();
    return searcher != nullptr ? searcher->Comparator() : nullptr;
}

void cvnCPlaceDBFetcher::BuildRoadText(int32_t kind, const cvnStreetTextParts& parts, char16_t* destination,
                                       size_t capacity)
{
    if (destination == nullptr || capacity == 0) {
        return;
    }
    const bvCDbStringComparator* comparator = AddressComparator();
    const auto decoded = [comparator](const char* part, char16_t (&out)[kWideTextUnits]) {
        char bounded[kFetchRecordTextBytes];
        CopyRecordText(bounded, part);
        DecodeToField(comparator, bounded, out, kWideTextUnits);
        return out[0] != 0;
    };
    char16_t text[kWideTextUnits];
    size_t length = 0;
    if (kind == kRequestRoad || kind == kRequestCrossStreets) {
        destination[0] = 0;
        if (decoded(parts.part[0], text)) {
            AppendWide(destination, capacity, &length, text);
            if (m_owner != nullptr && m_owner->NameOrderOption() != 0) {
                AppendWide(destination, capacity, &length, u".");
            }
        }
        for (int i : {3, 2, 1}) {
            if (!decoded(parts.part[i], text)) {
                continue;
            }
            if (length != 0) {
                AppendWide(destination, capacity, &length, u" ");
            }
            AppendWide(destination, capacity, &length, text);
        }
    } else if (kind == kRequestRoadLetters) {
        destination[0] = 0;
        if (decoded(parts.part[3], text)) {
            AppendWide(destination, capacity, &length, text);
        }
    }
}

// ---- Small operations ----

int cvnCPlaceDBFetcher::CanGiveCityPositions()
{
    if (m_owner == nullptr) {
        return 0;
    }
    if (m_owner->UseMapSetIndex()) {
        return EnsureAddressIndex() == 0 && m_addressIndex->HasPositions() ? 1 : 0;
    }
    if (EnsureAddressSearcher() != 0) {
        return 0;
    }
    CCityNameIndex* cities = m_addressSearcher->GetCityNameIndex();
    return cities != nullptr && cities->HasPositions() ? 1 : 0;
}

int32_t cvnCPlaceDBFetcher::SplitAddressText(const char* text, cvnStreetTextParts* parts)
{
    if (parts == nullptr) {
        return kFetchBadRequest;
    }
    if (m_addressSearcher == nullptr) {
        return kFetchNoSearcher;
    }
    char bounded[kFetchRecordTextBytes];
    CopyRecordText(bounded, text);
    CStreetNameParts split;
    const int rc = m_addressSearcher->SplitName(bounded, &split);
    CopyRecordText(parts->part[0], split.prefix);
    CopyRecordText(parts->part[1], split.suffix);
    CopyRecordText(parts->part[2], split.type);
    CopyRecordText(parts->part[3], split.base);
    return rc;
}

int32_t cvnCPlaceDBFetcher::SelectCityRegion(uint32_t* cityKey)
{
    if (cityKey == nullptr || (*cityKey & cvnCCity::kNoEntry) == cvnCCity::kNoEntry) {
        return kFetchFailed;
    }
    // An index over a map set without place groups serves nothing.
    if (EnsureAddressIndex() != 0 || !m_addressIndex->HasIndex()) {
        return kFetchFailed;
    }
    AddressSearcherPtr region;
    uint32_t regionKey = cvnCCity::kNoEntry;
    if (m_addressIndex->ResolveEntry(*cityKey, &region, &regionKey) != 0 || region == nullptr) {
        return kFetchNoSearcher;
    }
    m_regionSearcher = region;
    *cityKey = regionKey;
    // The index's searcher of the region's map is the address searcher from now on.
    m_addressSearcher = region;
    return 0;
}

int32_t cvnCPlaceDBFetcher::ResolveCityId(uint32_t* cityKey)
{
    if (EnsureAddressSearcher() != 0) {
        return kFetchNoSearcher;
    }
    CAddressSearcher* searcher = m_regionSearcher != nullptr ? m_regionSearcher.get() : m_addressSearcher.get();
    CCityNameIndex* cities = searcher->GetCityNameIndex();
    m_regionSearcher.reset();
    if (cities == nullptr || cityKey == nullptr) {
        return kFetchNoSearcher;
    }
    *cityKey = cities->ToNameOrderId(*cityKey);
    return 0;
}

int32_t cvnCPlaceDBFetcher::SetAliasNames(bool on, CCityNameIndex* cityTable)
{
    if (m_owner != nullptr && m_owner->UseMapSetIndex()) {
        if (EnsureAddressIndex() != 0) {
            return kFetchNoSearcher;
        }
        if (!on) {
            m_addressIndex->SetZipOrder(0);
            return 0;
        }
        if (!m_addressIndex->HasZipOrder()) {
            return kFetchNoSearcher;
        }
        m_addressIndex->SetZipOrder(1);
        return 0;
    }
    CCityNameIndex* table = cityTable;
    if (table == nullptr) {
        if (EnsureAddressSearcher() != 0) {
            return kFetchNoSearcher;
        }
        table = m_addressSearcher->GetCityNameIndex();
    }
    if (table == nullptr) {
        return kFetchNoSearcher;
    }
    if (!on) {
        table->SetZipOrder(0);
        return 0;
    }
    if (!table->HasZipOrder()) {
        return kFetchNoSearcher;
    }
    table->SetZipOrder(1);
    return 0;
}

int32_t cvnCPlaceDBFetcher::FillCityNames(cvnBCPlace* place)
{
    if (place == nullptr || place->GetKind() != cvnCCity::kKind) {
        return kFetchBadRequest;
    }
    auto* city = static_cast<cvnCCity*>(place);
    char first[kFetchRecordTextBytes] = {};
    char second[kFetchRecordTextBytes] = {};
    char third[kFetchRecordTextBytes] = {};
    char fourth[kFetchRecordTextBytes] = {};
    const uint32_t entry = city->GetEntryId();
    const auto zipRow = static_cast<uint32_t>(city->GetPlaceRecord());
    const bvCDbStringComparator* comparator = nullptr;
    bool alternative = false;
    const char* ownName = nullptr;
    const bool fromIndex = city->GetSourceFlag() != 0;
    if (fromIndex) {
        if (EnsureAddressIndex() != 0 || !m_addressIndex->HasIndex()) {
            return kFetchFailed;
        }
        comparator = m_addressIndex->GetComparator();
        alternative = m_addressIndex->IsAlternateName(entry) != 0;
        m_addressIndex->GetPlaceTexts(zipRow, first, second, third);
        ownName = m_addressIndex->GetEntryName(entry);
    } else {
        if (EnsureAddressSearcher() != 0) {
            return kFetchFailed;
        }
        CCityNameIndex* cities = m_addressSearcher->GetCityNameIndex();
        if (cities == nullptr) {
            return kFetchNoSearcher;
        }
        comparator = cities->GetComparator();
        alternative = cities->IsAlternateName(entry) != 0;
        m_addressSearcher->GetAddressParts(city->GetPlaceRecord(), first, second, third, fourth, nullptr, nullptr);
        ownName = cities->GetEntryName(entry);
    }
    if (ownName != nullptr) {
        CopyRecordText(alternative ? third : second, ownName);
    }
    char16_t field[kPlaceNameUnits];
    DecodeToField(comparator, first, field, kPlaceNameUnits);
    city->SetStateName(field);
    DecodeToField(comparator, second, field, kPlaceNameUnits);
    city->SetCityName(field);
    if (alternative) {
        DecodeToField(comparator, third, field, kPlaceNameUnits);
        city->SetSettlementName(field);
    }
    if (!fromIndex) {
        DecodeToField(comparator, fourth, field, kPlaceShortUnits);
        city->SetZipCode(field);
    }
    city->SetSettlementFlag(alternative ? 1 : 0);
    return 0;
}
