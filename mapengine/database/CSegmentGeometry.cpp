#include "CSegmentGeometry.h"

#include "CDateTime.h"
#include "CFeatureAttr.h"
#include "CLayerRecordField.h"
#include "CRoadNetworkView.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "CSegmentRef.h"
#include "GeoContainment.h"
#include "GeoFixedMetric.h"
#include "IRoadRecordAccess.h"

#include <algorithm>
#include <utility>

namespace {

constexpr uint16_t kNodeMask = 0x1FFF;
constexpr uint32_t kOneWayShift = 3;
constexpr uint32_t kSourceMask = 0x60;
constexpr uint32_t kSourceChain = 0x40;
constexpr uint32_t kLastEndFlag = 0x100;     // bit 8
constexpr uint32_t kCutAtEntryEnd = 0x400;   // bit 10
constexpr uint32_t kBoundaryArc = 0x800;     // bit 11
constexpr uint32_t kPedestrian = 1u << 21;
constexpr uint32_t kBit23 = 1u << 23;
constexpr uint32_t kLengthMask = 0x7FFFFFFF;
constexpr uint32_t kSpeedCategory = 1;       // route attributes
constexpr uint32_t kRamp = 5;
constexpr uint32_t kMarkCount = 128;
constexpr uint32_t kMaxNode = 0x1FFF;

const CRoutingConfig* Config()
{
    return CRoutingConfig::GetCurrent();
}

const CMapRoutingRecord* Record(uint32_t layerSet)
{
    const CRoutingConfig* c = Config();
    return c != nullptr && layerSet < c->records.size() ? &c->records[layerSet] : nullptr;
}

bool IsRoutable(uint32_t layerSet)
{
    const CMapRoutingRecord* r = Record(layerSet);
    return r != nullptr && r->mapType == CMapRoutingRecord::kDetail;
}

int32_t Doubled(int32_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v) << 1);
}

GeoMapPoint Halved(GeoMapPoint p)
{
    return GeoMapPoint{p.x >> 1, p.y >> 1};
}

// A shape point doubled with both end marks set.
GeoMapPoint Marked(GeoMapPoint p)
{
    return GeoMapPoint{Doubled(p.x) | 1, Doubled(p.y) | 1};
}

uint32_t SourceOf(const CRoadSegment& s)
{
    return s.attributes & kSourceMask;
}

uint32_t OneWayOf(const CRoadSegment& s)
{
    return (s.attributes >> kOneWayShift) & 3;
}

uint16_t NodeA(const CRoadSegment& s)
{
    return s.endWordA & kNodeMask;
}

uint16_t NodeB(const CRoadSegment& s)
{
    return s.endWordB & kNodeMask;
}

void Reverse(CRoadSegment& s)
{
    s.SwapEndNodes();
    std::swap(s.endAx, s.endBx);
    std::swap(s.endAy, s.endBy);
    s.MirrorAttributes();
}

CFeatureEndKey EndKey(const CFeatureKey& key, uint32_t node)
{
    CFeatureEndKey k;
    k.recordNumber = key.recordNumber;
    k.value = key.value;
    k.node = static_cast<uint16_t>(node);
    k.mapIndex = key.mapIndex;
    k.level = key.level;
    return k;
}

// The empty segment: every field -1, the attribute word all but the filled bit.
CRoadSegment EmptySegment()
{
    CRoadSegment s;
    s.featureId.recordNumber = 0xFFFFFFFFu;
    s.featureId.elementIndex = 0xFFFF;
    s.featureId.layerWord = 0xFFFF;
    s.endWordA = s.endWordB = 0xFFFF;
    s.endAx = s.endAy = s.endBx = s.endBy = -1;
    s.attributes = CRoadSegment::kEmptyAttributes;
    return s;
}

CExpansionEntry EmptyEntry()
{
    CExpansionEntry e;
    e.info.lengthAndFlag = 0;
    e.info.segment = EmptySegment();
    e.info.cost = 0;
    e.info.turnMask = 0;
    e.info.cellNumber = 0;
    e.info.recordIndex = 0;
    e.info.farArm = 0;
    e.info.nearArm = 0;
    e.second = EmptySegment();
    e.filled = 0;
    return e;
}

// A map box in degrees through the routing configuration's coordinate scale.
CGeoBox ToDegrees(const CMapBox& box)
{
    const CCoordScale& s = Config()->coordScale;
    return CGeoBox{box.minX * s.scale[0] + s.origin[0], box.maxX * s.scale[0] + s.origin[0],
                   box.minY * s.scale[1] + s.origin[1], box.maxY * s.scale[1] + s.origin[1]};
}

}  // namespace

CSegmentGeometry::CSegmentGeometry(CLayerData* layerData, IRoadRecordAccess& access,
                                   CSegmentAttributeReader& features, ISegmentIndex* index, CRoadNetworkView* view)
    : m_access(access), m_features(features), m_index(index), m_view(view), m_arcs(layerData, access),
      m_chains(layerData, access)
{
    for (CExpansionEntry& e : m_entries) {
        e = EmptyEntry();
    }
    const CRoutingConfig* c = Config();
    m_level = c != nullptr && c->settings.routingSetCount > 0 ? c->settings.routingSetCount - 1u : 0;
    m_features.SetSegmentSources(this, &m_chains);
}

CSegmentGeometry::~CSegmentGeometry()
{
    m_features.SetSegmentSources(nullptr, nullptr);
}

void CSegmentGeometry::Init()
{
    const CRoutingConfig* c = Config();
    m_boundaryMode = c != nullptr ? c->settings.useStateBndArcField : 0;
}

int CSegmentGeometry::SetLevel(uint32_t level)
{
    const CRoutingConfig* c = Config();
    if (c == nullptr || level >= c->settings.routingSetCount) {
        return 0;
    }
    m_level = level;
    return 1;
}

// ---- segments of features -------------------------------------------------------------------

const GeoMapPoint* CSegmentGeometry::GetShape(const CRoadSegment& segment, uint32_t* count)
{
    CSegmentAttributeRecord record;
    if (!m_features.GetSegmentRecord(segment, &record) || record.points == nullptr) {
        return nullptr;
    }
    const uint32_t lo = std::min(NodeA(segment), NodeB(segment));
    const uint32_t hi = std::max(NodeA(segment), NodeB(segment));
    if (hi >= record.pointCount) {
        return nullptr;
    }
    if (count != nullptr) {
        *count = hi - lo + 1;
    }
    return record.points + lo;
}

