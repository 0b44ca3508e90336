#include "GeoManhattan.h"

#include "CRoutingConfig.h"

CManhattanTable CManhattanTable::FromRoutingConfig()
{
    CManhattanTable t;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || !config->cosLat.ready || config->cosLat.rows.empty() ||
        config->cosLat.originRow >= config->cosLat.rows.size()) {
        return t;
    }
    const CCosLatTable& c = config->cosLat;
    t.entries = c.rows.data();
    t.count = static_cast<uint32_t>(c.rows.size());
    t.referenceIndex = static_cast<int32_t>(c.originRow);
    t.step = c.unitsPerRow != 0 ? c.unitsPerRow : 1;
    // y is weighted as x is at the reference row, so both axes count in the same units there.
    t.yFactor = c.rows[c.originRow];
    return t;
}
