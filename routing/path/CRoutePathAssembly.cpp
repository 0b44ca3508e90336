// Joining legs, taking legs out and setting a path from a list: the operations of CRoutePath
// that move segments, and the via markers with them.
#include "CRoutePath.h"

#include "CRoutingConfig.h"
#include "GeoManhattan.h"
#include "CSegmentList.h"
#include "ISegmentList.h"

#include <algorithm>
#include <iterator>
#include <cstring>
#include <new>

int CRoutePath::InsertSegments(uint32_t at, const CRoadSegment* first, uint32_t count)
{
    try {
        if (m_segments.size() + count > m_segments.capacity()) {
            // Geometric growth, never less than the step.
            const size_t need = m_segments.size() + count;
            m_segments.reserve(std::max(need + kSegmentGrowth, m_segments.capacity() * 2));
        }
        m_segments.insert(m_segments.begin() + at, first, first + count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int CRoutePath::SetFromList(const EndpointRecord& start, const EndpointRecord& destination,
                            const ISegmentList& list, const std::vector<ViaMarker>* markers)
{
    const uint32_t n = list.GetCount();
    if (Allocate(n) != 1) {
        Clear();
        return 0;
    }
    for (uint32_t i = 0; i < n; ++i) {
        m_segments[i] = *list.GetAtConst(i);
    }
    m_start = start;
    m_destination = destination;
    m_markers.clear();
    if (markers != nullptr) {
        try {
            m_markers = *markers;
        } catch (const std::bad_alloc&) {
            Clear();
            return 0;
        }
    }
    if (IsConsistent() != 1) {
        Clear();
        return 0;
    }
    return 1;
}

int CRoutePath::Append(const CRoutePath& other, uint32_t k)
{
    DropTimeCodes();
    if (&other == this || !m_hasList || !other.m_hasList || k >= other.m_segments.size() || m_segments.empty()) {
        return 0;
    }
    const int joint = m_segments.back().Compare(other.m_segments[k]);
    if (joint == CRoadSegment::kDifferent) {
        return 0;
    }
    const bool same = joint == CRoadSegment::kSameDirection;
    const auto b = static_cast<uint32_t>(m_segments.size());
    const uint32_t from = same ? k + 1 : k;
    if (InsertSegments(b, other.m_segments.data() + from, static_cast<uint32_t>(other.m_segments.size()) - from) !=
        1) {
        return 0;
    }
    m_destination = other.m_destination;
    for (const ViaMarker& m : other.m_markers) {
        if (m.segmentIndex > k || (m.segmentIndex == k && !same)) {
            ViaMarker moved = m;
            moved.segmentIndex = b + m.segmentIndex - from;
            if (AddMarker(moved) != 1) {
                return 0;
            }
        }
    }
    return 1;
}

int CRoutePath::Prepend(const CRoutePath& other)
{
    DropTimeCodes();
    if (&other == this || !other.m_hasList) {
        return 0;
    }
    if (!m_hasList && Allocate(0) != 1) {
        return 0;
    }
    const auto n = static_cast<uint32_t>(other.m_segments.size());
    if (InsertSegments(0, other.m_segments.data(), n) != 1) {
        return 0;
    }
    m_start = other.m_start;
    SetDepartureTime(other.m_departure.get());
    try {
        for (ViaMarker& m : m_markers) {
            m.segmentIndex += n;
        }
        m_markers.insert(m_markers.begin(), other.m_markers.begin(), other.m_markers.end());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int CRoutePath::MakeEndpointFromMarker(const ViaMarker& marker, EndpointRecord& record) const
{
    const CRoadSegment* s = GetSegmentChecked(marker.segmentIndex);
    if (s == nullptr) {
        record.valid = 0;
        return 0;
    }
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment = *s;
    // Bytes 32-63 of the candidate are the marker's copy.
    std::memcpy(reinterpret_cast<uint8_t*>(&c) + 32, &marker.x, 32);
    c.associated = CRoadSegment::Empty();
    c.word = 0;
    c.startDistance = 0;
    c.level = 255;
    RouteEndpoint endpoint;
    endpoint.SetPosition(marker.requestedX, marker.requestedY);
    if (endpoint.AddCandidate(c) != 1) {
        record.valid = 0;
        return 0;
    }
    return endpoint.MakeRecord(record, 0);
}

int CRoutePath::ExtractLeg(CRoutePath& out, uint32_t a, uint32_t b) const
{
    const auto m = static_cast<uint32_t>(m_markers.size());
    if (&out == this || !m_hasList || m_segments.empty() || a >= b || a > m || b > m + 1) {
        return 0;
    }
    EndpointRecord start = m_start;
    EndpointRecord end = m_destination;
    uint32_t s = 0;
    auto e = static_cast<uint32_t>(m_segments.size() - 1);
    if (a > 0) {
        s = m_markers[a - 1].segmentIndex;
        if (MakeEndpointFromMarker(m_markers[a - 1], start) != 1) {
            return 0;
        }
    }
    if (b <= m) {
        e = m_markers[b - 1].segmentIndex;
        if (MakeEndpointFromMarker(m_markers[b - 1], end) != 1) {
            return 0;
        }
    }
    if (e < s || e >= m_segments.size()) {
        return 0;
    }
    out.Clear();
    if (out.Allocate(0) != 1 || out.InsertSegments(0, m_segments.data() + s, e - s + 1) != 1) {
        out.Clear();
        return 0;
    }
    out.m_start = start;
    out.m_destination = end;
    for (uint32_t k = a; k + 1 < b; ++k) {
        ViaMarker moved = m_markers[k];
        moved.segmentIndex -= s;
        if (out.AddMarker(moved) != 1) {
            return 0;
        }
    }
    {
        // This path first, then the out path.
        Guard mine(const_cast<CRoutePath&>(*this));
        Guard theirs(out);
        if (m_timeCodes != nullptr) {
            for (uint32_t i = s; i <= e; ++i) {
                uint8_t code = 0;
                if (m_timeCodes->Get(i, code) != 1) {
                    continue;
                }
                if (out.m_timeCodes == nullptr) {
                    out.m_timeCodes.reset(new (std::nothrow) SegmentTimeCodeCache);
                }
                if (out.m_timeCodes != nullptr) {
                    out.m_timeCodes->Set(e - s + 1, i - s, code);
                }
            }
        }
    }
    if (m_departure != nullptr) {
        CDateTime departure = *m_departure;
        const CRoutingConfig* config = CRoutingConfig::GetCurrent();
        GeoMapPoint origin{0, 0};
        if (config != nullptr && GetStartMapPoint(origin)) {
            const CRoadSegment& first = m_segments[s];
            const GeoMapPoint p{CRoadSegment::Coordinate(first.endAx), CRoadSegment::Coordinate(first.endAy)};
            const uint32_t length = GeoManhattanDistance(CManhattanTable::FromRoutingConfig(), origin, p);
            if (length != 0xFFFFFFFFu) {
                const double seconds = config->LengthToDistance(length);
                departure.AddSeconds(seconds >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(seconds));
            }
        }
        out.SetDepartureTime(&departure);
    }
    return 1;
}

uint32_t CRoutePath::LevelCount()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? config->settings.routingSetCount : 0;
}

bool CRoutePath::OnSecondaryLayer(const CRoadSegment& segment)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr || config->IsNonRoutable(segment.LayerId()) != 0;
}

int CRoutePath::ExpandAllSegments(IRoutePathMap& map)
{
    DropTimeCodes();
    const uint32_t levels = LevelCount();
    if (!m_hasList || m_segments.empty() || levels == 0) {
        return 0;
    }
    const uint32_t base = levels - 1;
    std::vector<CRoadSegment> expanded;
    std::vector<ViaMarker> markers = m_markers;
    try {
        expanded.reserve(m_segments.size() + kSegmentGrowth);
        uint32_t added = 0;
        size_t next = 0;   // markers are in segment order
        for (uint32_t i = 0; i < m_segments.size(); ++i) {
            const CRoadSegment& s = m_segments[i];
            CSegmentList counterparts;
            if (OnSecondaryLayer(s) || s.Level() == base || map.MapToLevel(s, base, counterparts) != 1 ||
                counterparts.GetCount() == 0) {
                expanded.push_back(s);
            } else {
                for (uint32_t c = 0; c < counterparts.GetCount(); ++c) {
                    expanded.push_back(*counterparts.GetAtConst(c));
                }
                added += counterparts.GetCount() - 1;
            }
            for (; next < markers.size() && markers[next].segmentIndex == i; ++next) {
                markers[next].segmentIndex += added;
            }
        }
        if (next != markers.size() || expanded.size() != m_segments.size() + added) {
            return 0;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_segments.swap(expanded);
    m_markers.swap(markers);
    return 1;
}

int CRoutePath::ExpandSegment(IRoutePathMap& map, uint32_t i)
{
    DropTimeCodes();
    const uint32_t levels = LevelCount();
    if (!m_hasList || i >= m_segments.size() || levels == 0) {
        return 0;
    }
    const uint32_t base = levels - 1;
    const CRoadSegment s = m_segments[i];
    if (s.Level() == base) {
        return 1;
    }
    CSegmentList counterparts;
    if (map.MapToLevel(s, base, counterparts) != 1 || counterparts.GetCount() == 0) {
        return 0;
    }
    const uint32_t n = counterparts.GetCount();
    std::vector<CRoadSegment> list;
    try {
        list.reserve(n);
        for (uint32_t c = 0; c < n; ++c) {
            list.push_back(*counterparts.GetAtConst(c));
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // Inserted before the old one goes, so that a failed insertion changes nothing.
    if (InsertSegments(i + 1, list.data(), n) != 1) {
        return 0;
    }
    m_segments.erase(m_segments.begin() + i);
    // A single counterpart leaves every index as it was; with more, a stop on the old segment
    // cannot be placed on one of them.
    int result = 1;
    for (ViaMarker& m : m_markers) {
        if (n > 1 && m.segmentIndex == i) {
            result = 0;
        } else if (m.segmentIndex > i) {
            m.segmentIndex += n - 1;
        }
    }
    return result;
}

bool CRoutePath::Overlap(const CRoadSegment& a, const CRoadSegment& b)
{
    if (!a.SameId(b)) {
        return false;
    }
    const uint32_t loA = std::min(a.PointIndexA(), a.PointIndexB());
    const uint32_t hiA = std::max(a.PointIndexA(), a.PointIndexB());
    const uint32_t loB = std::min(b.PointIndexA(), b.PointIndexB());
    const uint32_t hiB = std::max(b.PointIndexA(), b.PointIndexB());
    return loA < hiB && loB < hiA;
}

bool CRoutePath::Single(int result, const ISegmentList& list, CRoadSegment& out)
{
    if (result != 1 || list.GetCount() != 1) {
        return false;
    }
    out = *list.GetAtConst(0);
    return true;
}

bool CRoutePath::RoutableOf(IRoutePathMap& map, const CRoadSegment& segment, CRoadSegment& out)
{
    if (!OnSecondaryLayer(segment)) {
        out = segment;
        return true;
    }
    CSegmentList links;
    return Single(map.GetLinkedSegments(segment, links), links, out);
}

bool CRoutePath::Counterpart(IRoutePathMap& map, const CRoadSegment& segment, CRoadSegment& out)
{
    if (OnSecondaryLayer(segment)) {
        return RoutableOf(map, segment, out);
    }
    CSegmentList top;
    CRoadSegment coarse;
    if (!Single(map.MapToLevel(segment, 0, top), top, coarse)) {
        return false;
    }
    CSegmentList links;
    return Single(map.VisitLinks(coarse, links), links, out);
}

bool CRoutePath::BaseRun(IRoutePathMap& map, const CRoadSegment& segment, std::vector<CRoadSegment>& run)
{
    run.clear();
    CRoadSegment s;
    if ((segment.attributes & 0x400u) == 0 || !RoutableOf(map, segment, s)) {
        return true;   // an empty run
    }
    CSegmentList list;
    if (map.MapToLevel(s, LevelCount() - 1, list) != 1) {
        return true;
    }
    bool inRun = false;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        const CRoadSegment& c = *list.GetAtConst(i);
        if (!inRun && CRoadSegment::Coordinate(c.endAx) == CRoadSegment::Coordinate(s.endAx) &&
            CRoadSegment::Coordinate(c.endAy) == CRoadSegment::Coordinate(s.endAy)) {
            inRun = true;
        }
        if (inRun) {
            run.push_back(c);
            if (CRoadSegment::Coordinate(c.endBx) == CRoadSegment::Coordinate(s.endBx) &&
                CRoadSegment::Coordinate(c.endBy) == CRoadSegment::Coordinate(s.endBy)) {
                return true;
            }
        }
    }
    // No segment of the list ends where this one ends: no run.
    run.clear();
    return true;
}

bool CRoutePath::JunctionList(IRoutePathMap& map, const CRoadSegment& e, const CRoadSegment& f,
                              std::vector<CRoadSegment>& junction)
{
    junction.clear();
    if (e.Compare(f) == CRoadSegment::kSameDirection) {
        junction.push_back(e);
        return true;
    }
    if ((OnSecondaryLayer(e) || OnSecondaryLayer(f)) && ((e.attributes | f.attributes) & 0x400u) != 0) {
        std::vector<CRoadSegment> runE;
        std::vector<CRoadSegment> runF;
        BaseRun(map, e, runE);
        BaseRun(map, f, runF);
        if (runE.empty() || runF.empty() || !Overlap(runE.front(), runF.front())) {
            return false;
        }
        for (const CRoadSegment& s : runE) {
            junction.push_back(s);
            if (s.Compare(runF.back()) == CRoadSegment::kSameDirection) {
                return true;
            }
        }
        junction.clear();
        return false;
    }
    CRoadSegment re;
    CRoadSegment rf;
    if (!RoutableOf(map, e, re) || !RoutableOf(map, f, rf)) {
        return false;
    }
    if (re.Compare(rf) == CRoadSegment::kSameDirection) {
        junction.push_back(re);
        return true;
    }
    if (re.Level() == rf.Level()) {
        return false;
    }
    // Level 0 holds the fewest, longest segments: the coarser one is listed at the finer level.
    const bool eCoarser = re.Level() < rf.Level();
    const CRoadSegment& coarse = eCoarser ? re : rf;
    const CRoadSegment& fine = eCoarser ? rf : re;
    CSegmentList list;
    if (map.MapToLevel(coarse, fine.Level(), list) != 1) {
        return false;
    }
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        if (list.GetAtConst(i)->Compare(fine) != CRoadSegment::kSameDirection) {
            continue;
        }
        const uint32_t from = eCoarser ? 0 : i;
        const uint32_t to = eCoarser ? i : list.GetCount() - 1;
        for (uint32_t k = from; k <= to; ++k) {
            junction.push_back(*list.GetAtConst(k));
        }
        return true;
    }
    return false;
}

int CRoutePath::JoinBeginning(IRoutePathMap& map, uint32_t last, const CRoutePath& beginning)
{
    const CRoutePath& b = beginning;
    if (&b == this || !m_hasList || !b.m_hasList || m_segments.empty() || b.m_segments.empty() ||
        LevelCount() == 0) {
        return 0;
    }
    const CRoadSegment e = b.m_segments.back();
    const bool eSecondary = OnSecondaryLayer(e);
    CRoadSegment other;
    bool haveOther = false;
    bool triedOther = false;
    const uint32_t end = std::min<uint32_t>(last, static_cast<uint32_t>(m_segments.size() - 1));
    uint32_t p = 0;
    bool found = false;
    for (; p <= end && !found; ++p) {
        const CRoadSegment& f = m_segments[p];
        if (OnSecondaryLayer(f) == eSecondary) {
            found = Overlap(f, e);
        } else {
            if (!triedOther) {
                haveOther = Counterpart(map, e, other);
                triedOther = true;
            }
            found = haveOther && Overlap(f, other);
        }
    }
    if (!found) {
        return 0;
    }
    --p;
    DropTimeCodes();
    SetDepartureTime(b.m_departure.get());
    const CRoadSegment f = m_segments[p];
    std::vector<CRoadSegment> junction;
    std::vector<CRoadSegment> joined;
    std::vector<ViaMarker> markers;
    try {
        if (!JunctionList(map, e, f, junction) || junction.empty()) {
            return 0;
        }
        const auto nA = static_cast<uint32_t>(m_segments.size());
        const auto nB = static_cast<uint32_t>(b.m_segments.size());
        joined.reserve(nB - 1 + junction.size() + (nA - p - 1) + kSegmentGrowth);
        joined.insert(joined.end(), b.m_segments.begin(), b.m_segments.end() - 1);
        joined.insert(joined.end(), junction.begin(), junction.end());
        joined.insert(joined.end(), m_segments.begin() + p + 1, m_segments.end());
        const auto nNew = static_cast<uint32_t>(joined.size());

        // Markers at the joint go onto the junction list by their node index.
        const CRoadSegment& j0 = junction.front();
        const CRoadSegment& jn = junction.back();
        const uint32_t lowest = std::min(j0.PointIndexA(), j0.PointIndexB());
        const uint32_t highest = std::max(jn.PointIndexA(), jn.PointIndexB());
        const auto place = [&](const ViaMarker& m, std::vector<ViaMarker>& out) {
            if (m.nodeIndex < lowest || m.nodeIndex > highest) {
                return true;
            }
            for (uint32_t k = 0; k < junction.size(); ++k) {
                const CRoadSegment& s = junction[k];
                if (m.nodeIndex < std::min(s.PointIndexA(), s.PointIndexB()) ||
                    m.nodeIndex > std::max(s.PointIndexA(), s.PointIndexB())) {
                    continue;
                }
                double fraction = map.GetPointFraction(s, m.x, m.y);
                if (fraction < 0.0 || fraction > 1.0) {
                    // The stop cannot be placed: joining would lose it.
                    return false;
                }
                if (s.PointIndexA() >= s.PointIndexB()) {
                    fraction = 1.0 - fraction;
                }
                ViaMarker placed = m;
                placed.segmentIndex = k + nB - 1;
                placed.fraction = fraction;
                out.push_back(placed);
                return true;
            }
            return true;
        };
        std::vector<ViaMarker> fromA;
        std::vector<ViaMarker> fromB;
        for (const ViaMarker& m : m_markers) {
            if (m.segmentIndex == p && !place(m, fromA)) {
                return 0;
            }
        }
        for (const ViaMarker& m : b.m_markers) {
            if (m.segmentIndex == nB - 1) {
                if (!place(m, fromB)) {
                    return 0;
                }
            } else {
                markers.push_back(m);
            }
        }
        // Merged by index, then fraction; on a tie the route's own marker comes first.
        std::vector<ViaMarker> merged;
        std::merge(fromA.begin(), fromA.end(), fromB.begin(), fromB.end(), std::back_inserter(merged),
                   [](const ViaMarker& x, const ViaMarker& y) {
                       return x.segmentIndex != y.segmentIndex ? x.segmentIndex < y.segmentIndex
                                                               : x.fraction < y.fraction;
                   });
        markers.insert(markers.end(), merged.begin(), merged.end());
        for (const ViaMarker& m : m_markers) {
            if (m.segmentIndex > p) {
                ViaMarker moved = m;
                moved.segmentIndex = m.segmentIndex + nNew - nA;
                markers.push_back(moved);
            }
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_segments.swap(joined);
    m_markers.swap(markers);
    m_start = b.m_start;
    return 1;
}

int CRoutePath::MatchEndpoint(IRoutePathMap& map, const CRoadSegment& end, bool isStart,
                              const RouteEndpoint& endpoint, EndpointRecord& record)
{
    const CRoadSegment s = isStart ? end : end.Reversed();
    const uint32_t lo = std::min(s.PointIndexA(), s.PointIndexB());
    const uint32_t hi = std::max(s.PointIndexA(), s.PointIndexB());
    for (uint32_t k = 0; k < endpoint.GetCandidateCount(); ++k) {
        const cvnRCEndpointCandidate& c = *endpoint.GetCandidate(k);
        const CRoadSegment& second = c.associated;
        if (!s.SameId(second) || c.nodeIndex < lo || c.nodeIndex > hi ||
            (s.PointIndexA() < s.PointIndexB()) != (second.PointIndexA() < second.PointIndexB())) {
            continue;
        }
        uint32_t count = 0;
        bool reversed = false;
        if (GetSegmentShape(map, c.segment, count, reversed) == nullptr) {
            return 0;
        }
        return endpoint.MakeRecord(record, k);
    }
    return 0;
}

int CRoutePath::SetFromSource(IRoutePathMap& map, const RouteEndpoint& start, const RouteEndpoint& destination,
                              ISegmentSource& source, uint32_t n)
{
    if (n == 0 || Allocate(n) != 1) {
        return 0;
    }
    for (uint32_t i = 0; i < n; ++i) {
        SegmentSourceRecord r;
        if (source.Get(i, r) != 1) {
            return 0;
        }
        CRoadSegment s;
        s.featureId.layerWord = static_cast<uint16_t>((r.layer & 0x7Fu) | (r.level & 7u) << 7);
        s.featureId.recordNumber = r.recordNumber;
        s.featureId.elementIndex = r.value;
        s.endWordA = static_cast<uint16_t>(r.nodeA & 0x1FFFu);
        s.endWordB = static_cast<uint16_t>(r.nodeB & 0x1FFFu);
        s.attributes = CRoadSegment::kFilled;
        uint32_t count = 0;
        bool reversed = false;
        const GeoMapPoint* shape = GetSegmentShape(map, s, count, reversed);
        if (shape == nullptr || count == 0) {
            return 0;
        }
        const GeoMapPoint& a = reversed ? shape[count - 1] : shape[0];
        const GeoMapPoint& b = reversed ? shape[0] : shape[count - 1];
        // Stored doubled, the low bit set.
        s.endAx = 2 * a.x + 1;
        s.endAy = 2 * a.y + 1;
        s.endBx = 2 * b.x + 1;
        s.endBy = 2 * b.y + 1;
        m_segments[i] = s;
    }
    EndpointRecord first;
    EndpointRecord last;
    if (MatchEndpoint(map, m_segments.front(), true, start, first) != 1 ||
        MatchEndpoint(map, m_segments.back(), false, destination, last) != 1) {
        return 0;
    }
    m_start = first;
    m_destination = last;
    return 1;
}
