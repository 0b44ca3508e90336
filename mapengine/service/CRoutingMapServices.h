// The map service's side of the routing configuration: stored lengths through the current
// configuration's length unit and the routing summary rebuilt once a configuration is loaded.
// One process-wide instance serves every engine; it keeps the engine's image list: the maps'
// junction-view image sets and their "MULTIMEDIA_DATA" images, which the map sessions read.
#pragma once

#include "CImageList.h"
#include "IMapMultimedia.h"
#include "RoutingMapServices.h"

#include <mutex>

class CRoutingMapServices final : public CMapServiceServices, public IMapMultimedia {
public:
    // 0 while no routing configuration is current.
    double LengthToDistance(uint32_t length) const override;
    uint32_t DistanceToLength(double distance) const override;
    void RefreshRoutingSummary() override;
    // A detailed map's routing record needs the image list even when the map has no
    // junction views: a section without key "0" loads nothing.
    bool HasImageList() const override { return true; }
    uint32_t LoadImageSet(uint32_t map, IRoutingConfigFile& file, const char* key) override;

    // The configuration's "MULTIMEDIA_DATA" images into the map's row of the image list.
    void LoadImages(CIniFile& file, uint16_t map) override;
    // The containers a POI file's "EXTERNAL_IMAGE" links behind the map's container.
    void LoadConfig(CIniFile& poiFile, const char* containerPath) override;

    // Loaded while the engine starts and emptied when it has closed; read without the lock
    // in between.
    const CImageList& Images() const { return m_images; }
    void ClearImages();

    // Installs the process-wide instance as the engine's map services.
    static void Install();
    static CRoutingMapServices& Instance();

private:
    std::mutex m_lock;
    CImageList m_images;
};
