#include "CRoadNetwork.h"

#include "CFeatureAttr.h"
#include "CNodeDecoder.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "CSegmentAttributeReader.h"
#include "GeoMetric.h"

#include <algorithm>
#include <cmath>

namespace {

// Degrees to map units by the configuration's scale record, rounded half away from zero.
bool ToMapUnits(double lon, double lat, GeoMapPoint& out)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || config->coordScale.scale[0] == 0.0 || config->coordScale.scale[1] == 0.0)
        return false;
    const CCoordScale& s = config->coordScale;
    const double x = std::round((lon - s.origin[0]) / s.scale[0]);
    const double y = std::round((lat - s.origin[1]) / s.scale[1]);
    if (!(std::fabs(x) <= 2147483647.0 && std::fabs(y) <= 2147483647.0))
        return false;
    out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

}  // namespace

int CRoadNetwork::GetPointCount(const CRoadSegment& segment, uint32_t& count)
{
    if (!segment.IsFilled()) {
        count = 0;
        return 0;
    }
    const uint32_t a = segment.PointIndexA();
    const uint32_t b = segment.PointIndexB();
    count = (a > b ? a - b : b - a) + 1;
    return 1;
}

int CRoadNetwork::GetShapePoints(const CRoadSegment& segment, GeoMapPoint* points, uint32_t room)
{
    uint32_t count = 0;
    if (!GetPointCount(segment, count) || count < 2 || room < count)
        return 0;
    if (count == 2) {
        points[0] = {CRoadSegment::Coordinate(segment.endAx), CRoadSegment::Coordinate(segment.endAy)};
        points[1] = {CRoadSegment::Coordinate(segment.endBx), CRoadSegment::Coordinate(segment.endBy)};
        return 1;
    }
    uint32_t held = 0;
    const GeoMapPoint* shape = m_geometry.GetEnds(segment, held);
    if (shape == nullptr || held != count)
        return 0;
    const bool reversed = segment.PointIndexA() > segment.PointIndexB();
    for (uint32_t i = 0; i < count; ++i)
        points[i] = shape[reversed ? count - 1 - i : i];
    return 1;
}

int CRoadNetwork::GetSegmentLengthAndTime(const CRoadSegment& segment, float& length, float& time)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    uint32_t count = 0;
    const GeoMapPoint* shape = config == nullptr ? nullptr : m_geometry.GetEnds(segment, count);
    if (shape == nullptr)
        return 0;
    double kilometres = 0.0;
    for (uint32_t i = 1; i < count; ++i) {
        uint32_t metres = 0;
        if (!CRoutingConfig::CosLatDistance(config->cosLat, shape[i - 1].x, shape[i - 1].y, shape[i].x, shape[i].y,
                                            &metres, nullptr))
            return 0;
        kilometres += metres * 0.001;
    }
    length = static_cast<float>(kilometres);
    // A speed of 0 would give an infinite time (NaN for a zero length) to every route sum.
    const uint32_t speed = CRoutingLayers::GetSpeed(segment);
    if (speed == 0) {
        time = -1.0f;
        return 0;
    }
    time = static_cast<float>(kilometres / speed);
    return 1;
}

int CRoadNetwork::AppendCandidate(const CSegmentCandidate& candidate, uint32_t level, CNearSegmentResult& result)
{
    CRoadSegment segment;
    uint32_t featurePoints = 0;
    if (!m_geometry.FindAtEdge(candidate.feature, candidate.edge, level, segment, featurePoints))
        return 0;
    if (segment.DirectionCode() == CRoadSegment::kOneWayBToA)
        segment.Reverse();
    result.Append({segment, candidate.lon, candidate.lat, candidate.edge});
    GeoMapPoint nearest{};
    if (!ToMapUnits(candidate.lon, candidate.lat, nearest))
        return 1;
    const bool atEndB = nearest.x == CRoadSegment::Coordinate(segment.endBx) &&
                        nearest.y == CRoadSegment::Coordinate(segment.endBy);
    if (!atEndB || featurePoints < 2 || candidate.edge + 2u >= featurePoints)
        return 1;
    CRoadSegment next;
    if (!m_geometry.FindAtEdge(candidate.feature, candidate.edge + 1u, level, next, featurePoints))
        return 0;
    // A reversed one-way segment's end B is the edge's first point, which the next edge does not
    // touch: it would come with a point off its shape and a meaningless fraction.
    if (nearest.x != CRoadSegment::Coordinate(next.endAx) || nearest.y != CRoadSegment::Coordinate(next.endAy))
        return 1;
    if (next.DirectionCode() == CRoadSegment::kOneWayBToA)
        next.Reverse();
    result.Append({next, candidate.lon, candidate.lat, static_cast<uint16_t>(candidate.edge + 1u)});
    return 1;
}