void CSegmentGeometry::MakeSegment(const CFeatureKey& key, uint32_t routingSet, const CSegmentAttributeRecord& record,
                                   const CSegmentRefList& refs, uint32_t index, CRoadSegment* out)
{
    CRoadSegment s;
    s.featureId.recordNumber = key.recordNumber;
    s.featureId.elementIndex = key.value;
    s.featureId.layerWord = static_cast<uint16_t>((key.mapIndex & 0x7F) | (key.level & 7) << 7);
    const uint16_t b = refs.GetAt(index)->GetEndIndex() & kNodeMask;
    const uint16_t a = index == 0 ? 0 : refs.GetAt(index - 1)->GetEndIndex() & kNodeMask;
    s.endWordA = a;
    s.endWordB = b;
    if (a < record.pointCount && b < record.pointCount) {
        const GeoMapPoint pa = Marked(record.points[a]);
        const GeoMapPoint pb = Marked(record.points[b]);
        s.endAx = pa.x;
        s.endAy = pa.y;
        s.endBx = pb.x;
        s.endBy = pb.y;
    }
    s.attributes = (routingSet & 7) | CRoadSegment::kFilled;
    CSegmentRef::ToSegment(*refs.GetAt(index), s);
    s.attributes |= CRoadSegment::kFilled;
    *out = s;
}

int CSegmentGeometry::SegmentAtPoint(const CFeatureKey& key, uint32_t p, uint32_t level, CRoadSegment* out)
{
    const CSegmentRefList* refs = m_features.GetSegmentRefs(key, level);
    CSegmentAttributeRecord record;
    if (refs == nullptr || !m_features.GetRecord(key, &record)) {
        return 0;
    }
    // References end at growing point indexes; a point at an end belongs to the next one.
    for (uint32_t i = 0; i < refs->GetCount(); ++i) {
        if (p < refs->GetAt(i)->GetEndIndex()) {
            MakeSegment(key, level, record, *refs, i, out);
            return 1;
        }
    }
    return 0;
}

int CSegmentGeometry::GetSegmentEndInfo(const CRoadSegment& segment, uint32_t mode, uint32_t* turnMask, uint8_t* arm,
                                        uint32_t level)
{
    const uint32_t source = SourceOf(segment);
    if (source == 0x20) {
        const CMapRoutingRecord* r = Record(segment.featureId.layerWord & 0x7F);
        if (r == nullptr || r->routingSetCount == 0) {
            return 0;
        }
        const uint32_t l = level == 255 ? r->routingSetCount - 1u : level;
        if (!m_arcs.FindSegment(segment, CArcDecoder::kMatchSecond, l)) {
            return 0;
        }
        const CArcRecordDecoder& a = *m_arcs.Decoder();
        const bool forward = NodeA(segment) < NodeB(segment);
        *turnMask = a.turnMasks[(mode != 0 ? 2 : 0) + (forward ? 0 : 1)];
        *arm = forward ? a.armB : a.armA;
        return 1;
    }
    if (source == 0 || (segment.attributes & kLastEndFlag) == 0) {
        *turnMask = 0;
        *arm = CExpansionEntry::kNoArm;
        return 1;
    }
    int atFirst = 0;
    if (!m_chains.FindChainEnd(segment, &atFirst)) {
        return 0;
    }
    const CChainRecordDecoder& c = *m_chains.Decoder();
    *turnMask = c.turnMasks[(mode != 0 ? 2 : 0) + (atFirst ? 0 : 1)];
    *arm = atFirst ? c.armFirst : c.armLast;
    return 1;
}

int CSegmentGeometry::GetArcValues(const CRoadSegment& segment, uint32_t* length, uint32_t* cost, uint32_t* flag)
{
    if (!m_arcs.FindSegment(segment, CArcDecoder::kMatchBoth, segment.attributes & 7)) {
        return 0;
    }
    const CArcRecordDecoder& a = *m_arcs.Decoder();
    *length = a.length;
    *cost = a.cost;
    *flag = a.flagWord != 0 ? 1 : 0;
    return 1;
}

int CSegmentGeometry::GetSegmentCost(const CRoadSegment& segment, uint32_t* cost, uint32_t* secondCost, uint32_t* flag)
{
    const uint32_t source = SourceOf(segment);
    if (source == 0x20) {
        return GetArcValues(segment, cost, secondCost, flag);
    }
    CSegmentAttributeRecord record;
    if (!m_features.GetSegmentRecord(segment, &record)) {
        return 0;
    }
    if (source == 0) {
        const uint32_t lo = std::min(NodeA(segment), NodeB(segment));
        const uint32_t hi = std::max(NodeA(segment), NodeB(segment));
        if (hi >= record.pointCount) {
            return 0;
        }
        int64_t sum = 0;
        for (uint32_t i = lo; i < hi; ++i) {
            sum += GeoCostDistance23(record.points[i], record.points[i + 1]);
        }
        uint32_t value = static_cast<uint32_t>(std::min<int64_t>(std::max<int64_t>(sum, 0), kLengthMask));
        GeoTravelTime((segment.featureId.layerWord >> 10) & 7, value);
        *cost = *secondCost = value;
        *flag = 0;
        return 1;
    }
    uint32_t index = 0;
    if (!m_chains.GetSegmentNode(segment, CFeatureAttr::ExtraBytes(record.block), &index)) {
        return 0;
    }
    const CChainRecordDecoder& c = *m_chains.Decoder();
    const uint32_t n = m_chains.GetEntryCount();
    const uint32_t share = c.cost / n;
    *cost = *secondCost = n == 1 || c.cost == CArcRecordValues::kCostUnknown ? c.cost
                          : index + 1 == n                                 ? c.cost - (n - 1) * share
                                                                           : share;
    *flag = c.flagWord != 0 ? 1 : 0;
    return 1;
}

int CSegmentGeometry::FindArcAt(GeoMapPoint doubledPoint, uint32_t layerSet, const CFeatureEndKey* key, int* border)
{
    if (!m_arcs.FindByEndKey(doubledPoint, layerSet, m_level, key, nullptr)) {
        return 0;
    }
    const CArcRecordDecoder& a = *m_arcs.Decoder();
    const GeoMapPoint p = Halved(doubledPoint);
    const bool atFirst = a.endA.x == p.x && a.endA.y == p.y;
    *border = a.borderCode != 0 && a.borderCode != (atFirst ? 1 : 2) ? 1 : 0;
    return 1;
}

