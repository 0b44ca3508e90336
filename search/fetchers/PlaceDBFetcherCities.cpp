// Cities by name or postal code from the city table of the current path, or the cities of a
// road from the address searcher's street records; and the roads of a city by the staged
// search: the typed text whole, then cut by the name dictionary into a base name, a leading
// known word and a trailing street word, each candidate searched either through the name index
// of the address searcher inside the city's place row (the city's entry), or through the
// street records, inside the city's zip/city record, with the known word and the street word
// as exact filters.
#include "cvnCPlaceDBFetcher.h"

#include "AddressStreetText.h"
#include "CAddressIndexHandle.h"
#include "CAddressNameIterator.h"
#include "CCityNameIndex.h"
#include "PlaceSearchDistance.h"
#include "CAddressSearcher.h"
#include "bvCDbStringComparator.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnCNameDictionary.h"

#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string_view>

namespace {

constexpr uint32_t kStageDone = 6;
// Searcher flags of a split text. Not the name index's stop at the first miss: the entries of
// one base name are sorted by their type words, so ELM AVE would end the search for ELM ST.
constexpr uint32_t kSplitIndexFlags = 0;

const unsigned short* Units(const char16_t* text)
{
    return reinterpret_cast<const unsigned short*>(text);
}

const char16_t* Wide(const unsigned short* text)
{
    return reinterpret_cast<const char16_t*>(text);
}

// The searcher's direction for a step mode: forward, backward, or the current entry again.
int DirectionOf(int stepMode)
{
    switch (stepMode) {
    case cvnCPlaceDBFetcher::kStepPrevious:
        return -1;
    case cvnCPlaceDBFetcher::kStepAgain:
        return 0;
    default:
        return 1;
    }
}

// A wide text into a record part: the map's encoding, cut at 100 bytes.
void EncodePart(const bvCDbStringComparator* comparator, const char16_t* text, char* part)
{
    char encoded[kFetchTextBytes];
    cvnCPlaceDBFetcher::EncodeRequestText(comparator, text, encoded, sizeof encoded);
    const size_t length = strnlen(encoded, kFetchRecordTextBytes - 1);
    std::memcpy(part, encoded, length);
    part[length] = '\0';
}

// The city table's entries from the current position on, as city places. Returns the number
// of entries stepped; skipped entries count toward the maximum.
template <class Table>
int32_t StepCities(cvnCPlaceDBFetcher& fetcher, Table& table, const cvnCCityRequest& request, bool fromIndex,
                   bool includeAlternatives, int stepMode, cvnCDestinationOutput* output, bool checkMetro)
{
    const cvnCityRequestParams& params = request.GetParams();
    const bvCDbStringComparator* comparator = table.GetComparator();
    std::set<uint32_t> delivered;
    int32_t stepped = 0;
    while (cvnCPlaceDBFetcher::BelowMaximum(request, stepped)) {
        uint32_t zipRow = 0;
        uint32_t id = cvnCCity::kNoEntry;
        if (table.Step(stepMode, &zipRow, &id, 1) != 0) {
            break;
        }
        stepMode = cvnCPlaceDBFetcher::NextStepMode(stepMode);
        ++stepped;
        const bool alternative = table.IsAlternateName(id) != 0;
        if (alternative && params.includeAliases == 0) {
            continue;
        }
        // One city per key on the searcher path: the postal codes of one city name it once.
        if (!fromIndex && fetcher.UniqueCities() && !delivered.insert(table.ToNameOrderId(id)).second) {
            continue;
        }
        const char* name = table.GetEntryName(id);
        if (checkMetro && comparator != nullptr && name != nullptr && IsMetroAreaName(name, *comparator)) {
            continue;
        }
        if (output == nullptr) {
            continue;
        }
        auto city = std::unique_ptr<cvnCCity>(new (std::nothrow) cvnCCity());
        if (city == nullptr) {
            break;
        }
        city->SetEntryId(id);
        city->SetPlaceRecord(static_cast<int32_t>(zipRow));
        city->SetSourceFlag(fromIndex ? 1 : 0);
        city->SetRequestValue(includeAlternatives ? 2 : 1);
        city->SetRequestFlag(includeAlternatives ? 1 : 0);
        bool positionFailed = false;
        if (params.withPosition != 0) {
            double x = 0.0;
            double y = 0.0;
            positionFailed = table.GetEntryPosition(id, &x, &y) != 0;
            if (!positionFailed) {
                city->SetPosition(x, -y);
            }
        }
        if (fetcher.FillNames()) {
            fetcher.FillCityNames(city.get());
        }
        city->SetSettlementFlag(alternative ? 1 : 0);
        if (!output->Add(city.get())) {
            break;
        }
        city.release();
        if (positionFailed) {
            break;
        }
    }
    return stepped;
}

// Distances in hundredths of a kilometre, as the nearest city is chosen by.
uint32_t HundredthsKm(const cvnPlacePoint& a, double longitude, double latitude)
{
    const float km = PlaceDistanceKm(MapPoint{a.x, a.y}, MapPoint{longitude, latitude});
    return static_cast<uint32_t>(km * 100.0f);
}

// The address searcher's step for a step mode of the fetcher.
int SearcherStepOf(int stepMode)
{
    switch (stepMode) {
    case cvnCPlaceDBFetcher::kStepPrevious:
        return CAddressSearcher::kStepPrevious;
    case cvnCPlaceDBFetcher::kStepAgain:
        return CAddressSearcher::kStepCurrent;
    default:
        return CAddressSearcher::kStepNext;
    }
}

// A parent road of the street records: its first record, -1 when there is none.
int32_t ParentRoadRecord(const cvnBCRequest& request)
{
    const auto* road = dynamic_cast<const cvnPlaceKind4*>(request.GetParent());
    if (road == nullptr || (road->GetKind() != kRequestRoad && road->GetKind() != kRequestRoadLetters)) {
        return -1;
    }
    return road->GetRecordId();
}

bool SameWide(const char16_t* a, const char16_t* b)
{
    return std::u16string_view(a) == std::u16string_view(b);
}

// Name modes of a city request: 2 iterates every record of the road, not only its first of
// each name.
constexpr uint32_t kEveryRecordFlags = CAddressSearcher::kIterateSameName | CAddressSearcher::kIterateAll;
// Grouping of the street records by the searched kind: one per city, per base name, per name.
constexpr int kCitiesOfTheName = 3;
constexpr int kOnePerBaseName = 1;
constexpr int kOnePerName = 2;

}  // namespace

