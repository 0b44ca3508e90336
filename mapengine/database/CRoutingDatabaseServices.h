// The map database's side of the routing configuration loader. The traffic database set and
// the attribute (time-rule) tables are not built yet: both answer null, so the loader skips
// the traffic files and the time-rule hooks find no rules.
#pragma once

#include "RoutingDatabaseServices.h"

class CRoutingDatabaseServices final : public CMapDatabaseServices {
public:
    // Nothing of the map database's own outlives a configuration yet.
    void ResetRoutingState() override {}
    std::unique_ptr<CCostTables> CreateCostTables() override { return nullptr; }
    std::unique_ptr<CTimeRules> CreateTimeRules() override { return nullptr; }
};
