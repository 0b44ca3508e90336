// The engine's canvas: owns a solid and a blend canvas over the same pixels and sends the three
// text operations to the blend canvas, everything else to the solid one. The clip rectangle is
// the solid canvas's alone.
#pragma once

#include "BlendCanvas.h"
#include "SolidCanvas.h"

class DualCanvas : public MapCanvas {
public:
    // kind is not used.
    DualCanvas(int32_t kind, uint16_t* pixels, int32_t width, int32_t height);
    ~DualCanvas() override;
    DualCanvas(const DualCanvas&) = delete;
    DualCanvas& operator=(const DualCanvas&) = delete;

    // Ignored: nothing drawn afterwards changes.
    void AdvancePatterns() override {}
    void RetreatPatterns() override {}
    void SetAlpha(int32_t) override {}

    void FillClipRect(uint32_t colour) override { solid_->FillClipRect(colour); }
    void DrawDot(int32_t x, int32_t y, int32_t diameter, uint32_t colour) override
    {
        solid_->DrawDot(x, y, diameter, colour);
    }
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) override
    {
        solid_->DrawLine(x0, y0, x1, y1, colour);
    }
    void DrawLineSmooth(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) override
    {
        solid_->DrawLineSmooth(x0, y0, x1, y1, colour);
    }
    void DrawWideLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                      uint32_t colour) override
    {
        solid_->DrawWideLine(x0, y0, x1, y1, width, colour);
    }
    void DrawWideLineFixed(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                           uint32_t colour) override
    {
        solid_->DrawWideLineFixed(x0, y0, x1, y1, width, colour);
    }
    void DrawPatternLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                         uint32_t pattern) override
    {
        solid_->DrawPatternLine(x0, y0, x1, y1, colour, pattern);
    }
    void DrawRailLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                      int32_t width) override
    {
        solid_->DrawRailLine(x0, y0, x1, y1, colour, width);
    }
    void DrawDoubleLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                        int32_t width) override
    {
        solid_->DrawDoubleLine(x0, y0, x1, y1, colour, width);
    }
    void DrawZigzagLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) override
    {
        solid_->DrawZigzagLine(x0, y0, x1, y1, colour);
    }
    void DrawDashedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                        uint32_t colour, uint32_t pattern, uint8_t roundCaps) override
    {
        solid_->DrawDashedLine(x0, y0, x1, y1, width, colour, pattern, roundCaps);
    }
    void DrawDottedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t diameter,
                        uint32_t colour, int32_t spacing) override
    {
        solid_->DrawDottedLine(x0, y0, x1, y1, diameter, colour, spacing);
    }
    void FillPolygon(const int32_t* points, int32_t count, uint32_t colour) override
    {
        solid_->FillPolygon(points, count, colour);
    }
    void FillPolygonPattern(const int32_t* points, int32_t count, const MapImage* image,
                            uint32_t colour, uint8_t flag) override
    {
        solid_->FillPolygonPattern(points, count, image, colour, flag);
    }
    void FillPolygonGradient(const int32_t* points, int32_t count, uint32_t colourTop,
                             uint32_t colourBottom, uint8_t dither, int32_t yTop,
                             int32_t yBottom) override
    {
        solid_->FillPolygonGradient(points, count, colourTop, colourBottom, dither, yTop, yBottom);
    }
    void DrawGradientLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colourTop,
                          uint32_t colourBottom, uint8_t flag, int32_t yTop,
                          int32_t yBottom) override
    {
        solid_->DrawGradientLine(x0, y0, x1, y1, colourTop, colourBottom, flag, yTop, yBottom);
    }
    void DrawImage(int32_t x, int32_t y, const MapImage* image) override
    {
        solid_->DrawImage(x, y, image);
    }
    void DrawImageAlpha(int32_t x, int32_t y, const MapImage* image, int32_t alpha) override
    {
        solid_->DrawImageAlpha(x, y, image, alpha);
    }
    void GetClipRect(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) override
    {
        solid_->GetClipRect(left, right, top, bottom);
    }
    int32_t SetClipRect(int32_t left, int32_t right, int32_t top, int32_t bottom) override
    {
        return solid_->SetClipRect(left, right, top, bottom);
    }
    uint16_t* GetPixels() override { return solid_->GetPixels(); }
    int32_t GetHeight() override { return solid_->GetHeight(); }
    int32_t GetWidth() override { return solid_->GetWidth(); }
    void BeginPath() override { solid_->BeginPath(); }
    void DrawTextHorizontal(const char16_t* text, cvnCFontEngine* fonts, int32_t fontSlot,
                            int32_t x, int32_t y, uint32_t colour, uint8_t halo,
                            uint32_t haloColour) override
    {
        blend_->DrawTextHorizontal(text, fonts, fontSlot, x, y, colour, halo, haloColour);
    }
    void DrawBitmapText(const char16_t* text, const BitmapFont* font, int32_t x, int32_t y,
                        uint32_t colour, uint32_t outlineColour) override
    {
        solid_->DrawBitmapText(text, font, x, y, colour, outlineColour);
    }
    void DrawRotatedText(const char16_t* text, const BitmapFont* font, int32_t x, int32_t y,
                         int32_t dx, int32_t dy, uint32_t colour, uint32_t haloColour) override
    {
        blend_->DrawRotatedText(text, font, x, y, dx, dy, colour, haloColour);
    }
    void DrawText(const char16_t* text, cvnCFontEngine* fonts, int32_t fontSlot, int32_t x,
                  int32_t y, int32_t dx, int32_t dy, uint32_t colour, uint8_t flag,
                  uint32_t haloColour) override
    {
        blend_->DrawText(text, fonts, fontSlot, x, y, dx, dy, colour, flag, haloColour);
    }
    uint32_t ColorRefTo565(uint32_t colour) override { return solid_->ColorRefTo565(colour); }
    uint32_t RgbTo565(int32_t red, int32_t green, int32_t blue) override
    {
        return solid_->RgbTo565(red, green, blue);
    }
    MapImage* ConvertImageTo565(const MapImage* image, uint8_t dither) override
    {
        return solid_->ConvertImageTo565(image, dither);
    }
    void MovePatternOrigin(int32_t dx, int32_t dy) override { solid_->MovePatternOrigin(dx, dy); }

    // Set by the engine before every frame: 1 for a full drawing, 0 for a quick one.
    uint8_t highQuality = 0;

    SolidCanvas& Solid() { return *solid_; }
    BlendCanvas& Blend() { return *blend_; }

private:
    SolidCanvas* solid_;
    BlendCanvas* blend_;
};