int CSegmentGeometry::ReadLevelMarks(const CFeatureKey& key, const CFeatureAttributeBlock& block, uint32_t (&marks)[4])
{
    uint32_t bytes = 0;
    std::fill(std::begin(marks), std::end(marks), 0u);
    return CLayerSetReader::ReadLevelRecord(block, key.mapIndex, marks, 4, &bytes);
}

int CSegmentGeometry::HasLevelConnection(GeoMapPoint doubledPoint, uint32_t layerSet)
{
    const CMapRoutingRecord* r = Record(layerSet);
    if (r == nullptr || m_index == nullptr || m_level >= kRoutingMaxSets) {
        return 0;
    }
    const uint32_t f = r->primLsQty > 0 ? static_cast<uint32_t>(r->primLsQty) : 0;
    const uint32_t top = std::min<uint32_t>(r->routingSets[m_level], kRoutingMaxGroups);
    std::vector<ISegmentIndex::Hit> hits;
    if (f >= top || !m_index->Query(layerSet, f, top, Halved(doubledPoint), hits)) {
        return 0;
    }
    int unusable = 0;
    for (const ISegmentIndex::Hit& hit : hits) {
        if (hit.pointIndex < 0 || hit.pointCount == hit.pointIndex + 1) {
            return 1;
        }
        CFeatureKey key;
        key.mapIndex = static_cast<uint8_t>(layerSet);
        uint32_t marks[4];
        if (ReadLevelMarks(key, hit.block, marks) && static_cast<uint32_t>(hit.pointIndex) < kMarkCount) {
            if ((marks[hit.pointIndex / 32] >> (hit.pointIndex % 32) & 1) != 0) {
                return 1;
            }
            continue;
        }
        if (++unusable >= 2) {
            return 1;
        }
    }
    return 0;
}

int CSegmentGeometry::ClassifyPoint(GeoMapPoint doubledPoint, const CFeatureKey& key, uint32_t i,
                                    const uint32_t* marks, int* kind)
{
    if (marks != nullptr && i < kMarkCount) {
        *kind = 3;
        return (marks[i / 32] >> (i % 32) & 1) != 0 ? 1 : 0;
    }
    const CFeatureEndKey endKey = EndKey(key, i);
    int border = 0;
    if (FindArcAt(doubledPoint, key.mapIndex, &endKey, &border)) {
        *kind = border;
        return 1;
    }
    if (FindArcAt(doubledPoint, key.mapIndex, nullptr, &border)) {
        *kind = border == 1 ? 1 : 0;
        return border == 1 ? 1 : 0;
    }
    *kind = HasLevelConnection(doubledPoint, key.mapIndex) ? 2 : 0;
    return *kind != 0 ? 1 : 0;
}

int CSegmentGeometry::MarkStartPoint(GeoMapPoint& p, uint32_t layerSet)
{
    const CMapRoutingRecord* r = Record(layerSet);
    const CRoutingConfig* c = Config();
    const uint32_t top = c != nullptr && c->settings.routingSetCount > 0 ? c->settings.routingSetCount - 1u : 0;
    if (r == nullptr) {
        return 0;
    }
    if (r->mapType == CMapRoutingRecord::kApproximated || m_level < top) {
        p.x &= ~1;
        p.y &= ~1;
    }
    if (r->mapType != CMapRoutingRecord::kDetail) {
        return 0;
    }
    int border = 0;
    if (FindArcAt(p, layerSet, nullptr, &border)) {
        GeoSetEndFlags(p, border);
    } else {
        p.x |= 1;
        p.y &= ~1;
    }
    return 1;
}

int CSegmentGeometry::IsNewDirection(const CSegmentAttributeRecord& record, const CFeatureKey& key, uint32_t i,
                                     bool forward) const
{
    if (!(forward ? i + 1 < record.pointCount : i > 0)) {
        return 0;
    }
    for (uint32_t slot = m_entryCount; slot-- > 0;) {
        const CExpansionEntry& e = m_entries[slot];
        const CRoadSegment& s = e.info.segment;
        if (e.filled && ((s.featureId.layerWord >> 7) & 7) == key.level && s.featureId.recordNumber == key.recordNumber &&
            s.featureId.elementIndex == key.value && (NodeA(s) < NodeB(s)) == forward) {
            return 0;
        }
    }
    return 1;
}

void CSegmentGeometry::FillEntryFromShape(const CSegmentAttributeRecord& record, const CFeatureKey& key, uint32_t k,
                                          uint32_t m, int markKind, uint8_t lowByte, CExpansionEntry& entry) const
{
    CRoadSegment s;
    s.featureId.recordNumber = key.recordNumber;
    s.featureId.elementIndex = key.value;
    s.featureId.layerWord = static_cast<uint16_t>((key.mapIndex & 0x7F) | (key.level & 7) << 7);
    s.endWordA = static_cast<uint16_t>(m & kNodeMask);
    s.endWordB = static_cast<uint16_t>(k & kNodeMask);
    const GeoMapPoint a = Marked(record.points[m]);
    GeoMapPoint b{Doubled(record.points[k].x), Doubled(record.points[k].y)};
    GeoSetEndFlags(b, markKind);
    s.endAx = a.x;
    s.endAy = a.y;
    s.endBx = b.x;
    s.endBy = b.y;
    uint32_t attr = lowByte & ~(0x60u | 0x180u);
    uint32_t oneWay = 2;
    const CMapRoutingRecord* r = Record(key.mapIndex);
    switch (r != nullptr && key.level < kRoutingMaxGroups ? r->layerDirections[key.level] : CMapRoutingRecord::kDirNone) {
    case CMapRoutingRecord::kDirForward:
        oneWay = m >= k ? 1 : 0;
        break;
    case CMapRoutingRecord::kDirBackward:
        oneWay = m < k ? 1 : 0;
        break;
    case CMapRoutingRecord::kDirBoth:
        oneWay = 3;
        break;
    default:
        break;
    }
    s.attributes = attr | oneWay << kOneWayShift;
    // The feature's own attributes (speed category, pedestrian access, the layer's defaults)
    // come from its label byte: the cost below is priced at that speed category.
    uint8_t label = 0;
    FillSegmentBitsFromLabel(CFeatureAttr::GetLabelChar(record.block, &label) ? &label : nullptr, s);
    s.SetEndHeadings(record.points, record.pointCount);
    uint32_t cost = entry.info.lengthAndFlag & kLengthMask;
    GeoTravelTime((s.featureId.layerWord >> 10) & 7, cost);
    entry.info.cost = cost;
    entry.info.lengthAndFlag = cost & kLengthMask;
    entry.info.cellNumber = 0xFFFFFFFFu;
    entry.info.farArm = entry.info.nearArm = CExpansionEntry::kNoArm;
    s.attributes |= CRoadSegment::kFilled;
    entry.info.segment = s;
}

