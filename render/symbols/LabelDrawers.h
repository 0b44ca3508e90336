// The label drawers of kinds 1 to 10 and what they share; only CreateLabelDrawer makes them.
#pragma once

#include "LabelDrawer.h"

#include <cstdint>

class MapCanvas;
class cvnCFontEngine;
struct MapImage;

namespace cvnSkin {
class TextStyle;
}

namespace LabelDrawing {

// Positions are worked out in 64 bits and handed to the canvas inside this range, far off any
// bitmap, so that no sum of a position and a size can overflow there.
constexpr int64_t kFarthest = int64_t{1} << 30;
int32_t Coord(int64_t value);

// Shortens the text in place by its text mode (0 whole, 1 up to the first slash, 2 the first run
// of digits); false when nothing is left to draw.
bool ApplyTextMode(char16_t* text, int32_t mode);

// Variant 1, 2 or 3 of a style whose variants take over below thresholds 2 and 3 (per cent of
// the canvas height) in the perspective view.
int32_t PerspectiveVariant(const PainterSet& set, MapCanvas& canvas, int32_t y, int32_t threshold2,
                           int32_t threshold3);

// The text renderer of a style of kinds 6 to 10, none when it has none the canvas can draw with.
cvnCFontEngine* FontEngineOf(const cvnSkin::TextStyle& style);

// The one-pixel cross that marks a point label's anchor.
void DrawCross(MapCanvas& canvas, int32_t x, int32_t y, uint32_t colour);

// Where a shield's text goes, after its picture.
struct ShieldGeometry {
    const MapImage* picture;
    int32_t offsetX, offsetY;
    int32_t left, top, right, bottom;  // the text box, picture pixels
    int32_t stretchMode;
};
// Draws the picture centred on the anchor moved by the offset, stretched when the text of
// w x h pixels does not fit the text box; answers the text's centre.
void DrawShieldPicture(MapCanvas& canvas, const int32_t* anchor, const ShieldGeometry& shield,
                       int32_t w, int32_t h, int64_t& cx, int64_t& cy);

struct BoxColours {
    uint32_t fill, inner, border;
};
// The framed box of a text of w x h pixels centred on the anchor, grown by the paddings.
void DrawTextBox(MapCanvas& canvas, const int32_t* anchor, int32_t w, int32_t h, int32_t paddingX,
                 int32_t paddingY, const BoxColours& colours);

}  // namespace LabelDrawing

// The canvas a label is drawn on; none when any of what every drawer needs is missing.
MapCanvas* LabelCanvas(PainterSet* set, const LabelItem* label, const cvnSkin::StyleRecord* style);

// Kind 1: shield picture with bitmap-font text.
class BitmapShieldLabel final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override;
};

// Kind 2: framed box with bitmap-font text.
class BitmapBoxLabel final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override;
};

// Kind 3: bitmap-font text.
class BitmapLabel final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override;
};

// Kind 4: bitmap-font text with a one-pixel outline, font by perspective.
class OutlinedBitmapLabel final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override;
};

// Kind 5: bitmap-font text along the label box on a halo, font by perspective.
class HaloLabel final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override;
};

// Kind 6: font-engine text on a halo along the label box, size by perspective.
class ScaledHaloLabel final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override;
};

// Kind 7: font-engine text on a halo with an optional anchor cross, size by perspective.
class MarkedFontLabel final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override;
};

// Kind 8: font-engine text.
class FontLabel final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override;
};

// Kind 9: framed box with font-engine text.
class FontBoxLabel final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override;
};

// Kind 10: shield picture with font-engine text.
class FontShieldLabel final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override;
};
