// The town map set in plain colours, so that a test or benchmark of a map screen can tell the
// sea from the land: every area and line class of the scene one symbol of one colour.
#pragma once

#include "TownSymbols.h"

#include <cstdint>

namespace mapscreentest {

// The map's colours (RGB 5-6-5).
constexpr uint16_t kLandColour = 0xDEFB;
constexpr uint16_t kSeaColour = 0x04DF;
constexpr uint16_t kLineColour = 0x8410;

// The town's areas and lines each in one plain colour; its points not drawn.
struct PlainTown : townviewtest::PlainTownSymbols {
    PlainTown() : PlainTownSymbols(kLandColour, kSeaColour, kLineColour) {}
};

}  // namespace mapscreentest
