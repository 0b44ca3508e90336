// A map set of two maps over one box, a thousand map units square from (8 E, 47 N) at 1e-5
// degrees a unit: a base map found through its language list and an add-on through its
// "add_maps.cfg". Each layer is one cell over the whole box holding its features in one item
// block, named "<name> L<n>" in its map's configuration; engine layers number the base map's
// first. For the tests that open a written set through the production start-up
// (MapDbSetTest::OpenWritten) and look at its layers.
#pragma once

#include "CMapSetWriter.h"
#include "CRecordPayloadWriter.h"
#include "IniContent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct TwoMapFeature {
    uint8_t classByte = 0;   // the index of its class in the layer's name group
    std::vector<MapPoint> points;
};

struct TwoMapLayer {
    const char* name;
    uint8_t kind;   // record kind: 11 points, 12 areas, 13 lines
    std::vector<TwoMapFeature> features;
};

struct TwoMapSet {
    std::vector<TwoMapLayer> base;
    std::vector<TwoMapLayer> addOn;
    std::vector<IniKey> baseLayerKeys;      // after the base map's layer names, such as ORDERDRAW
    std::vector<IniSection> baseSections;   // after the base map's "LAYERS"
    std::vector<IniSection> addOnSections;  // after the add-on's "LAYERS"
    std::string addOnBox;   // the add-on's configured box, "west east south north"; empty: the shared one
    std::string addOnContainer = "extra.poi";
    std::string folder = "SDMMC/maps";
};

class CTwoMapSetWriter {
public:
    static constexpr int32_t kSize = 1000;   // every layer's box, in map units
    static constexpr double kWest = 8.0;
    static constexpr double kSouth = 47.0;
    static constexpr double kDegreesPerUnit = 1e-5;
    static constexpr uint32_t kCell = 1;     // the one cell, over the whole box

    // The layer file of the layer with its header's cell number.
    static MapSetLayer Layer(const TwoMapLayer& layer, uint16_t layerId);
    static MapSet Build(const TwoMapSet& set);
};

}  // namespace cvnMapTesting