int CSegmentGeometry::WalkShapeToConnection(const CSegmentAttributeRecord& record, const CFeatureKey& key, uint32_t i,
                                            bool forward, CExpansionEntry& entry)
{
    const uint32_t n = record.pointCount;
    if (record.points == nullptr || i >= n || (forward ? i + 1 >= n : i == 0)) {
        return 0;
    }
    uint32_t marks[4];
    const bool hasMarks = ReadLevelMarks(key, record.block, marks) != 0;
    int64_t sum = 0;
    int kind = 0;
    uint32_t d = i;
    for (;;) {
        const uint32_t prev = d;
        d = forward ? d + 1 : d - 1;
        sum += GeoCostDistance23(record.points[prev], record.points[d]);
        const bool end = forward ? d + 1 == n : d == 0;
        int k = 0;
        if (sum > 0 && ClassifyPoint(Marked(record.points[d]), key, d, hasMarks ? marks : nullptr, &k)) {
            kind = k;
            break;
        }
        if (end) {
            break;
        }
    }
    const uint64_t length = static_cast<uint64_t>(sum < 0 ? 0 : sum);
    entry.info.lengthAndFlag = (entry.info.lengthAndFlag & CArcInfo::kFlagBit) |
                               static_cast<uint32_t>(std::min<uint64_t>(length, kLengthMask));
    FillEntryFromShape(record, key, d, i, kind, static_cast<uint8_t>(m_level & 7), entry);
    entry.second = entry.info.segment;
    return 1;
}

int CSegmentGeometry::ListFeatureSegments(const CFeatureKey& key, const CSegmentAttributeRecord& record,
                                          uint32_t level, CSegmentRefList& out)
{
    out.Clear();
    const CMapRoutingRecord* r = Record(key.mapIndex);
    if (r == nullptr || !SetLevel(level) || record.points == nullptr) {
        return 0;
    }
    const int firstEnd = 1;
    uint32_t i = 0;
    while (i + 1 < record.pointCount) {
        const CFeatureEndKey endKey = EndKey(key, i);
        CRoadSegment segment;
        if (m_arcs.FindByEndKey(Marked(record.points[i]), key.mapIndex, level, &endKey, &firstEnd)) {
            m_arcs.DecodeSegment(level, 0, &segment);
        } else {
            CExpansionEntry entry = EmptyEntry();
            if (key.level < r->primLsQty || !WalkShapeToConnection(record, key, i, true, entry)) {
                return 0;
            }
            segment = entry.info.segment;
        }
        // An arc that ends where it starts (or before) would hold the walk on this point.
        const uint32_t next = NodeB(segment);
        if (next <= i || next >= record.pointCount || !AddFeatureSegmentRef(out, segment)) {
            return 0;
        }
        i = next;
    }
    return 1;
}

int CSegmentGeometry::VisitFeatureSegments(uint32_t layerSet, uint32_t g, const CFeatureKey& key, uint32_t rs,
                                           ISegmentVisitor& visitor)
{
    const CMapRoutingRecord* r = Record(layerSet);
    if (r == nullptr || rs >= r->routingSetCount || rs >= kRoutingMaxSets || g >= r->routingSets[rs]) {
        return 0;
    }
    const CSegmentRefList* refs = m_features.GetSegmentRefs(key, rs);
    CSegmentAttributeRecord record;
    if (refs == nullptr || !m_features.GetRecord(key, &record)) {
        return 0;
    }
    for (uint32_t i = 0; i < refs->GetCount(); ++i) {
        CRoadSegment s;
        MakeSegment(key, rs, record, *refs, i, &s);
        if (!visitor.Add(s)) {
            break;
        }
    }
    return 1;
}

int CSegmentGeometry::CollectTimedValues(const CFeatureKey& key, const CDateTime& date, int bothWays, uint32_t* speed,
                                         ITimedValueVisitor& forward, ITimedValueVisitor& backward)
{
    CSegmentAttributeRecord record;
    const CMapRoutingRecord* r = Record(key.mapIndex);
    if (m_view == nullptr || r == nullptr || r->mapType == CMapRoutingRecord::kNoRouting ||
        !m_features.GetRecord(key, &record)) {
        return 0;
    }
    // Arc lookups leave the feature in the cache, but keep the walk off its entry all the same.
    const std::vector<GeoMapPoint> points(record.points, record.points + record.pointCount);
    const uint32_t rs = CRoutingConfig::FindThresholdIndex(*r, key.level);
    if (rs == 255) {
        return 0;
    }
    forward.Begin(key.level);
    backward.Begin(0);
    const uint32_t dayClass = date.GetDayClass();
    const int firstEnd = 1;
    uint32_t i = 0;
    while (i + 1 < points.size()) {
        const CFeatureEndKey endKey = EndKey(key, i);
        if (!m_arcs.FindByEndKey(Marked(points[i]), key.mapIndex, rs, &endKey, &firstEnd)) {
            return 0;
        }
        const CArcRecordDecoder& a = *m_arcs.Decoder();
        const uint16_t nodeA = a.nodeA & kNodeMask;
        const uint16_t nodeB = a.nodeB & kNodeMask;
        // Each arc must move the walk on, within the shape; a closed arc is passed over to its
        // far node.
        if (nodeB <= i || nodeB >= points.size()) {
            return 0;
        }
        const uint8_t oneWay = a.oneWay & 3;
        if (oneWay != 3) {
            if (bothWays || nodeA == 0) {
                CLayerRecordField field;
                uint32_t presence[kRouteByteCount] = {};
                uint8_t bytes[kRouteByteCount] = {};
                for (uint32_t b = 0; b < kRouteByteCount; ++b) {
                    bytes[b] = a.routeBytes[b];
                    presence[b] = (a.routePresence >> b) & 1;
                }
                field.Bind(r, bytes, presence, a.flagPresent, a.flagByte);
                if (nodeA == 0 && speed != nullptr) {
                    const uint32_t category = field.GetValue(kSpeedCategory);
                    const CRoutingSettings& s = Config()->settings;
                    *speed = category < kRoutingMaxCategories && s.speeds[category] > 0
                                 ? static_cast<uint32_t>(s.speeds[category])
                                 : 0;
                }
                if (bothWays && field.GetValue(kRamp) != 0) {
                    break;
                }
            }
            const CFeaturePos arc = a.key;
            uint8_t table[24];
            if (oneWay == 0 || oneWay == 2) {
                std::fill(std::begin(table), std::end(table), uint8_t{0});
                if (m_view->QueryCells(key.mapIndex, rs, arc, 0, dayClass, table, sizeof table)) {
                    forward.Add(nodeA, nodeB, date.GetTableValue(table));
                }
            }
            if (oneWay == 1 || oneWay == 2) {
                std::fill(std::begin(table), std::end(table), uint8_t{0});
                if (m_view->QueryCells(key.mapIndex, rs, arc, 1, dayClass, table, sizeof table)) {
                    backward.Add(nodeA, nodeB, date.GetTableValue(table));
                }
            }
        }
        i = nodeB;
    }
    const int a = forward.Finish();
    const int b = backward.Finish();
    return a || b ? 1 : 0;
}