int32_t cvnCPlaceDBFetcher::FetchCitiesBySearcher(cvnBCRequest* request, cvnCDestinationOutput* output,
                                                  int32_t* count)
{
    auto* cityRequest = dynamic_cast<cvnCCityRequest*>(request);
    if (cityRequest == nullptr || request->GetKind() != kRequestCity) {
        return kFetchBadRequest;
    }
    if (EnsureAddressSearcher() != 0) {
        return kFetchNoSearcher;
    }
    CAddressSearcher& searcher = *m_addressSearcher;
    const bvCDbStringComparator* comparator = searcher.Comparator();
    const cvnCityRequestParams& params = cityRequest->GetParams();
    int stepMode = StepModeOf(request->GetFetchMode());
    if (request->GetFetchMode() == kFetchNew) {
        char text[kFetchTextBytes];
        EncodeRequestText(comparator, request->GetText(), text, sizeof text);
        int32_t first = ParentRoadRecord(*request);
        const char* filter = nullptr;
        if (first != -1) {
            // The road is known: its cities, those a text begins, over the whole table.
            searcher.ClearPartsMode();
            searcher.FindStreets(nullptr, 0);
            filter = text[0] != '\0' ? text : nullptr;
        } else {
            first = searcher.FindStreets(text, 0);
            if (first == -1) {
                return kFetchNoSearcher;
            }
        }
        const uint32_t flags = params.nameMode == 2 ? kEveryRecordFlags : 0;
        const int filterKind = filter != nullptr ? CAddressSearcher::kFilterZipText : CAddressSearcher::kFilterNone;
        if (searcher.SetupIteration(kCitiesOfTheName, first, flags, filterKind, filter, -1) != 0) {
            return 0;
        }
        if (params.countMatches != 0) {
            const auto matches = static_cast<int32_t>(searcher.CountResults(kFetchCountLimit));
            if (ApplyCountThreshold(matches, count) == kFetchOverThreshold) {
                return kFetchOverThreshold;
            }
        }
        stepMode = kStepNext;
    }
    if (output == nullptr) {
        return 0;
    }
    int32_t delivered = 0;
    while (BelowMaximum(*request, delivered)) {
        CStreetRecordValues values;
        if (searcher.StepResult(SearcherStepOf(stepMode), &values) != 0) {
            break;
        }
        stepMode = NextStepMode(stepMode);
        auto city = std::unique_ptr<cvnCCity>(new (std::nothrow) cvnCCity());
        if (city == nullptr) {
            return kFetchFailed;
        }
        if (FillNames()) {
            char state[kFetchRecordTextBytes] = {};
            char name[kFetchRecordTextBytes] = {};
            char settlement[kFetchRecordTextBytes] = {};
            char zip[kFetchRecordTextBytes] = {};
            if (searcher.GetAddressParts(values.zipRef, state, name, settlement, zip, nullptr, nullptr) == 0) {
                char16_t field[kPlaceNameUnits];
                DecodeToField(comparator, name, field, kPlaceNameUnits);
                city->SetCityName(field);
                DecodeToField(comparator, state, field, kPlaceNameUnits);
                city->SetStateName(field);
                DecodeToField(comparator, settlement, field, kPlaceNameUnits);
                city->SetSettlementName(field);
                DecodeToField(comparator, zip, field, kPlaceShortUnits);
                city->SetZipCode(field);
            }
        }
        city->SetPlaceRecord(values.zipRef);
        if (!output->Add(city.get())) {
            return kFetchFailed;
        }
        city.release();
        ++delivered;
    }
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchCitiesByIndex(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* cityRequest = dynamic_cast<cvnCCityRequest*>(request);
    if (cityRequest == nullptr || request->GetKind() != kRequestCity) {
        return kFetchBadRequest;
    }
    if (m_owner == nullptr) {
        return kFetchFailed;
    }
    const bool fromIndex = m_owner->UseMapSetIndex();
    CCityNameIndex* cities = nullptr;
    if (fromIndex) {
        if (EnsureAddressIndex() != 0 || !m_addressIndex->HasIndex()) {
            return kFetchFailed;
        }
    } else {
        if (EnsureAddressSearcher() != 0) {
            return kFetchFailed;
        }
        cities = m_addressSearcher->GetCityNameIndex();
        if (cities == nullptr) {
            return kFetchNoSearcher;
        }
    }
    const cvnCityRequestParams& params = cityRequest->GetParams();
    const bool includeAlternatives = params.nameMode == 1 || params.nameMode == 2 || params.postalCode != 0;
    SetAliasNames(includeAlternatives, cities);

    int stepMode = kStepAgain;
    switch (request->GetFetchMode()) {
    case kFetchNew: {
        char text[kFetchTextBytes];
        const bvCDbStringComparator* comparator =
            fromIndex ? m_addressIndex->GetComparator() : cities->GetComparator();
        EncodeRequestText(comparator, request->GetText(), text, sizeof text);
        uint32_t found = 0;
        const uint32_t started =
            fromIndex ? m_addressIndex->FindByText(text, &found) : cities->FindByText(text, &found);
        if (started != 0) {
            return 0;
        }
        stepMode = kStepNext;
        break;
    }
    case kFetchNext:
    case kFetchPrevious:
    case kFetchAgain:
        stepMode = request->GetFetchMode();
        break;
    default:
        break;
    }
    const int firstNew = output != nullptr ? output->GetCount() : 0;
    int32_t stepped = 0;
    if (output != nullptr || count != nullptr) {
        const bool checkMetro = m_owner->NameCheckOption() != 0;
        stepped = fromIndex ? StepCities(*this, *m_addressIndex, *cityRequest, true, includeAlternatives, stepMode,
                                         output, checkMetro)
                            : StepCities(*this, *cities, *cityRequest, false, includeAlternatives, stepMode, output,
                                         checkMetro);
    }
    // Nearest only: the first city of the smallest distance replaces the list.
    if (params.nearestOnly != 0 && output != nullptr && output->GetCount() > firstNew) {
        int best = -1;
        uint32_t bestDistance = 0;
        for (int i = firstNew; i < output->GetCount(); ++i) {
            const auto* city = dynamic_cast<const cvnCCity*>(output->GetAt(i));
            if (city == nullptr) {
                continue;
            }
            const uint32_t distance = HundredthsKm(city->GetPosition(), params.refLongitude, params.refLatitude);
            if (best == -1 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        if (best != -1) {
            auto copy = std::unique_ptr<cvnCCity>(new (std::nothrow) cvnCCity(*static_cast<cvnCCity*>(output->GetAt(best))));
            output->DeleteAll();
            if (copy != nullptr && output->Add(copy.get())) {
                copy.release();
            }
        }
    }
    if (count != nullptr) {
        *count = stepped;
    }
    return 0;
}

uint32_t cvnCPlaceDBFetcher::NextRoadStage(const cvnBCRequest& request, uint32_t stage)
{
    const auto* road = dynamic_cast<const cvnCRoadRequest*>(&request);
    const bool plain = road == nullptr || road->GetParams().stagePlan != cvnRoadRequestParams::kStaged;
    switch (stage) {
    case 0:
        return plain && request.GetKind() != kRequestRoadLetters ? 5 : 1;
    case 1:
    case 2:
    case 3:
        return plain ? kStageDone : stage + 1;
    case 4:
    case 5:
        return kStageDone;
    default:
        return stage;
    }
}

int32_t cvnCPlaceDBFetcher::FetchRoads(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* road = dynamic_cast<cvnCRoadRequest*>(request);
    if (road == nullptr || (road->GetKind() != kRequestRoad && road->GetKind() != kRequestRoadLetters)) {
        return kFetchBadRequest;
    }
    if (EnsureAddressSearcher() != 0) {
        return kFetchNoSearcher;
    }
    return RunRoadStages(*road, nullptr, output, count);
}

int32_t cvnCPlaceDBFetcher::FetchRoadsInCity(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* road = dynamic_cast<cvnCRoadRequest*>(request);
    if (road == nullptr || (road->GetKind() != kRequestRoad && road->GetKind() != kRequestRoadLetters)) {
        return kFetchBadRequest;
    }
    // The city's entry must be set: it is the place row the roads lie in.
    const auto* city = dynamic_cast<const cvnCCity*>(road->GetParent());
    if (city == nullptr || (city->GetEntryId() & cvnCCity::kNoEntry) == cvnCCity::kNoEntry) {
        return kFetchBadRequest;
    }
    uint32_t cityKey = city->GetEntryId();
    if (m_owner != nullptr && m_owner->NameDictionary().LoadedKey() == cvnCNameDictionary::kNoKey) {
        m_owner->NameDictionary().Prepare(m_owner, cityKey);
    }
    if (city->GetSourceFlag() != 0) {
        // An entry of the map set's index: the map that holds the city, and its row there.
        const int32_t selected = SelectCityRegion(&cityKey);
        if (IsFetchFailure(selected)) {
            return selected;
        }
    } else if (EnsureAddressSearcher() != 0) {
        return kFetchNoSearcher;
    }
    if (city->GetRequestValue() == 2) {
        // Delivered with the postal codes: the entry of the postal-code order names the row
        // only through its name-order entry.
        SetAliasNames(true);
        if (IsFetchFailure(ResolveCityId(&cityKey)) || (cityKey & cvnCCity::kNoEntry) == cvnCCity::kNoEntry) {
            return kFetchBadRequest;
        }
    }
    if (m_addressSearcher == nullptr || m_addressSearcher->GetNameIterator() == nullptr) {
        return kFetchNoSearcher;
    }
    SetAliasNames(road->GetParams().altCityNames != 0);
    return RunRoadStages(*road, &cityKey, output, count);
}

int32_t cvnCPlaceDBFetcher::RunRoadStages(cvnCRoadRequest& request, uint32_t* cityKey, cvnCDestinationOutput* output,
                                          int32_t* count)
{
    auto work = std::unique_ptr<cvnRoadNameParts_t>(new (std::nothrow) cvnRoadNameParts_t());
    if (work == nullptr) {
        return kFetchFailed;
    }
    if (request.GetFetchMode() == kFetchNew) {
        m_roadStage = NextRoadStage(request, 0);
    }
    int32_t found = 0;
    int32_t result = 0;
    while (m_roadStage != kStageDone && BelowMaximum(request, found)) {
        const int32_t before = found;
        result = RunRoadStage(request, cityKey, *work, &found, output, count);
        if (found > before && !BelowMaximum(request, found)) {
            continue;   // the page is full: the next page goes on in this stage
        }
        request.SetFetchMode(kFetchNew);
        m_roadStage = NextRoadStage(request, m_roadStage);
    }
    if (m_owner != nullptr) {
        m_owner->NameDictionary().ClearCache();
    }
    return result;
}

int32_t cvnCPlaceDBFetcher::RunRoadStage(cvnCRoadRequest& request, uint32_t* cityKey, cvnRoadNameParts_t& work,
                                         int32_t* found, cvnCDestinationOutput* output, int32_t* count)
{
    work.Reset();
    const bool staged = request.GetParams().stagePlan == cvnRoadRequestParams::kStaged;
    if (staged) {
        request.SetKind(kRequestRoad);
    }
    cvnCNameDictionary* dictionary = m_owner != nullptr ? &m_owner->NameDictionary() : nullptr;
    const char16_t* text = request.GetText();
    constexpr size_t kRestUnits = cvnBCRequest::kTextUnits;
    unsigned short rest[kRestUnits] = {};
    const char16_t* part1 = u"";
    const char16_t* part3 = u"";
    // Source bit 1 searches the name index (inside the city), else the street records.
    const bool byIndex = (request.GetSource() & kRequestSourceIndex) != 0;
    const auto search = [&](const char16_t* base, const char16_t* first, const char16_t* third) {
        return byIndex ? FetchRoadCandidatesByIndex(request, cityKey, base, first, third, found, output, count)
                       : FetchRoadCandidatesBySearcher(request, base, first, third, found, output, count);
    };
    switch (m_roadStage) {
    case 1:
        cvnCNameDictionary::SetSingleText(Units(text), work.candidates);
        break;
    case 2: {
        const size_t length = request.GetTextLength();
        if (length > 0 && text[length - 1] == u' ') {
            std::memcpy(rest, text, (length - 1) * sizeof(char16_t));
            rest[length - 1] = 0;
        } else {
            if (dictionary == nullptr) {
                return 0;
            }
            dictionary->SplitTail(Units(text), rest, kRestUnits, work.streetWord, std::size(work.streetWord));
            if (work.streetWord[0] == 0) {
                return 0;
            }
        }
        if (staged) {
            request.SetSplitFlag(1);
        }
        part3 = Wide(work.streetWord);
        cvnCNameDictionary::SetSingleText(rest, work.candidates);
        break;
    }
    case 3: {
        if (dictionary == nullptr) {
            return 0;
        }
        unsigned short afterWord[kRestUnits] = {};
        dictionary->SplitKnownWord(Units(text), afterWord, kRestUnits, work.knownWord, std::size(work.knownWord));
        dictionary->SplitTail(afterWord, rest, kRestUnits, work.streetWord, std::size(work.streetWord));
        if (work.streetWord[0] == 0 || work.knownWord[0] == 0) {
            return 0;
        }
        if (staged) {
            request.SetSplitFlag(1);
        }
        part1 = Wide(work.knownWord);
        part3 = Wide(work.streetWord);
        cvnCNameDictionary::SetSingleText(rest, work.candidates);
        break;
    }
    case 4: {
        if (dictionary == nullptr) {
            return 0;
        }
        dictionary->SplitKnownWord(Units(text), rest, kRestUnits, work.knownWord, std::size(work.knownWord));
        if (work.knownWord[0] == 0 && rest[0] == 0 && dictionary->IsWordPrefix(Units(text))) {
            dictionary->ExpandPrefix(Units(text), work.knownWord, std::size(work.knownWord));
        }
        if (work.knownWord[0] == 0) {
            return 0;
        }
        if (staged) {
            request.SetSplitFlag(0);
        }
        part1 = Wide(work.knownWord);
        cvnCNameDictionary::SetSingleText(rest, work.candidates);
        break;
    }
    case 5:
        return search(text, u"", u"");
    default:
        return 0;
    }
    int32_t result = 0;
    for (int i = 0; i < work.candidates.GetCount(); ++i) {
        const unsigned short* candidate = work.candidates.GetAt(i);
        if (candidate == nullptr || candidate[0] == 0) {
            continue;
        }
        result = search(Wide(candidate), part1, part3);
    }
    return result;
}

int32_t cvnCPlaceDBFetcher::FetchRoadCandidatesByIndex(cvnCRoadRequest& request, uint32_t* cityKey,
                                                       const char16_t* baseName, const char16_t* part1,
                                                       const char16_t* part3, int32_t* found,
                                                       cvnCDestinationOutput* output, int32_t* count)
{
    if (cityKey == nullptr) {
        return kFetchBadRequest;
    }
    CAddressNameIterator* names = m_addressSearcher != nullptr ? m_addressSearcher->GetNameIterator() : nullptr;
    if (names == nullptr) {
        return kFetchNoSearcher;
    }
    const bvCDbStringComparator* comparator = m_addressSearcher->Comparator();
    int stepMode = StepModeOf(request.GetFetchMode());
    if (request.GetFetchMode() == kFetchNew) {
        CStreetNameParts parts;
        EncodePart(comparator, part1, parts.prefix);
        EncodePart(comparator, part3, parts.type);
        EncodePart(comparator, baseName, parts.base);
        const uint32_t flags = request.GetParams().splitFlag != 0 ? kSplitIndexFlags : 0;
        if (names->Start(*cityKey & CAddressNameIterator::kRowMask, parts, flags, 0) != 0) {
            return 0;
        }
        if (request.GetParams().countMatches != 0) {
            if (count != nullptr) {
                *count = static_cast<int32_t>(names->GetCount());
            }
            stepMode = kStepNext;
        } else {
            stepMode = kStepAgain;
        }
    }
    while (BelowMaximum(request, *found)) {
        CNameEntryGroup group;
        char text[kFetchRecordTextBytes] = {};
        if (names->NextGroup(DirectionOf(stepMode), &group, text, 0) != 0) {
            break;
        }
        stepMode = NextStepMode(stepMode);
        if (output == nullptr) {
            ++*found;
            continue;
        }
        auto place = std::unique_ptr<cvnCRoadCFS>(new (std::nothrow) cvnCRoadCFS());
        if (place == nullptr) {
            return kFetchFailed;
        }
        place->SetKind(request.GetKind());
        if (FillNames()) {
            cvnStreetTextParts split;
            if (!IsFetchFailure(SplitAddressText(text, &split))) {
                char16_t name[kRoadTextUnits] = {};
                BuildRoadText(request.GetKind(), split, name, kRoadTextUnits);
                place->SetName(name);
            }
        }
        place->SetRecordId(static_cast<int32_t>(group.first));
        place->SetRecordIdSecond(static_cast<int32_t>(group.count));
        place->SetSearchArea(static_cast<int32_t>(*cityKey));
        if (!output->Add(place.get())) {
            return kFetchFailed;
        }
        place.release();
        ++*found;
    }
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchRoadCandidatesBySearcher(cvnCRoadRequest& request, const char16_t* baseName,
                                                          const char16_t* part1, const char16_t* part3,
                                                          int32_t* found, cvnCDestinationOutput* output,
                                                          int32_t* count)
{
    if (m_addressSearcher == nullptr) {
        return kFetchNoSearcher;
    }
    CAddressSearcher& searcher = *m_addressSearcher;
    const bvCDbStringComparator* comparator = searcher.Comparator();
    int stepMode = StepModeOf(request.GetFetchMode());
    if (request.GetFetchMode() == kFetchNew) {
        int32_t first = ParentRoadRecord(request);
        int32_t cityZip = -1;
        if (first == -1 || request.GetTextLength() != 0) {
            if (const auto* city = dynamic_cast<const cvnCCity*>(request.GetParent()); city != nullptr) {
                cityZip = city->GetPlaceRecord();
            }
            char text[kFetchTextBytes];
            EncodeRequestText(comparator, baseName, text, sizeof text);
            // A split text gives the base name alone: every street of it, the parts filtered
            // below; a whole text gives the streets it begins.
            const uint32_t findFlags = request.GetParams().splitFlag != 0
                                           ? CAddressSearcher::kFindByParts | CAddressSearcher::kFindBaseName
                                           : 0;
            searcher.ClearPartsMode();
            first = searcher.FindStreets(text, findFlags);
            if (first == -1) {
                return kFetchNoRoadName;
            }
        } else {
            searcher.ClearPartsMode();
            searcher.FindStreets(nullptr, 0);
        }
        const int mode = request.GetKind() == kRequestRoadLetters ? kOnePerBaseName : kOnePerName;
        const bool inCity = cityZip > 0;
        const int filterKind = inCity ? CAddressSearcher::kFilterCity : CAddressSearcher::kFilterNone;
        if (searcher.SetupIteration(mode, first, 0, filterKind, nullptr, inCity ? cityZip : -1) != 0) {
            return 0;
        }
        if (request.GetParams().countMatches != 0) {
            const auto matches = static_cast<int32_t>(searcher.CountResults(kFetchCountLimit));
            if (ApplyCountThreshold(matches, count) == kFetchOverThreshold) {
                return kFetchOverThreshold;
            }
        }
        stepMode = kStepNext;
    }
    const bool filterPrefix = part1 != nullptr && part1[0] != 0;
    const bool filterType = part3 != nullptr && part3[0] != 0;
    while (BelowMaximum(request, *found)) {
        CStreetRecordValues values;
        if (searcher.StepResult(SearcherStepOf(stepMode), &values) != 0) {
            break;
        }
        stepMode = NextStepMode(stepMode);
        char name[kFetchRecordTextBytes] = {};
        cvnStreetTextParts split;
        const bool readable = searcher.ReadStreetRecord(values.record, name, nullptr) == 0 &&
                              !IsFetchFailure(SplitAddressText(name, &split));
        if (filterPrefix || filterType) {
            // The cut-off words must be the street's own parts, exactly.
            if (!readable) {
                continue;
            }
            char16_t decoded[kFetchTextBytes / sizeof(char16_t)];
            DecodeToField(comparator, split.part[2], decoded, std::size(decoded));
            if (filterType && !SameWide(decoded, part3)) {
                continue;
            }
            DecodeToField(comparator, split.part[0], decoded, std::size(decoded));
            if (filterPrefix && !SameWide(decoded, part1)) {
                continue;
            }
        }
        if (output == nullptr) {
            ++*found;
            continue;
        }
        auto place = std::unique_ptr<cvnPlaceKind4>(new (std::nothrow) cvnPlaceKind4());
        if (place == nullptr) {
            return kFetchFailed;
        }
        place->SetKind(request.GetKind());
        if (FillNames() && readable) {
            char16_t text[kRoadTextUnits] = {};
            BuildRoadText(request.GetKind(), split, text, kRoadTextUnits);
            place->SetName(text);
        }
        place->SetRecordId(values.record);
        place->SetReference(values.zipRef);
        if (!output->Add(place.get())) {
            return kFetchFailed;
        }
        place.release();
        ++*found;
    }
    return 0;
}