int CRoadNetwork::FindNearestSegments(double lon, double lat, double radius, uint32_t level, uint32_t type,
                                      uint32_t /*value*/, CNearSegmentResult& result)
{
    result.count = 0;
    result.distance = 0.0;
    const bool approximated = CRoutingLayers::HasApproximatedNetwork();
    uint32_t searchLevel = level;
    uint32_t approxLevel = level;
    if (approximated) {
        const uint32_t levels = CRoutingLayers::GetLevelCount(CRoutingLayers::GetApproximatedLayer());
        if (levels != 0 && approxLevel > levels - 1)
            approxLevel = levels - 1;
    }
    if (level == kAllLevels) {
        approxLevel = 0;
        const uint32_t levels = CRoutingSummary::Get().levelCount;
        searchLevel = levels == 0 ? 0 : levels - 1;
    }

    CCandidateTable table;
    bool fromApproximated = false;
    switch (type) {
    case kApproximatedOnly:
        if (!approximated || !m_geometry.FindCandidates(lon, lat, radius, approxLevel, true, table))
            return 0;
        fromApproximated = true;
        break;
    case kDetailedOnly:
        if (!m_geometry.FindCandidates(lon, lat, radius, searchLevel, false, table))
            return 0;
        break;
    case kDetailedThenApproximated: {
        const bool found = m_geometry.FindCandidates(lon, lat, radius, searchLevel, false, table) != 0;
        if (approximated) {
            CCandidateTable second;
            if (m_geometry.FindCandidates(lon, lat, radius, approxLevel, true, second) && second.count != 0 &&
                (!found || table.count == 0 || table.best > second.best)) {
                table = second;
                fromApproximated = true;
            } else if (!found) {
                return 0;
            }
        } else if (!found) {
            return 0;
        }
        break;
    }
    default:
        return 0;
    }
    if (table.count == 0)
        return 0;
    result.distance = table.best * 1000.0;
    const uint32_t count = table.count < CCandidateTable::kSlots ? table.count : CCandidateTable::kSlots;
    for (uint32_t i = 0; i < count; ++i) {
        if (!AppendCandidate(table.entries[i], fromApproximated ? approxLevel : searchLevel, result))
            return 0;
    }
    return 1;
}

int CRoadNetwork::CollectSegmentsInBox(const CMapBox& box, uint32_t level, uint32_t type, uint32_t value,
                                       ISegmentList** holder)
{
    uint32_t first = level;
    uint32_t second = level;
    if (level == kAllLevels) {
        const uint32_t levels = CRoutingSummary::Get().levelCount;
        first = levels == 0 ? 0 : levels - 1;
        second = 0;
    }
    auto collect = [&](uint32_t at, int mode) {
        bool cutShort = false;
        if (!m_geometry.CollectInBox(box, at, value, **holder, cutShort, mode))
            return kCollectFailed;
        return cutShort ? kCutShort : kCollected;
    };
    switch (type) {
    case kApproximatedOnly: return collect(second, 1);
    case kDetailedOnly: return collect(first, 0);
    case kDetailedThenApproximated: {
        const int r = collect(first, 0);
        if (r != kCollected)
            return r;
        return collect(second, 1);
    }
    default: return kCollectFailed;
    }
}

