// The one drawing surface of the map: painters, symbol tables and label code draw through it with
// screen pixels and RGB565 colours (low 16 bits of a 32-bit word) and never touch the pixels.
// The order of the operations is the order of the interface's table; implementations keep it.
// Nothing here reports errors: degenerate input draws nothing, and every drawing operation stays
// within the clip rectangle, which lies within the bitmap.
#pragma once

#include <cstdint>

struct MapImage;
struct BitmapFont;
class cvnCFontEngine;

class MapCanvas {
public:
    virtual ~MapCanvas() = default;

    virtual void AdvancePatterns() = 0;
    virtual void RetreatPatterns() = 0;
    virtual void FillClipRect(uint32_t colour) = 0;
    virtual void DrawDot(int32_t x, int32_t y, int32_t diameter, uint32_t colour) = 0;
    virtual void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) = 0;
    virtual void DrawLineSmooth(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) = 0;
    virtual void DrawWideLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                              uint32_t colour) = 0;
    // Coordinates and width in 1/256 pixel.
    virtual void DrawWideLineFixed(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                                   uint32_t colour) = 0;
    // One-pixel line with a 32-bit on/off pattern, one bit a pixel, running on from dashPhase.
    virtual void DrawPatternLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                                 uint32_t pattern) = 0;
    virtual void DrawRailLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                              int32_t width) = 0;
    virtual void DrawDoubleLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                                int32_t width) = 0;
    virtual void DrawZigzagLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) = 0;
    // Each pattern bit is width pixels long.
    virtual void DrawDashedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                                uint32_t colour, uint32_t pattern, uint8_t roundCaps) = 0;
    virtual void DrawDottedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t diameter,
                                uint32_t colour, int32_t spacing) = 0;
    // points: count (x, y) pairs.
    virtual void FillPolygon(const int32_t* points, int32_t count, uint32_t colour) = 0;
    virtual void FillPolygonPattern(const int32_t* points, int32_t count, const MapImage* image,
                                    uint32_t colour, uint8_t flag) = 0;
    virtual void FillPolygonGradient(const int32_t* points, int32_t count, uint32_t colourTop,
                                     uint32_t colourBottom, uint8_t dither, int32_t yTop,
                                     int32_t yBottom) = 0;
    virtual void DrawGradientLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colourTop,
                                  uint32_t colourBottom, uint8_t flag, int32_t yTop,
                                  int32_t yBottom) = 0;
    virtual void DrawImage(int32_t x, int32_t y, const MapImage* image) = 0;
    virtual void DrawImageAlpha(int32_t x, int32_t y, const MapImage* image, int32_t alpha) = 0;
    virtual void GetClipRect(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) = 0;
    virtual int32_t SetClipRect(int32_t left, int32_t right, int32_t top, int32_t bottom) = 0;
    virtual void SetAlpha(int32_t alpha) = 0;
    virtual uint16_t* GetPixels() = 0;
    virtual int32_t GetHeight() = 0;
    virtual int32_t GetWidth() = 0;
    // Restarts the zigzag, dash and tick phases.
    virtual void BeginPath() = 0;
    virtual void DrawTextHorizontal(const char16_t* text, cvnCFontEngine* fonts, int32_t fontSlot,
                                    int32_t x, int32_t y, uint32_t colour, uint8_t halo,
                                    uint32_t haloColour) = 0;
    virtual void DrawBitmapText(const char16_t* text, const BitmapFont* font, int32_t x, int32_t y,
                                uint32_t colour, uint32_t outlineColour) = 0;
    virtual void DrawRotatedText(const char16_t* text, const BitmapFont* font, int32_t x, int32_t y,
                                 int32_t dx, int32_t dy, uint32_t colour, uint32_t haloColour) = 0;
    virtual void DrawText(const char16_t* text, cvnCFontEngine* fonts, int32_t fontSlot, int32_t x,
                          int32_t y, int32_t dx, int32_t dy, uint32_t colour, uint8_t flag,
                          uint32_t haloColour) = 0;
    // colour as 0x00BBGGRR.
    virtual uint32_t ColorRefTo565(uint32_t colour) = 0;
    virtual uint32_t RgbTo565(int32_t red, int32_t green, int32_t blue) = 0;
    virtual MapImage* ConvertImageTo565(const MapImage* image, uint8_t dither) = 0;
    virtual void MovePatternOrigin(int32_t dx, int32_t dy) = 0;
};
