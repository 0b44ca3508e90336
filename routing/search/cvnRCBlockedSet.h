// The blocked roads, turns and areas of a request as the segment cost asks for them: the
// blocked-segment table and the avoid areas, each with its cost rule. The larger of the old
// cost and each matching rule's result is kept; a forbidden cost ends the lookup.
#pragma once

#include "CCoordScale.h"
#include "cvnRCBlockedIndex.h"

#include <memory>
#include <vector>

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

class BlockedSet {
public:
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

private:
    std::unique_ptr<BlockedTable> m_table;
    std::vector<std::unique_ptr<BlockedArea>> m_areas;
};
