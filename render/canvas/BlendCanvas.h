// The canvas of the text that is blended into the picture: labels along lines with a halo and the
// hand-over of the bitmap to the text renderer. Its clip rectangle is always the whole bitmap.
#pragma once

#include "CanvasSurface.h"
#include "MapImage.h"

class BlendCanvas : public CanvasSurface {
public:
    static constexpr int32_t kSineEntries = 73;  // 0 to 360 degrees in 5-degree steps

    BlendCanvas(uint16_t* pixels, int32_t width, int32_t height);
    ~BlendCanvas() override;
    BlendCanvas(const BlendCanvas&) = delete;
    BlendCanvas& operator=(const BlendCanvas&) = delete;

    // The geometry is the solid canvas's.
    void AdvancePatterns() override {}
    void RetreatPatterns() override {}
    void FillClipRect(uint32_t) override {}
    void DrawDot(int32_t, int32_t, int32_t, uint32_t) override {}
    void DrawLine(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void DrawLineSmooth(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void DrawWideLine(int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void DrawWideLineFixed(int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void DrawPatternLine(int32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t) override {}
    void DrawDashedLine(int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t,
                        uint8_t) override {}
    void DrawDottedLine(int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, int32_t) override {}
    void FillPolygon(const int32_t*, int32_t, uint32_t) override {}
    void FillPolygonPattern(const int32_t*, int32_t, const MapImage*, uint32_t, uint8_t) override {}
    void FillPolygonGradient(const int32_t*, int32_t, uint32_t, uint32_t, uint8_t, int32_t,
                             int32_t) override {}
    void DrawGradientLine(int32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t, uint8_t, int32_t,
                          int32_t) override {}
    void DrawImageAlpha(int32_t, int32_t, const MapImage*, int32_t) override {}
    void SetAlpha(int32_t) override {}
    // Scalable text goes to the font engine with the whole bitmap (the clip is not looked at).
    void DrawTextHorizontal(const char16_t* text, cvnCFontEngine* fonts, int32_t fontSlot,
                            int32_t x, int32_t y, uint32_t colour, uint8_t halo,
                            uint32_t haloColour) override;
    void DrawBitmapText(const char16_t*, const BitmapFont*, int32_t, int32_t, uint32_t,
                        uint32_t) override {}
    // Bitmap-font text centred on (x, y) along (dx, dy), on a one-pixel halo. A text whose
    // buffers cannot be had is skipped.
    void DrawRotatedText(const char16_t* text, const BitmapFont* font, int32_t x, int32_t y,
                         int32_t dx, int32_t dy, uint32_t colour, uint32_t haloColour) override;
    void DrawText(const char16_t* text, cvnCFontEngine* fonts, int32_t fontSlot, int32_t x,
                  int32_t y, int32_t dx, int32_t dy, uint32_t colour, uint8_t flag,
                  uint32_t haloColour) override;
    MapImage* ConvertImageTo565(const MapImage*, uint8_t) override { return nullptr; }
    void MovePatternOrigin(int32_t, int32_t) override {}

    // sin(i x 5 / 57.3) x 4095, truncated: 57.3 degrees are taken as one radian.
    int32_t Sine(int32_t index) const { return sineTable_[index]; }
    const MapImage& GlyphMask() const { return glyphMask_; }

private:
    void CompositeGlyphMask(int32_t x, int32_t y, uint32_t colour, uint32_t haloColour);
    void FreeGlyphMask();

    int32_t sineTable_[kSineEntries];
    // Coverage bytes of the rotated text being drawn; no buffer between texts.
    MapImage glyphMask_;
};