uint32_t CRoadNetwork::TopLevel(const CRoadSegment& segment)
{
    const uint32_t levels = CRoutingLayers::GetLevelCount(segment.LayerId());
    return levels == 0 ? 0 : levels - 1;
}

bool CRoadNetwork::HasJunctionWords(const CRoadSegment& segment)
{
    const uint32_t source = segment.Source();
    if (source == CRoadSegment::kSourceNone)
        return false;
    return source == CRoadSegment::kSourceArc || (segment.attributes & CRoadSegment::kEndANoSign) != 0;
}

int CRoadNetwork::EvaluateTurn(const CRoadSegment& s, const CRoadSegment& t, bool reversed,
                               const CJunctionWords* words, const uint8_t* keyOfT, const CDateTime* time)
{
    if (!s.IsFilled() || !t.IsFilled())
        return kTurnUnknown;
    const uint32_t open = reversed ? CRoadSegment::kOneWayBToA : CRoadSegment::kOneWayAToB;
    auto passable = [open](const CRoadSegment& x) {
        return x.DirectionCode() == open || x.DirectionCode() == CRoadSegment::kBothWays;
    };
    const bool bothWays = passable(s) && passable(t);
    const bool skipMask = s.LayerId() != t.LayerId() &&
                          CRoutingLayers::GetLayerKind(s.LayerId()) == CMapRoutingRecord::kDetail &&
                          CRoutingLayers::GetLayerKind(t.LayerId()) == CMapRoutingRecord::kDetail;

    CJunctionWords junction;
    if (words != nullptr) {
        junction = *words;
    } else if (HasJunctionWords(s)) {
        if (m_junctions == nullptr || !m_junctions->GetJunctionWords(s, reversed ? 0 : 1, TopLevel(s), junction))
            return kTurnUnknown;
    }
    uint8_t key = 255;
    if (keyOfT != nullptr) {
        key = *keyOfT;
    } else if (HasJunctionWords(t)) {
        if (m_junctions == nullptr || !m_junctions->GetKeyByte(t.Reversed(), TopLevel(t), key))
            return kTurnUnknown;
    }
    if (!skipMask && key < 32 && (junction.turnMask >> key & 1u) != 0)
        return bothWays ? kTurnMasked : kTurnMaskedAndOneWay;
    if (!bothWays)
        return kTurnOneWay;
    if (!CRoutingLayers::HasAuxLayer(s.LayerId(), CRoutingLayers::kTimeOfDay))
        return kTurnAllowed;
    CRestrictionFlags flags;
    if (m_junctions != nullptr && m_junctions->GetRestriction(s, t, time, flags)) {
        if (flags.first)
            return kTurnRestrictedFirst;
        if (flags.second)
            return kTurnRestrictedSecond;
    }
    return kTurnAllowed;
}

int CRoadNetwork::EvaluateTurnAtEnd(const CRoadSegment& s, const CRoadSegment& t, const CJunctionWords* words,
                                    const uint8_t* signData, const CDateTime* time)
{
    if (!s.IsFilled() || !t.IsFilled())
        return kTurnUnknown;
    if (CRoadSegment::Coordinate(s.endBx) != CRoadSegment::Coordinate(t.endBx) ||
        CRoadSegment::Coordinate(s.endBy) != CRoadSegment::Coordinate(t.endBy))
        return kTurnNotMeeting;
    return EvaluateTurn(s, t.Reversed(), false, words, signData != nullptr ? &signData[4] : nullptr, time);
}

int CRoadNetwork::GetTurnRestrictionKind(const CRoadSegment& s, const CRoadSegment& t, const CDateTime* time)
{
    if (!CRoutingLayers::HasAuxLayer(s.LayerId(), CRoutingLayers::kTimeOfDay) || m_junctions == nullptr)
        return 0;
    CRestrictionFlags flags;
    if (!m_junctions->GetRestriction(s, t, time, flags))
        return 0;
    return flags.third ? 2 : flags.second ? 1 : 0;
}

