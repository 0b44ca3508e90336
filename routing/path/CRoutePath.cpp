#include "CRoutePath.h"

#include "CRoadNetwork.h"
#include "CRoutingConfig.h"
#include "CSegmentList.h"
#include "EngHooks.h"
#include "GeoManhattan.h"
#include "IEngLock.h"
#include "ISegmentGeometry.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <limits>
#include <new>
#include <thread>

namespace {

EndpointRecord EmptyRecord()
{
    EndpointRecord r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.candidate = cvnRCEndpointCandidate::Empty();
    return r;
}

}  // namespace

CRoutePath::CRoutePath()
    : m_start(EmptyRecord()), m_destination(EmptyRecord()), m_names(new (std::nothrow) RoadNameCache),
      m_lock(EngCreateLock())
{
}

CRoutePath::CRoutePath(const CRoutePath& other) : CRoutePath()
{
    *this = other;
}

CRoutePath& CRoutePath::operator=(const CRoutePath& other)
{
    if (&other == this) {
        return *this;
    }
    Clear();
    try {
        m_segments.reserve(other.m_segments.size());
        m_segments = other.m_segments;
        m_hasList = other.m_hasList;
    } catch (const std::bad_alloc&) {
        m_segments.clear();
        m_hasList = false;
    }
    m_start = other.m_start;
    m_destination = other.m_destination;
    SetDepartureTime(other.m_departure.get());
    // Target first, then the source: the order every two-path operation keeps.
    Guard mine(*this);
    Guard theirs(const_cast<CRoutePath&>(other));
    if (other.m_timeCodes != nullptr) {
        m_timeCodes.reset(new (std::nothrow) SegmentTimeCodeCache);
        if (m_timeCodes != nullptr) {
            m_timeCodes->Assign(*other.m_timeCodes);
        }
    }
    return *this;
}

CRoutePath::~CRoutePath()
{
    Clear();
}

void CRoutePath::Enter()
{
    if (m_lock != nullptr) {
        m_lock->Enter();
    } else {
        m_fallbackLock.lock();
    }
}

void CRoutePath::Leave()
{
    if (m_lock != nullptr) {
        m_lock->Leave();
    } else {
        m_fallbackLock.unlock();
    }
}

bool CRoutePath::TryLockForTest()
{
    // The engine lock is re-entrant: another thread tells whether it is free.
    bool taken = false;
    std::thread probe([&] {
        Enter();
        taken = true;
        Leave();
    });
    probe.join();
    return taken;
}

void CRoutePath::Clear()
{
    m_segments.clear();
    m_segments.shrink_to_fit();
    m_hasList = false;
    m_markers.clear();
    m_departure.reset();
    if (m_names != nullptr) {
        m_names->Clear();
    }
    DropTimeCodes();
}

void CRoutePath::DropTimeCodes()
{
    Guard guard(*this);
    m_timeCodes.reset();
}

