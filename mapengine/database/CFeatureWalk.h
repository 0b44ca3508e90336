// Walks a road feature of a detailed map arc by arc from a segment's end, checking turn masks,
// one-way codes or turn restrictions and summing length and cost, until it reaches a point where
// the feature is known at the segment geometry's current level. The walked segments and the
// summary go to a collector that takes at most two results (one per direction).
//
// This is the road network's walk along a feature, not the decoders' index of cells; the two
// share no state. One query session's thread only.
#pragma once

#include "CArcDecoder.h"
#include "ISegmentList.h"

#include <cstdint>

// One arc as the walk uses it.
struct CArcStep {
    CRoadSegment segment;    // in record direction
    uint32_t length = 0;
    uint32_t cost = 0;
    uint32_t turnMasks[4] = {};   // order of CArcRecordValues::TurnMask
    uint32_t cellNumber = 0;
    uint32_t recordIndex = 0;
    uint8_t armA = CArcRecordDecoder::kNoArm;
    uint8_t armB = CArcRecordDecoder::kNoArm;
    uint32_t flagWord = 0;
    uint32_t toBeFilled = 1;      // after Fill: the decoder's failure flag

    // From the arc the decoder holds.
    void Fill(const CArcDecoder& arcs, uint32_t level);
};

struct CWalkSummary {
    static constexpr uint32_t kUnknown = 0xFFFFFFFF;

    uint32_t length = 0;
    uint32_t cost = 0;            // saturates at kUnknown
    uint32_t cellNumber = 0;      // of the first arc
    uint32_t recordIndex = 0;
    uint8_t entryArm = CArcRecordDecoder::kNoArm;   // where the walk entered the first arc
    uint32_t leaveMask = 0;       // turn mask for leaving the last arc
    uint8_t farArm = CArcRecordDecoder::kNoArm;     // arm of the last arc's far end
    uint32_t direction = 0;       // set by the collector's caller
    uint32_t flag = 0;            // 1 when any arc had a flag word
};

// Takes up to two results, each copied into its own list.
class CWalkResult {
public:
    CWalkResult(ISegmentList& first, ISegmentList& second) : m_lists{&first, &second} {}

    // 0 when two results are held or the slot's list refuses a segment.
    int AddResult(const ISegmentList& list, const CWalkSummary& summary);
    uint16_t Count() const { return m_count; }
    const CWalkSummary& Summary(uint32_t i) const { return m_summaries[i]; }

private:
    ISegmentList* m_lists[2];
    CWalkSummary m_summaries[2];
    uint16_t m_count = 0;
};

// Where the feature is known at higher levels (the segment geometry reader).
class IFeatureEndLocator {
public:
    virtual ~IFeatureEndLocator() = default;
    // 1 when the feature end of the key exists at the point (doubled map units).
    virtual int FindFeatureEnd(GeoMapPoint doubledPoint, const CFeatureEndKey& key) = 0;
    virtual uint32_t CurrentLevel() const = 0;
};

// The turn restriction between two segments at the junction where the first ends: 0 none, 1,
// or 2 when the turn is refused.
class ITurnRestrictionSource {
public:
    virtual ~ITurnRestrictionSource() = default;
    virtual int GetTurnRestrictionKind(const CRoadSegment& from, const CRoadSegment& into, int backwards,
                                       uint8_t arm) = 0;
};

// The map set's optional cache of Find answers and filled steps, keyed by point, map index,
// level, record number and value.
class IWalkNodeMap {
public:
    virtual ~IWalkNodeMap() = default;
    // 1 with the cached answer.
    virtual int Lookup(GeoMapPoint point, const CFeatureEndKey& key, int& found, int& outFlag) = 0;
    virtual void Store(GeoMapPoint point, const CFeatureEndKey& key, int found, int outFlag) = 0;
    // The step of the key for a direction (1 forward, 0 backward); null when none can be kept.
    virtual CArcStep* Step(GeoMapPoint point, const CFeatureEndKey& key, int direction) = 0;
};

class CFeatureWalk final : public CMapSetPart {
public:
    // A walk longer than a feature's nodes can make has run into a loop of the data.
    static constexpr uint32_t kMaxSteps = 0x2000;
    static constexpr uint32_t kPedestrianBit = 1u << 21;

    // locator, restrictions and nodeMap may be null; all must outlive the walk.
    CFeatureWalk(CArcDecoder& arcs, IFeatureEndLocator* locator, ITurnRestrictionSource* restrictions,
                 IWalkNodeMap* nodeMap);

    int Find(GeoMapPoint doubledPoint, const CFeatureEndKey& key, int* outFlag);
    int Locate(GeoMapPoint doubledPoint, const CFeatureEndKey& key, int* outFlag);
    int WalkFeature(const CFeatureEndKey& key, const CRoadSegment& start, int forward, int mode, uint32_t turnMask,
                    uint32_t level, CWalkResult& collector, int checkRestrictions);
    int WalkBothWays(const CFeatureEndKey& key, const CRoadSegment& start, int mode, uint32_t turnMask,
                     uint32_t level, CWalkResult& collector, int checkRestrictions);

private:
    CArcDecoder& m_arcs;
    IFeatureEndLocator* m_locator;
    ITurnRestrictionSource* m_restrictions;
    IWalkNodeMap* m_nodeMap;
    CArcStep m_step;
};

// Bit arm of a 32-bit turn mask; arms beyond the mask's bits are never marked.
inline bool TurnMaskHas(uint32_t mask, uint8_t arm)
{
    return arm < 32 && ((mask >> arm) & 1u) != 0;
}
