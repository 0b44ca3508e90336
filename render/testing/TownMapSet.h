// The "town" scene written as a small map set: one base map with a layer per stage (areas,
// roads, lines, icons, track, route), the scene's features as packed records in a grid of
// cells, with its configuration and language list. The benchmark of the whole frame and the
// tests read the same set.
#pragma once

#include "CMapSetWriter.h"
#include "CRecordPayloadWriter.h"
#include "TownScene.h"
#include "TownStreets.h"

#include <array>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace town {

// Map units: the scene's 240 x 320 pixels at ten units a pixel, y northwards, the view's
// lower left corner at (0, 0).
constexpr int32_t kUnitsPerPixel = 10;
// Cells lie on the map database's grid of each layer's box: level h splits the box into
// 2^h x 2^h cells, with a second grid shifted by half a cell. A feature goes to the finest
// cell of either grid that holds its whole box, so that a box query finds it in a cell that
// meets the box; no level finer than the one whose cells still span 80 pixels is used.
constexpr int32_t kCellPixels = 80;
// Degrees a map unit, and the south-west corner of the view.
constexpr double kDegreesPerUnit = 1e-5;
constexpr double kWest = 8.0;
constexpr double kSouth = 47.0;

constexpr uint8_t kPointRecord = 11;
constexpr uint8_t kAreaRecord = 12;
constexpr uint8_t kLineRecord = 13;

struct MapLayerFacts {
    const char* name;
    uint8_t recordKind;
};
// The layer of each stage, in stage order.
const MapLayerFacts& LayerOf(Stage stage);
// A feature's class. Its record's type byte is its style index, which the layer's name group
// in the configuration ("GROUPS") maps to the class; the classes of the line layers differ,
// since lines of every layer share one symbol table.
uint16_t ClassOf(Stage stage, int32_t style);

// Names. The cased and wide roads and the centred icons (the town's places) are named: their
// records carry a feature code (the feature's index in its stage plus 1) and a flag byte with
// the label bit, and the map's configuration their names by code ("NAMES_L<layer>"). A named
// road's type byte is 5 or 6, the label kinds of names along a line, which the name group maps
// to the road's class; a named point's first type byte is the marker of its code and pair.
constexpr uint8_t kNamedMarker = 250;      // code and byte pair follow the geometry
constexpr uint8_t kLabelFlagByte = 0x40;   // the flag byte's label bit
constexpr uint8_t kNamedCasedRoad = 5;
constexpr uint8_t kNamedWideRoad = 6;
bool IsNamed(Stage stage, const Feature& feature);
uint8_t NamedTypeByte(Stage stage, int32_t style);
inline uint32_t FeatureCode(size_t index) { return static_cast<uint32_t>(index + 1); }
// The name of a stage's feature by its index (streets and places).
std::string NameOf(Stage stage, size_t index);

cvnMapTesting::MapPoint ToMap(Point p);
// A feature's box in map units.
cvnMapTesting::RecordBox BoxOf(const Feature& feature);
// The layer's box (its grid's extent): the view and every feature of the stage.
cvnMapTesting::RecordBox Extent(const Scene& scene, Stage stage);
// The finest level of an extent's grid: its cells no smaller than kCellPixels on either side.
int FinestLevel(const cvnMapTesting::RecordBox& extent);
// The finest cell of the extent's grid holding the whole box; cell 1, the whole extent, when
// no finer one does.
uint32_t CellOf(const cvnMapTesting::RecordBox& box, const cvnMapTesting::RecordBox& extent);
// A cell's rectangle clipped to the extent, as the layer queries take it; its lower left
// corner is the origin of the cell's record boxes.
cvnMapTesting::RecordBox CellRectOf(uint32_t cell, const cvnMapTesting::RecordBox& extent);

// One stage's layer: header over the stage's extent with its first and last cell, stored item
// blocks one after the other behind the header, a version 0 index of the cells that hold
// features.
cvnMapTesting::MapSetLayer BuildLayer(const Scene& scene, Stage stage);
// The whole set: "town.cvi" with the base map's "lay_info.ini" (its layers' name groups
// included), its language list and each layer's cell index as its ".clt".
cvnMapTesting::MapSet BuildMapSet(const Scene& scene);
// The town's roads as a road network (TownStreets.h): the roads layer's lines with their
// junction points, an arc layer after the stage layers, the map's routing section and its
// "routing.cfg". Drawn as BuildMapSet's set is.
constexpr int32_t kArcLayer = kStages;
constexpr const char* kArcLayerName = "Town_Arcs";
constexpr uint8_t kArcRecord = 17;
// km/h of the speed categories.
constexpr std::array<int, 8> kRoadSpeeds = {110, 90, 70, 50, 40, 30, 20, 10};
cvnMapTesting::MapSet BuildRoutingMapSet(const Scene& scene);
// Where each road of the routing set's roads layer lies: its cell and its record in the cell
// (from 1), roads in scene order; the arcs name their roads so.
std::vector<std::pair<uint32_t, uint32_t>> RoadPositions(const Scene& scene, const Streets& streets);
// The scene of the seed, made as the benchmark makes it (written and read back).
Scene MakeScene(uint32_t seed);

}  // namespace town