// ---- expansion ----------------------------------------------------------------------------------

CExpansionEntry* CSegmentGeometry::Slot(uint32_t slot)
{
    return slot < kEntries ? &m_entries[slot] : nullptr;
}

CExpansionEntry* CSegmentGeometry::Append()
{
    if (m_entryCount >= kEntries) {
        return nullptr;
    }
    m_entries[m_entryCount] = EmptyEntry();
    return &m_entries[m_entryCount];
}

bool CSegmentGeometry::Passable(uint8_t oneWay, bool atFirstEnd) const
{
    if (m_request.costMode != 0 && m_request.costMode != 2) {
        return true;
    }
    const uint8_t forbidding = (m_request.direction != 0) == atFirstEnd ? 1 : 0;
    return oneWay != 3 && oneWay != forbidding;
}

bool CSegmentGeometry::Blocked(uint8_t arm, uint32_t layerSet) const
{
    const bool masked = arm < 32 && (m_blocked >> arm & 1) != 0;
    return masked && (layerSet == m_startLayerSet || !IsRoutable(layerSet) || !IsRoutable(m_startLayerSet));
}

int CSegmentGeometry::ExpandFromSegment(const CRoadSegment& start, const Request& request, const TurnInfo* turn,
                                        uint32_t* candidates)
{
    m_request = request;
    m_level = request.level;
    m_startLayerSet = start.featureId.layerWord & 0x7F;
    m_startAttributes = start.attributes;
    m_start = GeoMapPoint{start.endBx, start.endBy};
    m_entryCursor = m_entryBase = m_entryCount = m_candidates = m_chainArms = 0;
    for (CExpansionEntry& e : m_entries) {
        e.filled = 0;
    }
    m_blocked = 0;
    const CMapRoutingRecord* r = Record(m_startLayerSet);
    const bool usable = r != nullptr && m_level < r->routingSetCount;
    int ok = 1;
    if (request.clearMarks) {
        m_start.x &= ~1;
        m_start.y &= ~1;
    } else if (((m_start.x & 1) != 0 && (m_start.y & 1) != 0) || (start.attributes & 7) != m_level) {
        if (r == nullptr || r->mapType != CMapRoutingRecord::kDetail) {
            m_start.x &= ~1;
            m_start.y &= ~1;
        } else if (usable) {
            MarkStartPoint(m_start, m_startLayerSet);
        } else {
            ok = 0;
        }
    }
    if (ok && usable && request.costMode < 2) {
        if (turn != nullptr) {
            m_blocked = turn->mask;
        } else {
            uint8_t arm = 0;
            if (!GetSegmentEndInfo(start, request.direction, &m_blocked, &arm, m_level)) {
                m_blocked = 0;
            }
        }
    }
    if (ok) {
        const bool x = (m_start.x & 1) != 0;
        const bool y = (m_start.y & 1) != 0;
        if (x && y) {
            ok = 0;
        } else if (x) {
            ok = ExpandIndexedFeatures();
        } else {
            ok = ExpandAtStart();
            if (ok && y) {
                ok = ExpandIndexedFeatures();
            }
        }
    }
    if (ok && (request.chainMode == 0 || request.chainMode == 2)) {
        ok = AddChainContinuation(start, request.costMode == 0 || request.costMode == 2 ? 1 : 0);
    }
    if (candidates != nullptr) {
        *candidates = m_candidates;
    }
    return ok;
}

int CSegmentGeometry::ExpandAtStart()
{
    const CRoutingConfig* c = Config();
    const bool chainStart = (m_startAttributes & kSourceMask) >= kSourceChain;
    int ok = 1;
    if (m_level == 0 && c != nullptr && c->approximated.mapIndex >= 0 &&
        (chainStart || m_request.chainsFromArcStart != 0)) {
        ok = ExpandChainsAtStart();
    }
    if (ok && !(chainStart && m_request.arcsFromChainStart == 0)) {
        ok = CollectArcsAll();
    }
    m_entryCount = m_entryBase;
    return ok;
}

int CSegmentGeometry::ExpandChainsAtStart()
{
    const CRoutingConfig* c = Config();
    std::vector<CFeaturePos> found;
    m_chainArms = 0;
    if (c->approximated.superArcLayer < 0 ||
        !m_access.FindAtPoint(static_cast<uint32_t>(c->approximated.superArcLayer), Halved(m_start), found)) {
        return 0;
    }
    int ok = 1;
    for (const CFeaturePos& pos : found) {
        if (!m_chains.LoadRange(pos) || !AddChainAtStart()) {
            ok = 0;
            break;
        }
    }
    m_entryBase += m_chainArms;
    m_candidates += m_chainArms;
    return ok;
}

