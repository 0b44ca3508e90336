// POI categories with their counts and display codes, and POIs by name or near a position over
// the map's place searcher or the searchers of every map of the map set.
#include "cvnCPlaceDBFetcher.h"

#include "CDGNearSearchNotifyer.h"
#include "CAddressLocator.h"
#include "CPlaceSearcher.h"
#include "PlaceDBFetcherPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"

#include <memory>
#include <new>

namespace {

// The place type whose category a three-letter text under the top category is first tried as
// a code of.
constexpr uint16_t kCodePlaceType = 513;
constexpr size_t kCodeTextUnits = 3;

// Flags of the searches from the request's name tests.
uint32_t NameTestFlags(const cvnPOIRequestParams& params)
{
    uint32_t flags = params.nameTest4 != 0 ? 4u : 0u;
    if (params.nameTest1 != 0) {
        flags |= 1u;
    }
    if (params.nameTest2 != 0) {
        flags |= 2u;
    }
    return flags;
}

}  // namespace

namespace cvnPlaceFetch {

cvnPlaceMapRef MapRefOf(const PlaceReference& reference)
{
    cvnPlaceMapRef ref;
    ref.record = reference.recordNumber;
    ref.word1 = static_cast<uint16_t>(static_cast<uint32_t>(reference.position[0]) & 0xFFFFu);
    ref.word2 = static_cast<uint16_t>(static_cast<uint32_t>(reference.position[0]) >> 16);
    ref.word3 = static_cast<uint32_t>(reference.position[1]);
    ref.word4 = static_cast<uint16_t>(static_cast<uint32_t>(reference.position[2]) & 0xFFFFu);
    return ref;
}

PlaceReference ReferenceOf(const cvnPlaceMapRef& ref)
{
    PlaceReference reference;
    reference.recordNumber = ref.record;
    reference.position[0] = static_cast<int32_t>(uint32_t{ref.word2} << 16 | ref.word1);
    reference.position[1] = static_cast<int32_t>(ref.word3);
    reference.position[2] = static_cast<int32_t>(ref.word4);
    return reference;
}

bool IsEmptyPlaceReference(const cvnPlaceMapRef& ref)
{
    return ref.record == -1 && (ref.word1 == 0xFFFF || ref.word2 == 0 || ref.word3 == 0 || ref.word4 == 0);
}

void FillPOIPlace(cvnPlaceKind11& place, CPlaceSearcher& searcher, COutputPlace& out, int16_t mapIndex,
                  bool fillNames, const MapPoint* centre)
{
    CPlaceSearchEngine* engine = searcher.Engine();
    place.SetFlag(1);
    if (fillNames && engine != nullptr) {
        // The feature the output place stands on has the name; a hit read by reference carries
        // none in the engine's copy.
        IPlaceFeature* feature = engine->Map() != nullptr ? engine->Map()->CurrentFeature() : nullptr;
        const char* name = feature != nullptr && feature->Name() != nullptr ? feature->Name()
                                                                           : engine->OutputRecord().name;
        char16_t text[kPlaceNameUnits] = {};
        cvnCPlaceDBFetcher::DecodeToField(engine->Comparator(), name, text, kPlaceNameUnits);
        place.SetName(text);
    }
    auto* address = dynamic_cast<IPlaceAddress*>(&out);
    const int16_t category = address != nullptr ? address->GetCategoryIndex() : int16_t{-1};
    const int16_t subcategory = address != nullptr ? address->GetSubcategoryIndex() : int16_t{-1};
    place.SetCategoryIndex(static_cast<uint16_t>(category));
    place.SetSubIndex(static_cast<uint16_t>(subcategory));
    place.SetValue(searcher.DisplayCode(category, subcategory));
    place.SetLastValue(static_cast<uint16_t>(address != nullptr ? address->GetGroupNumber() : 0));
    place.SetSecondValue(mapIndex);
    MapPoint nearest{};
    const float km = out.GetDistance(centre, -1, &nearest);
    if (km == kPlaceNoDistanceKm) {
        place.SetDistance(-1.0f);
    } else {
        place.SetDistance(km);
        place.SetPosition(nearest.x, nearest.y);
    }
    place.SetMapRef(MapRefOf(*out.GetReference()));
}

bool ListHoldsReference(const cvnCDestinationOutput* list, const cvnPlaceMapRef& ref)
{
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        const auto* poi = dynamic_cast<const cvnPlaceKind11*>(list->GetAt(i));
        if (poi != nullptr && poi->GetMapRef() == ref) {
            return true;
        }
    }
    return false;
}