int CRoutePath::Allocate(uint32_t n)
{
    m_segments.clear();
    m_hasList = false;
    try {
        std::vector<CRoadSegment> segments;
        segments.reserve(static_cast<size_t>(n) + 2);
        segments.resize(n);
        m_segments = std::move(segments);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_hasList = true;
    return 1;
}

void CRoutePath::SetDepartureTime(const CDateTime* time)
{
    m_departure.reset();
    if (time != nullptr) {
        m_departure.reset(new (std::nothrow) CDateTime(*time));
    }
}

const CRoadSegment* CRoutePath::GetSegmentChecked(uint32_t i) const
{
    return m_hasList && i < m_segments.size() ? &m_segments[i] : nullptr;
}

int CRoutePath::AddMarker(const ViaMarker& marker)
{
    size_t at = 0;
    while (at < m_markers.size() &&
           (m_markers[at].segmentIndex < marker.segmentIndex ||
            (m_markers[at].segmentIndex == marker.segmentIndex && m_markers[at].fraction <= marker.fraction))) {
        ++at;
    }
    try {
        if (m_markers.size() == m_markers.capacity()) {
            m_markers.reserve(m_markers.size() + kMarkerGrowth);
        }
        m_markers.insert(m_markers.begin() + static_cast<std::ptrdiff_t>(at), marker);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int32_t CRoutePath::FirstMarkerSegment() const
{
    return m_markers.empty() ? -1 : static_cast<int32_t>(m_markers[0].segmentIndex);
}

int32_t CRoutePath::NextMarkerSegment(uint32_t k, int32_t& next) const
{
    if (k != 0xFFFF && k + 1 < m_markers.size()) {
        next = static_cast<int32_t>(k + 1);
        return static_cast<int32_t>(m_markers[k + 1].segmentIndex);
    }
    next = -1;
    return -1;
}

bool CRoutePath::GetStartMapPoint(GeoMapPoint& out) const
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return false;
    }
    config->GeoToMapPoint(GeoPoint{m_start.requestedX, m_start.requestedY}, out);
    return true;
}

const GeoMapPoint* CRoutePath::GetSegmentShape(IRoutePathMap& map, const CRoadSegment& segment, uint32_t& count,
                                               bool& reversed)
{
    ISegmentGeometry* geometry = map.GetSegmentGeometry();
    if (geometry == nullptr) {
        return nullptr;
    }
    reversed = IsReversed(segment);
    return geometry->GetEnds(segment, count);
}

const GeoMapPoint* CRoutePath::GetSegmentShape(IRoutePathMap& map, uint32_t i, uint32_t& count,
                                               bool& reversed) const
{
    const CRoadSegment* s = GetSegmentChecked(i);
    return s != nullptr ? GetSegmentShape(map, *s, count, reversed) : nullptr;
}

int CRoutePath::GetSegmentName(IRoutePathMap& map, uint32_t i, char* buffer, uint16_t length, int kind)
{
    if (buffer == nullptr || length == 0) {
        return 0;
    }
    buffer[0] = '\0';
    const CRoadSegment* s = GetSegmentChecked(i);
    IRoadNameSource* source = map.GetNameSource();
    if (s == nullptr || source == nullptr || m_names == nullptr) {
        return 0;
    }
    // The cache's order of texts: 0 primary, 1 the third, other the short (secondary) name.
    Guard guard(*this);
    const char* text = m_names->GetName(*source, *s, kind == 0 ? 0 : kind == 1 ? 1 : 2);
    if (text == nullptr) {
        return 0;
    }
    const size_t n = std::min<size_t>(length - 1u, std::strlen(text));
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return 1;
}

int CRoutePath::IsSameRoadName(IRoutePathMap& map, uint32_t i, uint32_t j)
{
    const CRoadSegment* a = GetSegmentChecked(i);
    const CRoadSegment* b = GetSegmentChecked(j);
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    if (a->SameId(*b)) {
        return 1;
    }
    if (a->LayerId() != b->LayerId()) {
        return 0;
    }
    IRoadNameSource* source = map.GetNameSource();
    if (source == nullptr || m_names == nullptr) {
        return 0;
    }
    Guard guard(*this);
    uint32_t idA = 0;
    uint32_t idB = 0;
    if (m_names->GetNameId(*source, *a, idA) != 1 || m_names->GetNameId(*source, *b, idB) != 1) {
        return 0;
    }
    if (idA == idB) {
        if (idA != RoadNameCache::kNoName) {
            return 1;
        }
        // Unnamed pieces of one road are marked in their second end-node word.
        return (a->endWordB & 0x8000u) != 0 && (b->endWordB & 0x8000u) != 0 ? 1 : 0;
    }
    if (idA == RoadNameCache::kNoName || idB == RoadNameCache::kNoName) {
        return 0;
    }
    char first[RoadNameCache::kTextBytes];
    const char* textA = m_names->GetName(*source, *a, 0);
    if (textA == nullptr) {
        return 0;
    }
    std::strncpy(first, textA, sizeof first - 1);
    first[sizeof first - 1] = '\0';
    const char* textB = m_names->GetName(*source, *b, 0);
    return textB != nullptr && std::strcmp(first, textB) == 0 ? 1 : 0;
}

double CRoutePath::GetUsedFraction(uint32_t i) const
{
    const double fs = m_start.candidate.fraction;
    const double fd = m_destination.candidate.fraction;
    const size_t n = m_segments.size();
    if (fs == -1.0 || fd == -1.0 || i >= n || (i != 0 && i + 1 != n)) {
        return 1.0;
    }
    if (n == 1) {
        return std::fabs(fs - fd);
    }
    if (i == 0) {
        return IsReversed(m_segments[0]) ? std::fabs(fs) : std::fabs(1.0 - fs);
    }
    return IsReversed(m_segments[i]) ? std::fabs(1.0 - fd) : std::fabs(fd);
}

int CRoutePath::GetSegmentLengthAndTime(IRoutePathMap& map, uint32_t i, float& length, float& time,
                                        bool scaled) const
{
    const CRoadSegment* s = GetSegmentChecked(i);
    CRoadNetwork* network = map.GetRoadNetwork();
    if (s == nullptr || network == nullptr || network->GetSegmentLengthAndTime(*s, length, time) != 1) {
        return 0;
    }
    if (scaled) {
        const auto f = static_cast<float>(GetUsedFraction(i));
        length *= f;
        time *= f;
    }
    return 1;
}

int32_t CRoutePath::FindNearestSegment(IRoutePathMap& map, GeoMapPoint point, GeoMapPoint& projected) const
{
    CRoadNetwork* network = map.GetRoadNetwork();
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (!m_hasList || m_segments.empty() || network == nullptr || config == nullptr) {
        return -1;
    }
    int32_t best = -1;
    uint32_t bestDistance = 0;
    for (uint32_t i = 0; i < m_segments.size(); ++i) {
        GeoMapPoint foot{0, 0};
        uint32_t edge = 0;
        if (network->ProjectOnSegment(m_segments[i], point, foot, edge) != 1) {
            return -1;
        }
        const uint32_t d = config->MapDistance(point, foot, nullptr);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
            projected = foot;
        }
    }
    return best;
}

