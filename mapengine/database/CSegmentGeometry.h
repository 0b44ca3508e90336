// The map set's workbench for road segments as pieces of road features: segments from shape
// points, the walk along a feature to its next connection, the listing of a feature's segments
// and the timed values along it; the expansion from a segment end into the segments that go on
// from there (a table of 50 entries handed out one by one); and the segments and features in a
// box. One query session's thread only; the entries belong to the last expansion.
#pragma once

#include "CArcDecoder.h"
#include "CFeatureAttributeBlock.h"
#include "CMapSet.h"
#include "CNodeDecoder.h"
#include "CRoadSegment.h"
#include "CSegmentAttributeReader.h"
#include "GeoTypes.h"

#include <cstdint>
#include <vector>

class CDateTime;
class CRoadNetworkView;
class IRoadRecordAccess;

// The segment index: the road features of group layers whose shapes pass through a point.
class ISegmentIndex {
public:
    struct Hit {
        uint32_t recordNumber = 0;   // the feature's cell number and record index
        uint16_t value = 0;
        uint8_t group = 0;
        int32_t pointIndex = -1;     // the shape point at the point; -1 none
        uint16_t pointCount = 0;
        CFeatureAttributeBlock block;
    };
    virtual ~ISegmentIndex() = default;
    // Hits in group layers firstGroup ... endGroup - 1 of the layer set at the point (map
    // units); 0 when the index cannot be read.
    virtual int Query(uint32_t layerSet, uint32_t firstGroup, uint32_t endGroup, GeoMapPoint point,
                      std::vector<Hit>& out) = 0;
};

struct CExpansionEntry {
    static constexpr uint8_t kArmUnknown = 254;
    static constexpr uint8_t kNoArm = 255;

    CArcInfo info;
    CRoadSegment second;   // the continuation, or the same segment
    uint8_t filled = 0;
};

// A feature's position in the collected list, with the shape point of a segment-index hit.
struct CFeaturePosItem {
    CFeatureKey key;
    int32_t pointIndex = -1;
};

class ISegmentVisitor {
public:
    virtual ~ISegmentVisitor() = default;
    // 0 stops the walk.
    virtual int Add(const CRoadSegment& segment) = 0;
};

// Receives the keys of the features in a box.
class IFeatureKeyVisitor {
public:
    virtual ~IFeatureKeyVisitor() = default;
    virtual void Begin() = 0;
    // 0 stops the walk.
    virtual int Add(const CFeatureKey& key) = 0;
};

// Receives the timed values of one direction along a feature.
class ITimedValueVisitor {
public:
    virtual ~ITimedValueVisitor() = default;
    virtual void Begin(uint32_t level) = 0;
    virtual void Add(uint16_t nodeA, uint16_t nodeB, uint8_t value) = 0;
    // Non-zero when it accepts what it was given.
    virtual int Finish() = 0;
};

class CSegmentGeometry final : public CMapSetPart, public IFeatureSegmentLister {
public:
    static constexpr uint32_t kEntries = 50;

    // What the caller of an expansion asks for.
    struct Request {
        uint32_t direction = 0;            // selects the turn masks and the one-way sense
        uint32_t arcsFromChainStart = 0;
        uint32_t chainsFromArcStart = 0;
        uint32_t followLinks = 0;
        uint32_t costMode = 0;             // 0 and 2 respect one-way codes
        uint32_t chainMode = 2;            // 0 other maps only, 1 detail maps only, 2 all
        uint32_t level = 0;
        uint32_t clearMarks = 0;
        int32_t startCell = -1;
    };
    struct TurnInfo {
        uint32_t mask = 0;   // a bit per junction arm that may not be taken
        uint8_t arm = CExpansionEntry::kNoArm;
    };

    // Own arc and chain decoders over access; features borrowed; index and view may be null
    // (no segment index: no level connections; no view: no timed values). All must outlive
    // this. Installs itself and its chain decoder as the feature reader's list sources.
    CSegmentGeometry(CLayerData* layerData, IRoadRecordAccess& access, CSegmentAttributeReader& features,
                     ISegmentIndex* index, CRoadNetworkView* view);
    ~CSegmentGeometry() override;
    CSegmentGeometry(const CSegmentGeometry&) = delete;
    CSegmentGeometry& operator=(const CSegmentGeometry&) = delete;

