// What a map's icon configuration needs of the address database (its POI icon-map reader) and
// of the map data containers (custom icons). Those subsystems install their implementation;
// without one a map loads no custom icons.
#pragma once

#include <cstdint>

class CIniFile;
class CMapRecord;
class IMapCustomIcons;

class IMapIconServices {
public:
    virtual ~IMapIconServices() = default;

    // The POI part of the record's information parts; null when it has none.
    virtual void* GetPoiPart(CMapRecord& record) = 0;
    // Applies a POI icon-map text to the POI part; false when refused.
    virtual bool ApplyPoiIconMap(const char* text, uint16_t map, const void* featureTypes, bool bySubcategory,
                                 void* poiPart) = 0;
    // The map's custom icons read from the POI settings file; null on failure.
    virtual IMapCustomIcons* LoadCustomIcons(CIniFile& poiSettings, const void* featureTypes, uint16_t map,
                                             void* poiPart) = 0;
};

// Null uninstalls; the services must outlive their installation.
void EngSetMapIconServices(IMapIconServices* services);
IMapIconServices* EngGetMapIconServices();