int CSegmentGeometry::AddChainAtStart()
{
    const uint32_t n = m_chains.GetEntryCount();
    if (n == 0) {
        return 0;
    }
    const CChainRecordDecoder& c = *m_chains.Decoder();
    const GeoMapPoint p = Halved(m_start);
    const bool atFirst = c.firstEnd.x == p.x && c.firstEnd.y == p.y;
    if (!atFirst && !(c.lastEnd.x == p.x && c.lastEnd.y == p.y)) {
        return 1;   // passes through the point without ending there
    }
    CRoadSegment first;
    CRoadSegment last;
    m_chains.GetEntrySegment(0, &first, 0, nullptr);
    m_chains.GetEntrySegment(n - 1, &last, 0, nullptr);
    // As for arcs: a chain record without arm numbers (the map's store none) takes the next
    // place, not one past the table.
    const uint8_t stored = atFirst ? c.armFirst : c.armLast;
    const uint32_t arm = stored != CArcRecordDecoder::kNoArm ? stored : m_chainArms;
    CExpansionEntry* e = Slot(m_entryBase + arm);
    if (e == nullptr) {
        return 0;
    }
    *e = EmptyEntry();
    const uint32_t mode = m_request.direction != 0 ? 2 : 0;
    if (atFirst) {
        e->info.segment = first;
        e->second = last;
        e->info.farArm = c.armLast;
        e->info.nearArm = c.armFirst;
        e->info.turnMask = c.turnMasks[mode];
    } else {
        Reverse(last);
        Reverse(first);
        e->info.segment = last;
        e->second = first;
        e->info.farArm = c.armFirst;
        e->info.nearArm = c.armLast;
        e->info.turnMask = c.turnMasks[mode + 1];
    }
    const uint32_t layerSet = static_cast<uint32_t>(Config()->approximated.mapIndex);
    const uint32_t flag = c.flagWord != 0 ? CArcInfo::kFlagBit : 0;
    if (!Passable(c.oneWay & 3, atFirst) || Blocked(stored, layerSet)) {
        e->info.lengthAndFlag = flag;
        e->info.cost = 0;
    } else {
        e->info.lengthAndFlag = (m_chains.Length() & kLengthMask) | flag;
        e->info.cost = c.cost;
    }
    e->filled = 1;
    m_chainArms = std::max<uint32_t>(m_chainArms, arm + 1u);
    return 1;
}

int CSegmentGeometry::CollectArcsAll()
{
    const CRoutingConfig* c = Config();
    const uint32_t sets = c != nullptr ? static_cast<uint32_t>(c->records.size()) : 0;
    const bool chainStart = (m_startAttributes & kSourceMask) >= kSourceChain;
    if ((m_boundaryMode && (m_startAttributes & kBoundaryArc) == 0 && !chainStart) || sets < 2) {
        return CollectArcsAt(m_startLayerSet);
    }
    for (uint32_t l = 0; l < sets; ++l) {
        const uint32_t type = c->records[l].mapType;
        if ((type == CMapRoutingRecord::kDetail || type == CMapRoutingRecord::kApproximated) && !CollectArcsAt(l)) {
            return 0;
        }
    }
    return 1;
}

int CSegmentGeometry::CollectArcsAt(uint32_t layerSet)
{
    const CMapRoutingRecord* r = Record(layerSet);
    if (r == nullptr || r->mapType != CMapRoutingRecord::kDetail) {
        return 1;
    }
    const CRoutingConfig* c = Config();
    const bool approximated = c->approximated.mapIndex >= 0 && static_cast<uint32_t>(c->approximated.mapIndex) == layerSet;
    uint8_t kind = 0;
    uint16_t layerId = 0;
    uint16_t mapIndex = 0;
    if (m_level >= r->routingSetCount || m_level >= kRoutingMaxSets || r->rdbLayers[m_level] == kRoutingNoValue ||
        !m_access.GetLayerInfo(r->rdbLayers[m_level], &kind, &layerId, &mapIndex) || kind != CArcRecordDecoder::kKind) {
        return approximated ? 1 : 0;
    }
    std::vector<CFeaturePos> found;
    const GeoMapPoint p = Halved(m_start);
    // A start that names its arc's cell is looked for in that cell alone.
    const bool inStartCell =
        m_request.startCell >= 0 && (m_startAttributes & kBit23) != 0 && layerSet == m_startLayerSet;
    if (inStartCell ? !m_access.SeekPoint(r->rdbLayers[m_level], static_cast<uint32_t>(m_request.startCell), p, found)
                    : !m_access.FindAtPoint(r->rdbLayers[m_level], p, found)) {
        return 0;
    }
    uint32_t arms = 0;
    for (const CFeaturePos& pos : found) {
        if (!m_arcs.LoadRange(pos)) {
            return 0;
        }
        // Following a link loads another arc: keep what is needed of this one.
        const CArcRecordValues own = *m_arcs.Decoder();
        const bool atFirst = own.endA.x == p.x && own.endA.y == p.y;
        if (!atFirst && !(own.endB.x == p.x && own.endB.y == p.y)) {
            continue;   // its box holds the point, not its ends
        }
        // Arm numbers come from the record. An arc record without them (the map's arc records
        // store none) takes the next place: at 255 every arc of the junction would share one
        // slot past the table and the expansion would fail.
        const uint8_t stored = atFirst ? own.armA : own.armB;
        const uint32_t arm = stored != CArcRecordDecoder::kNoArm ? stored : arms;
        CExpansionEntry* e = Slot(m_entryBase + arm);
        if (e == nullptr) {
            return 0;
        }
        *e = EmptyEntry();
        const int mode = m_request.direction == 0 ? 1 : 0;
        m_arcs.DecodeArcInfo(m_level, atFirst ? 0 : 1, mode, &e->info);
        e->second = e->info.segment;
        if (m_request.followLinks) {
            FollowLink(own, pos, atFirst, layerSet, mode, *e);
        }
        if (!Passable(own.oneWay & 3, atFirst) || Blocked(stored, layerSet)) {
            e->info.lengthAndFlag &= CArcInfo::kFlagBit;
            e->info.cost = 0;
        }
        e->filled = 1;
        arms = std::max<uint32_t>(arms, arm + 1u);
    }
    m_entryBase += arms;
    m_candidates += arms;
    return 1;
}