    // Takes the boundary mode from the routing settings.
    void Init();
    // 1 when the level is below the routing-set count.
    int SetLevel(uint32_t level);
    uint32_t Level() const { return m_level; }
    CArcDecoder& Arcs() { return m_arcs; }
    CNodeDecoder& Chains() { return m_chains; }

    // ---- segments of features
    // The segment's first shape point (map units) and its point count; null when the feature
    // cannot be read or the segment's nodes lie beyond its shape. Valid while the feature stays
    // in the feature cache.
    const GeoMapPoint* GetShape(const CRoadSegment& segment, uint32_t* count);
    // The feature's segment that holds shape point p at a level; a point at a segment's end
    // belongs to the next one.
    int SegmentAtPoint(const CFeatureKey& key, uint32_t p, uint32_t level, CRoadSegment* out);
    // Turn mask and arm at the segment's far end (mode: which pair of masks; level 255: the
    // top level).
    int GetSegmentEndInfo(const CRoadSegment& segment, uint32_t mode, uint32_t* turnMask, uint8_t* arm,
                          uint32_t level);
    // The values of the segment's arc (at the segment's level); 1 when it was found.
    int GetArcValues(const CRoadSegment& segment, uint32_t* length, uint32_t* cost, uint32_t* flag);
    // The segment's costs by its source: from its shape and speed category, its arc (length,
    // cost) or its share of its chain's cost (the last entry takes the remainder); 0 when the
    // record it needs cannot be read.
    int GetSegmentCost(const CRoadSegment& segment, uint32_t* cost, uint32_t* secondCost, uint32_t* flag);
    // The index-th segment of a feature from its references; routingSet goes to bits 0-2.
    static void MakeSegment(const CFeatureKey& key, uint32_t routingSet, const CSegmentAttributeRecord& record,
                            const CSegmentRefList& refs, uint32_t index, CRoadSegment* out);
    // The arc matching key (null: any) at the point (doubled) at the current level; border 1
    // when the arc's border lies at the other end or at both.
    int FindArcAt(GeoMapPoint doubledPoint, uint32_t layerSet, const CFeatureEndKey* key, int* border);
    int HasLevelConnection(GeoMapPoint doubledPoint, uint32_t layerSet);
    // 1 when the feature connects at shape point pointIndex; kind: 1 arc border, 2 level
    // connection, 3 level mark, 0 otherwise.
    int ClassifyPoint(GeoMapPoint doubledPoint, const CFeatureKey& key, uint32_t pointIndex, const uint32_t* marks,
                      int* kind);
    // Sets the end marks of a start point (doubled); 0 for a layer set not of routing kind 1.
    int MarkStartPoint(GeoMapPoint& doubledPoint, uint32_t layerSet);
    // 1 when the feature can be walked from pointIndex that way and no entry holds it so.
    int IsNewDirection(const CSegmentAttributeRecord& record, const CFeatureKey& key, uint32_t pointIndex,
                       bool forward) const;
    // From pointIndex along the shape to the next connection or the feature's end; 1 with the
    // entry filled.
    int WalkShapeToConnection(const CSegmentAttributeRecord& record, const CFeatureKey& key, uint32_t pointIndex,
                              bool forward, CExpansionEntry& entry);
    void FillEntryFromShape(const CSegmentAttributeRecord& record, const CFeatureKey& key, uint32_t endIndex,
                            uint32_t startIndex, int markKind, uint8_t lowByte, CExpansionEntry& entry) const;
    // IFeatureSegmentLister: the segments of a feature of a detail map, from its arcs and, where
    // it has none, its shape. Every segment must move on along the shape.
    int ListFeatureSegments(const CFeatureKey& key, const CSegmentAttributeRecord& record, uint32_t level,
                            CSegmentRefList& out) override;
    int VisitFeatureSegments(uint32_t layerSet, uint32_t groupLevel, const CFeatureKey& key, uint32_t routingSet,
                             ISegmentVisitor& visitor);
    // The timed values of the feature's arcs along its shape; closed arcs are passed over.
    int CollectTimedValues(const CFeatureKey& key, const CDateTime& date, int bothWays, uint32_t* speed,
                           ITimedValueVisitor& forward, ITimedValueVisitor& backward);

