// The address range of a road and the house numbers on it, through the address searcher's
// street records (source bit 0) or through its name index, whose road places carry the
// road's entry group as their two key words (source bit 1).
#include "cvnCPlaceDBFetcher.h"

#include "AddressPlaceParts.h"
#include "AddressStreetText.h"
#include "CAddressNameIterator.h"
#include "CAddressSearcher.h"
#include "CHouseNumberState.h"
#include "CRecordRangePlacer.h"
#include "GeoTypes.h"
#include "PlaceDBFetcherPlaces.h"
#include "bvCDbStringComparator.h"
#include "cvnAddressPlaces.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// The list lookup never asks for more candidates than its table holds.
constexpr uint32_t kCandidateTable = 100;

// The road's entry group of the name index; first -1 when the road has none.
CNameEntryGroup GroupOf(const cvnCRoadCFS& road)
{
    CNameEntryGroup group;
    group.first = static_cast<uint32_t>(road.GetRecordId());
    group.count = road.GetRecordIdSecond() > 0 ? static_cast<uint32_t>(road.GetRecordIdSecond()) : 0;
    return group;
}

const cvnCRoadCFS* IndexRoad(const cvnBCRequest& request)
{
    const auto* road = dynamic_cast<const cvnCRoadCFS*>(request.GetParent());
    return road != nullptr && road->GetRecordId() != -1 ? road : nullptr;
}

const cvnPlaceKind4* SearcherRoad(const cvnBCRequest& request)
{
    const auto* road = dynamic_cast<const cvnPlaceKind4*>(request.GetParent());
    return road != nullptr && road->GetRecordId() != -1 ? road : nullptr;
}

// Positions leave the search with their latitude negated back.
void SetPositionOf(cvnPlaceKind8& place, const CHousePosition& position)
{
    const GeoPoint point = PointOf(position);
    place.SetPosition(point.x, -point.y);
}

bool IsDigitsOnly(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
    }
    return true;
}

// The digits 0 to 9 of a text, in order.
void DigitsOf(const char* text, char* out, size_t outSize)
{
    size_t n = 0;
    for (const char* c = text; *c != '\0' && n + 1 < outSize; ++c) {
        if (*c >= '0' && *c <= '9') {
            out[n++] = *c;
        }
    }
    out[n] = '\0';
}

struct AreaTexts {
    char state[kDbNameBuffer] = {};
    char city[kDbNameBuffer] = {};
    char settlement[kDbNameBuffer] = {};
    char zip[kDbNameBuffer] = {};
    CPlaceNameList cityAlternates;
};

bool ReadAreaTexts(CAddressSearcher& searcher, int32_t zipRef, AreaTexts* out, bool withAlternates)
{
    if (zipRef < 0) {
        return false;
    }
    const uint32_t rc = searcher.GetAddressParts(zipRef, out->state, out->city, out->settlement, out->zip,
                                                 withAlternates ? &out->cityAlternates : nullptr, nullptr);
    if (rc != 0) {
        return false;
    }
    // A metro area is no settlement to show.
    if (out->settlement[0] != '\0' && IsMetroAreaName(out->settlement, *searcher.Comparator())) {
        out->settlement[0] = '\0';
    }
    return true;
}


void FillAreaTexts(const bvCDbStringComparator* comparator, const AreaTexts& areas, cvnPlaceKind8& place)
{
    char16_t text[kPlaceNameUnits];
    cvnCPlaceDBFetcher::DecodeToField(comparator, areas.state, text, kPlaceNameUnits);
    place.SetStateName(text);
    cvnCPlaceDBFetcher::DecodeToField(comparator, areas.city, text, kPlaceNameUnits);
    place.SetCityName(text);
    cvnCPlaceDBFetcher::DecodeToField(comparator, areas.settlement, text, kPlaceNameUnits);
    place.SetSettlementName(text);
    cvnCPlaceDBFetcher::DecodeToField(comparator, areas.zip, text, kPlaceNameUnits);
    place.SetZipCode(text);
}

bool SameText(const char16_t* a, const char16_t* b)
{
    for (size_t i = 0; i < kPlaceNameUnits; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
        if (a[i] == 0) {
            return true;
        }
    }
    return true;
}

