// The town map set in plain colours, so that a test or benchmark of a map screen can tell the
// sea from the land: every area and line class of the scene one symbol of one colour.
#pragma once

#include "MapDrawInterface.h"
#include "MapSymbolSet.h"
#include "TownMapSet.h"
#include "cvnSkinStyles.h"

#include <cstdint>

namespace mapscreentest {

// The map's colours (RGB 5-6-5).
constexpr uint16_t kLandColour = 0xDEFB;
constexpr uint16_t kSeaColour = 0x04DF;
constexpr uint16_t kLineColour = 0x8410;

// The town's areas and lines each in one plain colour.
struct PlainTown {
    template <class TStyle>
    struct OneLevel {
        OneLevel() { variants = SymbolVariants{levels, 1}; }
        TStyle style;
        const cvnSkin::StyleRecord* levels[1] = {&style};
        SymbolVariants variants;
    };

    static void Fill(OneLevel<cvnSkin::AreaStyle5>& area, uint16_t colour)
    {
        area.style.kind = 1;
        area.style.painterType = 5;
        area.style.colour = colour;
        area.style.useStyleColour = 1;
    }

    void Dress(MapDrawInterface& draw, const town::Scene& scene)
    {
        Fill(land, kLandColour);
        Fill(sea, kSeaColour);
        line.style.painterType = 3;
        line.style.colour = kLineColour;
        line.style.useStyleColour = 1;
        draw.AllocSymbolTable(MapSymbolSet::kLine, 64);
        draw.AllocSymbolTable(MapSymbolSet::kArea, 64);
        for (int32_t s = 0; s < town::kStages; ++s) {
            const auto stage = static_cast<town::Stage>(s);
            const uint8_t kind = town::LayerOf(stage).recordKind;
            for (const town::Feature& f : scene.stages[s]) {
                const uint16_t cls = town::ClassOf(stage, f.style);
                if (kind == town::kAreaRecord)
                    draw.SetSymbol(MapSymbolSet::kArea, cls, f.style == town::kSea ? &sea.variants : &land.variants);
                else if (kind == town::kLineRecord)
                    draw.SetSymbol(MapSymbolSet::kLine, cls, &line.variants);
            }
        }
    }

    OneLevel<cvnSkin::AreaStyle5> land, sea;
    OneLevel<cvnSkin::LineStyle3> line;
};

}  // namespace mapscreentest
