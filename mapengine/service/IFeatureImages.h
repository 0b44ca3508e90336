// What the cursor's icon record needs of the map data's image tables: the custom-icon table
// (a two-byte entry per engine layer) and the image list's lookup of an image reference. The
// map data implements it once those tables are loaded.
#pragma once

#include <cstdint>

class CMediaEntry;

class IFeatureImages {
public:
    virtual ~IFeatureImages() = default;
    // The layer's two-byte custom-icon entry; false when there is no table or the layer lies
    // beyond it.
    virtual bool CustomIconEntry(uint32_t layerIndex, uint8_t entry[2]) = 0;
    // A new media entry for a "file:index" reference in an image row; null when none.
    virtual CMediaEntry* FindImage(uint16_t row, const char* reference) = 0;
};