bool AppendCopies(cvnCDestinationOutput& output, const cvnCDestinationOutput* list)
{
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        const auto* poi = dynamic_cast<const cvnPlaceKind11*>(list->GetAt(i));
        if (poi == nullptr) {
            continue;
        }
        auto* copy = new (std::nothrow) cvnPlaceKind11(*poi);
        if (copy == nullptr) {
            return false;
        }
        copy->SetPosition(poi->GetPosition().x, poi->GetPosition().y);
        if (!output.Add(copy)) {
            delete copy;
            return false;
        }
    }
    return true;
}

void AppendPOIHits(cvnCPlaceDBFetcher& fetcher, const cvnCPOIRequest& request, cvnCDestinationOutput& output,
                   const cvnCDestinationOutput* prefixList, bool withMapIndex, int stepMode)
{
    const bool allMaps = request.GetParams().allMaps != 0;
    CPlaceSearcherSet* set = fetcher.GetPlaceSearcherSet();
    const MapPoint& centre = request.GetParams().centre;
    int32_t delivered = 0;
    while (cvnCPlaceDBFetcher::BelowMaximum(request, delivered)) {
        CPlaceSearcher* searcher = nullptr;
        COutputPlace* out = nullptr;
        int16_t mapIndex = -1;
        if (allMaps && set != nullptr) {
            PlaceReference reference;
            if (set->Step(stepMode, &searcher, &reference, &mapIndex) != kPlaceOk || searcher == nullptr ||
                searcher->LoadReference(reference, &out) != kPlaceOk) {
                break;
            }
        } else {
            searcher = fetcher.GetPlaceSearcher();
            if (searcher == nullptr || searcher->Step(stepMode, &out) != kPlaceOk) {
                break;
            }
        }
        stepMode = cvnCPlaceDBFetcher::NextStepMode(stepMode);
        if (out == nullptr) {
            break;
        }
        std::unique_ptr<cvnPlaceKind11> place(new (std::nothrow) cvnPlaceKind11);
        if (place == nullptr) {
            break;
        }
        FillPOIPlace(*place, *searcher, *out, allMaps && withMapIndex ? mapIndex : int16_t{-1}, fetcher.FillNames(),
                     &centre);
        if (ListHoldsReference(prefixList, place->GetMapRef())) {
            continue;
        }
        if (!output.Add(place.get())) {
            break;
        }
        place.release();
        ++delivered;
    }
}

}  // namespace cvnPlaceFetch

