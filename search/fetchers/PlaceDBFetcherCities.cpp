// Cities by name or postal code from the city table of the current path, and the roads of a
// city by the staged search: the typed text whole, then cut by the name
// dictionary into a base name, a leading known word and a trailing street word, each candidate
// searched through the name index of the address searcher inside the city's place row (the
// city's place record).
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

}  // namespace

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

int32_t cvnCPlaceDBFetcher::FetchRoadsInCity(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* road = dynamic_cast<cvnCRoadRequest*>(request);
    if (road == nullptr || (road->GetKind() != kRequestRoad && road->GetKind() != kRequestRoadLetters)) {
        return kFetchBadRequest;
    }
    // The city's entry must be set; its place record is the place row the roads lie in.
    const auto* city = dynamic_cast<const cvnCCity*>(road->GetParent());
    if (city == nullptr || (city->GetEntryId() & cvnCCity::kNoEntry) == cvnCCity::kNoEntry ||
        city->GetPlaceRecord() < 0) {
        return kFetchBadRequest;
    }
    uint32_t cityKey = static_cast<uint32_t>(city->GetPlaceRecord());
    if (m_owner != nullptr && m_owner->NameDictionary().LoadedKey() == cvnCNameDictionary::kNoKey) {
        m_owner->NameDictionary().Prepare(m_owner, cityKey);
    }
    if (EnsureAddressSearcher() != 0 || m_addressSearcher->GetNameIterator() == nullptr) {
        return kFetchNoSearcher;
    }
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
        return FetchRoadCandidatesByIndex(request, cityKey, text, u"", u"", found, output, count);
    default:
        return 0;
    }
    int32_t result = 0;
    for (int i = 0; i < work.candidates.GetCount(); ++i) {
        const unsigned short* candidate = work.candidates.GetAt(i);
        if (candidate == nullptr || candidate[0] == 0) {
            continue;
        }
        result = FetchRoadCandidatesByIndex(request, cityKey, Wide(candidate), part1, part3, found, output, count);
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
