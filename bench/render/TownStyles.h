// The "town" scene's styles as the feature painters take them, shared by the benchmarks that
// draw the scene: colours (RGB565, and as doubles for the peer renderers), the pattern tile,
// the keyed icon and one style record per stage and style index.
#pragma once

#include "MapImage.h"
#include "TownScene.h"
#include "cvnSkinStyles.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace town::styles {

constexpr int32_t kPattern = 8;  // pattern fill tile, pixels
constexpr int32_t kIcon = 16;
constexpr uint16_t kKey = 0xF81F;
constexpr int32_t kArrowSize = 4;  // the route's arrow style size; 6 pixels wide shafts

// Colours, RGB565 for us and the same as doubles for the peers.
struct Colour {
    uint16_t rgb565;
    double r() const { return ((rgb565 >> 11) & 31) / 31.0; }
    double g() const { return ((rgb565 >> 5) & 63) / 63.0; }
    double b() const { return (rgb565 & 31) / 31.0; }
};

constexpr Colour kSeaColour{0x5D7F}, kAreaColour{0x8EAB}, kOutlineColour{0x4A49};
constexpr Colour kCasingColour{0x8410}, kCoreColour{0xFFE0}, kWideColour{0xFD20}, kDashColour{0xB596};
constexpr Colour kThinColour{0x2945}, kRailColour{0x3186};
constexpr Colour kTrackColour{0xF80F}, kRouteColour{0x841F};
constexpr Colour kArrowOuter{0x0000}, kArrowInner{0xFFFF}, kArrowTop{0xFFE0}, kArrowBottom{0xF800};

// A tile of two tones for the pattern fills, and a keyed disc for the icons.
inline std::vector<uint16_t> PatternTile() {
    std::vector<uint16_t> t;
    for (int32_t y = 0; y < kPattern; ++y)
        for (int32_t x = 0; x < kPattern; ++x) t.push_back((x + y) % 4 < 2 ? kAreaColour.rgb565 : 0x6D26);
    return t;
}

inline std::vector<uint16_t> IconPixels() {
    std::vector<uint16_t> p;
    for (int32_t y = 0; y < kIcon; ++y)
        for (int32_t x = 0; x < kIcon; ++x)
            p.push_back(std::hypot(x - 7.5, y - 7.5) < 7 ? static_cast<uint16_t>(0x001F | (x << 11) | (y << 6)) : kKey);
    return p;
}

// kind 0 a line style, 1 an area style.
template <class Style>
Style StyleOf(uint32_t kind, int32_t type, Colour colour) {
    Style s;
    s.kind = kind;
    s.painterType = type;
    s.colour = colour.rgb565;
    s.useStyleColour = 1;
    return s;
}

template <class Style>
Style LineOf(int32_t type, Colour colour) { return StyleOf<Style>(0, type, colour); }

template <class Style>
Style AreaOf(int32_t type, Colour colour) { return StyleOf<Style>(1, type, colour); }

// The scene's styles for the feature painters, by stage and style index.
struct Styles {
    Styles() {
        patternImage.width = patternImage.height = kPattern;
        patternImage.pixels = pattern.data();
        iconImage.width = iconImage.height = kIcon;
        iconImage.flags = MapImage::kFlagColourKey;
        iconImage.keyColour = kKey;
        iconImage.pixels = icon.data();

        patternFill.p1 = &patternImage;
        outline.p1 = static_cast<int32_t>(0xFF00FF00u);  // 8 on, 8 off
        layered.p1 = &patternFill;
        layered.p2 = 2;  // outlines after every fill
        layered.p3 = &outline;

        casing.p1 = 7;
        core.p1 = 4;
        cased.p1 = &casing;
        cased.p2 = 3;  // cores after every casing
        cased.p3 = &core;
        wide.p1 = 3;
        dashCore.p1 = 2;
        dashed.p1 = &dashCore;
        dashed.p2 = 8;
        dashed.p3 = 5;

        patterned.p1 = static_cast<int32_t>(0xF0F0F0F0u);
        rail.p1 = 1;
        doubled.p1 = 4;
        offset.p1 = 3;
        offset.p2 = 1;
        offset.p3 = &hair;

        track.p1 = 3;
        routeBase.p1 = 6;
        arrows.p1 = kArrowSize;
        arrows.p3 = kArrowOuter.rgb565;
        arrows.p4 = kArrowInner.rgb565;
        arrows.p5 = kArrowBottom.rgb565;
        arrows.p6 = kArrowTop.rgb565;

        offsetIcon.image = centred.image = &iconImage;
        centred.painterType = 1;
        offsetIcon.painterType = 2;
        offsetIcon.xOffset = 4;
        offsetIcon.yOffset = -6;
    }

