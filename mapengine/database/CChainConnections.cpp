#include "CChainConnections.h"

#include "CConnectionFinderImpl.h"
#include "CSegmentList.h"

namespace {

constexpr uint32_t kEndFlagBit = 1u << 7;     // attribute bit of the first end
constexpr uint32_t kPartialBit = 1u << 10;    // a piece of its entry
constexpr uint16_t kLayerWordEndFlag = 1u << 13;
constexpr uint16_t kNodeMask = 0x1FFF;

bool Same(GeoMapPoint a, GeoMapPoint b)
{
    return a.x == b.x && a.y == b.y;
}

GeoMapPoint PointOf(const CRoadPosition& p)
{
    return GeoMapPoint{p.x, p.y};
}

}  // namespace

int CConnectionQuery::Begin(uint32_t cellNumber, uint32_t recordIndex)
{
    atFirstEnd = 0;
    return m_chains.LoadBorderNode(cellNumber, recordIndex);
}

int CConnectionQuery::FindEnd(const CRoadSegment& segment, int* outAtFirstEnd)
{
    int first = 0;
    const int found = m_chains.FindChainEnd(segment, &first);
    atFirstEnd = found ? first : 0;
    if (outAtFirstEnd != nullptr) {
        *outAtFirstEnd = atFirstEnd;
    }
    return found;
}

uint32_t CConnectionQuery::Run(uint32_t a, uint32_t b, int ascending, ISegmentList& visitor)
{
    const uint32_t n = GetCount();
    if (n == 0) {
        return 0;
    }
    if (a == kLast) {
        a = n - 1;
    }
    if (b == kLast) {
        b = n - 1;
    }
    // Indexes come from positions read from map data: a range outside the chain lists nothing.
    if (a >= n || b >= n || (ascending ? b < a : a < b)) {
        return 0;
    }
    const uint32_t count = (ascending ? b - a : a - b) + 1;
    const int reversed = ascending ? 0 : 1;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t i = ascending ? a + k : a - k;
        CRoadSegment s;
        if (!m_chains.GetEntrySegment(i, &s, reversed, nullptr)) {
            return 0;
        }
        if (useFinder && m_finder != nullptr) {
            CSegmentList arcs;
            if (m_finder->CollectArcsAtChainEntry(m_chains, i, reversed, arcs) && arcs.GetCount() == 1) {
                s = *arcs.GetAtConst(0);
            }
        }
        if (!visitor.Add(s)) {
            return 0;
        }
    }
    return count;
}

int CConnectionQuery::ListAll(int flag, ISegmentList& visitor)
{
    const uint32_t n = GetCount();
    const bool ascending = atFirstEnd ? !flag : flag != 0;
    const uint32_t listed = ascending ? Run(0, n - 1, 1, visitor) : Run(n - 1, 0, 0, visitor);
    return n != 0 && listed == n ? 1 : 0;
}

void CChainConnections::LeaveDirections(const CChainRecordValues& chain, const CRoadPosition& p, int mode,
                                        int& backward, int& forward)
{
    backward = 0;
    forward = 0;
    const uint32_t c = chain.oneWay & 3u;
    const bool m = mode != 0;
    if (p.atJunction == 0) {
        switch (c) {
        case 0:
            forward = m;
            backward = !m;
            break;
        case 1:
            forward = !m;
            backward = m;
            break;
        case 2:
            forward = backward = 1;
            break;
        default:
            break;
        }
        return;
    }
    const bool atFirst = Same(PointOf(p), chain.firstEnd);
    const uint8_t arm = atFirst ? chain.armFirst : chain.armLast;
    const bool turnAllowed = arm == 255 || !TurnMaskHas(p.turnMask, arm);
    if (!turnAllowed || c == 3) {
        return;
    }
    if (atFirst) {
        forward = c == 2 || (c == 0 && m) || (c == 1 && !m);
    } else {
        backward = c == 2 || (c == 0 && !m) || (c == 1 && m);
    }
}

uint32_t CChainConnections::EntriesToEnd(const CRoadPosition& p, int toFirst, uint32_t n) const
{
    uint32_t k = p.entryIndex;
    if (p.entryFraction != 0.0 && p.entryFraction != 1.0) {
        return toFirst ? k + 1 : n - k;
    }
    CRoadSegment entry;
    if (m_chains.GetEntrySegment(p.entryIndex, &entry, 0, nullptr) &&
        Same(PointOf(p), GeoMapPoint{entry.endBx >> 1, entry.endBy >> 1})) {
        ++k;
    }
    return toFirst ? k : (k <= n ? n - k : 0);
}

