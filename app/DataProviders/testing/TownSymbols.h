// The town map's symbols for a test or benchmark picture: one-style symbols, and the town's
// land, sea and lines each in one plain colour. For programs that link cvnTownMapSet.
#pragma once

#include "MapDrawInterface.h"
#include "MapSymbolSet.h"
#include "TownMapSet.h"
#include "cvnSkinStyles.h"

#include <cstdint>

namespace townviewtest {

// A style of one record, as a symbol of one level.
template <class TStyle>
struct OneLevel {
    OneLevel() { variants = SymbolVariants{levels, 1}; }
    OneLevel(const OneLevel&) = delete;
    OneLevel& operator=(const OneLevel&) = delete;
    TStyle style;
    const cvnSkin::StyleRecord* levels[1] = {&style};
    SymbolVariants variants;
};

// A plain fill in one colour; kind 1 is an area's style.
inline void FillArea(OneLevel<cvnSkin::AreaStyle5>& area, uint16_t colour, uint32_t kind = 1)
{
    area.style.kind = kind;
    area.style.painterType = 5;
    area.style.colour = colour;
    area.style.useStyleColour = 1;
}

// The town's land, sea and lines each one symbol of one colour (RGB 5-6-5), so that a picture
// tells them apart; its points one given symbol, or none.
struct PlainTownSymbols {
    PlainTownSymbols(uint16_t landColour, uint16_t seaColour, uint16_t lineColour)
    {
        FillArea(land, landColour);
        FillArea(sea, seaColour);
        line.style.painterType = 3;
        line.style.colour = lineColour;
        line.style.useStyleColour = 1;
    }

    void Dress(MapDrawInterface& draw, const town::Scene& scene, const SymbolVariants* point = nullptr)
    {
        draw.AllocSymbolTable(MapSymbolSet::kLine, 64);
        draw.AllocSymbolTable(MapSymbolSet::kArea, 64);
        if (point)
            draw.AllocSymbolTable(MapSymbolSet::kPoint, 64);
        for (int32_t s = 0; s < town::kStages; ++s) {
            const auto stage = static_cast<town::Stage>(s);
            const uint8_t kind = town::LayerOf(stage).recordKind;
            for (const town::Feature& f : scene.stages[s]) {
                const uint16_t cls = town::ClassOf(stage, f.style);
                if (kind == town::kAreaRecord)
                    draw.SetSymbol(MapSymbolSet::kArea, cls, f.style == town::kSea ? &sea.variants : &land.variants);
                else if (kind == town::kPointRecord) {
                    if (point)
                        draw.SetSymbol(MapSymbolSet::kPoint, cls, point);
                } else
                    draw.SetSymbol(MapSymbolSet::kLine, cls, &line.variants);
            }
        }
    }

    OneLevel<cvnSkin::AreaStyle5> land, sea;
    OneLevel<cvnSkin::LineStyle3> line;
};

}  // namespace townviewtest
