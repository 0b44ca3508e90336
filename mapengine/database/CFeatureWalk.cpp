#include "CFeatureWalk.h"

#include "CRoutingConfig.h"
#include "CSegmentList.h"

namespace {

constexpr uint16_t kNodeMask = 0x1FFF;

const CMapRoutingRecord* RoutingRecord(uint32_t mapIndex)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr && mapIndex < config->records.size() ? &config->records[mapIndex] : nullptr;
}

bool IsDetailMap(uint32_t mapIndex)
{
    const CMapRoutingRecord* r = RoutingRecord(mapIndex);
    return r != nullptr && r->mapType == CMapRoutingRecord::kDetail;
}

uint32_t AddSaturating(uint32_t a, uint32_t b)
{
    return b > CWalkSummary::kUnknown - a ? CWalkSummary::kUnknown : a + b;
}

void TurnRound(CRoadSegment& s)
{
    s.SwapEndNodes();
    std::swap(s.endAx, s.endBx);
    std::swap(s.endAy, s.endBy);
    s.MirrorAttributes();
}

}  // namespace

void CArcStep::Fill(const CArcDecoder& arcs, uint32_t level)
{
    const CArcRecordDecoder* a = arcs.Decoder();
    if (a == nullptr) {
        toBeFilled = 1;
        return;
    }
    arcs.DecodeSegment(level, 0, &segment);
    length = arcs.Length();
    cost = a->cost;
    for (int i = 0; i < 4; ++i) {
        turnMasks[i] = a->turnMasks[i];
    }
    cellNumber = a->key.cellNumber;
    recordIndex = a->key.recordIndex;
    armA = a->armA;
    armB = a->armB;
    flagWord = a->flagWord;
    toBeFilled = a->failed;
}

int CWalkResult::AddResult(const ISegmentList& list, const CWalkSummary& summary)
{
    if (m_count > 1) {
        return 0;
    }
    ISegmentList& slot = *m_lists[m_count];
    slot.Clear();
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        if (slot.Add(*list.GetAtConst(i)) != 1) {
            return 0;
        }
    }
    m_summaries[m_count] = summary;
    ++m_count;
    return 1;
}

CFeatureWalk::CFeatureWalk(CArcDecoder& arcs, IFeatureEndLocator* locator, ITurnRestrictionSource* restrictions,
                           IWalkNodeMap* nodeMap)
    : m_arcs(arcs), m_locator(locator), m_restrictions(restrictions), m_nodeMap(nodeMap)
{
    m_step.segment.featureId.recordNumber = 0xFFFFFFFF;
    m_step.segment.endAx = m_step.segment.endAy = m_step.segment.endBx = m_step.segment.endBy = -1;
    m_step.segment.endWordA = m_step.segment.endWordB = 0xFFFF;
    m_step.segment.attributes = CRoadSegment::kEmptyAttributes;
}

int CFeatureWalk::Locate(GeoMapPoint p, const CFeatureEndKey& key, int* outFlag)
{
    const CMapRoutingRecord* r = RoutingRecord(key.mapIndex);
    if (r == nullptr || r->mapType != CMapRoutingRecord::kDetail || m_locator == nullptr ||
        m_arcs.Decoder() == nullptr) {
        return 0;
    }
    if (r->primLsQty >= 0 && key.level >= static_cast<uint32_t>(r->primLsQty)) {
        if (outFlag != nullptr) {
            *outFlag = 0;
        }
        return m_locator->FindFeatureEnd(p, key);
    }
    if (!m_arcs.FindByEndKey(p, key.mapIndex, m_locator->CurrentLevel(), &key, nullptr)) {
        return 0;
    }
    if (outFlag != nullptr) {
        const CArcRecordDecoder& a = *m_arcs.Decoder();
        *outFlag = a.endWordA != 0 && a.endWordB != 0 ? 0 : 1;
    }
    return 1;
}

int CFeatureWalk::Find(GeoMapPoint p, const CFeatureEndKey& key, int* outFlag)
{
    if (!IsDetailMap(key.mapIndex)) {
        return 0;
    }
    if (m_nodeMap == nullptr) {
        return Locate(p, key, outFlag);
    }
    const GeoMapPoint halved{p.x >> 1, p.y >> 1};
    int found = 0;
    int flag = 0;
    if (!m_nodeMap->Lookup(halved, key, found, flag)) {
        found = Locate(p, key, &flag);
        m_nodeMap->Store(halved, key, found, flag);
    }
    if (outFlag != nullptr) {
        *outFlag = flag;
    }
    return found;
}

