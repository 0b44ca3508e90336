// The fetch kinds without a request class of their own: cross streets (9), POIs along the
// route (19), freeway exits (20), the categories (21) and POIs (22) at one exit, and the
// groups of a category (23).
#include "cvnCPlaceDBFetcher.h"

#include "CAddressSearcher.h"
#include "CCrossStreetSearch.h"
#include "CFreewayExitList.h"
#include "COutputPlace.h"
#include "CPlaceSearcher.h"
#include "PlaceDBFetcherPlaces.h"
#include "PlaceSearchDistance.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"
#include "IPlaceDBMaps.h"
#include "cvnFurtherRequests.h"
#include "cvnNameListPlaces.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// An 8-bit map text into a place field: through the codec when there is one, else byte for
// byte (the map's default code page agrees with Latin-1 for the characters of exit names).
void DecodeName(const bvCDbStringComparator* codec, const char* text, char16_t* field, size_t capacity)
{
    if (codec != nullptr) {
        cvnCPlaceDBFetcher::DecodeToField(codec, text, field, capacity);
        return;
    }
    size_t n = 0;
    for (; text != nullptr && n + 1 < capacity && text[n] != '\0'; ++n)
        field[n] = static_cast<char16_t>(static_cast<unsigned char>(text[n]));
    field[n] = 0;
}

template <class T>
void DeleteOf(T* object)
{
    delete object;
}

}  // namespace

void cvnCPlaceDBFetcher::SetRoadViews(IFreewayRoads* roads, IExitPlaces* exitPlaces, ICrossStreetMap* crossStreets)
{
    m_exitList.reset();
    m_crossStreets.reset();
    m_freewayRoads = roads;
    m_exitPlaces = exitPlaces;
    m_crossStreetMap = crossStreets;
}

bool cvnCPlaceDBFetcher::MakeCrossStreetList()
{
    if (m_crossStreets != nullptr)
        return true;
    // The views set on the fetcher, else the owner's map data's view of its current map.
    m_crossStreetView = m_crossStreetMap;
    if (m_crossStreetView == nullptr && m_owner != nullptr && m_owner->GetMapData() != nullptr)
        m_crossStreetView = m_owner->GetMapData()->CrossStreetMap(m_owner->GetDbHandle(), OwnerMap());
    if (m_crossStreetView == nullptr)
        return false;
    m_crossStreets = {CCrossStreetList::Create(m_crossStreetView).release(), &DeleteOf<CCrossStreetList>};
    return m_crossStreets != nullptr;
}