int CRoadNetwork::GetEndKeyByte(const CRoadSegment& segment, bool reversed, uint8_t& key)
{
    if (m_junctions == nullptr)
        return 0;
    return m_junctions->GetKeyByte(reversed ? segment.Reversed() : segment, TopLevel(segment), key);
}

uint8_t CRoadNetwork::GetSignNibble(const CRoadSegment& segment)
{
    uint8_t symbol = 0;
    if (m_junctions == nullptr || !m_junctions->GetSymbolByte(segment, symbol))
        return 0;
    return segment.PointIndexA() < segment.PointIndexB() ? symbol >> 4 : symbol & 0x0F;
}

void CRoadNetwork::CollectSigns(const CRoadSegment& s, uint8_t fromKey, uint8_t toKey, bool& found, CSignList& list)
{
    const uint32_t level = TopLevel(s);
    const uint32_t records = m_junctions->GetSignRecordCount();
    for (uint32_t r = 0; r < records; ++r) {
        const CSignRecord* record = m_junctions->GetSignRecord(r);
        if (record == nullptr || record->keyCount == 0 || record->keys[0] != fromKey)
            continue;
        found = true;
        if (toKey != kAnyKey && (record->keyCount < 2 || record->keys[1] != toKey))
            continue;
        CSignEntry entry;
        // The path: s, then the arc leaving the previous end B with each further key byte.
        bool complete = entry.path.Add(s) != 0;
        for (uint32_t k = 1; complete && k < record->keyCount; ++k) {
            const CRoadSegment& last = entry.path[entry.path.GetCount() - 1];
            const GeoMapPoint at{CRoadSegment::Coordinate(last.endBx), CRoadSegment::Coordinate(last.endBy)};
            CRoadSegment next;
            complete = m_junctions->FindArcLeaving(at, s.LayerId(), record->keys[k], level, next) &&
                       entry.path.Add(next);
        }
        const uint8_t byte = record->keyCount >= 2 ? m_junctions->GetTileByte(record->keys[1]) : 0;
        entry.value = byte != 0 ? byte : entry.path.GetCount() >= 2 ? GetSignNibble(entry.path[1]) : 0;
        int previousGroup = -1;
        for (uint32_t i = 0; i < record->textCount; ++i) {
            const CSignRecordText& t = record->texts[i];
            if (t.group != previousGroup && !entry.groups.Add(CGrowArray<CSignText>()))
                break;
            previousGroup = t.group;
            CSignText text;
            text.text = t.text != nullptr ? t.text : "";
            for (int v = 0; v < 3; ++v)
                text.values[v] = t.values[v];
            text.number = t.number;
            entry.groups.Last()->Add(text);
        }
        list.Add(entry);
        // A path cut short ends the collection: the arcs after it cannot be reached either.
        if (!complete)
            return;
    }
}

int CRoadNetwork::GetSignposts(const CRoadSegment& s, const CRoadSegment& t, CSignList& list)
{
    list.Clear();
    if (m_junctions == nullptr || !s.IsFilled() || !t.IsFilled())
        return 0;
    const GeoMapPoint junction{CRoadSegment::Coordinate(s.endBx), CRoadSegment::Coordinate(s.endBy)};
    if (junction.x != CRoadSegment::Coordinate(t.endAx) || junction.y != CRoadSegment::Coordinate(t.endAy))
        return 0;
    uint8_t fromKey = 0;
    uint8_t toKey = 0;
    if (!m_junctions->LoadSignTile(junction, s.LayerId()) || !GetEndKeyByte(s, false, fromKey) ||
        !GetEndKeyByte(t, true, toKey))
        return 0;
    bool found = false;
    CollectSigns(s, fromKey, toKey, found, list);
    if (list.GetCount() == 0 && found) {
        CSignEntry entry;
        entry.path.Add(s);
        entry.path.Add(t);
        const uint8_t byte = m_junctions->GetTileByte(toKey);
        entry.value = byte != 0 ? byte : GetSignNibble(t);
        list.Add(entry);
    }
    return list.GetCount() != 0 ? 1 : 0;
}

