#include "CRoutingPartColumns.h"

#include "CRoutingConfig.h"
#include "IRoadRecordAccess.h"

#include <algorithm>

int CRoutingPartColumns::ColumnOfLayerCode(uint32_t map, uint16_t layerCode, uint32_t* column) const
{
    if (column == nullptr || map >= m_config.records.size())
        return 0;
    const CMapRoutingRecord& record = m_config.records[map];
    const uint32_t sets = std::min<uint32_t>(record.routingSetCount, kRoutingMaxSets);
    for (uint32_t set = 0; set < sets; ++set) {
        uint8_t kind = 0;
        uint16_t code = 0;
        uint16_t mapIndex = 0;
        if (m_layers.GetLayerInfo(record.rdbLayers[set], &kind, &code, &mapIndex) != 0 && code == layerCode) {
            *column = set;
            return 1;
        }
    }
    return 0;
}
