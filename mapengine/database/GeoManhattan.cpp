#include "GeoManhattan.h"

#include "CRoutingConfig.h"

CManhattanTable CManhattanTable::FromRoutingConfig()
{
    CManhattanTable t;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return t;
    }
    // "routing.cfg"'s own table, in the units of its cost distances, not the one built from the
    // map's scale: the estimate must weigh the axes as the stored costs do.
    const CRoutingSettings& s = config->settings;
    if (!s.tableValid || s.cosLatTable.empty()) {
        return t;
    }
    // Cosines are never negative: the signed values read as the same 16 bits unsigned.
    t.entries = reinterpret_cast<const uint16_t*>(s.cosLatTable.data());
    t.count = static_cast<uint32_t>(s.cosLatTable.size());
    t.mode = s.costInMillisec ? 1 : 0;
    t.yFactor = static_cast<uint32_t>(static_cast<int32_t>(s.multiplier));
    t.referenceIndex = s.originIndex;
    t.step = s.step;
    return t;
}
