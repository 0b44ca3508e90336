// The blocked roads, turns and areas of a request as the segment cost asks for them: the
// blocked-segment table and the avoid areas, each with its cost rule. The larger of the old
// cost and each matching rule's result is kept; a forbidden cost ends the lookup.
#pragma once

#include "CCoordScale.h"
#include "cvnRCBlockedIndex.h"

#include <memory>
#include <vector>

class IMapDbSession;
class ISegmentList;

class BlockedArea {
public:
    explicit BlockedArea(const cvnRCCostRule& rule) : m_rule(rule) {}
    BlockedAreaBoxes& Boxes() { return m_boxes; }
    const BlockedAreaBoxes& Boxes() const { return m_boxes; }
    const cvnRCCostRule& Rule() const { return m_rule; }

private:
    BlockedAreaBoxes m_boxes;
    cvnRCCostRule m_rule;
};

// A request's avoid area: rectangles in degrees with one rule.
struct cvnRCAreaRect {
    double x1, x2, y1, y2;
};
struct cvnRCAreaList {
    const cvnRCAreaRect* rects = nullptr;
    uint32_t count = 0;
    cvnRCCostRule rule;
};

// A request's avoided roads: segments with one rule. A mode-0 value is a distance, turned
// into the network's length units when the set is built.
struct cvnRCAvoidList {
    const CRoadSegment* segments = nullptr;
    uint16_t count = 0;
    cvnRCCostRule rule;
};

// What building the set reads of the map set besides the routing configuration. Every query
// answers 0 when it cannot be read; the lists are appended to.
class IBlockedSetMap {
public:
    virtual ~IBlockedSetMap() = default;
    // The first and last base segment of a composite segment's restriction record.
    virtual int GetRestrictionEnds(const CRoadSegment& segment, CRoadSegment& first, CRoadSegment& last) = 0;
    // The routable segments linked to a secondary-layer one.
    virtual int GetLinkedSegments(const CRoadSegment& secondary, ISegmentList& list) = 0;
    // The segment's counterparts at a search level, in travel order.
    virtual int MapToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list) = 0;
    // The secondary-layer links of a routable segment.
    virtual int VisitLinks(const CRoadSegment& routable, ISegmentList& list) = 0;
    // The sign words of the segment's ends (0: no sign there).
    virtual int GetSignWords(const CRoadSegment& segment, uint32_t& endA, uint32_t& endB) = 0;
};

// The set's map over a session's road network and connection finder.
class cvnRCSessionBlockedMap final : public IBlockedSetMap {
public:
    explicit cvnRCSessionBlockedMap(IMapDbSession& session) : m_session(session) {}
    int GetRestrictionEnds(const CRoadSegment& segment, CRoadSegment& first, CRoadSegment& last) override;
    int GetLinkedSegments(const CRoadSegment& secondary, ISegmentList& list) override;
    int MapToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list) override;
    int VisitLinks(const CRoadSegment& routable, ISegmentList& list) override;
    int GetSignWords(const CRoadSegment& segment, uint32_t& endA, uint32_t& endB) override;

private:
    IMapDbSession& m_session;
};

class BlockedSet {
public:
    // Clears the set, enters the avoided roads and forbidden turns (pairs of consecutive
    // segments, the turn from the first onto the second) at every level that represents them,
    // then adds the areas. 0, the set cleared, when a query or an allocation failed or no
    // routing configuration is current while there is something to enter.
    int Rebuild(IBlockedSetMap& map, const cvnRCAvoidList* avoid, uint32_t avoidCount, const cvnRCAreaList* areas,
                uint32_t areaCount, const CRoadSegment* turnPairs, uint32_t turnPairCount);
    void Clear();
    // Takes a built table; null clears it.
    void SetTable(std::unique_ptr<BlockedTable> table) { m_table = std::move(table); }
    // Null on no memory.
    BlockedArea* AddArea(const cvnRCCostRule& rule);
    // Each list becomes an area of boxes in map units. 0 on no memory or a scale that cannot
    // convert (a zero step); the areas added before stay, the caller clears the set.
    int AddAreas(const cvnRCAreaList* lists, uint32_t count, const CCoordScale& scale);
    // 1 when the cost came out forbidden.
    int Lookup(const CRoadSegment& segment, uint32_t a, uint32_t b, uint32_t& cost) const;
    bool Empty() const { return m_table == nullptr && m_areas.empty(); }
    const BlockedTable* Table() const { return m_table.get(); }
    const std::vector<cvnRCCostRule>& Rules() const { return m_rules; }

private:
    int BuildSegmentsAndTurns(IBlockedSetMap& map, const cvnRCAvoidList* avoid, uint32_t avoidCount,
                              const CRoadSegment* turnPairs, uint32_t turnPairCount);

    std::unique_ptr<BlockedTable> m_table;
    std::vector<cvnRCCostRule> m_rules;
    std::vector<std::unique_ptr<BlockedArea>> m_areas;
};