int32_t CRoutePath::FindNearestSegment(IRoutePathMap& map, GeoPoint point, GeoPoint& projected) const
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return -1;
    }
    GeoMapPoint p{0, 0};
    config->GeoToMapPoint(point, p);
    GeoMapPoint foot{0, 0};
    const int32_t i = FindNearestSegment(map, p, foot);
    if (i >= 0) {
        config->MapToGeoPoint(foot, projected);
    }
    return i;
}

int CRoutePath::GetSegmentTimeCode(IRoutePathMap& map, uint32_t i, uint8_t& code)
{
    if (m_departure == nullptr || !m_hasList || i >= m_segments.size()) {
        return 0;
    }
    Guard guard(*this);
    if (m_timeCodes == nullptr) {
        m_timeCodes.reset(new (std::nothrow) SegmentTimeCodeCache);
        if (m_timeCodes == nullptr) {
            return 0;
        }
    }
    if (m_timeCodes->Get(i, code) == 1) {
        return 1;
    }
    CRoadNetwork* network = map.GetRoadNetwork();
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    GeoMapPoint start{0, 0};
    if (network == nullptr || config == nullptr || !GetStartMapPoint(start)) {
        return 0;
    }
    const CRoadSegment& s = m_segments[i];
    const GeoMapPoint first{CRoadSegment::Coordinate(s.endAx), CRoadSegment::Coordinate(s.endAy)};
    const uint32_t length = GeoManhattanDistance(CManhattanTable::FromRoutingConfig(), start, first);
    if (length == 0xFFFFFFFFu) {
        // No distance table: the time of passage cannot be estimated.
        return 0;
    }
    const double seconds = config->LengthToDistance(length);
    CDateTime passage = *m_departure;
    passage.AddSeconds(seconds >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(seconds));
    uint16_t value = 0;
    if (network->GetSegmentTimeInfo(s, passage, value) != 1) {
        return 0;
    }
    code = static_cast<uint8_t>(value);
    m_timeCodes->Set(static_cast<uint32_t>(m_segments.size()), i, code);
    return 1;
}

int CRoutePath::IsConsistent() const
{
    for (size_t i = 0; i + 1 < m_segments.size(); ++i) {
        const CRoadSegment& a = m_segments[i];
        const CRoadSegment& b = m_segments[i + 1];
        if (CRoadSegment::Coordinate(a.endBx) != CRoadSegment::Coordinate(b.endAx) ||
            CRoadSegment::Coordinate(a.endBy) != CRoadSegment::Coordinate(b.endAy)) {
            return 0;
        }
    }
    if (m_segments.empty()) {
        return 1;
    }
    return m_segments.front().Compare(m_start.candidate.segment) == CRoadSegment::kSameDirection &&
                   m_segments.back().Compare(m_destination.candidate.segment) == CRoadSegment::kReversed
               ? 1
               : 0;
}

std::unique_ptr<CMediaEntryHandle> CRoutePath::GetJunctionImage(IRoutePathMap& map, uint32_t i, JunctionImageInfo& info) const
{
    if (!m_hasList || i + 1 >= m_segments.size()) {
        return nullptr;
    }
    uint16_t values[2] = {0, 0};
    uint32_t length = 0;
    uint32_t image = 0;
    if (map.GetLinks(&m_segments[i], static_cast<uint32_t>(m_segments.size() - i), values, length, image) != 1) {
        return nullptr;
    }
    const int32_t row = map.GetImageRowId(m_segments[i]);
    if (row == -1) {
        return nullptr;
    }
    info.values[0] = values[0];
    info.values[1] = values[1];
    info.length = length;
    char key[24];
    std::snprintf(key, sizeof key, "%u:%u", static_cast<uint32_t>(row), image);
    return map.FindImage(m_segments[i], key);
}

