// The map service's side of the routing configuration: stored lengths through the current
// configuration's length unit and the routing summary rebuilt once a configuration is loaded.
// Stateless, so one process-wide instance serves every engine.
#pragma once

#include "RoutingMapServices.h"

class CRoutingMapServices final : public CMapServiceServices {
public:
    // 0 while no routing configuration is current.
    double LengthToDistance(uint32_t length) const override;
    uint32_t DistanceToLength(double distance) const override;
    void RefreshRoutingSummary() override;

    // Installs the process-wide instance as the engine's map services.
    static void Install();
};
