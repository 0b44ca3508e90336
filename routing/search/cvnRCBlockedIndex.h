// The blocked-segment index: the roads and turns a request avoids, collected without
// duplicates in a fixed order, then compiled per layer and level into features sorted by
// record number, each with its blocked spans of node positions, directions and cost rules.
// A lookup is a binary search for the feature and a walk over its spans.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>
#include <set>
#include <vector>

constexpr uint32_t kRCForbiddenCost = 0xFFFFFFFFu;
constexpr uint16_t kRCNoGroup = 0xFFFF;
constexpr uint8_t kRCAnyClass = 255;
// Levels are three bits of the layer word: a layer gets a group for each.
constexpr uint32_t kRCGroupsPerLayer = 8;

struct cvnRCCostRule {
    uint32_t mode = 0;   // 0 adds, 1 multiplies, anything else forbids
    uint32_t value = 0;
};

// Mode 0: forbidden at or past 0xFFFFFFFF; mode 1: forbidden when the product would reach it.
void ApplyCostRule(const cvnRCCostRule& rule, uint32_t& cost);

struct BlockedEntry {
    uint16_t layer = 0;
    uint16_t level = 0;
    uint32_t record = 0;
    uint16_t value = 0;
    uint16_t tag = 0;
    uint16_t low = 0;
    uint16_t high = 0;
    int32_t reversed = 0;
    uint8_t cls = kRCAnyClass;
    int32_t sign = -1;

    static BlockedEntry Of(const CRoadSegment& segment, uint16_t tag, const int32_t* sign);
    bool operator<(const BlockedEntry& other) const;
    bool operator==(const BlockedEntry& other) const = default;
};

class BlockedEntrySet {
public:
    // 1 when the entry is present afterwards, 0 on no memory.
    int Add(const CRoadSegment& segment, uint16_t tag, const int32_t* sign);
    bool Contains(const BlockedEntry& entry) const { return m_entries.count(entry) != 0; }
    const std::set<BlockedEntry>& Entries() const { return m_entries; }
    bool Empty() const { return m_entries.empty(); }

private:
    std::set<BlockedEntry> m_entries;
};

struct BlockedRange {
    int32_t sign = -1;
    uint16_t value = 0;
    uint16_t tag = 0;
    uint8_t cls = kRCAnyClass;
    uint16_t lowWord = 0;    // bit 15: low to high blocked
    uint16_t highWord = 0;   // bit 15: high to low blocked
};

class BlockedTable {
public:
    explicit BlockedTable(uint32_t layerCount) : m_slots(layerCount, kRCNoGroup) {}

    // 1, or 0 for an empty set, a layer past the table or no memory.
    int BuildFromSet(const BlockedEntrySet& set, const std::vector<cvnRCCostRule>& rules);
    // The group of the segment's layer and level, -1 when its layer has none.
    int32_t GroupOf(const CRoadSegment& segment) const;
    uint32_t RecordCount(uint32_t group) const { return group < m_groups.size() ? m_groups[group].count : 0; }
    // Direction 0 forward, 1 backward; b is compared with the ranges' sign words. The cost
    // keeps the larger of itself and every matching range's rule result.
    void Lookup(const CRoadSegment& segment, uint32_t direction, uint32_t b, uint32_t group, uint32_t& cost) const;
    uint32_t RangeCount() const { return static_cast<uint32_t>(m_ranges.size()); }

private:
    struct Group {
        uint32_t first = 0xFFFFFFFFu;
        uint32_t count = 0;
    };
    struct Record {
        uint32_t number;
        uint32_t firstRange;
        uint32_t rangeCount;
    };
    int AddEntry(const BlockedEntry& e);
    int AppendRange(const BlockedEntry& e, uint32_t low, uint32_t high, bool reversed, bool bothWays = false);

    std::vector<uint16_t> m_slots;
    std::vector<Group> m_groups;
    std::vector<Record> m_records;
    std::vector<BlockedRange> m_ranges;
    std::vector<cvnRCCostRule> m_rules;
};

// The boxes of an avoid area, in map units.
struct cvnRCAreaBox {
    int32_t x1, y1, x2, y2;
};

class BlockedAreaBoxes {
public:
    void Add(const cvnRCAreaBox& box) { m_boxes.push_back(box); }
    // Strictly inside some box.
    bool ContainsPoint(int32_t x, int32_t y) const;
    // Some box overlaps the rectangle of the two corners, edges included.
    bool OverlapsRect(int32_t xa, int32_t ya, int32_t xb, int32_t yb) const;

private:
    std::vector<cvnRCAreaBox> m_boxes;
};