    // ---- expansion from a segment end
    // Fills the entry table with the segments that go on from the segment's end B; 1 when every
    // step succeeded. An arm or append beyond the 50 entries is not stored and fails it.
    int ExpandFromSegment(const CRoadSegment& start, const Request& request, const TurnInfo* turn,
                          uint32_t* candidates);
    // The next usable entry; 0 when none remains.
    int NextEntry(CExpansionEntry* out);
    uint32_t EntryCount() const { return m_entryCount; }
    const CExpansionEntry& EntryAt(uint32_t slot) const { return m_entries[slot]; }

    // ---- box queries
    int CollectFeaturesInBox(uint32_t layerSet, uint32_t groupLevel, const CMapBox& box);
    int CollectInBox(const CMapBox& box, uint32_t routingSet, int nonRoutable);
    // Hands every segment in the box to the visitor (type: which directions); a refusal sets
    // stop and ends the walk.
    int VisitSegmentsInBox(const CMapBox& box, uint32_t routingSet, uint32_t type, ISegmentVisitor& visitor,
                           int* stop);
    int VisitFeaturesInBox(const CMapBox& box, uint32_t routingSet, IFeatureKeyVisitor& visitor);
    int QuerySegmentsInBox(const CMapBox& box, uint32_t routingSet, uint32_t type, ISegmentVisitor& visitor,
                           int* stop, int nonRoutable);
    const std::vector<CFeaturePosItem>& Positions() const { return m_positions; }

private:
    int ExpandAtStart();
    int ExpandChainsAtStart();
    int AddChainAtStart();
    int CollectArcsAll();
    int CollectArcsAt(uint32_t layerSet);
    int ExpandIndexedFeatures();
    int CollectIndexedFeatures();
    // The arc's transition at the start point into the arc it links to: the entry's second
    // segment, arm and costs become the link's.
    void FollowLink(const CArcRecordValues& own, const CFeaturePos& pos, bool atFirst, uint32_t layerSet, int mode,
                    CExpansionEntry& entry);
    int AddChainContinuation(const CRoadSegment& start, int flag);
    // The entry at slot, or null (nothing stored) beyond the table.
    CExpansionEntry* Slot(uint32_t slot);
    // The next free entry after the collected arms, or null when the table is full.
    CExpansionEntry* Append();
    bool Passable(uint8_t oneWay, bool atFirstEnd) const;
    bool Blocked(uint8_t arm, uint32_t layerSet) const;
    // The feature's 128 level marks; 0 when it has none.
    static int ReadLevelMarks(const CFeatureKey& key, const CFeatureAttributeBlock& block, uint32_t (&marks)[4]);

    IRoadRecordAccess& m_access;
    CSegmentAttributeReader& m_features;
    ISegmentIndex* m_index;
    CRoadNetworkView* m_view;
    CArcDecoder m_arcs;
    CNodeDecoder m_chains;
    CExpansionEntry m_entries[kEntries];
    std::vector<CFeaturePosItem> m_positions;

    // The expansion's state.
    Request m_request;
    uint32_t m_startLayerSet = 0;
    GeoMapPoint m_start{0, 0};   // doubled, with its marks
    uint32_t m_startAttributes = 0;
    uint32_t m_blocked = 0;
    uint32_t m_level = 0;
    uint32_t m_entryCursor = 0;
    uint32_t m_entryBase = 0;
    uint32_t m_entryCount = 0;
    uint32_t m_candidates = 0;
    uint32_t m_chainArms = 0;
    int m_boundaryMode = 0;
};