void CSegmentGeometry::FollowLink(const CArcRecordValues& own, const CFeaturePos& pos, bool atFirst,
                                  uint32_t layerSet, int mode, CExpansionEntry& e)
{
    const CArcLink& link = own.links[atFirst ? 0 : 1];
    const CArcLink& other = own.links[atFirst ? 1 : 0];
    if (!link.present) {
        return;
    }
    // The linked arc names the arc it comes from: this one, or the target of its other link.
    const uint32_t cell = other.present ? other.cellNumber : pos.cellNumber;
    const uint32_t record = other.present ? other.recordIndex : pos.recordIndex;
    if (!m_arcs.LoadByAddress(layerSet, m_level, link.cellNumber, link.recordIndex)) {
        return;
    }
    const CArcRecordDecoder& linked = *m_arcs.Decoder();
    const auto names = [&](const CArcLink& l) {
        return l.present && l.cellNumber == cell && l.recordIndex == record;
    };
    int reversed = 0;
    uint8_t arm = 0;
    if (names(linked.links[0])) {
        reversed = 1;
        arm = linked.armA;
    } else if (names(linked.links[1])) {
        reversed = 0;
        arm = linked.armB;
    } else {
        return;
    }
    m_arcs.DecodeSegment(m_level, reversed, &e.second);
    e.info.cellNumber = linked.key.cellNumber;
    e.info.recordIndex = static_cast<uint16_t>(linked.key.recordIndex);
    e.info.nearArm = arm;
    e.info.turnMask = linked.turnMasks[(mode != 0 ? 2 : 0) + reversed];
    e.info.lengthAndFlag = (link.length & kLengthMask) | (link.flag != 0 ? CArcInfo::kFlagBit : 0);
    e.info.cost = link.cost;
}

int CSegmentGeometry::CollectIndexedFeatures()
{
    const CMapRoutingRecord* r = Record(m_startLayerSet);
    if (r == nullptr || m_level >= kRoutingMaxSets) {
        return 0;
    }
    const uint32_t f = r->primLsQty > 0 ? static_cast<uint32_t>(r->primLsQty) : 0;
    const uint32_t top = std::min<uint32_t>(r->routingSets[m_level], kRoutingMaxGroups);
    if (f >= top || m_index == nullptr) {
        return 1;
    }
    std::vector<ISegmentIndex::Hit> hits;
    if (!m_index->Query(m_startLayerSet, f, top, Halved(m_start), hits)) {
        return 0;
    }
    for (const ISegmentIndex::Hit& hit : hits) {
        CFeaturePosItem item;
        item.key.recordNumber = hit.recordNumber;
        item.key.value = hit.value;
        item.key.mapIndex = static_cast<uint8_t>(m_startLayerSet);
        item.key.level = hit.group;
        item.pointIndex = hit.pointIndex;
        m_positions.push_back(item);
    }
    return 1;
}

int CSegmentGeometry::ExpandIndexedFeatures()
{
    m_positions.clear();
    if (!CollectIndexedFeatures()) {
        return 0;
    }
    for (const CFeaturePosItem& item : m_positions) {
        CSegmentAttributeRecord record;
        if (item.pointIndex < 0 || !m_features.GetRecord(item.key, &record)) {
            return 0;
        }
        // The walks look up arcs and the index only, but keep a copy of the points all the same.
        const std::vector<GeoMapPoint> points(record.points, record.points + record.pointCount);
        record.points = points.data();
        const CMapRoutingRecord* r = Record(item.key.mapIndex);
        const uint32_t dir = item.key.level < kRoutingMaxGroups ? r->layerDirections[item.key.level]
                                                                : CMapRoutingRecord::kDirNone;
        const uint32_t i = static_cast<uint32_t>(item.pointIndex);
        for (const bool forward : {true, false}) {
            if (!IsNewDirection(record, item.key, i, forward)) {
                continue;
            }
            ++m_candidates;
            bool allowed = true;
            if (m_request.costMode == 0 || m_request.costMode == 2) {
                const bool along = forward == (m_request.direction == 0);
                allowed = dir == CMapRoutingRecord::kDirForward ? along
                          : dir == CMapRoutingRecord::kDirBackward ? !along
                                                                    : true;
            }
            if (!allowed) {
                continue;
            }
            CExpansionEntry* e = Append();
            if (e == nullptr) {
                return 0;   // the table is full
            }
            if (WalkShapeToConnection(record, item.key, i, forward, *e)) {
                const int kind = ((m_start.x & 1) != 0 ? 2 : 0) | ((m_start.y & 1) != 0 ? 1 : 0);
                e->info.segment.SetEndFlags(kind);
                e->second = e->info.segment;
                e->filled = 1;
                ++m_entryCount;
            }
        }
    }
    return 1;
}

int CSegmentGeometry::AddChainContinuation(const CRoadSegment& s, int flag)
{
    if (SourceOf(s) != kSourceChain || (s.attributes & kLastEndFlag) != 0) {
        return 1;
    }
    m_candidates += 2;
    CSegmentAttributeRecord record;
    uint32_t index = 0;
    if (!m_features.GetSegmentRecord(s, &record) ||
        !m_chains.GetSegmentNode(s, CFeatureAttr::ExtraBytes(record.block), &index)) {
        return 0;
    }
    const CChainRecordDecoder& c = *m_chains.Decoder();
    const uint32_t n = m_chains.GetEntryCount();
    // A chain of unknown cost passes that on; its length then shares the entry's first word.
    const bool costKnown = c.cost != CArcRecordValues::kCostUnknown;
    const uint32_t cost = costKnown ? std::max<uint32_t>(c.cost / std::max<uint32_t>(n, 1), 1) : c.cost;
    const uint32_t firstWord = costKnown ? cost : std::max<uint32_t>(m_chains.Length() / std::max<uint32_t>(n, 1), 1);
    const uint32_t oneWay = OneWayOf(s);
    auto append = [&](const CRoadSegment& segment) {
        CExpansionEntry* e = Append();
        if (e == nullptr) {
            return false;
        }
        e->info.segment = segment;
        e->second = segment;
        e->info.lengthAndFlag = firstWord & kLengthMask;
        e->info.cost = cost;
        e->info.farArm = e->info.nearArm = CExpansionEntry::kArmUnknown;
        e->filled = 1;
        ++m_entryCount;
        return true;
    };
    if (flag == 0 || oneWay == 1 || oneWay == 2) {
        CRoadSegment back = s;
        Reverse(back);
        if (!append(back)) {
            return 0;
        }
    }
    if (flag != 0 && (oneWay == 0 || oneWay == 3)) {
        return 1;
    }
    CRoadSegment entry;
    const bool sForward = NodeA(s) < NodeB(s);
    CSegmentKey k;
    m_chains.GetEntry(index, &k);
    const bool entryForward = k.firstNode < k.secondNode;
    if (!m_chains.GetEntrySegment(index, &entry, entryForward == sForward ? 0 : 1, nullptr) ||
        !CRoadSegment::SameGeometry(entry, s)) {
        return 0;
    }
    if (NodeB(entry) == NodeB(s)) {
        // The next entry along S's direction, when the chain goes on.
        const bool up = entryForward == sForward;
        if (up ? index + 1 >= n : index == 0) {
            return 1;
        }
        const uint32_t next = up ? index + 1 : index - 1;
        CSegmentKey nk;
        m_chains.GetEntry(next, &nk);
        CRoadSegment following;
        if (!m_chains.GetEntrySegment(next, &following, (nk.firstNode < nk.secondNode) == sForward ? 0 : 1, nullptr)) {
            return 0;
        }
        return append(following) ? 1 : 0;
    }
    CRoadSegment cut = s;
    cut.endWordB = static_cast<uint16_t>((cut.endWordB & ~kNodeMask) | NodeB(entry));
    cut.endBx = entry.endBx;
    cut.endBy = entry.endBy;
    cut.attributes |= kCutAtEntryEnd;
    return append(cut) ? 1 : 0;
}