// While an earlier place of this fetch shows the same city without a settlement, the city
// takes the record's next alternative name that is no metro area; with none left, its own.
void PickDistinctCity(const cvnCDestinationOutput& output, int firstNew, char* city, const CPlaceNameList& alternates,
                      const bvCDbStringComparator& comparator)
{
    char own[kDbNameBuffer];
    std::memcpy(own, city, kDbNameBuffer);
    size_t next = 0;
    for (;;) {
        char16_t wide[kPlaceNameUnits];
        cvnCPlaceDBFetcher::DecodeToField(&comparator, city, wide, kPlaceNameUnits);
        bool taken = false;
        for (int i = firstNew; i < output.GetCount() && !taken; ++i) {
            const auto* earlier = dynamic_cast<const cvnPlaceKind8*>(output.GetAt(i));
            taken = earlier != nullptr && earlier->GetSettlementName()[0] == 0 &&
                    SameText(earlier->GetCityName(), wide);
        }
        if (!taken) {
            return;
        }
        while (next < alternates.size() && IsMetroAreaName(alternates[next].text, comparator)) {
            ++next;
        }
        if (next == alternates.size()) {
            // No other name is left: the place keeps its own.
            std::memcpy(city, own, kDbNameBuffer);
            return;
        }
        std::memcpy(city, alternates[next++].text, kDbNameBuffer);
        city[kDbNameBuffer - 1] = '\0';
    }
}

void FillStreetText(cvnCPlaceDBFetcher& fetcher, const char* recordText, cvnPlaceKind8& place)
{
    if (recordText == nullptr || recordText[0] == '\0') {
        return;
    }
    cvnStreetTextParts parts;
    if (IsFetchFailure(fetcher.SplitAddressText(recordText, &parts))) {
        return;
    }
    char16_t street[cvnCPlaceDBFetcher::kRoadTextUnits] = {};
    fetcher.BuildRoadText(kRequestRoad, parts, street, cvnCPlaceDBFetcher::kRoadTextUnits);
    place.SetStreet(street);
}

int32_t AppendRange(const bvCDbStringComparator* comparator, const char* smallest, const char* largest,
                    cvnCDestinationOutput* output)
{
    if (output == nullptr) {
        return 0;
    }
    auto place = std::unique_ptr<cvnPlaceKind7>(new (std::nothrow) cvnPlaceKind7());
    if (place == nullptr) {
        return kFetchFailed;
    }
    char16_t low[kPlaceNameUnits] = {};
    char16_t high[kPlaceNameUnits] = {};
    cvnCPlaceDBFetcher::DecodeToField(comparator, smallest, low, kPlaceNameUnits);
    cvnCPlaceDBFetcher::DecodeToField(comparator, largest, high, kPlaceNameUnits);
    place->SetBounds(low, high);
    if (!output->Add(place.get())) {
        return kFetchFailed;
    }
    place.release();
    return 0;
}

}  // namespace

// A request maximum below 1 (-1: no limit) or above the table asks for the whole table.
uint32_t cvnCPlaceDBFetcher::HouseNumberRoom(int32_t maximum)
{
    return maximum < 1 || maximum > static_cast<int32_t>(kCandidateTable) ? kCandidateTable
                                                                          : static_cast<uint32_t>(maximum);
}

int32_t cvnCPlaceDBFetcher::FetchAddressRange(cvnBCRequest* request, cvnCDestinationOutput* output)
{
    if (request == nullptr || request->GetKind() != kRequestAddressRange) {
        return kFetchBadRequest;
    }
    const cvnPlaceKind4* road = SearcherRoad(*request);
    if (road == nullptr) {
        return kFetchBadRequest;
    }
    if (EnsureAddressSearcher() != 0) {
        return kFetchNoSearcher;
    }
    char smallest[kFetchRecordTextBytes] = {};
    char largest[kFetchRecordTextBytes] = {};
    if (GetAddressSearcher()->GetRangeText(road->GetRecordId(), smallest, largest) != 0) {
        return kFetchNotRead;
    }
    return AppendRange(GetAddressSearcher()->Comparator(), smallest, largest, output);
}

