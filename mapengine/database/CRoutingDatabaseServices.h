// The map database's side of the routing configuration loader: the traffic database set as
// its cost tables and the road events' attribute tables as its time-rule tables.
#pragma once

#include "CTrafficDbSet.h"
#include "RoutingDatabaseServices.h"

#include <new>

class IRoadRecordAccess;

class CRoutingDatabaseServices final : public CMapDatabaseServices {
public:
    // layers (optional, outliving the attribute tables made here) tells the layer codes of the
    // routing sets' road layers, so that event parts in other records find their routing set;
    // without it those parts take no event cost.
    explicit CRoutingDatabaseServices(IRoadRecordAccess* layers = nullptr) : m_layers(layers) {}

    // Nothing of the map database's own outlives a configuration yet.
    void ResetRoutingState() override {}
    // One entry per map index a feature can name (7 bits).
    std::unique_ptr<CCostTables> CreateCostTables() override
    {
        return std::unique_ptr<CCostTables>(new CTrafficDbSet(kTrafficMaps));
    }
    static constexpr uint16_t kTrafficMaps = 128;
    // A row per map record, a column per routing set (at least one: approximated maps use
    // column 0), each map's routing groups as its levels; speeds and distances are read from
    // the configuration, which owns the tables and so outlives them.
    std::unique_ptr<ITimeRules> CreateTimeRules(const CRoutingConfig& config) override;

private:
    IRoadRecordAccess* m_layers;
};
