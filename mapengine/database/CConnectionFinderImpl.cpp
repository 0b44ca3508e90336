#include "CConnectionFinderImpl.h"

#include "CFeatureAttr.h"
#include "CLevelQuery.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentList.h"
#include "EngMemory.h"
#include "IRoadRecordAccess.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kNodeMask = 0x1FFF;
constexpr uint32_t kLevelMask = 0x7;

uint16_t FirstNode(const CRoadSegment& s)
{
    return s.endWordA & kNodeMask;
}

uint16_t SecondNode(const CRoadSegment& s)
{
    return s.endWordB & kNodeMask;
}

uint32_t MapIndex(const CRoadSegment& s)
{
    return s.featureId.layerWord & 0x7Fu;
}

uint32_t FeatureLevel(const CRoadSegment& s)
{
    return (s.featureId.layerWord >> 7) & kLevelMask;
}

uint32_t RecordLevel(const CRoadSegment& s)
{
    return s.attributes & kLevelMask;
}

const CMapRoutingRecord* RoutingRecord(uint32_t mapIndex)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr && mapIndex < config->records.size() ? &config->records[mapIndex] : nullptr;
}

GeoMapPoint Halved(int32_t x, int32_t y)
{
    return GeoMapPoint{x >> 1, y >> 1};
}

bool Same(GeoMapPoint a, GeoMapPoint b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

void* CConnectionFinderImpl::operator new(size_t size) noexcept { return EngAlloc(size); }

void CConnectionFinderImpl::operator delete(void* block) noexcept { EngFree(block); }

CConnectionFinderImpl::CConnectionFinderImpl(CArcDecoder& arcs, CNodeDecoder& nodes,
                                             CSegmentAttributeReader* attributes, IRoadRecordAccess& access)
    : m_arcs(arcs), m_nodes(nodes), m_attributes(attributes), m_access(access)
{
}

int CConnectionFinderImpl::FindContinuation(const CRoadSegment& segment, uint32_t level, CRoadSegment& out)
{
    CFeatureEndKey key;
    key.recordNumber = segment.featureId.recordNumber;
    key.value = segment.featureId.elementIndex;
    key.mapIndex = static_cast<uint8_t>(MapIndex(segment));
    key.level = static_cast<uint8_t>(FeatureLevel(segment));
    key.node = SecondNode(segment);
    const bool forward = FirstNode(segment) < SecondNode(segment);
    const int selector = forward ? 1 : 0;
    if (!m_arcs.FindByEndKey(GeoMapPoint{segment.endBx, segment.endBy}, key.mapIndex, level, &key, &selector)) {
        return 0;
    }
    m_arcs.DecodeSegment(level, forward ? 0 : 1, &out);
    return CRoadSegment::SameGeometry(segment, out) && FirstNode(out) == SecondNode(segment) ? 1 : 0;
}

int CConnectionFinderImpl::CollectAtLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list)
{
    const bool reversed = SecondNode(segment) < FirstNode(segment);
    if (!m_arcs.FindSegment(segment, CArcDecoder::kMatchFirst, level)) {
        return 0;
    }
    CRoadSegment current;
    m_arcs.DecodeSegment(level, reversed ? 1 : 0, &current);
    const uint16_t last = SecondNode(segment);
    for (uint32_t steps = 0; steps < kMaxSteps; ++steps) {
        if (!list.Add(current)) {
            return 0;
        }
        const uint16_t reached = SecondNode(current);
        if (reversed ? reached <= last : reached >= last) {
            return 1;
        }
        CRoadSegment next;
        if (!FindContinuation(current, level, next)) {
            return 0;
        }
        current = next;
    }
    return 0;
}