uint32_t CChainConnections::ListFromPoint(const CRoadPosition& p, GeoMapPoint q, ISegmentList& list)
{
    const CChainRecordDecoder* chain = m_chains.Decoder();
    const uint32_t n = m_chains.GetEntryCount();
    if (chain == nullptr || n == 0) {
        return 0;
    }
    const bool towardsLast = Same(q, chain->lastEnd);
    CSegmentList listed;
    uint32_t count = 0;
    if (n == 1) {
        count = m_query.Run(0, 0, towardsLast ? 1 : 0, listed);
    } else if (towardsLast) {
        const uint32_t e = EntriesToEnd(p, 0, n);
        count = e == 0 || e > n ? 0 : m_query.Run(n - e, n - 1, 1, listed);
    } else {
        const uint32_t e = EntriesToEnd(p, 1, n);
        count = e == 0 || e > n ? 0 : m_query.Run(e - 1, 0, 0, listed);
    }
    if (count == 0) {
        return 0;
    }
    for (uint32_t i = 0; i < listed.GetCount(); ++i) {
        CRoadSegment s = *listed.GetAtConst(i);
        if (i == 0 && !Same(PointOf(p), GeoMapPoint{s.endAx >> 1, s.endAy >> 1})) {
            // The position lies inside the entry: the segment starts there.
            s.endAx = (p.x * 2) | (s.endAx & 1);
            s.endAy = (p.y * 2) | (s.endAy & 1);
            s.attributes = (s.attributes & ~kEndFlagBit) | kPartialBit;
            s.featureId.layerWord = static_cast<uint16_t>(s.featureId.layerWord & ~kLayerWordEndFlag);
            s.endWordA = static_cast<uint16_t>((s.endWordA & ~kNodeMask) | (p.node & kNodeMask));
        }
        if (!list.Add(s)) {
            return 0;
        }
    }
    return count;
}

int CChainConnections::ListToEnd(const CRoadPosition& p, int mode, int toLast, uint32_t mask, ISegmentList& list,
                                 CWalkSummary& summary)
{
    list.Clear();
    summary = CWalkSummary{};
    summary.length = CWalkSummary::kUnknown;
    summary.cost = CWalkSummary::kUnknown;
    const CChainRecordDecoder* chain = m_chains.Decoder();
    const uint32_t n = m_chains.GetEntryCount();
    if (chain == nullptr || n == 0) {
        return 0;
    }
    if (p.atJunction == 0) {
        const uint8_t sideValue = toLast ? (p.side == 0 ? 1 : 0) : (p.side != 0 ? 1 : 0);
        summary.entryArm = sideValue;
        if (TurnMaskHas(mask, sideValue)) {
            return 0;
        }
    }
    const double f = toLast ? 1.0 - p.chainFraction : p.chainFraction;
    CRoadSegment end;
    if (!m_chains.GetEntrySegment(toLast ? n - 1 : 0, &end, toLast ? 0 : 1, nullptr)) {
        return 0;
    }
    if (toLast) {
        summary.farArm = chain->armLast;
        summary.leaveMask = chain->turnMasks[mode ? CArcRecordValues::kForwardMode0 : CArcRecordValues::kForwardMode1];
    } else {
        summary.farArm = chain->armFirst;
        summary.leaveMask = chain->turnMasks[mode ? CArcRecordValues::kReverseMode0 : CArcRecordValues::kReverseMode1];
    }
    summary.flag = chain->flagWord;
    const float part = static_cast<float>(f);
    summary.length = static_cast<uint32_t>(static_cast<float>(m_chains.Length()) * part);
    summary.cost = chain->cost == CWalkSummary::kUnknown
                       ? CWalkSummary::kUnknown
                       : static_cast<uint32_t>(static_cast<float>(chain->cost) * part);
    return ListFromPoint(p, GeoMapPoint{end.endBx >> 1, end.endBy >> 1}, list) != 0 ? 1 : 0;
}

int CChainConnections::QueryConnections(const CRoadPosition& p, int mode, uint32_t mask, CWalkResult& collector)
{
    if (!m_chains.LoadBorderNode(p.chainCell, p.chainRecord)) {
        return 0;
    }
    int backward = 0;
    int forward = 0;
    LeaveDirections(*m_chains.Decoder(), p, mode, backward, forward);
    int result = 1;
    CSegmentList list;
    CWalkSummary summary;
    if (backward && ListToEnd(p, mode, 0, mask, list, summary)) {
        summary.direction = 0;
        result = collector.AddResult(list, summary);
    }
    if (result && forward && ListToEnd(p, mode, 1, mask, list, summary)) {
        summary.direction = 1;
        result = collector.AddResult(list, summary);
    }
    return result;
}
