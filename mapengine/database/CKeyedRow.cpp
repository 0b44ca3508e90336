#include "CKeyedRow.h"

#include "CAttributeTables.h"
#include "CRoadSegment.h"

int CKeyedRow::LoadRow(uint32_t row, ITimeRules* tables, void* userData)
{
    m_row = tables != nullptr ? row : 0;
    m_tables = tables;
    const auto* filter = static_cast<const CEventKeySet*>(userData);
    m_filter = tables != nullptr && filter != nullptr && filter->count != 0 ? filter : nullptr;
    return 1;
}

int CKeyedRow::ApplyCosts(const CRoadSegment& segment, uint32_t& cost) const
{
    const auto* tables = dynamic_cast<const CAttributeTables*>(m_tables);
    if (tables == nullptr || !segment.IsFilled() || cost == kEventCostImpassable)
        return 0;
    const CSegmentValueTable* values =
        tables->FindValueTable(segment.LayerId(), segment.Level(), segment.featureId.recordNumber);
    if (values == nullptr)
        return 0;
    CSegmentCostContext context;
    context.recordKind = 17;
    context.rowWord = segment.LayerId();
    context.record = segment.featureId.recordNumber;
    context.segmentKey = segment.featureId.elementIndex;
    context.speedClass = static_cast<uint8_t>(segment.SpeedCategory());
    context.baseCost = cost;
    if (ApplyEventCosts(*values, context, m_filter, tables->CostTables().Scale()) == 0 || context.found == 0)
        return 0;
    cost = context.modifiedCost;
    return 1;
}