int32_t cvnCPlaceDBFetcher::FetchPOICategories(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* categoryRequest = dynamic_cast<cvnCPOICatRequest*>(request);
    if (categoryRequest == nullptr || request->GetKind() != kRequestPOICategory) {
        return kFetchBadRequest;
    }
    int16_t category = -1;
    int16_t subcategory = -1;
    if (auto* parent = dynamic_cast<cvnPlaceKind10*>(request->GetParent())) {
        category = parent->GetIdPart1();
        subcategory = parent->GetIdPart2();
    }
    if (category != -1 && subcategory != -1) {
        return FetchPOICategory(request, output, count);
    }
    const cvnPOICatRequestParams& params = categoryRequest->GetParams();
    const bool allMaps = params.allMaps != 0;
    if (allMaps) {
        EnsurePlaceSearcherSet();
    }
    if (EnsurePlaceSearcher() != 0) {
        return kFetchNoSearcher;
    }
    CPlaceSearcher* searcher = GetPlaceSearcher();
    CPlaceSearcherSet* set = allMaps ? GetPlaceSearcherSet() : nullptr;
    if (allMaps && set == nullptr) {
        return kFetchNoSearcher;
    }
    const int n = set != nullptr ? set->CategoryCount(category) : searcher->CategoryCount(category);
    for (int i = 0; i < n; ++i) {
        const auto h = static_cast<int16_t>(category == -1 ? i : category);
        const auto l = static_cast<int16_t>(category == -1 ? -1 : i);
        char name[kFetchRecordTextBytes] = {};
        if (FillNames()) {
            const int rc = set != nullptr ? set->CategoryName(h, l, name, sizeof name)
                                          : searcher->CategoryName(h, l, name, sizeof name);
            if (rc != kPlaceOk) {
                return kFetchNotRead;
            }
        }
        std::unique_ptr<cvnPlaceKind10> place(new (std::nothrow) cvnPlaceKind10);
        if (place == nullptr) {
            return kFetchFailed;
        }
        place->SetCategoryIndex(h);
        place->SetSubIndex(l);
        char16_t text[kFetchTextBytes] = {};
        const CPlaceSearchEngine* engine = searcher->Engine();
        DecodeToField(engine != nullptr ? const_cast<CPlaceSearchEngine*>(engine)->Comparator() : nullptr, name, text,
                      kFetchTextBytes);
        place->SetText(text);
        place->SetSubcategoryCount(set != nullptr ? set->CategoryCount(h) : searcher->CategoryCount(h));
        if (params.withCounts != 0) {
            place->SetCount(set != nullptr ? set->PlaceCount(h, l) : searcher->PlaceCount(h, l));
        }
        place->SetValueType(set != nullptr ? set->DisplayCode(h, l) : searcher->DisplayCode(h, l));
        if (!cvnPlaceFetch::HandTo(output, place)) {
            return kFetchFailed;
        }
    }
    if (count != nullptr) {
        *count = n;
    }
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchPOICategory(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* categoryRequest = dynamic_cast<cvnCPOICatRequest*>(request);
    auto* parent = request != nullptr ? dynamic_cast<cvnPlaceKind10*>(request->GetParent()) : nullptr;
    if (categoryRequest == nullptr || request->GetKind() != kRequestPOICategory || parent == nullptr) {
        return kFetchBadRequest;
    }
    const int16_t category = parent->GetIdPart1();
    const int16_t subcategory = parent->GetIdPart2();
    const cvnPOICatRequestParams& params = categoryRequest->GetParams();
    const bool allMaps = params.allMaps != 0;
    if ((allMaps ? EnsurePlaceSearcherSet() : EnsurePlaceSearcher()) != 0) {
        return kFetchNoSearcher;
    }
    CPlaceSearcherSet* set = allMaps ? GetPlaceSearcherSet() : nullptr;
    char name[kFetchRecordTextBytes] = {};
    if (FillNames()) {
        const int rc = set != nullptr ? set->CategoryName(category, subcategory, name, sizeof name)
                                      : GetPlaceSearcher()->CategoryName(category, subcategory, name, sizeof name);
        if (rc != kPlaceOk) {
            return kFetchNotRead;
        }
    }
    std::unique_ptr<cvnPlaceKind10> place(new (std::nothrow) cvnPlaceKind10);
    if (place == nullptr) {
        return kFetchFailed;
    }
    place->SetCategoryIndex(category);
    place->SetSubIndex(subcategory);
    // The name decodes with the place searcher's comparator, which is made for it when missing.
    EnsurePlaceSearcher();
    CPlaceSearcher* searcher = GetPlaceSearcher();
    char16_t text[kFetchTextBytes] = {};
    DecodeToField(searcher != nullptr && searcher->Engine() != nullptr ? searcher->Engine()->Comparator() : nullptr,
                  name, text, kFetchTextBytes);
    place->SetText(text);
    if (params.withCounts != 0) {
        place->SetCount(set != nullptr ? set->PlaceCount(category, subcategory)
                                       : searcher->PlaceCount(category, subcategory));
    }
    if (set == nullptr && searcher != nullptr) {
        place->SetValueType(searcher->DisplayCode(category, subcategory));
    }
    if (!cvnPlaceFetch::HandTo(output, place)) {
        return kFetchFailed;
    }
    if (count != nullptr) {
        *count = 1;
    }
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchPOIs(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count,
                                      cvnPlaceProgressCallback callback, void* userData)
{
    auto* poiRequest = dynamic_cast<cvnCPOIRequest*>(request);
    auto* parent = request != nullptr ? dynamic_cast<cvnPlaceKind10*>(request->GetParent()) : nullptr;
    if (poiRequest == nullptr || poiRequest->GetParams().allMaps != 0 || parent == nullptr ||
        parent->GetIdPart1() != -1 || request->GetTextLength() != kCodeTextUnits) {
        return SearchPOIs(request, output, count, callback, userData, nullptr, 0);
    }
    if (EnsurePlaceSearcher() != 0) {
        return kFetchNoSearcher;
    }
    // First pass: the text as a code of the special category, without the name tests that
    // would reject a code.
    const cvnPOIRequestParams saved = poiRequest->GetParams();
    poiRequest->SetNameTest4(0);
    poiRequest->SetNameTest2(0);
    int16_t special = -1;
    int16_t specialSubcategory = -1;
    GetPlaceSearcher()->CategoriesOfType(kCodePlaceType, &special, &specialSubcategory);
    parent->SetCategoryIndex(special);
    cvnCDestinationOutput first(false, true);
    SearchPOIs(request, &first, count, callback, userData, nullptr, 1);
    parent->SetCategoryIndex(-1);
    poiRequest->SetNameTest4(saved.nameTest4);
    poiRequest->SetNameTest2(saved.nameTest2);
    return SearchPOIs(request, output, count, callback, userData, &first, 0);
}

int32_t cvnCPlaceDBFetcher::SearchPOIs(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count,
                                       cvnPlaceProgressCallback callback, void* userData,
                                       cvnCDestinationOutput* prefixList, int passFlag)
{
    auto* poiRequest = dynamic_cast<cvnCPOIRequest*>(request);
    if (poiRequest == nullptr || request->GetKind() != kRequestPOI) {
        return kFetchBadRequest;
    }
    SetPoiSearch(output, request);
    int16_t category = -1;
    int16_t subcategory = -1;
    int16_t group = -1;
    if (auto* parentCategory = dynamic_cast<cvnPlaceKind10*>(request->GetParent())) {
        category = parentCategory->GetIdPart1();
        subcategory = parentCategory->GetIdPart2();
    } else if (auto* parentPoi = dynamic_cast<cvnPlaceKind11*>(request->GetParent())) {
        category = static_cast<int16_t>(parentPoi->GetCategoryIndex());
        subcategory = static_cast<int16_t>(parentPoi->GetSubIndex());
        group = static_cast<int16_t>(parentPoi->GetLastValue());
    }
    const cvnPOIRequestParams& params = poiRequest->GetParams();
    const bool allMaps = params.allMaps != 0;
    if (allMaps && EnsurePlaceSearcherSet() != 0) {
        return kFetchNoSearcher;
    }
    if (EnsurePlaceSearcher() != 0) {
        return kFetchNoSearcher;
    }
    CPlaceSearcher* searcher = GetPlaceSearcher();
    CPlaceSearcherSet* set = allMaps ? GetPlaceSearcherSet() : nullptr;

    int stepMode = StepModeOf(request->GetFetchMode());
    if (request->GetFetchMode() == kFetchNew) {
        const uint32_t flags = NameTestFlags(params);
        char text[kFetchTextBytes] = {};
        CPlaceSearchEngine* engine = searcher->Engine();
        EncodeRequestText(engine != nullptr ? engine->Comparator() : nullptr, request->GetText(), text, sizeof text);
        const char* name = text[0] != '\0' ? text : nullptr;
        int started = -1;
        int32_t matches = 0;
        CDGNearSearchNotifyer notifier(this, userData, prefixList, passFlag, 0, 0.0f);
        if (params.searchStyle == cvnPOIRequestParams::kByName && !allMaps) {
            started = searcher->StartBrowse(category, subcategory, group, name, flags);
            if (started == kPlaceOk && params.countMatches != 0) {
                matches = searcher->CountMatches(category, name, false);
            }
        } else if (params.searchStyle == cvnPOIRequestParams::kAroundCentre && allMaps) {
            started = set->SearchNear(params.centre, category, subcategory, group, request->GetCount(), params.radius,
                                      flags, name, nullptr, 0.0f);
            matches = set->MergedCount();
        } else if (params.searchStyle == cvnPOIRequestParams::kAroundCentre) {
            if (callback != nullptr) {
                SetProgressCallback(callback);
                started = searcher->SearchNear(params.centre, category, subcategory, group, request->GetCount(),
                                               params.radius, flags, name, &notifier, nullptr, 0, 0.0f);
            } else {
                started = searcher->SearchNear(params.centre, category, subcategory, group, request->GetCount(),
                                               params.radius, flags, name, nullptr, nullptr, 0, 0.0f);
            }
            matches = searcher->ResultCount();
        }
        // The reports left the list of the last one in the output; the hits follow once, below.
        if (notifier.Rebuilt() && output != nullptr) {
            output->DeleteAll();
        }
        if (started != kPlaceOk) {
            return 0;
        }
        if (params.countMatches != 0) {
            const int32_t threshold = ApplyCountThreshold(matches, count);
            if (threshold != 0) {
                return threshold;
            }
        }
        // A report stepped through the hits, and a search the callback stopped keeps the
        // cursor where that report left it: the hits are taken from the first again.
        stepMode = notifier.Rebuilt() ? kStepAgain : kStepNext;
    }
    if (output == nullptr) {
        return 0;
    }
    if (!cvnPlaceFetch::AppendCopies(*output, prefixList)) {
        return kFetchFailed;
    }
    cvnPlaceFetch::AppendPOIHits(*this, *poiRequest, *output, prefixList, true, stepMode);
    return 0;
}
