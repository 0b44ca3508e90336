// The demo device's skins: the day map skin, a plain day map of the town's feature classes, and
// the user-data skin of the waypoints, geocaches, tracks and routes over it. Every style draws
// in its own colour, so the map does not depend on the colours a map set brings.
#pragma once

#include <cstdint>
#include <span>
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

// The inks the user-data skin's point symbols are filled with, each one no feature of the
// town's map has: the information symbol (a waypoint symbol no demo waypoint has), a geocache's
// box, and the geocache states.
constexpr uint16_t kInformationSymbol = 23;
constexpr uint16_t kInformationInk = (0x00 >> 3) << 11 | (0x80 >> 2) << 5 | 0x78 >> 3;
constexpr uint16_t kGeocacheBoxInk = (0x38 >> 3) << 11 | (0x78 >> 2) << 5 | 0x20 >> 3;
constexpr uint16_t kFoundInk = (0xF8 >> 3) << 11 | (0xC8 >> 2) << 5 | 0x08 >> 3;
constexpr uint16_t kNotFoundInk = (0x48 >> 3) << 11 | (0x58 >> 2) << 5 | 0xA8 >> 3;
constexpr uint16_t kNeedsMaintenanceInk = (0xE8 >> 3) << 11 | (0x70 >> 2) << 5 | 0x10 >> 3;

// One symbol of the user-data symbol file ("\APP\usr_symbols.bin"): what GPX files and the
// screens name it, the list it is offered in, and its number in the user-data skin.
struct UserSymbol {
    const char* name;
    const char* category;  // "Waypoint", "Geocache", "Trip" (a track's colour), "Map", ...
    const char* display;   // empty: the name is shown
    uint16_t id;
};
// The file's tables, each sorted by name without regard to case: 0 the point symbols, 1 the
// lines, 5 the route marks. The user-data skin holds a style for every number of the first two,
// the point symbols and the track colours with their icons.
std::span<const UserSymbol> UserPointSymbols();
std::span<const UserSymbol> UserLineSymbols();
std::span<const UserSymbol> UserRouteMarks();
// The sizes of a point symbol's icons: the map's, and those the lists and the icon selector
// ask for (the largest that fits is taken).
constexpr int kMapSymbolSide = 17;
constexpr int kIconSides[] = {24, 38};
// A track colour's icon, for its list rows and headers; the icon selector, which asks for 64,
// takes it too and so keeps it inside its button.
constexpr int kTrackIconSide = 38;

// The bytes of the skin file, as the resource manager loads it.
std::string DaySkin();
// The skin of the user's data and the routes on the map ("\APP\Skins\usr_attributes.msd"):
// the point symbols (waypoints, geocaches and their states) and the lines.
std::string UserDataSkin();

}  // namespace cvnDemoRoot