int CSegmentGeometry::NextEntry(CExpansionEntry* out)
{
    while (m_entryCursor < m_entryCount && m_entryCursor < kEntries) {
        const CExpansionEntry& e = m_entries[m_entryCursor++];
        if (!e.filled || (e.info.lengthAndFlag & kLengthMask) == 0) {
            continue;
        }
        const bool routable = IsRoutable(e.info.segment.featureId.layerWord & 0x7F);
        if ((m_request.chainMode == 0 && routable) || (m_request.chainMode == 1 && !routable)) {
            continue;
        }
        *out = e;
        if (out->info.farArm == CExpansionEntry::kArmUnknown) {
            uint32_t mask = 0;
            uint8_t arm = CExpansionEntry::kNoArm;
            if (GetSegmentEndInfo(out->info.segment, m_request.direction, &mask, &arm, m_level)) {
                out->info.turnMask = mask;
                out->info.farArm = arm;
            }
        }
        return 1;
    }
    return 0;
}

// ---- box queries --------------------------------------------------------------------------------

int CSegmentGeometry::CollectFeaturesInBox(uint32_t layerSet, uint32_t g, const CMapBox& box)
{
    const CMapRoutingRecord* r = Record(layerSet);
    if (r == nullptr || g >= kRoutingMaxGroups || r->groupLayers[g] == kRoutingNoValue) {
        return 0;
    }
    std::vector<CFeaturePos> found;
    if (!m_access.FindInGeoBox(r->groupLayers[g], ToDegrees(box), found)) {
        return 0;
    }
    for (const CFeaturePos& pos : found) {
        CFeaturePosItem item;
        item.key.recordNumber = pos.cellNumber;
        item.key.value = static_cast<uint16_t>(pos.recordIndex);
        item.key.mapIndex = static_cast<uint8_t>(layerSet);
        item.key.level = static_cast<uint8_t>(g);
        m_positions.push_back(item);
    }
    return 1;
}

int CSegmentGeometry::CollectInBox(const CMapBox& box, uint32_t rs, int nonRoutable)
{
    m_positions.clear();
    const CRoutingConfig* c = Config();
    if (c == nullptr) {
        return 0;
    }
    if (nonRoutable && rs != 0) {
        return 1;
    }
    const uint32_t wanted = nonRoutable ? CMapRoutingRecord::kApproximated : CMapRoutingRecord::kDetail;
    for (uint32_t l = 0; l < c->records.size(); ++l) {
        const CMapRoutingRecord& r = c->records[l];
        if (r.mapType != wanted || rs >= kRoutingMaxSets) {
            continue;
        }
        const uint32_t levels = std::min<uint32_t>(r.routingSets[rs], kRoutingMaxGroups);
        for (uint32_t g = 0; g < levels; ++g) {
            if (!CollectFeaturesInBox(l, g, box)) {
                return 0;
            }
        }
    }
    return 1;
}

int CSegmentGeometry::VisitSegmentsInBox(const CMapBox& box, uint32_t rs, uint32_t type, ISegmentVisitor& visitor,
                                         int* stop)
{
    *stop = 0;
    for (const CFeaturePosItem& item : m_positions) {
        const CSegmentRefList* refs = m_features.GetSegmentRefs(item.key, rs);
        CSegmentAttributeRecord record;
        if (refs == nullptr || !m_features.GetRecord(item.key, &record)) {
            return 0;
        }
        uint32_t from = 0;
        for (uint32_t i = 0; i < refs->GetCount(); ++i) {
            const uint32_t to = refs->GetAt(i)->GetEndIndex();
            const bool meets = to < record.pointCount && from <= to &&
                               GeoPointsInBox(record.points + from, to - from + 1, box) != 0;
            from = to;
            if (!meets) {
                continue;
            }
            CRoadSegment s;
            MakeSegment(item.key, rs, record, *refs, i, &s);
            const uint32_t oneWay = OneWayOf(s);
            bool offerForward = false;
            bool offerBack = false;
            if (type == 3 || ((type == 1 || type == 2) && (s.attributes & kPedestrian) != 0)) {
                offerForward = offerBack = true;
            } else if ((type == 0 || type == 2) && oneWay != 3) {
                offerForward = oneWay != 1;
                offerBack = oneWay != 0;
            }
            if (offerForward && !visitor.Add(s)) {
                *stop = 1;
                return 1;
            }
            if (offerBack) {
                CRoadSegment back = s;
                Reverse(back);
                if (!visitor.Add(back)) {
                    *stop = 1;
                    return 1;
                }
            }
        }
    }
    return 1;
}

int CSegmentGeometry::VisitFeaturesInBox(const CMapBox& box, uint32_t rs, IFeatureKeyVisitor& visitor)
{
    if (!CollectInBox(box, rs, 0)) {
        return 0;
    }
    visitor.Begin();
    for (const CFeaturePosItem& item : m_positions) {
        if (!visitor.Add(item.key)) {
            break;
        }
    }
    return 1;
}

int CSegmentGeometry::QuerySegmentsInBox(const CMapBox& box, uint32_t rs, uint32_t type, ISegmentVisitor& visitor,
                                         int* stop, int nonRoutable)
{
    *stop = 0;
    return CollectInBox(box, rs, nonRoutable) && VisitSegmentsInBox(box, rs, type, visitor, stop) ? 1 : 0;
}