int32_t cvnCPlaceDBFetcher::FetchCrossStreets(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* crossRequest = dynamic_cast<cvnCCrossStreetRequest*>(request);
    if (crossRequest == nullptr)
        return kFetchBadRequest;
    if (request->GetCount() != 0) {
        if (request->GetFetchMode() == kFetchNew)
            m_crossStreets.reset();
        if (EnsureCrossStreetSearch() != 0)
            return kFetchNoSearcher;
    }
    cvnBCPlace* parent = request->GetParent();
    int32_t ids[2] = {-1, -1};
    bool byKey = false;
    if (parent != nullptr) {
        SetAliasNames(crossRequest->aliasNames != 0);
        if (auto* road = dynamic_cast<cvnCRoadCFS*>(parent)) {
            if (EnsureAddressSearcher() != 0)
                return kFetchNoSearcher;
            ids[0] = road->GetRecordId();
            ids[1] = road->GetRecordIdSecond();
            byKey = true;
            if (ids[0] == -1 && ids[1] == -1)
                return kFetchBadRequest;
        } else if (auto* city = dynamic_cast<cvnCCity*>(parent)) {
            ids[0] = city->GetPlaceRecord();
        } else if (auto* cross = dynamic_cast<cvnPlaceKind9*>(parent)) {
            ids[0] = cross->GetFirstReference();
            ids[1] = cross->GetSecondReference();
        }
    }
    if (ids[0] == -1 && ids[1] == -1)
        return kFetchBadRequest;
    if (count != nullptr)
        *count = 0;
    CCrossStreetList* list = m_crossStreets.get();
    if (list == nullptr)
        return kFetchNoSearcher;
    int32_t result = 0;
    if (request->GetFetchMode() == kFetchNew) {
        const uint32_t key[2] = {static_cast<uint32_t>(ids[0]), static_cast<uint32_t>(ids[1])};
        const int32_t started = byKey ? list->SearchByStreetKey(key) : list->SearchByStreetIndex(ids[0]);
        if (started != 0)
            return kFetchNotRead;
        if (crossRequest->countFlag != 0) {
            int32_t matches = list->Count() + (count != nullptr ? *count : 0);
            result = ApplyCountThreshold(matches, count);
        }
    }
    if (output == nullptr)
        return result;
    int how = CCrossStreetList::kStepFirst;
    if (request->GetFetchMode() != kFetchNew)
        how = StepModeOf(request->GetFetchMode());
    for (int32_t delivered = 0; BelowMaximum(*request, delivered); ++delivered) {
        const char* texts = nullptr;
        if (list->Step(how, &texts) != 0 || texts == nullptr)
            break;
        how = CCrossStreetList::kStepNext;
        int32_t junction[2] = {0, 0};
        MapPoint at{0.0, 0.0};
        if (!list->CurrentJunction(&junction[0], &junction[1]) ||
            m_crossStreetView->ToDegrees(junction[0], junction[1], &at) == false)
            break;  // a junction that cannot be placed ends the list
        std::unique_ptr<cvnPlaceKind9> place(new (std::nothrow) cvnPlaceKind9);
        if (place == nullptr)
            break;
        place->SetPosition(at.x, at.y);
        place->SetFirstReference(ids[0]);
        place->SetSecondReference(ids[1]);
        // The street's texts 2, 3, 4 and 5 go to area texts 1, 2, 3 and the short text.
        const bvCDbStringComparator* codec = AddressComparator();
        char16_t text[kPlaceNameUnits];
        if (FillNames() && codec == nullptr) {
            DecodeName(codec, texts, text, kPlaceNameUnits);  // byte for byte, as the area texts below
            place->SetText1(text);
        } else if (FillNames()) {
            CrossStreetNameParts split;
            CCrossStreetList::SplitName(texts, &split);
            cvnStreetTextParts parts;
            for (int i = 0; i < 4; ++i) {
                const size_t length = strnlen(split.part[i], sizeof parts.part[i] - 1);
                std::memcpy(parts.part[i], split.part[i], length);
                parts.part[i][length] = '\0';
            }
            BuildRoadText(kRequestCrossStreets, parts, text, kPlaceNameUnits);
            place->SetText1(text);
        }
        DecodeName(codec, texts + 2 * CCrossStreetList::kTextBytes, text, kPlaceNameUnits);
        place->SetText2(text);
        DecodeName(codec, texts + 3 * CCrossStreetList::kTextBytes, text, kPlaceNameUnits);
        place->SetText3(text);
        DecodeName(codec, texts + 4 * CCrossStreetList::kTextBytes, text, kPlaceNameUnits);
        place->SetText4(text);
        char16_t shortText[kPlaceShortUnits];
        DecodeName(codec, texts + 5 * CCrossStreetList::kTextBytes, shortText, kPlaceShortUnits);
        place->SetShortText(shortText);
        if (!output->Add(place.get()))
            break;
        place.release();
    }
    return result;
}

