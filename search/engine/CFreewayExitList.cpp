#include "CFreewayExitList.h"

#include "CAddressLocator.h"
#include "CMapDbClient.h"
#include "COutputPlace.h"
#include "CPlaceSearcher.h"
#include "EngTextRoutines.h"
#include "ISegmentList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kNameBytes = 101;

struct ServiceKind {
    uint16_t displayCode;
    const char* words;
};
// Restaurants, gas stations, vehicle service, hotels.
constexpr ServiceKind kServices[CFreewayExitList::kServiceKinds] = {
    {6852, "restaurant"},
    {6850, "gas,station,fuel"},
    {6856, "vehicle,service"},
    {6867, "hotel,motel"},
};

void CopyName(char (&out)[kNameBytes], const char* text)
{
    size_t n = 0;
    while (text != nullptr && n < kNameBytes - 1 && text[n] != '\0') {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

bool SameSegment(const FreewaySegmentInfo& a, const FreewaySegmentInfo& b)
{
    return a.startX == b.startX && a.startY == b.startY && a.endX == b.endX && a.endY == b.endY &&
           a.layerId == b.layerId && a.level == b.level && a.feature == b.feature;
}

}  // namespace

CFreewayExitList::CFreewayExitList(IFreewayRoads* roads, IExitPlaces* places) : m_roads(roads), m_places(places) {}

CFreewayExitList::~CFreewayExitList() = default;

int32_t CFreewayExitList::BuildCategories()
{
    if (m_places == nullptr) {
        return kFailed;
    }
    const int n = std::min(m_places->CategoryCount(), 0x7FFF);
    if (n <= 0) {
        return kFailed;
    }
    m_offered.assign(static_cast<size_t>(n), 0);
    if (!m_tableBuilt || m_categories.size() != static_cast<size_t>(n)) {
        m_categories.assign(static_cast<size_t>(n), Category{});
        for (int i = 0; i < n; ++i) {
            char name[kNameBytes] = {};
            if (!m_places->CategoryName(static_cast<int16_t>(i), name, sizeof name)) {
                name[0] = '\0';
            }
            name[kNameBytes - 1] = '\0';
            CopyName(m_categories[i].name, name);
            EngStrUpper(m_categories[i].name);
            m_categories[i].index = static_cast<int16_t>(i);
        }
        m_tableBuilt = true;
    }

    bool found[kServiceKinds] = {};
    int foundCount = 0;
    for (int i = 0; i < n && foundCount < kServiceKinds; ++i) {
        const uint16_t code = m_places->DisplayCode(static_cast<int16_t>(i));
        for (int k = 0; k < kServiceKinds; ++k) {
            if (!found[k] && code == kServices[k].displayCode) {
                found[k] = true;
                m_offered[i] = 1;
                ++foundCount;
                break;
            }
        }
    }
    if (foundCount == kServiceKinds) {
        m_offeredCount = kServiceKinds;
        return 0;
    }

    m_offeredCount = 0;
    for (int k = 0; k < kServiceKinds; ++k) {
        if (found[k]) {
            ++m_offeredCount;
            continue;
        }
        // Candidates in the order found, word by word; as many as the matches (the list grows).
        std::vector<int16_t> candidates;
        const char* words = kServices[k].words;
        while (*words != '\0') {
            const char* comma = std::strchr(words, ',');
            const size_t length = comma != nullptr ? static_cast<size_t>(comma - words) : std::strlen(words);
            char word[kNameBytes] = {};
            std::memcpy(word, words, std::min(length, kNameBytes - 1));
            EngStrUpper(word);
            for (int i = 0; i < n; ++i) {
                const char* name = m_categories[i].name;
                // An empty name would be inside every word.
                if (name[0] != '\0' && (std::strstr(word, name) != nullptr || std::strstr(name, word) != nullptr)) {
                    candidates.push_back(static_cast<int16_t>(i));
                }
            }
            words += length;
            if (*words == ',') {
                ++words;
            }
        }
        if (candidates.empty()) {
            continue;
        }
        int16_t chosen = candidates.front();
        if (candidates.size() > 1) {
            size_t best = 0;
            for (int16_t c : candidates) {
                const size_t occurrences = static_cast<size_t>(std::count(candidates.begin(), candidates.end(), c));
                if (occurrences > best) {  // the earlier one wins a tie
                    best = occurrences;
                    chosen = c;
                }
            }
        }
        if (!m_offered[chosen]) {
            m_offered[chosen] = 1;
            ++m_offeredCount;
        }
    }
    return 0;
}

bool CFreewayExitList::MatchesRoute(const FreewaySegmentInfo& segment, int* routeIndex)
{
    if (m_route == nullptr || m_route->empty()) {
        return true;
    }
    std::vector<CRoadSegment> joined;
    for (size_t i = *routeIndex < 0 ? 0 : static_cast<size_t>(*routeIndex); i < m_route->size(); ++i) {
        FreewaySegmentInfo info;
        if (m_roads->ReadSegment((*m_route)[i], &info) != 0) {
            continue;
        }
        joined.clear();
        m_roads->Linked((*m_route)[i], info.nodeLink, joined);
        for (const CRoadSegment& other : joined) {
            FreewaySegmentInfo otherInfo;
            if (m_roads->ReadSegment(other, &otherInfo) == 0 && SameSegment(otherInfo, segment)) {
                *routeIndex = static_cast<int>(i);
                return true;
            }
        }
    }
    return false;
}

int32_t CFreewayExitList::CollectExit(const CRoadSegment& segment)
{
    std::vector<CRoadSegment> joined;
    m_roads->JoinedAtEnd(segment, joined);
    for (const CRoadSegment& ramp : joined) {
        FreewaySegmentInfo info;
        const uint32_t rc = m_roads->ReadSegment(ramp, &info);
        if (rc != 0) {
            return static_cast<int32_t>(rc);
        }
        if (!info.IsExitRamp()) {
            continue;
        }
        std::vector<std::vector<char>> names;
        m_roads->TurnNames(ramp, names);
        if (!names.empty() && m_exitCount < kMaxExits) {
            ExitRecord& record = m_exits[m_exitCount];
            record.exit = Exit{};
            size_t length = 0;
            for (size_t i = 0; i < names.size() && i < 10; ++i) {
                const std::vector<char>& name = names[i];
                if (i > 0 && length < kNameBytes - 1) {
                    record.exit.name[length++] = ';';
                }
                for (size_t c = 0; c < name.size() && name[c] != '\0' && length < kNameBytes - 1; ++c) {
                    record.exit.name[length++] = name[c];
                }
            }
            record.exit.name[length] = '\0';
            m_roads->ToDegrees(info.startX, info.startY, &record.exit.ramp);
            m_roads->ToDegrees(info.endX, info.endY, &record.exit.far);
            record.exit.index = m_exitCount;
            record.lists.clear();
            ++m_exitCount;
        }
        break;  // only the first ramp
    }
    return 0;
}

float CFreewayExitList::PlanarMetres(const FreewaySegmentInfo& a, const FreewaySegmentInfo& b)
{
    MapPoint pa{0.0, 0.0};
    MapPoint pb{0.0, 0.0};
    m_roads->ToDegrees(a.endX, a.endY, &pa);
    m_roads->ToDegrees(b.endX, b.endY, &pb);
    const auto latA = static_cast<int32_t>(pa.y * 100000.0);
    const auto lonA = static_cast<int32_t>(pa.x * 100000.0);
    const auto latB = static_cast<int32_t>(pb.y * 100000.0);
    const auto lonB = static_cast<int32_t>(pb.x * 100000.0);
    const double dLat = static_cast<double>(latA - latB) * 1.1112;
    const double dLon = static_cast<double>(lonA - lonB) * 1.1112 * std::cos(latA / 100000.0 * M_PI / 180.0);
    return static_cast<float>(std::sqrt(dLat * dLat + dLon * dLon));
}

int32_t CFreewayExitList::Start(const CRoadSegment& current)
{
    for (ExitRecord& record : m_exits) {
        record.lists.clear();
    }
    if (m_roads == nullptr) {
        return kFailed;
    }
    CRoadSegment s = current;
    FreewaySegmentInfo info;
    uint32_t rc = m_roads->ReadSegment(s, &info);
    if (rc != 0) {
        return static_cast<int32_t>(rc);
    }
    if (info.directionCode == CRoadSegment::kOneWayBToA) {
        s.Reverse();
    } else if (info.directionCode == CRoadSegment::kBothWays || info.directionCode == CRoadSegment::kClosed) {
        return kFailed;
    }
    rc = m_roads->ReadSegment(s, &info);
    if (rc != 0) {
        return static_cast<int32_t>(rc);
    }
    if (!info.IsFreeway()) {
        m_exitStep = -1;
        return kNotFreeway;
    }
    if (m_offeredCount == 0) {
        const int32_t built = BuildCategories();
        if (built != 0) {
            return built;
        }
    }
    int routeIndex = -1;
    if (!MatchesRoute(info, &routeIndex)) {
        return kOffRoute;
    }
    m_exitCount = 0;
    m_selectedExit = -1;
    m_selectedList = -1;
    int32_t collected = CollectExit(s);
    std::vector<CRoadSegment> visited{s};
    FreewaySegmentInfo reference = info;
    int idleRounds = 0;
    std::vector<CRoadSegment> joined;
    while (collected == 0) {
        if (m_exitCount >= kMaxExits || idleRounds > kMaxIdleRounds) {
            break;
        }
        joined.clear();
        m_roads->JoinedAtEnd(s, joined);
        const CRoadSegment* next = nullptr;
        FreewaySegmentInfo nextInfo;
        for (const CRoadSegment& t : joined) {
            FreewaySegmentInfo tInfo;
            if (m_roads->ReadSegment(t, &tInfo) != 0 || !tInfo.IsFreeway() || !MatchesRoute(tInfo, &routeIndex)) {
                continue;
            }
            const bool seen = std::any_of(visited.begin(), visited.end(), [&t](const CRoadSegment& v) {
                return v.Compare(t) != CRoadSegment::kDifferent;
            });
            if (seen) {
                continue;
            }
            next = &t;
            nextInfo = tInfo;
            break;
        }
        if (next == nullptr) {
            break;
        }
        const int before = m_exitCount;
        if (PlanarMetres(reference, nextInfo) > kExitSpacingMetres) {
            reference = nextInfo;
            collected = CollectExit(*next);
        }
        idleRounds += m_exitCount == before ? 1 : 0;
        s = *next;
        visited.push_back(s);
    }
    m_exitStep = -1;
    return m_exitCount == 0 || collected != 0 ? kOffRoute : 0;
}

int32_t CFreewayExitList::Step(int mode, int count, int16_t* index)
{
    switch (mode) {
    case kStepCurrent:
        return *index >= 0 && *index < count ? 0 : kNoEntry;
    case kStepNext:
        if (*index + 1 >= count) {
            *index = static_cast<int16_t>(count);
            return kNoEntry;
        }
        ++*index;
        return 0;
    case kStepPrevious:
        if (*index - 1 < 0) {
            *index = -1;
            return kNoEntry;
        }
        --*index;
        return 0;
    case kStepFirst:
        if (count == 0) {
            return kNoEntry;
        }
        *index = 0;
        return 0;
    case kStepLast:
        if (count == 0) {
            return kNoEntry;
        }
        *index = static_cast<int16_t>(count - 1);
        return 0;
    default:
        return kNoEntry;
    }
}

int32_t CFreewayExitList::StepExit(int mode, Exit* out)
{
    const int32_t rc = Step(mode, m_exitCount, &m_exitStep);
    if (rc == 0 && out != nullptr) {
        *out = m_exits[m_exitStep].exit;
    }
    return rc;
}

int32_t CFreewayExitList::SelectExit(int index)
{
    m_categoryStep = -1;
    m_selectedList = -1;
    if (m_exitCount == 0 || index < 0 || index >= m_exitCount) {
        m_selectedExit = -1;
        return kNoEntry;
    }
    m_selectedExit = static_cast<int16_t>(index);
    return 0;
}

std::vector<int16_t> CFreewayExitList::OfferedIndexes() const
{
    std::vector<int16_t> offered;
    for (size_t i = 0; i < m_offered.size() && i < m_categories.size(); ++i) {
        if (m_offered[i]) {
            offered.push_back(static_cast<int16_t>(i));
        }
    }
    return offered;
}

int32_t CFreewayExitList::StepCategory(int mode, Category* out)
{
    if (mode == kStepCurrent && m_categories.empty()) {
        return kEmptyTable;
    }
    const std::vector<int16_t> offered = OfferedIndexes();
    const int32_t rc = Step(mode, static_cast<int>(offered.size()), &m_categoryStep);
    if (rc == 0 && out != nullptr) {
        *out = m_categories[offered[m_categoryStep]];
    }
    return rc;
}

int32_t CFreewayExitList::SelectCategory(int16_t category)
{
    if (m_selectedExit < 0 || m_selectedExit >= m_exitCount || category < 0 ||
        static_cast<size_t>(category) >= m_offered.size() || !m_offered[category]) {
        return kNoEntry;
    }
    m_poiStep = -1;
    ExitRecord& record = m_exits[m_selectedExit];
    for (size_t i = 0; i < record.lists.size(); ++i) {
        if (record.lists[i].category == category) {
            m_selectedList = static_cast<int16_t>(i);
            return 0;
        }
    }
    PoiList list;
    list.category = category;
    ++m_searches;
    if (m_places == nullptr ||
        !m_places->SearchNear(record.exit.far, category, kPoisPerSearch, kPoiRadiusKm, list.pois)) {
        list.pois.clear();
    }
    record.lists.push_back(std::move(list));
    m_selectedList = static_cast<int16_t>(record.lists.size() - 1);
    return 0;
}

int CFreewayExitList::GetPOICount() const
{
    if (m_selectedExit < 0 || m_selectedExit >= m_exitCount || m_selectedList < 0) {
        return 0;
    }
    const ExitRecord& record = m_exits[m_selectedExit];
    return static_cast<size_t>(m_selectedList) < record.lists.size()
               ? static_cast<int>(record.lists[m_selectedList].pois.size())
               : 0;
}

int32_t CFreewayExitList::StepPOI(int mode, FreewayExitPOI* out)
{
    const int count = GetPOICount();
    if (count == 0) {
        return kNoEntry;
    }
    const int32_t rc = Step(mode, count, &m_poiStep);
    if (rc == 0 && out != nullptr) {
        *out = m_exits[m_selectedExit].lists[m_selectedList].pois[m_poiStep];
    }
    return rc;
}

// ---- The views over the map data ----

uint32_t CMapDbFreewayRoads::ReadSegment(const CRoadSegment& segment, FreewaySegmentInfo* out)
{
    CSegmentAttributes attributes;
    const uint32_t rc = m_client != nullptr ? m_client->GetSegmentAttributes(segment, &attributes) : kEngFailed;
    if (rc != kEngDone) {
        return rc;
    }
    out->startX = attributes.endAx;
    out->startY = attributes.endAy;
    out->endX = attributes.endBx;
    out->endY = attributes.endBy;
    out->layerId = static_cast<uint16_t>(segment.LayerId());
    out->level = static_cast<uint16_t>(segment.Level());
    out->feature = segment.featureId;
    out->directionCode = segment.DirectionCode();
    // The attribute record has no node-link flag: Linked asks the node record first.
    out->nodeLink = false;
    out->flagA = (segment.endWordA & 0x2000u) != 0;
    out->flagB = (segment.endWordB & 0x8000u) != 0;
    return 0;
}

namespace {

void AppendList(ISegmentList* list, std::vector<CRoadSegment>& out)
{
    for (uint32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
        out.push_back(*list->GetAtConst(i));
    }
}

}  // namespace

void CMapDbFreewayRoads::JoinedAtEnd(const CRoadSegment& segment, std::vector<CRoadSegment>& out)
{
    ISegmentList* list = nullptr;
    if (m_client == nullptr || CreateSegmentList(&list) == nullptr || list == nullptr) {
        return;
    }
    uint16_t started = 0;
    if (m_client->EnumConnectedSegments(segment, 0, &list, started) == kEngDone) {
        AppendList(list, out);
    }
    ISegmentList::Delete(&list);
}

void CMapDbFreewayRoads::Linked(const CRoadSegment& segment, bool /*nodeLink*/, std::vector<CRoadSegment>& out)
{
    ISegmentList* list = nullptr;
    if (m_client == nullptr || CreateSegmentList(&list) == nullptr || list == nullptr) {
        return;
    }
    if (m_client->GetLinkedSegments(segment, 0, &list) == 0 || list->GetCount() == 0) {
        list->Clear();
        m_client->MapSegmentToLevel(segment, 0, &list);
    }
    AppendList(list, out);
    ISegmentList::Delete(&list);
}

void CMapDbFreewayRoads::TurnNames(const CRoadSegment& segment, std::vector<std::vector<char>>& out)
{
    CRoadNameList names;
    if (m_client == nullptr || m_client->GetSegmentTurnInfo(segment, names, CMapDbClient::kAllNames, 1) != kEngDone) {
        return;
    }
    for (uint16_t i = 0; i < names.count && i < CRoadNameList::kCapacity; ++i) {
        const char* name = names.names[i];
        const size_t length = strnlen(name, sizeof names.names[i]);
        out.emplace_back(name, name + std::min<size_t>(length, kNameBytes - 1));
        out.back().push_back('\0');
    }
}

bool CMapDbFreewayRoads::ToDegrees(int32_t x, int32_t y, MapPoint* out)
{
    GeoPoint geo{0.0, 0.0};
    if (m_client == nullptr || m_client->MapPointToGeo(GeoMapPoint{x, y}, geo) != kEngDone) {
        return false;
    }
    *out = MapPoint{geo.x, -geo.y};
    return true;
}

int CSearcherSetExitPlaces::CategoryCount() { return m_set != nullptr ? m_set->CategoryCount(-1) : 0; }

bool CSearcherSetExitPlaces::CategoryName(int16_t category, char* out, size_t size)
{
    return m_set != nullptr && m_set->CategoryName(category, -1, out, size) == kPlaceOk;
}

uint16_t CSearcherSetExitPlaces::DisplayCode(int16_t category)
{
    return m_set != nullptr ? m_set->DisplayCode(category, -1) : 0;
}

bool CSearcherSetExitPlaces::SearchNear(const MapPoint& centre, int16_t category, int wanted, double radiusKm,
                                        std::vector<FreewayExitPOI>& out)
{
    if (m_set == nullptr) {
        return false;
    }
    // The engines keep latitudes negated.
    const MapPoint engineCentre{centre.x, -centre.y};
    if (m_set->SearchNear(engineCentre, category, -1, -1, wanted, radiusKm, 0, nullptr, nullptr, 0.0f) != kPlaceOk) {
        return false;
    }
    int how = CFreewayExitList::kStepFirst;
    for (int n = 0; n < wanted; ++n) {
        CPlaceSearcher* searcher = nullptr;
        PlaceReference reference;
        int16_t mapIndex = -1;
        COutputPlace* place = nullptr;
        if (m_set->Step(how, &searcher, &reference, &mapIndex) != kPlaceOk || searcher == nullptr ||
            searcher->LoadReference(reference, &place) != kPlaceOk || place == nullptr) {
            break;
        }
        how = CFreewayExitList::kStepNext;
        FreewayExitPOI poi;
        CPlaceSearchEngine* engine = searcher->Engine();
        IPlaceFeature* feature = engine != nullptr && engine->Map() != nullptr ? engine->Map()->CurrentFeature() : nullptr;
        const char* name = feature != nullptr && feature->Name() != nullptr
                               ? feature->Name()
                               : (engine != nullptr ? engine->OutputRecord().name : nullptr);
        CopyName(poi.name, name);
        MapPoint location{0.0, 0.0};
        if (place->GetLocation(&location, -1) == kPlaceOk) {
            poi.position = MapPoint{location.x, -location.y};
        }
        if (auto* address = dynamic_cast<IPlaceAddress*>(place)) {
            poi.category = static_cast<uint16_t>(address->GetCategoryIndex());
            poi.subcategory = static_cast<uint16_t>(address->GetSubcategoryIndex());
        }
        poi.record = reference.recordNumber;
        std::copy(reference.position, reference.position + 3, poi.feature);
        out.push_back(poi);
    }
    return true;
}

const bvCDbStringComparator* CSearcherSetExitPlaces::TextCodec()
{
    CPlaceSearcher* first = m_set != nullptr ? m_set->At(0) : nullptr;
    CPlaceSearchEngine* engine = first != nullptr ? first->Engine() : nullptr;
    return engine != nullptr ? engine->Comparator() : nullptr;
}