int CRoadNetwork::GetSegmentSignLists(const CRoadSegment& s, CSignList& list)
{
    list.Clear();
    if (m_junctions == nullptr || !s.IsFilled())
        return 0;
    const GeoMapPoint junction{CRoadSegment::Coordinate(s.endBx), CRoadSegment::Coordinate(s.endBy)};
    uint8_t fromKey = 0;
    if (!m_junctions->LoadSignTile(junction, s.LayerId()) || !GetEndKeyByte(s, false, fromKey))
        return 0;
    bool found = false;
    CollectSigns(s, fromKey, kAnyKey, found, list);
    return list.GetCount() != 0 ? 1 : 0;
}

int CRoadNetwork::GetNodeTurnPairs(const CRoadSegment& s, CTurnList& list)
{
    if (m_junctions == nullptr || !s.IsFilled() ||
        !CRoutingLayers::HasAuxLayer(s.LayerId(), CRoutingLayers::kTimeOfDay))
        return 0;
    constexpr uint32_t kMaxPairs = 255;
    uint8_t pairs[kMaxPairs][2];
    uint32_t count = 0;
    const GeoMapPoint junction{CRoadSegment::Coordinate(s.endBx), CRoadSegment::Coordinate(s.endBy)};
    if (!m_junctions->GetKeyPairs(junction, s.LayerId(), pairs, kMaxPairs, count))
        return 0;
    count = count < kMaxPairs ? count : kMaxPairs;
    list.Clear();
    if (!list.Resize(count, CTurnPair{}))
        return 0;
    if (!m_junctions->BeginArcsAt(junction, s.LayerId(), TopLevel(s)))
        return 0;
    CRoadSegment arc;
    uint8_t key = 0;
    while (m_junctions->NextArcAt(arc, key)) {
        for (uint32_t i = 0; i < count; ++i) {
            CTurnPair& pair = list[i];
            if (pairs[i][0] == key && !pair.from.IsFilled())
                pair.from = arc;
            else if (pairs[i][1] == key && !pair.to.IsFilled())
                pair.to = arc.Reversed();
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!list[i].from.IsFilled() || !list[i].to.IsFilled())
            return 0;
    }
    return 1;
}

bool CRoadNetwork::PrepareFor(GeoPoint point)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr)
        return false;
    if (m_coords.scale != &config->coordScale || point.x != m_prepared.x || point.y != m_prepared.y) {
        m_coords.scale = &config->coordScale;
        GeoSetLatitudeFactor(m_coords, point);
        m_prepared = point;
    }
    return true;
}

int CRoadNetwork::GetNearestPointOnSegment(const CRoadSegment& segment, GeoPoint point, GeoPoint& nearest,
                                           uint32_t& index)
{
    uint32_t count = 0;
    const GeoMapPoint* shape = segment.IsFilled() ? m_geometry.GetEnds(segment, count) : nullptr;
    if (shape == nullptr || count == 0 || !PrepareFor(point))
        return 0;
    uint32_t edge = 0;
    GeoNearestOnPolyline(nearest, m_coords, shape, count, point, &edge);
    index = edge + std::min(segment.PointIndexA(), segment.PointIndexB());
    return 1;
}

int CRoadNetwork::ProjectOnSegment(const CRoadSegment& segment, GeoMapPoint point, GeoMapPoint& foot,
                                   uint32_t& index)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr)
        return 0;
    GeoPoint nearest{};
    if (!GetNearestPointOnSegment(segment, CCoordSystem::ToDegrees(config->coordScale, point), nearest, index))
        return 0;
    return ToMapUnits(nearest.x, nearest.y, foot) ? 1 : 0;
}