int32_t cvnCPlaceDBFetcher::FetchPOIsAlongRoute(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* routeRequest = dynamic_cast<cvnCRoutePOIRequest*>(request);
    if (routeRequest == nullptr)
        return kFetchBadRequest;
    if (EnsurePlaceSearcher() != 0)
        return kFetchNoSearcher;
    CPlaceSearcher* searcher = GetPlaceSearcher();
    CPlaceSearchEngine* engine = searcher->Engine();
    const bvCDbStringComparator* codec = engine != nullptr ? engine->Comparator() : nullptr;

    std::vector<PlaceRouteCriterion> criteria;
    for (const cvnRoutePOIEntry& entry : routeRequest->entries) {
        PlaceRouteCriterion c;
        c.flags = entry.value;
        c.categoryIndex = entry.categoryId != nullptr ? *entry.categoryId : int16_t{-1};
        c.subcategoryIndex = entry.subcategoryId != nullptr ? *entry.subcategoryId : int16_t{-1};
        c.group = entry.group != nullptr ? *entry.group : int16_t{-1};
        char name[kFetchTextBytes] = {};
        EncodeRequestText(codec, entry.name, name, sizeof name);
        const size_t length = strnlen(name, kFetchRecordTextBytes - 1);
        std::memcpy(c.name, name, length);
        c.name[length] = '\0';
        criteria.push_back(c);
    }
    if (criteria.empty())
        criteria.push_back(PlaceRouteCriterion{});

    CRouteSearchRequest search;
    search.path = routeRequest->route;
    search.segment = routeRequest->routePositionIndex;
    // Index 0 asks for the route's segment nearest to the reference position; where that
    // cannot be found the search starts at the first.
    if (search.segment == 0 && engine != nullptr) {
        const int32_t nearest =
            engine->RoutePositionIndex(routeRequest->route, routeRequest->reference.x, routeRequest->reference.y);
        if (nearest > 0)
            search.segment = static_cast<uint32_t>(nearest);
    }
    search.x = routeRequest->reference.x;
    search.y = routeRequest->reference.y;
    search.criterionCount = static_cast<int32_t>(criteria.size());
    search.criteria = criteria.data();
    search.wanted = routeRequest->maximumHits;
    search.lengthKm = routeRequest->values[0];
    search.widthKm = routeRequest->values[1];
    if (searcher->SearchAlongRoute(search) != kPlaceOk)
        return kFetchNoSearcher;
    if (count != nullptr)
        *count = searcher->ResultCount();
    if (output == nullptr)
        return 0;
    // At most the maximum (-1: every hit).
    cvnAppendUpToMaximum(*request, output, [this, searcher](int how) -> cvnBCPlace* {
        COutputPlace* out = nullptr;
        if (searcher->Step(how, &out) != kPlaceOk || out == nullptr)
            return nullptr;
        auto* place = new (std::nothrow) cvnPlaceKind11;
        if (place != nullptr) {
            cvnPlaceFetch::FillPOIPlace(*place, *searcher, *out, int16_t{-1}, FillNames(), nullptr);
            place->SetPosition(0.0, 0.0);
        }
        return place;
    });
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchFreewayExits(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    if (m_owner == nullptr)
        return kFetchFailed;
    auto* exitRequest = dynamic_cast<cvnCFreewayExitRequest*>(request);
    if (exitRequest == nullptr)
        return kFetchBadRequest;
    m_exitList.reset();
    IExitPlaces* places = m_exitPlaces;
    if (places == nullptr) {
        m_ownExitPlaces.reset();
        if (EnsurePlaceSearcherSet() == 0) {
            m_ownExitPlaces = {new (std::nothrow) CSearcherSetExitPlaces(GetPlaceSearcherSet()), &DeleteOf<IExitPlaces>};
        }
        places = m_ownExitPlaces.get();
    }
    if (m_freewayRoads == nullptr || places == nullptr)
        return kFetchFailed;
    m_exitList = {new (std::nothrow) CFreewayExitList(m_freewayRoads, places), &DeleteOf<CFreewayExitList>};
    if (m_exitList == nullptr)
        return kFetchFailed;
    m_exitList->SetRoute(exitRequest->route);
    if (m_exitList->Start(exitRequest->current) != 0)
        return kFetchFailed;
    if (count != nullptr)
        *count = static_cast<int16_t>(m_exitList->GetExitCount());
    const bvCDbStringComparator* codec = m_exitList->GetTextCodec();
    CFreewayExitList::Exit exit;
    for (int how = CFreewayExitList::kStepFirst; output != nullptr && m_exitList->StepExit(how, &exit) == 0;
         how = CFreewayExitList::kStepNext) {
        std::unique_ptr<cvnFreewayExitPlace> place(new (std::nothrow) cvnFreewayExitPlace);
        if (place == nullptr)
            break;
        char16_t name[kPlaceNameUnits];
        DecodeName(codec, exit.name, name, kPlaceNameUnits);
        place->SetName(name);
        place->SetPosition(exit.ramp.x, exit.ramp.y);
        place->SetExitValue(exit.index);
        const float km = PlaceDistanceKm(exitRequest->reference, exit.ramp);
        place->SetDistanceMetres(static_cast<int32_t>(km * 1000.0f));
        if (!output->Add(place.get()))
            break;
        place.release();
    }
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchExitCategories(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* categoryRequest = dynamic_cast<cvnCExitCategoryRequest*>(request);
    if (categoryRequest == nullptr)
        return kFetchBadRequest;
    if (m_exitList == nullptr)
        return kFetchFailed;
    if (count != nullptr)
        *count = static_cast<int16_t>(m_exitList->GetOfferedCount());
    if (m_exitList->SelectExit(categoryRequest->exitIndex) != 0)
        return kFetchFailed;
    const bvCDbStringComparator* codec = m_exitList->GetTextCodec();
    CFreewayExitList::Category category;
    for (int how = CFreewayExitList::kStepFirst; m_exitList->StepCategory(how, &category) == 0;
         how = CFreewayExitList::kStepNext) {
        std::unique_ptr<cvnPlaceKind10> place(new (std::nothrow) cvnPlaceKind10);
        if (place == nullptr)
            return kFetchFailed;
        place->SetCategoryIndex(category.index);
        char16_t name[kFetchTextBytes];
        DecodeName(codec, category.name, name, kFetchTextBytes);
        place->SetText(name);
        if (m_exitList->SelectCategory(category.index) != 0)
            return kFetchFailed;
        place->SetCount(m_exitList->GetPOICount());
        if (output != nullptr && output->Add(place.get()))
            place.release();
    }
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchExitPOIs(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* poiRequest = dynamic_cast<cvnCExitPOIRequest*>(request);
    if (poiRequest == nullptr)
        return kFetchBadRequest;
    if (m_exitList == nullptr || m_exitList->SelectExit(poiRequest->exitIndex) != 0 ||
        m_exitList->SelectCategory(poiRequest->categoryId) != 0)
        return kFetchFailed;
    if (count != nullptr)
        *count = m_exitList->GetPOICount();
    const bvCDbStringComparator* codec = m_exitList->GetTextCodec();
    FreewayExitPOI poi;
    for (int how = CFreewayExitList::kStepFirst; output != nullptr && m_exitList->StepPOI(how, &poi) == 0;
         how = CFreewayExitList::kStepNext) {
        std::unique_ptr<cvnPlaceKind11> place(new (std::nothrow) cvnPlaceKind11);
        if (place == nullptr)
            break;
        place->SetCategoryIndex(poi.category);
        place->SetSubIndex(poi.subcategory);
        char16_t name[kPlaceNameUnits];
        DecodeName(codec, poi.name, name, kPlaceNameUnits);
        place->SetName(name);
        PlaceReference reference;
        reference.recordNumber = poi.record;
        std::memcpy(reference.position, poi.feature, sizeof reference.position);
        place->SetMapRef(cvnPlaceFetch::MapRefOf(reference));
        place->SetValue(poi.engineWord);
        place->SetPosition(poi.position.x, poi.position.y);
        place->SetDistance(PlaceDistanceKm(poiRequest->reference, poi.position));
        if (!output->Add(place.get()))
            break;
        place.release();
    }
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchCategoryGroups(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    if (request == nullptr)
        return kFetchBadRequest;
    if (EnsurePlaceSearcher() != 0)
        return kFetchNoSearcher;
    CPlaceSearcher* searcher = GetPlaceSearcher();
    int16_t category = -1;
    int16_t subcategory = -1;
    if (auto* parent = dynamic_cast<cvnPlaceKind23*>(request->GetParent())) {
        category = parent->GetCategoryIndex();
        subcategory = parent->GetSubIndex();
    }
    std::vector<int16_t> groups;
    if (!searcher->GroupsOfCategory(groups, category, subcategory))
        groups.clear();
    CPlaceSearchEngine* engine = searcher->Engine();
    const bvCDbStringComparator* codec = engine != nullptr ? engine->Comparator() : nullptr;
    for (int16_t group : groups) {
        if (output == nullptr)
            break;
        std::unique_ptr<cvnPlaceKind23> place(new (std::nothrow) cvnPlaceKind23);
        if (place == nullptr)
            break;
        place->SetValue(static_cast<uint16_t>(group));
        place->SetCategoryIndex(category);
        place->SetSubIndex(subcategory);
        char16_t name[kPlaceNameUnits];
        DecodeToField(codec, searcher->GroupName(group), name, kPlaceNameUnits);
        place->SetName(name);
        if (!output->Add(place.get()))
            break;
        place.release();
    }
    if (count != nullptr)
        *count = static_cast<int32_t>(groups.size()) + 1;
    return 0;
}