int32_t cvnCPlaceDBFetcher::FetchAddressRangeByIndex(cvnBCRequest* request, cvnCDestinationOutput* output)
{
    if (request == nullptr || request->GetKind() != kRequestAddressRange) {
        return kFetchBadRequest;
    }
    const cvnCRoadCFS* road = IndexRoad(*request);
    if (road == nullptr) {
        return kFetchBadRequest;
    }
    CAddressNameIterator* names = EnsureAddressSearcher() == 0 ? GetAddressSearcher()->GetNameIterator() : nullptr;
    if (names == nullptr) {
        return kFetchNoSearcher;
    }
    char smallest[kFetchRecordTextBytes] = {};
    char largest[kFetchRecordTextBytes] = {};
    if (names->GetNumberBounds(GroupOf(*road), smallest, largest) != 0) {
        return kFetchNotRead;
    }
    return AppendRange(GetAddressSearcher()->Comparator(), smallest, largest, output);
}

int32_t cvnCPlaceDBFetcher::FetchHouseNumber(cvnBCRequest* request, cvnCDestinationOutput* output)
{
    if (request == nullptr || request->GetKind() != kRequestAddress) {
        return kFetchBadRequest;
    }
    const cvnPlaceKind4* road = SearcherRoad(*request);
    if (road == nullptr) {
        return kFetchBadRequest;
    }
    if (EnsureAddressSearcher() != 0) {
        return kFetchNoSearcher;
    }
    CAddressSearcher& searcher = *GetAddressSearcher();
    char number[kFetchTextBytes];
    EncodeRequestText(searcher.Comparator(), request->GetText(), number, sizeof number);
    CHousePosition position;
    int32_t record = -1;
    CHouseLookupResult found;
    const uint32_t located = searcher.FindHouseNumber(road->GetRecordId(), number, &position, &record, &found);
    if (located != 0 && located != 2) {
        return kFetchNotRead;
    }
    CSegmentAddress segment;
    const int32_t segmentRecord = record >= 0 ? record : road->GetRecordId();
    if (searcher.GetSegmentAddress(segmentRecord, &segment) != 0) {
        return kFetchNotRead;
    }
    // The side the number lies on: 1 the second side, else the first.
    const CSegmentAddress::Side& side =
        segment.sides[searcher.LocateOnAnyRange(road->GetRecordId(), number) == 1 ? 1 : 0];
    auto place = std::unique_ptr<cvnPlaceKind8>(new (std::nothrow) cvnPlaceKind8());
    if (place == nullptr) {
        return kFetchFailed;
    }
    const bvCDbStringComparator* comparator = searcher.Comparator();
    char16_t text[kPlaceNameUnits];
    DecodeToField(comparator, side.city, text, kPlaceNameUnits);
    place->SetCityName(text);
    DecodeToField(comparator, side.zip, text, kPlaceNameUnits);
    place->SetZipCode(text);
    DecodeToField(comparator, side.state, text, kPlaceNameUnits);
    place->SetStateName(text);
    DecodeToField(comparator, side.settlement, text, kPlaceNameUnits);
    place->SetSettlementName(text);
    place->SetHouseNumber(request->GetText());
    char name[kFetchRecordTextBytes] = {};
    if (searcher.ReadStreetRecord(road->GetRecordId(), name, nullptr) == 0) {
        FillStreetText(*this, name, *place);
    }
    SetPositionOf(*place, position);
    if (!cvnPlaceFetch::HandTo(output, place)) {
        return kFetchFailed;
    }
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchHouseNumbersByIndex(cvnBCRequest* request, cvnCDestinationOutput* output,
                                                     int32_t* count)
{
    if (request == nullptr || request->GetKind() != kRequestAddress) {
        return kFetchBadRequest;
    }
    const cvnCRoadCFS* road = IndexRoad(*request);
    if (road == nullptr) {
        return kFetchBadRequest;
    }
    CAddressNameIterator* names = EnsureAddressSearcher() == 0 ? GetAddressSearcher()->GetNameIterator() : nullptr;
    if (names == nullptr) {
        return kFetchNoSearcher;
    }
    CAddressSearcher& searcher = *GetAddressSearcher();
    const bvCDbStringComparator* comparator = searcher.Comparator();
    const CNameEntryGroup group = GroupOf(*road);
    char number[kFetchTextBytes];
    EncodeRequestText(comparator, request->GetText(), number, sizeof number);

    // Exact lookup: placed on one record, an interpolated position only, or neither.
    CHousePosition position;
    int32_t record = -1;
    CHouseLookupResult found;
    const uint32_t located = names->FindHouseNumber(group, number, &position, &record, &found);
    if (located == 2) {
        auto place = std::unique_ptr<cvnPlaceKind8>(new (std::nothrow) cvnPlaceKind8());
        if (place == nullptr) {
            return kFetchFailed;
        }
        SetPositionOf(*place, position);
        if (!cvnPlaceFetch::HandTo(output, place)) {
            return kFetchFailed;
        }
        return kFetchInterpolated;
    }
    const int32_t addressKey = located == 0 && found.flag == 0 ? record : -1;

    const uint32_t room = HouseNumberRoom(request->GetCount());
    auto table = std::unique_ptr<CHouseLocation[]>(new (std::nothrow) CHouseLocation[kCandidateTable]);
    if (table == nullptr) {
        return kFetchFailed;
    }
    uint32_t listed = 0;
    if (names->ListHouseNumbers(group, number, room, table.get(), &listed) != 0) {
        listed = 0;
    }
    if (listed == 0) {
        // A street whose numbers are digits only finds "12B" as 12.
        char smallest[kFetchRecordTextBytes] = {};
        char largest[kFetchRecordTextBytes] = {};
        char digits[kFetchTextBytes];
        DigitsOf(number, digits, sizeof digits);
        if (names->GetNumberBounds(group, smallest, largest) == 0 && IsDigitsOnly(smallest) &&
            IsDigitsOnly(largest) && digits[0] != '\0' && std::strcmp(digits, number) != 0 &&
            names->ListHouseNumbers(group, digits, room, table.get(), &listed) != 0) {
            listed = 0;
        }
    }
    if (listed > room) {
        listed = room;
    }

    // One candidate that the exact lookup placed is the exact address.
    if (listed <= 1 && addressKey != -1) {
        if (count != nullptr) {
            *count = static_cast<int32_t>(listed);
        }
        auto place = std::unique_ptr<cvnPlaceKind8>(new (std::nothrow) cvnPlaceKind8());
        if (place == nullptr) {
            return kFetchFailed;
        }
        SetPositionOf(*place, position);
        AreaTexts areas;
        if (ReadAreaTexts(searcher, searcher.GetRecordZipRef(addressKey), &areas, false)) {
            FillAreaTexts(comparator, areas, *place);
        }
        char16_t known[kPlaceNameUnits] = {};
        DecodeToField(comparator, found.number, known, kPlaceNameUnits);
        place->SetHouseNumber(known);
        char name[kFetchRecordTextBytes] = {};
        if (searcher.ReadStreetRecord(addressKey, name, nullptr) == 0) {
            FillStreetText(*this, name, *place);
        }
        if (!cvnPlaceFetch::HandTo(output, place)) {
            return kFetchFailed;
        }
        return kFetchExactAddress;
    }
    if (listed == 0) {
        return kFetchNotRead;
    }

    char streetText[kFetchRecordTextBytes] = {};
    if (group.first != CAddressNameIterator::kNoEntry && names->ReadEntryText(group.first, streetText) != 0) {
        streetText[0] = '\0';
    }
    const int firstNew = output != nullptr ? output->GetCount() : 0;
    for (uint32_t i = 0; i < listed; ++i) {
        const CHouseLocation& candidate = table[i];
        auto place = std::unique_ptr<cvnPlaceKind8>(new (std::nothrow) cvnPlaceKind8());
        if (place == nullptr) {
            return kFetchFailed;
        }
        AreaTexts areas;
        const int32_t zipRef = candidate.zipRef >= 0 ? candidate.zipRef : searcher.GetRecordZipRef(candidate.record);
        if (ReadAreaTexts(searcher, zipRef, &areas, true)) {
            if (DistinctAreaNames() && areas.settlement[0] == '\0' && output != nullptr) {
                PickDistinctCity(*output, firstNew, areas.city, areas.cityAlternates, *comparator);
            }
            FillAreaTexts(comparator, areas, *place);
        }
        place->SetHouseNumber(request->GetText());
        FillStreetText(*this, streetText, *place);
        SetPositionOf(*place, candidate.position);
        if (!cvnPlaceFetch::HandTo(output, place)) {
            return kFetchFailed;
        }
    }
    if (count != nullptr) {
        *count = static_cast<int32_t>(listed);
    }
    return 0;
}

