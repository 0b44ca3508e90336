// The demo device's day map skin: a plain day map of the town's feature classes. Every style
// draws in its own colour, so the map does not depend on the colours a map set brings.
#pragma once

#include <cstdint>
#include <string>

namespace cvnDemoRoot {

// The names' ink (RGB 565): streets along their lines, places beside their points, each on a
// white halo.
constexpr uint16_t kStreetNameInk = (0x40 >> 3) << 11 | (0x38 >> 2) << 5 | 0x30 >> 3;
constexpr uint16_t kPlaceNameInk = (0x80 >> 3) << 11 | (0x20 >> 2) << 5 | 0x18 >> 3;
// The active route's road drawing (the road route and its legs off the road), and the straight
// lines to the point guidance heads for, each in an ink no feature of the town's map has.
constexpr uint16_t kActiveRouteInk = (0x10 >> 3) << 11 | (0xB0 >> 2) << 5 | 0xC8 >> 3;
constexpr uint16_t kGoToLineInk = (0xA0 >> 3) << 11 | (0x00 >> 2) << 5 | 0xF8 >> 3;

// The railway's thin line with cross ticks from this zoom level out (the town's whole view is
// level 11); closer in a wide band with white dashes.
constexpr int32_t kRailTicksFromLevel = 11;
// The double line's width: two dashed lines 2 pixels either side of the line.
constexpr int32_t kDoubleLineWidth = 4;

// The bytes of the skin file, as the resource manager loads it.
std::string DaySkin();
// The skin of the lines the user's data and the routes draw on the map.
std::string UserDataSkin();

}  // namespace cvnDemoRoot
