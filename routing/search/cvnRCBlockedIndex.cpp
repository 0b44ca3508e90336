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

namespace {

constexpr uint16_t kNodeMask = 0x7FFF;
constexpr uint16_t kBlockedBit = 0x8000;

uint32_t LowNode(const BlockedRange& r) { return r.lowWord & kNodeMask; }
uint32_t HighNode(const BlockedRange& r) { return r.highWord & kNodeMask; }
bool BlocksBoth(const BlockedRange& r) { return (r.lowWord & kBlockedBit) != 0 && (r.highWord & kBlockedBit) != 0; }

void SetHighNode(BlockedRange& r, uint32_t node)
{
    r.highWord = static_cast<uint16_t>((r.highWord & kBlockedBit) | (node & kNodeMask));
}

}  // namespace

// Entries arrive in the set's order, so one feature's spans of a value and tag come in by
// their low node: an entry that overlaps the last range is folded into it, which leaves the
// ranges of a record sorted by value and their spans in order.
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
        return AppendRange(e, e.low, e.high, e.reversed != 0);
    }
    Record& record = m_records.back();
    BlockedRange& p = m_ranges.back();
    // Ranges of different sign words stay apart: folding one into the other would block the
    // union of their spans under the smaller sign word, more than either entry asked.
    if (record.rangeCount == 0 || p.value != e.value || p.tag != e.tag || p.cls != e.cls || p.sign != e.sign ||
        e.low >= HighNode(p)) {
        return AppendRange(e, e.low, e.high, e.reversed != 0);
    }
    const uint32_t m = e.high;
    const uint32_t pHigh = HighNode(p);
    if (LowNode(p) >= m) {
        return 1;
    }
    if (BlocksBoth(p)) {
        return pHigh >= m ? 1 : AppendRange(e, pHigh, m, e.reversed != 0);
    }
    const uint32_t low = std::max<uint32_t>(e.low, LowNode(p));
    const uint32_t m2 = std::max(m, pHigh);
    const bool sameWay = (e.reversed != 0 ? p.highWord : p.lowWord) & kBlockedBit;
    if (sameWay) {
        SetHighNode(p, m2);
        return 1;
    }
    if (e.cls != kRCAnyClass) {
        return AppendRange(e, e.low, e.high, e.reversed != 0);
    }
    // Blocked the other way as well: the common span becomes blocked both ways, and what only
    // one of the two covers keeps the direction of that one.
    const uint32_t k = std::min(pHigh, m);
    const bool remainder = m != pHigh;
    const bool remainderReversed = m < pHigh ? e.reversed == 0 : e.reversed != 0;
    if (low == LowNode(p)) {
        p.lowWord = static_cast<uint16_t>(low | kBlockedBit);
        p.highWord = static_cast<uint16_t>(k | kBlockedBit);
        if (record.rangeCount > 1) {
            BlockedRange& before = m_ranges[m_ranges.size() - 2];
            if (HighNode(before) == low && BlocksBoth(before) && before.value == p.value && before.tag == p.tag &&
                before.cls == p.cls && before.sign == p.sign) {
                SetHighNode(before, k);
                m_ranges.pop_back();
                --record.rangeCount;
            }
        }
    } else {
        SetHighNode(p, low);
        if (AppendRange(e, low, k, false, true) == 0) {
            return 0;
        }
    }
    return remainder ? AppendRange(e, k, m2, remainderReversed) : 1;
}

int BlockedTable::AppendRange(const BlockedEntry& e, uint32_t low, uint32_t high, bool reversed, bool bothWays)
{
    BlockedRange r;
    r.sign = e.sign;
    r.value = e.value;
    r.tag = e.tag;
    r.cls = e.cls;
    r.lowWord = static_cast<uint16_t>((low & kNodeMask) | (bothWays || !reversed ? kBlockedBit : 0));
    r.highWord = static_cast<uint16_t>((high & kNodeMask) | (bothWays || reversed ? kBlockedBit : 0));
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
