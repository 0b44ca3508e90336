// Writes a place map set for the place search's tests: a map whose place layers hold place
// records (kind 16) in cells, its POI table (categories, subcategories, rows, names and the
// attribute names), the name group over the place layers with its category distribution (which
// layer serves which category), and the place groups with the category pairs each holds.
// Everything is generated from a seed, so tests can compare the search against the same data.
#pragma once

#include "CItemBlockWriter.h"
#include "CMapSetWriter.h"
#include "CPoiTableWriter.h"
#include "CRecordPayloadWriter.h"
#include "IniContent.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cvnPlaceTesting {

struct PlaceSubcategory {
    std::string name;
    std::vector<std::string> attributes;   // attribute k is a place's text k
};

// Category index i has code i + 1, subcategory index j of it code j + 1.
struct PlaceCategory {
    std::string name;
    std::vector<PlaceSubcategory> subcategories;
};

struct FixturePlace {
    std::string name;
    std::vector<std::string> texts;
    uint8_t category = 255;      // code
    uint8_t subcategory = 255;   // code
    uint16_t group = 0;          // 0: none
    uint32_t uniqueNumber = 0;
    uint32_t id = 0;             // 0xF8 << 24 | record number
    cvnMapTesting::MapPoint point;   // in the layer's grid
    uint32_t cell = 0;               // the stripe of the layer box it was put in
    uint16_t layer = 0;              // the place layer (member of the name group)
};

// A place group and the (category code, subcategory code) pairs its places have.
struct PlaceGroup {
    uint16_t group = 0;
    std::string name;
    std::vector<std::pair<uint8_t, uint8_t>> pairs;
};

// An area feature (record kind 12) of the area layer: one ring, without its closing point,
// in the layer's grid.
struct FixtureArea {
    std::string name;
    std::vector<cvnMapTesting::MapPoint> ring;
};

struct PlaceMap {
    std::vector<PlaceCategory> categories;
    std::vector<FixturePlace> places;   // record number = index
    std::vector<PlaceGroup> groups;
    // Record i + 1 of the area layer's cell; no area layer when empty.
    std::vector<FixtureArea> areas;
    // The category codes each place layer serves, layers in order.
    std::vector<std::vector<uint8_t>> layerCategories;
    uint32_t cellCount = 1;
    int32_t cellSize = 0x10000;   // grid units per cell side
    // Further sections of the map's main configuration (Write).
    std::vector<cvnMapTesting::IniSection> mainSections;
};

struct WrittenPlaceMap {
    cvnMapTesting::WrittenMapSet mapSet;
    std::vector<std::string> tableFiles;   // the POI table's files inside the container
};

class CPlaceMapWriter {
public:
    static constexpr uint32_t kRecordIdTop = 0xF8000000u;
    static constexpr const char* kTableName = "poi";
    static constexpr const char* kPoiConfigName = "poi.ini";
    static constexpr const char* kBrandNamesName = "brands.dat";
    static constexpr uint16_t kFirstLayerId = 10;
    static constexpr uint32_t kCell = 1;
    static constexpr double kDegreesPerUnit = 1e-5;
    static constexpr double kWest = 8.0;
    static constexpr double kSouth = 47.0;

    // Names of one to three words of four to eight characters (letters of a small alphabet,
    // digits, '&' and '#'), joined by blanks, separators and punctuation.
    static std::vector<std::string> Names(size_t count, uint32_t seed = 12345);
    // count places over four categories of two or three subcategories each, spread over the
    // cells; every third place has a group (1 to 3); unique numbers from 1. One area, a
    // rectangle of 2000 x 1000 units from (1000, 1000).
    static PlaceMap Generate(size_t count, uint32_t cells = 4, uint32_t seed = 12345);

    static cvnMapTesting::CRecordPayloadWriter::Place RecordOf(const FixturePlace& place);
    // The items of a place layer's one cell (the whole layer box), in place order: each
    // place's box and its place record.
    static cvnMapTesting::BlockContent LayerBlock(const PlaceMap& map, uint16_t layer);
    // The place layers as the engine opens them: header (record kind 16, grid of 1e-5 degrees
    // from 8 E, 47 N), the cell's item block and the cell index; layer ids from kFirstLayerId.
    static std::vector<cvnMapTesting::MapSetLayer> PlaceLayers(const PlaceMap& map);
    // The area layer (record kind 12, the place layers' grid and box) after the place layers,
    // its id the next one; nothing when the map has no areas.
    static std::vector<cvnMapTesting::MapSetLayer> AreaLayers(const PlaceMap& map);
    static uint16_t AreaLayerId(const PlaceMap& map)
    {
        return static_cast<uint16_t>(kFirstLayerId + map.layerCategories.size());
    }
    static cvnAddressTesting::PoiTableContents PoiTable(const PlaceMap& map);
    // The name group over the place layers as the map configuration defines it ("PLACES n
    // layer ( ) ..."), and its category distribution ("codes position ( code ... ) ...").
    static std::string GroupDefinition(const PlaceMap& map);
    static std::string CategoryDistribution(const PlaceMap& map);
    // The place groups as the map's database configuration lists them: per category code the
    // groups of its places ("CAT_TO_BRANDS"), per "code,sub" those of the pair
    // ("CAT_SCAT_TO_BRANDS"); each value "n group ...". Every category and subcategory has
    // its entry, n 0 when no group holds it.
    static std::vector<std::pair<std::string, std::string>> CategoryGroups(const PlaceMap& map);
    static std::vector<std::pair<std::string, std::string>> SubcategoryGroups(const PlaceMap& map);
    // The groups' names as the brand-names file holds them (its brand number the group's).
    static std::string BrandNames(const PlaceMap& map);

    // Adds the places (no areas) to a map being written: its place layers after the map's own
    // (their files named by their position, "L<n>"), the POI configuration holding them, the
    // category distribution and groups (with the groups' names file), the POI table's files,
    // and in the map's configuration the keys naming the POI configuration and the table as
    // the map's database. False when the configuration has no layers section.
    static bool AddTo(const PlaceMap& map, cvnMapTesting::MapSetMap& target);

    // The map set below hostRoot: one map with the place layers and the area layer, the POI
    // table's files in its container, the category distribution and the groups of the
    // categories in its configuration. False when a file cannot be written.
    static bool Write(const PlaceMap& map, const std::string& hostRoot, WrittenPlaceMap* written);
};

}  // namespace cvnPlaceTesting
