#include "CAddressLocator.h"

#include "AddressStreetText.h"
#include "CAddressSearcher.h"
#include "CPlaceEngineBase.h"
#include "CPlaceSearchEngine.h"
#include "EngResultCodes.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int kAddressPartial = 2;
constexpr int kMaxRoadResults = 11;
constexpr int kCoverageWanted = 20;
// Beyond this the road is too far for its house number and street, km.
constexpr float kStreetReachKm = 0.3f;
// The coverage radii, km: the first two with the name test forced.
constexpr double kNamedRadiiKm[2] = {0.01, 0.1};
constexpr double kAnyRadiiKm[2] = {0.3, 0.5};

constexpr size_t kRoom = CAddressLocator::kTextBytes - 1;

void CopyText(char* out, const char* text, size_t length = kRoom)
{
    const size_t n = text == nullptr ? 0 : strnlen(text, length < kRoom ? length : kRoom);
    if (n > 0) {
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void CopyTrimmed(char* out, const char* text)
{
    while (*text != '\0' && IsTrimmed(*text)) {
        ++text;
    }
    size_t n = std::strlen(text);
    while (n > 0 && IsTrimmed(text[n - 1])) {
        --n;
    }
    CopyText(out, text, n);
}

// Appends text to line (at most room bytes in all), cut to the room left.
void Append(char* line, size_t room, const char* text)
{
    const size_t used = std::strlen(line);
    if (used >= room) {
        return;
    }
    const size_t n = strnlen(text, room - used);
    std::memcpy(line + used, text, n);
    line[used + n] = '\0';
}

std::unique_ptr<CPlaceEngineBase> MakeSearchEngine(IPlaceEngineMap* map)
{
    return std::unique_ptr<CPlaceEngineBase>(
        new (std::nothrow) CPlaceSearchEngine(map, dynamic_cast<IPlaceSearchMap*>(map)));
}

}  // namespace

CAddressLocator::CAddressLocator(IOutputPlaceOwner* owner, IPlaceAddressMaps* maps) : COutputPlace(owner), m_maps(maps)
{
}

CAddressLocator::~CAddressLocator() = default;

void CAddressLocator::SetPlaceSource(IPlaceEngineMap* map, IPlaceCategorySource* categories)
{
    m_placeMap = map;
    m_categories = categories;
}

IPlaceFeature* CAddressLocator::CurrentFeature()
{
    if (m_placeMap == nullptr || !Refresh(0)) {
        return nullptr;
    }
    return m_placeMap->CurrentFeature();
}

bool CAddressLocator::FeatureCodes(uint8_t* category, uint8_t* subcategory)
{
    IPlaceFeature* feature = CurrentFeature();
    if (feature == nullptr) {
        return false;
    }
    // The codes of the attribute record come first, as the engine records a delivered hit's.
    if (!feature->AttributeCategory(category, subcategory)) {
        *category = feature->Category();
        *subcategory = feature->Subcategory();
    }
    return true;
}

int16_t CAddressLocator::GetCategoryIndex()
{
    uint8_t category = 255;
    uint8_t subcategory = 255;
    if (m_categories == nullptr || !FeatureCodes(&category, &subcategory)) {
        return -1;
    }
    return category >= 1 && category - 1 < m_categories->CategoryCount() ? static_cast<int16_t>(category - 1)
                                                                          : int16_t{-1};
}

int16_t CAddressLocator::GetSubcategoryIndex()
{
    uint8_t category = 255;
    uint8_t subcategory = 255;
    if (m_categories == nullptr || !FeatureCodes(&category, &subcategory) || category < 1 ||
        category - 1 >= m_categories->CategoryCount()) {
        return -1;
    }
    const auto categoryIndex = static_cast<int16_t>(category - 1);
    return subcategory >= 1 && subcategory - 1 < m_categories->SubcategoryCount(categoryIndex)
               ? static_cast<int16_t>(subcategory - 1)
               : int16_t{-1};
}

int32_t CAddressLocator::GetGroupNumber()
{
    IPlaceFeature* feature = CurrentFeature();
    return feature != nullptr && feature->IsPlace() ? feature->Group() : 0;
}

int32_t CAddressLocator::GetUniqueNumber()
{
    IPlaceFeature* feature = CurrentFeature();
    return feature != nullptr && feature->IsPlace() ? static_cast<int32_t>(feature->UniqueNumber()) : 0;
}

int CAddressLocator::GetCentre(MapPoint* out)
{
    // Nothing to point at is no centre: the caller's point stays as it was.
    MapPoint centre{};
    if (out == nullptr || Owner() == nullptr || !Refresh(0) || !Owner()->Centre(&centre)) {
        return kPlaceBadState;
    }
    *out = centre;
    return kPlaceOk;
}

int32_t* CAddressLocator::GetNoIndex(int32_t* out)
{
    if (out != nullptr) {
        *out = -1;
    }
    return out;
}

int CAddressLocator::GetPositions(PlacePosition* out, int capacity, int* countOut)
{
    if (countOut != nullptr) {
        *countOut = 0;
    }
    if (capacity <= 0 || out == nullptr) {
        return kPlaceOutputTooSmall;
    }
    int32_t words[3] = {0, 0, 0};
    if (IPlaceFeature* feature = CurrentFeature()) {
        feature->Position(words);
    }
    const auto first = static_cast<uint32_t>(words[0]);
    out[0].firstLow = static_cast<uint16_t>(first & 0xFFFFu);
    out[0].firstHigh = static_cast<uint16_t>(first >> 16);
    out[0].second = static_cast<uint32_t>(words[1]);
    out[0].third = static_cast<uint32_t>(words[2]) & 0xFFFFu;
    if (countOut != nullptr) {
        *countOut = 1;
    }
    return kPlaceOk;
}

int CAddressLocator::GetAddressFields(char fields[kFieldCount][kTextBytes], uint32_t flags)
{
    const int rc = Locate(flags);
    if (fields != nullptr) {
        std::memcpy(fields, m_block, sizeof m_block);
    }
    return rc;
}

int CAddressLocator::GetAddressLine(char line[kLineBytes], uint32_t flags)
{
    if (line != nullptr) {
        line[0] = '\0';
    }
    const int rc = Locate(flags);
    if (line != nullptr) {
        FormatLine(line);
    }
    return rc;
}

void CAddressLocator::FormatLine(char line[kLineBytes]) const
{
    const size_t room = kLineBytes - 1;
    line[0] = '\0';
    if (m_block[kStreet][0] != '\0') {
        if (m_block[kHouseNumber][0] != '\0') {
            Append(line, room, m_block[kHouseNumber]);
            Append(line, room, " ");
        }
        Append(line, room, m_block[kStreet]);
        Append(line, room, ", ");
    }
    Append(line, room, m_block[kCity]);
    if (m_block[kState][0] != '\0') {
        Append(line, room, ", ");
        Append(line, room, m_block[kState]);
    }
    if (m_block[kUnused][0] != '\0') {
        Append(line, room, m_block[kState][0] != '\0' ? " " : ", ");
        Append(line, room, m_block[kUnused]);
    }
}

int CAddressLocator::Locate(uint32_t flags)
{
    m_flags = flags;
    std::memset(m_block, 0, sizeof m_block);
    if ((flags & kAddressSkipTextParts) == 0) {
        const char* city = FindTextPart("City");
        const char* address = FindTextPart("Address");
        const char* state = FindTextPart("State");
        const auto given = [](const char* t) { return t != nullptr && t[0] != '\0'; };
        if (given(city) || given(address) || given(state)) {
            m_houseNumber[0] = '\0';
            const char* comma = address != nullptr ? std::strchr(address, ',') : nullptr;
            if (comma != nullptr) {
                CopyTrimmed(m_block[kStreet], comma + 1);
                CopyText(m_block[kHouseNumber], address, static_cast<size_t>(comma - address));
                CopyText(m_houseNumber, m_block[kHouseNumber]);
            } else {
                CopyText(m_block[kStreet], address);
            }
            CopyText(m_block[kCity], city);
            CopyText(m_block[kState], state);
            return kPlaceOk;
        }
        if ((flags & kAddressTextPartsOnly) != 0) {
            return kPlaceAddressNotFound;
        }
    }
    const char* number = FindTextPart("Address");
    if (number == nullptr) {
        number = FindTextPart("HouseNo");
    }
    m_houseNumber[0] = '\0';
    if (number != nullptr) {
        const char* comma = std::strchr(number, ',');
        CopyText(m_houseNumber, number, comma != nullptr ? static_cast<size_t>(comma - number) : kRoom);
    }
    if (GetLocation(&m_position, -1) != kPlaceOk) {
        return kPlaceAddressNotFound;
    }
    return SearchByRoads();
}

int CAddressLocator::SearchByRoads()
{
    if (!FindSearcherSet()) {
        return kPlaceAddressNotFound;
    }
    CGroupSearcherSet& set = *m_set;
    const int n = set.GetMergedCount();
    char texts[kFieldCount][kTextBytes];
    char kept[kFieldCount][kTextBytes] = {};
    int keptResult = kPlaceAddressNotFound;
    bool keptAny = false;
    for (int k = 0; k < kMaxRoadResults && k < n; ++k) {
        CGroupSearcher* searcher = nullptr;
        COutputPlace* road = nullptr;
        int16_t mapIndex = -1;
        if (set.Step(kPlaceStepNext, &searcher, &road, &mapIndex) != kPlaceOk || searcher == nullptr ||
            road == nullptr) {
            break;
        }
        std::memset(texts, 0, sizeof texts);
        const int32_t record = searcher->Engine()->OutputRecord().recordNumber;
        const int rc = AddressOfRecord(record, mapIndex, texts);
        MapPoint nearest{};
        if (road->GetDistance(&m_position, -1, &nearest) > kStreetReachKm) {
            texts[kHouseNumber][0] = '\0';
            texts[kStreet][0] = '\0';
        }
        if (!keptAny || rc == kPlaceOk) {
            std::memcpy(kept, texts, sizeof kept);
            keptResult = rc;
            keptAny = true;
        }
        if (rc == kPlaceOk) {
            break;
        }
    }
    std::memcpy(m_block, kept, sizeof m_block);
    return keptResult == kAddressPartial ? kPlaceOk : keptResult;
}

bool CAddressLocator::FindSearcherSet()
{
    if (m_set != nullptr && Covers(*m_set)) {
        return true;
    }
    if (m_maps == nullptr) {
        return false;
    }
    const int previous = m_list;
    for (int list = 0; list < m_maps->ListCount(); ++list) {
        if (list == previous || m_maps->ListType(list) != kDetailedMapList) {
            continue;
        }
        const int maps = m_maps->MapCount(list);
        std::vector<IPlaceEngineMap*> engines;
        bool covered = false;
        for (int m = 0; m < maps; ++m) {
            covered = covered || m_maps->MapCovers(list, m, m_position);
            engines.push_back(m_maps->EngineMap(list, m));
        }
        if (!covered) {
            continue;
        }
        std::shared_ptr<CGroupSearcherSet> set(CGroupSearcherSet::Create(engines, &MakeSearchEngine).release());
        if (set == nullptr || !set->IsReady()) {
            continue;
        }
        // The first place layer that can be selected, on every map.
        bool selected = false;
        for (int g = 0; g < set->GetGroupCount() && !selected; ++g) {
            selected = set->SelectGroup(g) == kPlaceOk;
        }
        if (!selected) {
            continue;
        }
        m_list = list;
        if (Covers(*set)) {
            m_set = std::move(set);
            return true;
        }
    }
    m_list = -1;
    m_set.reset();
    return false;
}

bool CAddressLocator::Covers(CGroupSearcherSet& set)
{
    const bool forced = set.SetOption(1);
    const auto force = [&set](bool on) {
        for (int i = 0; i < set.Count(); ++i) {
            CGroupSearcher* s = set.At(i);
            if (auto* engine = s != nullptr ? dynamic_cast<CPlaceSearchEngine*>(s->Engine()) : nullptr) {
                engine->SetForceNameTest(on);
            }
        }
    };
    const auto restore = [&]() {
        set.SetOption(forced ? 1 : 0);
        force(forced);
    };
    force(true);
    for (double radius : kNamedRadiiKm) {
        set.SearchNear(m_position, kCoverageWanted, radius, 0, nullptr);
        if (set.GetMergedCount() > 0) {
            restore();
            return true;
        }
    }
    restore();
    for (double radius : kAnyRadiiKm) {
        set.SearchNear(m_position, kCoverageWanted, radius, 0, nullptr);
        if (set.GetMergedCount() > 0) {
            return true;
        }
    }
    return false;
}

bool CAddressLocator::OpenSearcher(int map)
{
    if (!m_enabled || m_maps == nullptr) {
        return false;
    }
    if (m_searcher.Get() != nullptr && map == m_searcherMap && m_list == m_searcherList) {
        return true;
    }
    CAddressSearcher* searcher = m_maps->CreateAddressSearcher(m_list, map);
    SharedAddressSearcher* pair = searcher != nullptr ? CSharedSearcherRef::MakePair(searcher) : nullptr;
    m_searcher.Assign(pair);
    m_searcherMap = -1;
    m_searcherList = -1;
    if (pair == nullptr || !pair->searcher->IsOpen()) {
        m_enabled = false;
        m_searcher.Assign(nullptr);
        return false;
    }
    m_searcherMap = map;
    m_searcherList = m_list;
    return true;
}

int CAddressLocator::AddressOfRecord(int32_t record, int map, char texts[kFieldCount][kTextBytes])
{
    if (!OpenSearcher(map)) {
        return kPlaceAddressNotFound;
    }
    CAddressSearcher& searcher = *m_searcher.Get()->searcher;
    char name[kTextBytes] = {};
    CStreetRecordValues values;
    if (searcher.ReadStreetRecord(record, name, &values) != kEngDone) {
        return kPlaceAddressNotFound;
    }
    name[kRoom] = '\0';
    CStreetNameParts parts;
    SplitNameMarkup(name, &parts, nullptr);
    char display[kTextBytes] = {};
    const size_t room = kRoom;
    if (parts.prefix[0] != '\0') {
        Append(display, room, parts.prefix);
        Append(display, room, " ");
    }
    Append(display, room, parts.base);
    if (parts.type[0] != '\0') {
        Append(display, room, " ");
        Append(display, room, parts.type);
    }
    if (parts.suffix[0] != '\0') {
        Append(display, room, " ");
        Append(display, room, parts.suffix);
    }

    char state[kTextBytes] = {};
    char city[kTextBytes] = {};
    char settlement[kTextBytes] = {};
    char zip[kTextBytes] = {};
    // The street record's place: its zip/city record.
    const int32_t place = searcher.GetRecordZipRef(record);
    if (place < 0 || searcher.GetAddressParts(place, state, city, settlement, zip, nullptr, nullptr) != kEngDone) {
        return kPlaceAddressNotFound;
    }
    int rc = kPlaceOk;
    if (m_houseNumber[0] != '\0') {
        rc = searcher.LocateOnAnyRange(record, m_houseNumber) != 0 ? kPlaceOk : kAddressPartial;
    } else {
        CSegmentAddress areas;
        if (searcher.GetSegmentAddress(record, &areas) != kEngDone) {
            rc = kAddressPartial;
        } else if (std::strcmp(areas.sides[0].from, "0") == 0 && std::strcmp(areas.sides[1].from, "0") == 0) {
            rc = kAddressPartial;
        }
    }
    CopyText(texts[kHouseNumber], m_houseNumber);
    CopyText(texts[kStreet], display);
    CopyText(texts[kCity], city);
    CopyText(texts[kState], state);
    const bvCDbStringComparator* comparator = searcher.Comparator();
    if (comparator == nullptr || !IsMetroAreaName(settlement, *comparator)) {
        CopyText(texts[kArea], settlement);
    }
    return rc;
}