int CConnectionFinderImpl::FindAtLevel(const CRoadSegment& segment, uint32_t fromLevel, uint32_t toLevel,
                                       CRoadSegment& out)
{
    const bool reversed = SecondNode(segment) < FirstNode(segment);
    CRoadSegment piece = segment;
    if (reversed) {
        piece.SwapEndNodes();
        std::swap(piece.endAx, piece.endBx);
        std::swap(piece.endAy, piece.endBy);
        piece.MirrorAttributes();
    }
    for (uint32_t steps = 0; steps < kMaxSteps; ++steps) {
        if (m_arcs.FindSegment(piece, CArcDecoder::kMatchSecond, toLevel)) {
            m_arcs.DecodeSegment(toLevel, reversed ? 1 : 0, &out);
            return 1;
        }
        CRoadSegment next;
        if (!FindContinuation(piece, fromLevel, next)) {
            return 0;
        }
        piece = next;
    }
    return 0;
}

int CConnectionFinderImpl::MapToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list)
{
    const CMapRoutingRecord* r = RoutingRecord(MapIndex(segment));
    if (r == nullptr || r->mapType != CMapRoutingRecord::kDetail || level >= r->routingSetCount ||
        level >= kRoutingMaxSets || FeatureLevel(segment) >= r->routingSets[level]) {
        return 0;
    }
    const uint32_t recordLevel = RecordLevel(segment);
    if (recordLevel == level) {
        return list.Add(segment);
    }
    if (recordLevel < level) {
        return CollectAtLevel(segment, level, list);
    }
    CRoadSegment found;
    if (!FindAtLevel(segment, recordLevel, level, found)) {
        return 0;
    }
    return list.Add(found);
}

int CConnectionFinderImpl::ArcMatchesChainEnd(const CNodeDecoder& chain, uint32_t entry, const CArcDecoder& arcs)
{
    const CChainRecordDecoder* c = chain.Decoder();
    const CArcRecordDecoder* a = arcs.Decoder();
    if (c == nullptr || a == nullptr || !chain.IsValid() || !arcs.IsValid() || c->entryCount == 0) {
        return 0;
    }
    // Codes that neither record stores cannot agree: the arc is taken, but not as matching.
    if (a->endCodesAbsent || c->endCodesAbsent) {
        return 0;
    }
    const uint32_t lastEntry = c->entryCount - 1u;
    if (entry != 0 && entry != lastEntry) {
        return 0;
    }
    // For a chain of one entry both ends are decided by the first-point comparison.
    const bool arcStartsAtFirst = Same(a->endA, c->firstEnd);
    if (entry == 0) {
        const uint8_t code = arcStartsAtFirst ? a->endCodes[0] : a->endCodes[1];
        if (code != c->endCodes[0]) {
            return 0;
        }
    }
    if (entry == lastEntry) {
        const bool arcEndsAtLast = lastEntry == 0 ? arcStartsAtFirst : Same(a->endB, c->lastEnd);
        const uint8_t code = arcEndsAtLast ? a->endCodes[1] : a->endCodes[0];
        if (code != c->endCodes[1]) {
            return 0;
        }
    }
    return 1;
}

int CConnectionFinderImpl::CollectArcsAtChainEntry(CNodeDecoder& chain, uint32_t entry, int reversed,
                                                   ISegmentList& visitor)
{
    visitor.Clear();
    CRoadSegment s;
    if (!chain.GetEntrySegment(entry, &s, 0, nullptr)) {
        return 0;
    }
    const GeoMapPoint start = Halved(s.endAx, s.endAy);
    const GeoMapPoint end = Halved(s.endBx, s.endBy);
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return 0;
    }
    bool addedMatching = false;
    bool addedAny = false;
    std::vector<CFeaturePos> found;
    for (uint32_t map = 0; map < config->records.size(); ++map) {
        const CMapRoutingRecord& r = config->records[map];
        if (r.mapType != CMapRoutingRecord::kDetail || r.groupCount == 0) {
            continue;
        }
        if (!m_access.FindAtPoint(r.groupLayers[0], start, found)) {
            continue;
        }
        for (const CFeaturePos& pos : found) {
            if (!m_arcs.LoadRange(pos)) {
                return 0;
            }
            const CArcRecordDecoder& a = *m_arcs.Decoder();
            const bool sameWay = Same(a.endA, start) && Same(a.endB, end);
            const bool opposite = Same(a.endA, end);
            if (!sameWay && !opposite) {
                continue;
            }
            CRoadSegment arc;
            m_arcs.DecodeSegment(0, sameWay ? reversed : !reversed, &arc);
            const bool matching = ArcMatchesChainEnd(chain, entry, m_arcs) != 0;
            // The first arc is taken; a matching arc replaces the non-matching ones before it,
            // and once one matched only matching arcs follow.
            if (addedAny && addedMatching && !matching) {
                continue;
            }
            if (addedAny && !addedMatching && matching) {
                visitor.Clear();
            }
            if (!visitor.Add(arc)) {
                return 0;
            }
            addedAny = true;
            addedMatching = addedMatching || matching;
        }
    }
    return visitor.GetCount() != 0 ? 1 : 0;
}