    std::vector<uint16_t> pattern = PatternTile();
    std::vector<uint16_t> icon = IconPixels();
    MapImage patternImage, iconImage;

    cvnSkin::AreaStyle5 sea = AreaOf<cvnSkin::AreaStyle5>(5, kSeaColour);
    cvnSkin::AreaStyle3 patternFill = AreaOf<cvnSkin::AreaStyle3>(3, kAreaColour);
    cvnSkin::AreaStyle4 outline = AreaOf<cvnSkin::AreaStyle4>(4, kOutlineColour);
    cvnSkin::AreaStyle8 layered = AreaOf<cvnSkin::AreaStyle8>(8, kAreaColour);

    cvnSkin::LineStyle5 casing = LineOf<cvnSkin::LineStyle5>(5, kCasingColour);
    cvnSkin::LineStyle5 core = LineOf<cvnSkin::LineStyle5>(5, kCoreColour);
    cvnSkin::LineStyle13 cased = LineOf<cvnSkin::LineStyle13>(13, kCoreColour);
    cvnSkin::LineStyle5 wide = LineOf<cvnSkin::LineStyle5>(5, kWideColour);
    cvnSkin::LineStyle5 dashCore = LineOf<cvnSkin::LineStyle5>(5, kDashColour);
    cvnSkin::LineStyle11 dashed = LineOf<cvnSkin::LineStyle11>(11, kDashColour);

    cvnSkin::LineStyle3 hair = LineOf<cvnSkin::LineStyle3>(3, kThinColour);
    cvnSkin::LineStyle4 smooth = LineOf<cvnSkin::LineStyle4>(4, kThinColour);
    cvnSkin::LineStyle1 patterned = LineOf<cvnSkin::LineStyle1>(1, kThinColour);
    cvnSkin::LineStyle2 rail = LineOf<cvnSkin::LineStyle2>(2, kRailColour);
    cvnSkin::LineStyle6 zigzag = LineOf<cvnSkin::LineStyle6>(6, kThinColour);
    cvnSkin::LineStyle7 doubled = LineOf<cvnSkin::LineStyle7>(7, kRailColour);
    cvnSkin::LineStyle10 offset = LineOf<cvnSkin::LineStyle10>(10, kThinColour);

    cvnSkin::SymbolStyle1 centred;
    cvnSkin::SymbolStyle2 offsetIcon;

    cvnSkin::LineStyle5 track = LineOf<cvnSkin::LineStyle5>(5, kTrackColour);
    cvnSkin::LineStyle5 routeBase = LineOf<cvnSkin::LineStyle5>(5, kRouteColour);
    cvnSkin::LineStyle9 arrows = LineOf<cvnSkin::LineStyle9>(9, kRouteColour);

    const cvnSkin::StyleRecord* Of(Stage stage, int32_t style) const {
        static_assert(town::kLineStyles == 7 && town::kRoadStyles == 3 && town::kAreaStyles == 3);
        switch (stage) {
            case town::kAreas: {
                const cvnSkin::StyleRecord* s[] = {&sea, &patternFill, &layered};
                return s[style];
            }
            case town::kRoads: {
                const cvnSkin::StyleRecord* s[] = {&cased, &wide, &dashed};
                return s[style];
            }
            case town::kLines: {
                const cvnSkin::StyleRecord* s[] = {&hair, &smooth, &patterned, &rail, &zigzag, &doubled, &offset};
                return s[style];
            }
            case town::kIcons: return style == town::kCentredIcon ? static_cast<const cvnSkin::StyleRecord*>(&centred) : &offsetIcon;
            case town::kTrack: return &track;
            default: return &arrows;
        }
    }
};


}  // namespace town::styles
