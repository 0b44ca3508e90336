// The "town" scene written as a small map set: one base map with a layer per stage (areas,
// roads, lines, icons, track, route), the scene's features as packed records in a grid of
// cells, with its configuration and language list. The benchmark of the whole frame and the
// tests read the same set.
#pragma once

#include "CMapSetWriter.h"
#include "CRecordPayloadWriter.h"
#include "TownScene.h"

#include <cstdint>
#include <string>

namespace town {

// Map units: the scene's 240 x 320 pixels at ten units a pixel, y northwards, the view's
// lower left corner at (0, 0).
constexpr int32_t kUnitsPerPixel = 10;
// Cells of 80 x 80 pixels, three across and four down the view, numbered 1 to 12 from the
// lower left row by row; a feature lies in the cell of its box centre, clamped to the grid.
constexpr int32_t kCellPixels = 80;
constexpr int32_t kCellColumns = kWidth / kCellPixels;
constexpr int32_t kCellRows = kHeight / kCellPixels;
constexpr uint32_t kFirstCell = 1;
constexpr uint32_t kLastCell = kCellColumns * kCellRows;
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

cvnMapTesting::MapPoint ToMap(Point p);
// The cell a record box lies in, kFirstCell to kLastCell.
uint32_t CellOf(const cvnMapTesting::RecordBox& box);
// Lower left corner of a cell in map units.
cvnMapTesting::MapPoint CellOrigin(uint32_t cell);

// One stage's layer: header over the scene's box, stored item blocks one after the other
// behind the header, a version 0 index of the cells that hold features.
cvnMapTesting::MapSetLayer BuildLayer(const Scene& scene, Stage stage);
// The whole set: "town.cvi" with the base map's "lay_info.ini" and its language list.
cvnMapTesting::MapSet BuildMapSet(const Scene& scene);
// The scene of the seed, made as the benchmark makes it (written and read back).
Scene MakeScene(uint32_t seed);

}  // namespace town