int CConnectionFinderImpl::GetLinkedSegments(const CRoadSegment& segment, uint32_t mode, ISegmentList& list)
{
    const CMapRoutingRecord* r = RoutingRecord(MapIndex(segment));
    if (r == nullptr || r->mapType != CMapRoutingRecord::kApproximated || m_attributes == nullptr) {
        return 0;
    }
    CSegmentAttributeRecord record;
    uint32_t entry = 0;
    CRoadSegment entrySegment;
    if (!m_attributes->GetSegmentRecord(segment, &record) ||
        !m_nodes.GetSegmentNode(segment, CFeatureAttr::ExtraBytes(record.block), &entry) ||
        !m_nodes.GetEntrySegment(entry, &entrySegment, 0, nullptr)) {
        return 0;
    }
    const bool segmentForward = FirstNode(segment) < SecondNode(segment);
    const bool entryForward = FirstNode(entrySegment) < SecondNode(entrySegment);
    CSegmentList arcs;
    if (!CollectArcsAtChainEntry(m_nodes, entry, segmentForward != entryForward ? 1 : 0, arcs)) {
        return 0;
    }
    for (uint32_t i = 0; i < arcs.GetCount(); ++i) {
        const int ok = mode == 0 ? list.Add(*arcs.GetAtConst(i)) : CollectAtLevel(*arcs.GetAtConst(i), mode, list);
        if (!ok) {
            return 0;
        }
    }
    return 1;
}

int CConnectionFinderImpl::CollectLinkRecords(const CRoadSegment& segment, uint32_t map, std::vector<CLinkItem>& links)
{
    const CMapRoutingRecord* r = RoutingRecord(map);
    if (m_index == nullptr || r == nullptr || r->groupCount == 0) {
        return 0;
    }
    const GeoMapPoint start{segment.endAx | 1, segment.endAy | 1};
    const GeoMapPoint end = Halved(segment.endBx, segment.endBy);
    if (!m_index->BeginIndex(&r->groupLayers[0], r->routingSets[0], start)) {
        return 0;
    }
    uint16_t readerCount = 0;
    CIndexedFeature rec;
    while (m_index->NextIndexRecord(rec)) {
        ++readerCount;
        if (rec.points == nullptr || rec.pointIndex >= rec.count) {
            continue;
        }
        // The segment's end among the record's points, after the start first, nearest first.
        uint32_t found = rec.count;
        for (uint32_t j = rec.pointIndex + 1; j < rec.count && found == rec.count; ++j) {
            if (Same(rec.points[j], end)) {
                found = j;
            }
        }
        for (uint32_t j = rec.pointIndex; j-- > 0 && found == rec.count;) {
            if (Same(rec.points[j], end)) {
                found = j;
            }
        }
        if (found == rec.count) {
            continue;
        }
        CLinkItem link{};
        link.start = start;
        link.end = GeoMapPoint{segment.endBx | 1, segment.endBy | 1};
        if (rec.block != nullptr) {
            link.block = *rec.block;
        }
        link.chainRecord = rec.chainRecord;
        link.chainValue = rec.chainValue;
        link.mapIndex = static_cast<uint16_t>(map);
        link.readerCount = readerCount;
        link.startIndex = static_cast<uint16_t>(rec.pointIndex);
        link.endIndex = static_cast<uint16_t>(found);
        links.push_back(link);
    }
    m_index->CloseIndex();
    return 1;
}

