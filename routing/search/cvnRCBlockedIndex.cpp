#include "cvnRCBlockedIndex.h"

#include <algorithm>
#include <new>
#include <tuple>

void ApplyCostRule(const cvnRCCostRule& rule, uint32_t& cost)
{
    if (rule.mode == 0) {
        const uint64_t sum = static_cast<uint64_t>(cost) + rule.value;
        cost = sum >= kRCForbiddenCost ? kRCForbiddenCost : static_cast<uint32_t>(sum);
    } else if (rule.mode == 1) {
        cost = rule.value != 0 && cost >= kRCForbiddenCost / rule.value ? kRCForbiddenCost : cost * rule.value;
    } else {
        cost = kRCForbiddenCost;
    }
}

BlockedEntry BlockedEntry::Of(const CRoadSegment& segment, uint16_t tag, const int32_t* sign)
{
    BlockedEntry e;
    e.layer = static_cast<uint16_t>(segment.LayerId());
    e.level = static_cast<uint16_t>(segment.Level());
    e.record = segment.featureId.recordNumber;
    e.value = segment.featureId.elementIndex;
    e.tag = tag;
    const uint32_t a = segment.PointIndexA();
    const uint32_t b = segment.PointIndexB();
    e.low = static_cast<uint16_t>(std::min(a, b));
    e.high = static_cast<uint16_t>(std::max(a, b));
    e.reversed = b < a ? 1 : 0;
    e.cls = sign != nullptr ? static_cast<uint8_t>(segment.LevelSlot()) : kRCAnyClass;
    e.sign = sign != nullptr ? *sign : -1;
    return e;
}

bool BlockedEntry::operator<(const BlockedEntry& o) const
{
    return std::tie(layer, level, record, value, tag, low, high, reversed, cls, sign) <
           std::tie(o.layer, o.level, o.record, o.value, o.tag, o.low, o.high, o.reversed, o.cls, o.sign);
}

int BlockedEntrySet::Add(const CRoadSegment& segment, uint16_t tag, const int32_t* sign)
{
    try {
        m_entries.insert(BlockedEntry::Of(segment, tag, sign));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int BlockedTable::BuildFromSet(const BlockedEntrySet& set, const std::vector<cvnRCCostRule>& rules)
{
    if (set.Empty()) {
        return 0;
    }
    try {
        m_rules = rules;
        for (const BlockedEntry& e : set.Entries()) {
            if (AddEntry(e) == 0) {
                return 0;
            }
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

// Each distinct entry keeps a range of its own, so a lookup sees exactly what was entered;
// the set's order puts one feature's ranges together, ascending by value.
int BlockedTable::AddEntry(const BlockedEntry& e)
{
    if (e.layer >= m_slots.size() || e.level >= kRCGroupsPerLayer || e.tag >= m_rules.size()) {
        return 0;
    }
    if (m_slots[e.layer] == kRCNoGroup) {
        if (m_groups.size() + kRCGroupsPerLayer > kRCNoGroup) {
            return 0;
        }
        m_slots[e.layer] = static_cast<uint16_t>(m_groups.size());
        m_groups.resize(m_groups.size() + kRCGroupsPerLayer);
    }
    Group& g = m_groups[m_slots[e.layer] + e.level];
    if (g.count == 0 || m_records.back().number != e.record) {
        if (g.count == 0) {
            g.first = static_cast<uint32_t>(m_records.size());
        }
        m_records.push_back({e.record, static_cast<uint32_t>(m_ranges.size()), 0});
        ++g.count;
    }
    BlockedRange r;
    r.sign = e.sign;
    r.value = e.value;
    r.tag = e.tag;
    r.cls = e.cls;
    r.lowWord = static_cast<uint16_t>(e.low | (e.reversed == 0 ? 0x8000 : 0));
    r.highWord = static_cast<uint16_t>(e.high | (e.reversed != 0 ? 0x8000 : 0));
    m_ranges.push_back(r);
    ++m_records.back().rangeCount;
    return 1;
}

int32_t BlockedTable::GroupOf(const CRoadSegment& segment) const
{
    const uint32_t layer = segment.LayerId();
    if (layer >= m_slots.size() || m_slots[layer] == kRCNoGroup) {
        return -1;
    }
    return m_slots[layer] + static_cast<int32_t>(segment.Level());
}

void BlockedTable::Lookup(const CRoadSegment& s, uint32_t direction, uint32_t b, uint32_t group,
                          uint32_t& cost) const
{
    if (group >= m_groups.size() || m_groups[group].count == 0) {
        return;
    }
    const Group& g = m_groups[group];
    const auto first = m_records.begin() + g.first;
    const auto last = first + g.count;
    const auto rec = std::lower_bound(first, last, s.featureId.recordNumber,
                                      [](const Record& r, uint32_t n) { return r.number < n; });
    if (rec == last || rec->number != s.featureId.recordNumber) {
        return;
    }
    const auto rangesBegin = m_ranges.begin() + rec->firstRange;
    const auto rangesEnd = rangesBegin + rec->rangeCount;
    auto it = std::lower_bound(rangesBegin, rangesEnd, s.featureId.elementIndex,
                               [](const BlockedRange& r, uint16_t v) { return r.value < v; });
    const uint32_t a = s.PointIndexA();
    const uint32_t bNode = s.PointIndexB();
    const uint32_t lo = std::min(a, bNode);
    const uint32_t hi = std::max(a, bNode);
    const bool reversed = bNode < a;
    const bool useHigh = (direction == 0) == reversed;
    uint32_t result = cost;
    for (; it != rangesEnd && it->value == s.featureId.elementIndex && result != kRCForbiddenCost; ++it) {
        const uint32_t rLow = it->lowWord & 0x7FFFu;
        const uint32_t rHigh = it->highWord & 0x7FFFu;
        const bool both = (it->lowWord & 0x8000u) != 0 && (it->highWord & 0x8000u) != 0;
        const bool way = useHigh ? (it->highWord & 0x8000u) != 0 : (it->lowWord & 0x8000u) != 0;
        if (!(lo < rHigh && rLow < hi) || (it->cls != kRCAnyClass && it->cls != s.LevelSlot()) ||
            (it->sign != -1 && b < static_cast<uint32_t>(it->sign)) || !(both || way)) {
            continue;
        }
        uint32_t r = cost;
        ApplyCostRule(m_rules[it->tag], r);
        result = std::max(result, r);
    }
    cost = result;
}

bool BlockedAreaBoxes::ContainsPoint(int32_t x, int32_t y) const
{
    return std::any_of(m_boxes.begin(), m_boxes.end(),
                       [&](const cvnRCAreaBox& b) { return b.x1 < x && x < b.x2 && b.y1 < y && y < b.y2; });
}

bool BlockedAreaBoxes::OverlapsRect(int32_t xa, int32_t ya, int32_t xb, int32_t yb) const
{
    const int32_t minX = std::min(xa, xb), maxX = std::max(xa, xb);
    const int32_t minY = std::min(ya, yb), maxY = std::max(ya, yb);
    return std::any_of(m_boxes.begin(), m_boxes.end(), [&](const cvnRCAreaBox& b) {
        return b.x1 <= maxX && minX <= b.x2 && b.y1 <= maxY && minY <= b.y2;
    });
}
