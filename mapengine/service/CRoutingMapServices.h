// The map service's side of the routing configuration: stored lengths through the current
// configuration's length unit and the routing summary rebuilt once a configuration is loaded.
// One process-wide instance serves every engine; it keeps the maps' junction-view image sets.
#pragma once

#include "CImageList.h"
#include "RoutingMapServices.h"

#include <mutex>

class CRoutingMapServices final : public CMapServiceServices {
public:
    // 0 while no routing configuration is current.
    double LengthToDistance(uint32_t length) const override;
    uint32_t DistanceToLength(double distance) const override;
    void RefreshRoutingSummary() override;
    // A detailed map's routing record needs the image list even when the map has no
    // junction views: a section without key "0" loads nothing.
    bool HasImageList() const override { return true; }
    uint32_t LoadImageSet(uint32_t map, IRoutingConfigFile& file, const char* key) override;

    // Installs the process-wide instance as the engine's map services.
    static void Install();

private:
    std::mutex m_lock;
    CImageList m_images;
};