int CConnectionFinderImpl::ResolveLink(const CLinkItem& link, CRoadSegment& out, int& matches)
{
    matches = 0;
    uint32_t a = link.startIndex < link.endIndex ? link.startIndex : link.endIndex;
    uint32_t b = link.startIndex < link.endIndex ? link.endIndex : link.startIndex;
    const GeoMapPoint start = Halved(link.start.x, link.start.y);
    const GeoMapPoint end = Halved(link.end.x, link.end.y);
    // The whole range, then shortened by one at its end, then at its start.
    const uint32_t tries[3][2] = {{a, b}, {a, b - 1}, {a + 1, b}};
    const int count = b - a >= 2 ? 3 : 1;
    for (int t = 0; t < count; ++t) {
        CRoadSegment key;
        key.featureId = CFeatureId{link.chainRecord, link.chainValue, link.mapIndex};
        key.endWordA = static_cast<uint16_t>(tries[t][0]);
        key.endWordB = static_cast<uint16_t>(tries[t][1]);
        uint32_t entry = 0;
        CRoadSegment e;
        if (!m_nodes.GetSegmentNode(key, CFeatureAttr::ExtraBytes(link.block), &entry) ||
            !m_nodes.GetEntrySegment(entry, &e, 0, nullptr)) {
            continue;
        }
        if (!Same(Halved(e.endAx, e.endAy), start)) {
            e.SwapEndNodes();
            std::swap(e.endAx, e.endBx);
            std::swap(e.endAy, e.endBy);
            e.MirrorAttributes();
        }
        const uint16_t lo = std::min(FirstNode(e), SecondNode(e));
        const uint16_t hi = std::max(FirstNode(e), SecondNode(e));
        if (Same(Halved(e.endAx, e.endAy), start) && Same(Halved(e.endBx, e.endBy), end) && lo <= a && hi >= b) {
            out = e;
            matches = ArcMatchesChainEnd(m_nodes, entry, m_arcs);
            return 1;
        }
    }
    return 0;
}

int CConnectionFinderImpl::VisitLinks(const CRoadSegment& segment, ISegmentList& visitor)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const CMapRoutingRecord* r = RoutingRecord(MapIndex(segment));
    if (config == nullptr || r == nullptr || r->mapType != CMapRoutingRecord::kDetail ||
        FeatureLevel(segment) >= r->routingSets[0] || !config->approximated.set || config->approximated.mapIndex < 0) {
        return 0;
    }
    CSegmentList counterpart;
    if (!MapToLevel(segment, 0, counterpart) || counterpart.GetCount() != 1 ||
        !m_arcs.FindSegment(*counterpart.GetAtConst(0), CArcDecoder::kMatchBoth, 0)) {
        return 0;
    }
    std::vector<CLinkItem> links;
    if (!CollectLinkRecords(*counterpart.GetAtConst(0), static_cast<uint32_t>(config->approximated.mapIndex), links)) {
        return 0;
    }
    bool addedAny = false;
    bool addedMatching = false;
    for (const CLinkItem& link : links) {
        CRoadSegment resolved;
        int matching = 0;
        if (!ResolveLink(link, resolved, matching)) {
            continue;
        }
        if (addedAny && addedMatching && !matching) {
            continue;
        }
        if (addedAny && !addedMatching && matching) {
            visitor.Clear();
        }
        if (!visitor.Add(resolved)) {
            return 0;
        }
        addedAny = true;
        addedMatching = addedMatching || matching;
    }
    return visitor.GetCount() != 0 ? 1 : 0;
}
