// What a map's search-group reader needs of the map service's multimedia: the images a
// configuration file's MULTIMEDIA_DATA section names, loaded into the engine's image list, and
// a POI file's multimedia configuration. The map service implements it; without it no images
// are loaded.
#pragma once

#include <cstdint>

class CIniFile;

class IMapMultimedia {
public:
    virtual ~IMapMultimedia() = default;
    virtual void LoadImages(CIniFile& file, uint16_t map) = 0;
    virtual void LoadConfig(CIniFile& poiFile, const char* containerPath) = 0;
};
