// What the fast start-up cache list reads of the map set being opened. The map-set
// configuration and its list of map configurations live above the engine core; they hand
// themselves in through this interface.
#pragma once

#include <cstdint>

class CIniFile;
class CRefStrStd;

class IFastCacheSource {
public:
    virtual ~IFastCacheSource() = default;
    // The virtual path of the map set's first entry, its companion files paired first when
    // that has not happened yet; false when the map set has no entry.
    virtual bool GetFirstEntryPath(CRefStrStd* path) = 0;
    virtual uint32_t GetMapCount() = 0;
    // The main configuration file of map i; null when there is none.
    virtual CIniFile* GetIniFile(uint32_t map) = 0;
    // The path of map i's own file, whose directory holds the caches its configuration names;
    // false when there is none.
    virtual bool GetMapPath(uint32_t map, CRefStrStd* path) = 0;
};