double CRoadNetwork::GetPositionOnSegment(const CRoadSegment& segment, GeoPoint point, uint32_t shapeIndex)
{
    uint32_t n = 0;
    const uint32_t first = std::min(segment.PointIndexA(), segment.PointIndexB());
    if (!GetPointCount(segment, n) || shapeIndex < first)
        return -1.0;
    uint32_t k = shapeIndex - first;
    if (n <= 1 || k >= n)
        return -1.0;
    // A point at the last shape point lies on the last edge.
    if (k == n - 1)
        k = n - 2;
    uint32_t held = 0;
    const GeoMapPoint* shape = m_geometry.GetEnds(segment, held);
    if (shape == nullptr || held != n || !PrepareFor(point))
        return -1.0;
    const double position = GeoPolylineFraction(m_coords, shape, n, k, point);
    if (position >= 0.0 && position <= 1.0 && segment.PointIndexA() > segment.PointIndexB())
        return 1.0 - position;
    return position;
}

int CRoadNetwork::GetAdjacentChainPiece(const CRoadSegment& s, CRoadSegment& piece, int& direction)
{
    if (m_nodes == nullptr || m_attributes == nullptr || !s.IsFilled())
        return 0;
    CSegmentAttributeRecord record;
    uint32_t entry = 0;
    if (!m_attributes->GetSegmentRecord(s, &record) || !m_nodes->GetSegmentNode(s, CFeatureAttr::ExtraBytes(record.block), &entry))
        return 0;
    CRoadSegment own;
    const uint32_t count = m_nodes->GetEntryCount();
    if (count == 0 || !m_nodes->GetEntrySegment(entry, &own, 0, nullptr) || !s.SameId(own))
        return 0;
    if (s.SameGeometry(own)) {
        direction = 1;
        return m_nodes->GetEntrySegment(count - 1, &piece, 0, nullptr);
    }
    direction = 0;
    return m_nodes->GetEntrySegment(0, &piece, 1, nullptr);
}

int CRoadNetwork::GetSegmentSigns(const CRoadSegment& segment, CSegmentSign* signA, CSegmentSign* signB)
{
    const bool noBlockA = (segment.attributes & CRoadSegment::kEndANoSign) != 0;
    const bool noBlockB = (segment.attributes & CRoadSegment::kEndBNoSign) != 0;
    if (segment.Source() == CRoadSegment::kSourceNone || ((signA == nullptr || noBlockA) && (signB == nullptr || noBlockB))) {
        if (signA != nullptr)
            *signA = CSegmentSign{};
        if (signB != nullptr)
            *signB = CSegmentSign{};
        return 1;
    }
    CArcSignBlocks own;
    if (m_junctions == nullptr || !m_junctions->GetSignBlocks(segment, own))
        return 0;
    for (CSignBlock& b : own.blocks) {
        if (b.words[0] == 0)
            b.point = own.reference;
    }
    const int blockOfA = own.blocks[0].node == segment.PointIndexA() ? 0 : 1;
    struct Request {
        CSegmentSign* out;
        int block;
        bool endA;
    } const requests[2] = {{signA, blockOfA, true}, {signB, 1 - blockOfA, false}};
    for (const Request& r : requests) {
        if (r.out == nullptr)
            continue;
        const CSignBlock& block = own.blocks[r.block];
        *r.out = CSegmentSign{};
        r.out->first = block.words[0];
        r.out->fourth = block.words[3];
        if (block.words[0] == 0)
            continue;
        // The continuing arc names this segment's arc by the point of the segment's other block.
        const GeoMapPoint other = own.blocks[1 - r.block].point;
        CArcSignBlocks next;
        if (!m_junctions->LoadSignArc(block, segment.LayerId(), segment.LevelSlot(), next))
            return 0;
        auto holds = [&](const CSignBlock& b) {
            return b.words[0] != 0 && b.point.x == other.x && b.point.y == other.y;
        };
        bool flag = false;
        if (holds(next.blocks[0]))
            flag = r.endA;
        else if (holds(next.blocks[1]))
            flag = !r.endA;
        else
            return 0;
        if (!m_junctions->DecodeSignArc(flag, r.out->segment))
            return 0;
    }
    return 1;
}