int CRoutePath::FindTimeRule(IRoutePathMap& map, uint32_t ruleId, TimeRuleGroup* group, uint32_t* start) const
{
    if (!map.TimeRulesEnabled() || !m_hasList) {
        return 0;
    }
    if (group != nullptr) {
        group->ruleId = ruleId;
        group->segments.clear();
        group->value = 0;
    }
    std::vector<TimeRuleRef> refs;
    bool found = false;
    try {
        for (uint32_t i = start != nullptr ? *start : 0; i < m_segments.size(); ++i) {
            refs.clear();
            if (map.GetTimeRuleRefs(m_segments[i], refs) != 1) {
                continue;
            }
            bool here = false;
            for (const TimeRuleRef& r : refs) {
                if (r.ruleId != ruleId) {
                    continue;
                }
                here = true;
                if (group != nullptr) {
                    group->value = r.value;
                }
            }
            if (!here) {
                continue;
            }
            found = true;
            if (group == nullptr) {
                if (start != nullptr) {
                    *start = i;
                }
                return 1;
            }
            group->segments.push_back(i);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return found ? 1 : 0;
}

int CRoutePath::CollectTimeRules(IRoutePathMap& map, TimeRuleGroupList& groups, const uint32_t* start) const
{
    groups.clear();
    if (!map.TimeRulesEnabled() || !m_hasList) {
        return 0;
    }
    std::vector<TimeRuleRef> refs;
    try {
        for (uint32_t i = start != nullptr ? *start : 0; i < m_segments.size(); ++i) {
            refs.clear();
            if (map.GetTimeRuleRefs(m_segments[i], refs) != 1) {
                continue;
            }
            for (const TimeRuleRef& r : refs) {
                auto g = std::find_if(groups.begin(), groups.end(),
                                      [&](const TimeRuleGroup& x) { return x.ruleId == r.ruleId; });
                if (g == groups.end()) {
                    groups.push_back(TimeRuleGroup{r.ruleId, {}, r.value});
                    g = groups.end() - 1;
                }
                // A segment referencing one rule twice is listed once.
                if (g->segments.empty() || g->segments.back() != i) {
                    g->segments.push_back(i);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        groups.clear();
        return 0;
    }
    return groups.empty() ? 0 : 1;
}

int CRoutePath::EnumerateJunction(IRoutePathMap& map, uint32_t i, int direction, IJunctionVisitor& visitor) const
{
    const uint32_t levels = LevelCount();
    if (!m_hasList || i + 1 >= m_segments.size() || levels == 0) {
        return 0;
    }
    visitor.Begin();
    const CRoadSegment& from = m_segments[i];
    const CRoadSegment& to = m_segments[i + 1];
    const uint32_t queryDirection = direction == 0 ? 2 : 0;
    const auto run = [&](uint32_t level) {
        CSegmentList list;
        if (map.ListConnections(from, level, queryDirection, list) != 1) {
            return false;
        }
        for (uint32_t k = 0; k < list.GetCount(); ++k) {
            if (visitor.Visit(*list.GetAtConst(k)) == 0) {
                return false;
            }
        }
        return true;
    };
    const bool fromSecondary = OnSecondaryLayer(from);
    const bool toSecondary = OnSecondaryLayer(to);
    const uint32_t base = levels - 1;
    if (!fromSecondary && !toSecondary) {
        return run(base) ? 1 : 0;
    }
    if (!fromSecondary && toSecondary && to.Source() == CRoadSegment::kSourceChainPiece &&
        (to.attributes & CRoadSegment::kEndBNoSign) == 0) {
        // A chain piece that may not be entered from here leaves no junction to list.
        if (to.DirectionCode() == CRoadSegment::kOneWayBToA || to.DirectionCode() == CRoadSegment::kClosed) {
            return 0;
        }
        return run(base) && visitor.Visit(to) != 0 ? 1 : 0;
    }
    if (fromSecondary && toSecondary) {
        return run(0) ? 1 : 0;
    }
    return run(base) && run(0) ? 1 : 0;
}

const void* CRoutePath::GetSegmentCodePage(IRoutePathMap& map, uint32_t i) const
{
    const CRoadSegment* s = GetSegmentChecked(i);
    return s != nullptr ? map.GetCodePage(*s) : nullptr;
}

int CRoutePath::GetTimeRuleExtraCost(IRoutePathMap& map, const CRoadSegment& segment, uint32_t ruleId, float& extra)
{
    extra = 0.0f;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const IEventCostScale* scale = map.GetCostScale();
    CRoutingValue value;
    uint32_t cost = 0;
    if (config == nullptr || scale == nullptr || map.GetTimeRuleValue(ruleId, value) != 1 ||
        map.GetSegmentCost(segment, cost) != 1) {
        return 0;
    }
    uint32_t changed = cost;
    if (value.Get(cost, static_cast<uint8_t>(segment.SpeedCategory()), &changed, *scale) != 1) {
        return 0;
    }
    if (changed == kEventCostImpassable) {
        extra = std::numeric_limits<float>::max();
    } else if (changed > cost) {
        extra = static_cast<float>(config->LengthToDistance(changed - cost));
    }
    return 1;
}
