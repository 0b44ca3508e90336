// The "town" scene of the map drawing benchmark: features grouped by the stage that draws them,
// each with a style index of its stage. The generator writes the scene as a small text file
// and the reader reads it back, so that every renderer draws the same file.
//
// File layout: a header line "town-scene 1 <seed>", then one feature a line:
// "<stage> <style> <count> x0 y0 x1 y1 ...", screen pixels of a 240 x 320 view.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace town {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

enum Stage : int32_t { kAreas, kRoads, kLines, kIcons, kTrack, kRoute, kStages };

// Style indexes per stage.
enum AreaStyleIndex : int32_t { kSea, kPatternArea, kLayeredArea, kAreaStyles };
enum RoadStyleIndex : int32_t { kCasedRoad, kWideRoad, kDashedRoad, kRoadStyles };
enum LineStyleIndex : int32_t { kHairLine, kSmoothLine, kPatternLine, kRailLine, kZigzagLine, kDoubleLine,
                                kOffsetLine, kLineStyles };
enum IconStyleIndex : int32_t { kCentredIcon, kOffsetIcon, kIconStyles };

struct Point {
    int32_t x, y;
};

struct Feature {
    int32_t style = 0;
    std::vector<Point> points;  // an icon has one
};

struct Scene {
    std::vector<Feature> stages[kStages];
    size_t Count(Stage s) const { return stages[s].size(); }
};

// The scene of a seed: 40 pattern-filled areas and a sea whose far corners lie at +-30000, 300
// cased, wide and dashed roads, 150 thin and styled lines, 120 icons, a 1000-point track and a
// route. The same seed gives the same file.
void WriteScene(std::FILE* file, uint32_t seed);
// False when the file is not a scene or breaks its bounds (stages, styles, point counts).
bool ReadScene(std::FILE* file, Scene* scene);

}  // namespace town
