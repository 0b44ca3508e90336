// The map database's side of the routing configuration loader: the traffic database set as
// its cost tables. The time-rule tables are not built yet: they answer null, so the time-rule
// hooks find no rules.
#pragma once

#include "CTrafficDbSet.h"
#include "RoutingDatabaseServices.h"

#include <new>

class CRoutingDatabaseServices final : public CMapDatabaseServices {
public:
    // Nothing of the map database's own outlives a configuration yet.
    void ResetRoutingState() override {}
    // One entry per map index a feature can name (7 bits).
    std::unique_ptr<CCostTables> CreateCostTables() override
    {
        return std::unique_ptr<CCostTables>(new (std::nothrow) CTrafficDbSet(kTrafficMaps));
    }
    static constexpr uint16_t kTrafficMaps = 128;
    std::unique_ptr<CTimeRules> CreateTimeRules() override { return nullptr; }
};