int CFeatureWalk::WalkFeature(const CFeatureEndKey& key, const CRoadSegment& start, int forward, int mode,
                              uint32_t turnMask, uint32_t level, CWalkResult& collector, int checkRestrictions)
{
    const int d = forward ? 1 : 0;
    CSegmentList list;
    CFeatureEndKey current = key;
    GeoMapPoint point{start.endBx, start.endBy};
    CWalkSummary summary;
    uint32_t mask = turnMask;
    CRoadSegment previous = start;
    for (uint32_t steps = 0; steps < kMaxSteps; ++steps) {
        CArcStep* step = m_nodeMap != nullptr ? m_nodeMap->Step(GeoMapPoint{point.x >> 1, point.y >> 1}, current, d)
                                              : nullptr;
        m_step.toBeFilled = 1;
        if (step == nullptr) {
            step = &m_step;
        }
        if (step->toBeFilled) {
            const int selector = d;
            if (!m_arcs.FindByEndKey(point, current.mapIndex, level, &current, &selector)) {
                return 0;
            }
            step->Fill(m_arcs, level);
            if (step->toBeFilled) {
                return 0;
            }
        }
        const uint8_t entryArm = d ? step->armA : step->armB;
        if (steps == 0) {
            summary.cellNumber = step->cellNumber;
            summary.recordIndex = step->recordIndex;
            summary.entryArm = entryArm;
        }
        CRoadSegment segment = step->segment;
        if (!d) {
            TurnRound(segment);
        }
        if (checkRestrictions) {
            // The turn is asked at the junction being entered: from the segment walked last.
            if (m_restrictions != nullptr &&
                m_restrictions->GetTurnRestrictionKind(previous, segment, mode, entryArm) == 2) {
                return 0;
            }
            if ((step->segment.attributes & kPedestrianBit) == 0) {
                return 0;
            }
        } else {
            if (entryArm != CArcRecordDecoder::kNoArm && TurnMaskHas(mask, entryArm)) {
                return 0;
            }
            const uint32_t oneWay = (step->segment.attributes >> 3) & 3u;
            const bool along = mode ? d != 0 : d == 0;
            const bool passes = oneWay == 2 || (oneWay == 1 && along) || (oneWay == 0 && !along);
            if (!passes) {
                return 0;
            }
        }
        if (!list.Add(segment)) {
            return 0;
        }
        previous = segment;
        const CRoadSegment& s = step->segment;
        current.node = static_cast<uint16_t>((d ? s.endWordB : s.endWordA) & kNodeMask);
        point = d ? GeoMapPoint{s.endBx, s.endBy} : GeoMapPoint{s.endAx, s.endAy};
        summary.length += step->length;
        summary.cost = AddSaturating(summary.cost, step->cost);
        if (step->flagWord != 0) {
            summary.flag = 1;
        }
        const int forwardMask = mode ? CArcRecordValues::kForwardMode1 : CArcRecordValues::kForwardMode0;
        const int reverseMask = mode ? CArcRecordValues::kReverseMode1 : CArcRecordValues::kReverseMode0;
        mask = step->turnMasks[d ? forwardMask : reverseMask];
        const uint8_t farArm = d ? step->armB : step->armA;
        if (Find(point, current, nullptr)) {
            summary.leaveMask = mask;
            summary.farArm = farArm;
            return collector.AddResult(list, summary);
        }
    }
    return 0;
}

int CFeatureWalk::WalkBothWays(const CFeatureEndKey& key, const CRoadSegment& start, int mode, uint32_t turnMask,
                               uint32_t level, CWalkResult& collector, int checkRestrictions)
{
    if (!IsDetailMap(key.mapIndex)) {
        return 0;
    }
    const int forward = WalkFeature(key, start, 1, mode, turnMask, level, collector, checkRestrictions);
    const int backward = WalkFeature(key, start, 0, mode, turnMask, level, collector, checkRestrictions);
    return forward || backward ? 1 : 0;
}
