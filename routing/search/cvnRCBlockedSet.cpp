#include "cvnRCBlockedSet.h"

#include "EngScaleToInt.h"

#include <algorithm>
#include <new>

void BlockedSet::Clear()
{
    m_table.reset();
    m_rules.clear();
    m_areas.clear();
}

BlockedArea* BlockedSet::AddArea(const cvnRCCostRule& rule)
{
    try {
        m_areas.push_back(std::make_unique<BlockedArea>(rule));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_areas.back().get();
}

int BlockedSet::AddAreas(const cvnRCAreaList* lists, uint32_t count, const CCoordScale& scale)
{
    if (count != 0 && (lists == nullptr || scale.scale[0] == 0.0 || scale.scale[1] == 0.0)) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        BlockedArea* area = AddArea(lists[i].rule);
        if (area == nullptr || (lists[i].count != 0 && lists[i].rects == nullptr)) {
            return 0;
        }
        for (uint32_t r = 0; r < lists[i].count; ++r) {
            const cvnRCAreaRect& d = lists[i].rects[r];
            try {
                area->Boxes().Add({EngScaleToInt(scale.origin[0], scale.scale[0], d.x1),
                                   EngScaleToInt(scale.origin[1], scale.scale[1], d.y1),
                                   EngScaleToInt(scale.origin[0], scale.scale[0], d.x2),
                                   EngScaleToInt(scale.origin[1], scale.scale[1], d.y2)});
            } catch (const std::bad_alloc&) {
                return 0;
            }
        }
    }
    return 1;
}

int BlockedSet::Lookup(const CRoadSegment& segment, uint32_t a, uint32_t b, uint32_t& cost) const
{
    if (m_table != nullptr) {
        const int32_t group = m_table->GroupOf(segment);
        if (group >= 0 && m_table->RecordCount(static_cast<uint32_t>(group)) != 0) {
            m_table->Lookup(segment, a, b, static_cast<uint32_t>(group), cost);
        }
    }
    const int32_t ax = CRoadSegment::Coordinate(segment.endAx);
    const int32_t ay = CRoadSegment::Coordinate(segment.endAy);
    const int32_t bx = CRoadSegment::Coordinate(segment.endBx);
    const int32_t by = CRoadSegment::Coordinate(segment.endBy);
    for (const auto& area : m_areas) {
        if (cost == kRCForbiddenCost) {
            break;
        }
        if (area->Boxes().ContainsPoint(ax, ay) || area->Boxes().ContainsPoint(bx, by)) {
            uint32_t r = cost;
            ApplyCostRule(area->Rule(), r);
            cost = std::max(cost, r);
        }
    }
    return cost == kRCForbiddenCost ? 1 : 0;
}
