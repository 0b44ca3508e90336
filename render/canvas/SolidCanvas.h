// The canvas that does all the geometry of the map: it writes colours straight into the RGB565
// bitmap and blends only where an operation computes a coverage.
#pragma once

#include "CanvasSurface.h"

#include <climits>

class SolidCanvas : public CanvasSurface {
public:
    SolidCanvas(uint16_t* pixels, int32_t width, int32_t height);

    void AdvancePatterns() override {}
    void RetreatPatterns() override {}
    void FillClipRect(uint32_t colour) override;
    // Round dot centred on pixel (x, y): fixed kernels up to 7 pixels, a soft edge from 8 on.
    void DrawDot(int32_t x, int32_t y, int32_t diameter, uint32_t colour) override;
    // Antialiased one-pixel lines; rows and columns are plain runs, both ends included.
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) override;
    // Each pixel blended twice with its weight: heavier antialiasing.
    void DrawLineSmooth(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) override;
    // Both end pixels included; rows, columns and the shortest diagonal steps have their own
    // hand-made pixels, everything else goes to the band rasteriser.
    void DrawWideLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                      uint32_t colour) override;
    void DrawWideLineFixed(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                           uint32_t colour) override;
    // One pattern bit a pixel of length; runs on from and advances the dash phase.
    void DrawPatternLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                         uint32_t pattern) override;
    // Cuts the line into wide dashes, one pattern bit width pixels long (half of it with round
    // caps, over 30 bits); runs on from and advances the dash phase.
    void DrawDashedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                        uint32_t colour, uint32_t pattern, uint8_t roundCaps) override;
    // Nothing draws dotted lines.
    void DrawDottedLine(int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, int32_t) override {}
    // Even-odd fills; the polygon closes from its last point to its first.
    // The top byte of the colour is a transparency level (0 opaque, 0xFF invisible).
    void FillPolygon(const int32_t* points, int32_t count, uint32_t colour) override;
    // Tiles the image from the pattern origin; a stencil image (flag 0x80) paints the colour.
    void FillPolygonPattern(const int32_t* points, int32_t count, const MapImage* image,
                            uint32_t colour, uint8_t unused) override;
    // Vertical gradient from yTop to yBottom (kPolygonRow: the polygon's first or last row).
    void FillPolygonGradient(const int32_t* points, int32_t count, uint32_t colourTop,
                             uint32_t colourBottom, uint8_t dither, int32_t yTop,
                             int32_t yBottom) override;
    // Each pixel takes the colour of its own row between yTop and yBottom; the flag is unused.
    void DrawGradientLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colourTop,
                          uint32_t colourBottom, uint8_t unused, int32_t yTop,
                          int32_t yBottom) override;
    // Nothing draws images with a canvas-wide alpha.
    void DrawImageAlpha(int32_t, int32_t, const MapImage*, int32_t) override {}
    void SetAlpha(int32_t) override {}
    // Text is the blend canvas's.
    void DrawTextHorizontal(const char16_t*, cvnCFontEngine*, int32_t, int32_t, int32_t, uint32_t,
                            uint8_t, uint32_t) override {}
    void DrawRotatedText(const char16_t*, const BitmapFont*, int32_t, int32_t, int32_t, int32_t,
                         uint32_t, uint32_t) override {}
    void DrawText(const char16_t*, cvnCFontEngine*, int32_t, int32_t, int32_t, int32_t, int32_t,
                  uint32_t, uint8_t, uint32_t) override {}
    // Text in a bitmap strip font with its top-left corner at (x, y); two-bit fonts write their
    // values 2 and 3 in the outline colour, four-bit fonts blend in sixteenths.
    void DrawBitmapText(const char16_t* text, const BitmapFont* font, int32_t x, int32_t y,
                        uint32_t colour, uint32_t outlineColour) override;
    // Nothing converts images.
    MapImage* ConvertImageTo565(const MapImage*, uint8_t) override { return nullptr; }
    void MovePatternOrigin(int32_t dx, int32_t dy) override;

    virtual void SetPixel(int32_t x, int32_t y, uint32_t colour);

    // One record of the edge table: rows top .. bottom - 1, x rounded at both rows.
    struct PolygonEdge {
        int32_t top, bottom, xTop, xBottom;
    };
    // In gradient rows: the polygon's own first row (yTop) or last drawn row (yBottom).
    static constexpr int32_t kPolygonRow = INT32_MIN;
    // Edge records a polygon of count points may need: the edge and two pieces on the x limits.
    static int64_t EdgeRoom(int32_t count) { return 3 * static_cast<int64_t>(count) + 1; }
    // Clips the polygon's edges to the clip rows and to x within +-16384, stores them from
    // edges[1] sorted by top, drops identical pairs, and returns their number.
    int32_t BuildEdgeTable(const int32_t* points, PolygonEdge* edges, int32_t count) const;

    int32_t PatternOriginX() const { return patternOriginX_; }
    int32_t PatternOriginY() const { return patternOriginY_; }

    // The band of a width (1/256 pixel, at least one pixel) centred on the segment between two
    // points in 1/256 pixel, with square unsmoothed ends; both deltas non-zero. Long sides are
    // antialiased; a run that ends on an end face takes every row the face touches, after the
    // face is moved in by a pixel below 5 pixels of width and by half a pixel below 12.
    void DrawWideSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                         uint32_t colour);
    // Axis-parallel bands of n pixels (negative n: ending at x or y); an even width gets two
    // half-blended edge rows, so that the band's coverage equals the width.
    void DrawWideHLine(int32_t x, int32_t y, int32_t n, int32_t width, uint32_t colour);
    void DrawWideVLine(int32_t x, int32_t y, int32_t n, int32_t width, uint32_t colour);
    // The rectangle [left, right) x [top, bottom) in 1/256 pixel, edge pixels blended by their
    // covered part.
    void FillRectCoverage(int64_t left, int64_t right, int64_t top, int64_t bottom,
                          uint32_t colour);

    // Pixel primitives of the drawing operations. Each checks only what it says.
    // Blends a spread colour (CanvasBlend::Spread) with weight 0..32 inside the clip rectangle.
    void BlendPixel(int32_t x, int32_t y, uint32_t spreadColour, int32_t weight);
    // floor((c + p) / 2) per channel, inside the clip rectangle.
    void HalfBlendPixel(int32_t x, int32_t y, uint32_t colour);
    // count pixels from pixel on; no clipping.
    static void FillSpan(uint16_t* pixel, int32_t count, uint32_t colour);
    static void HalfBlendSpan(uint16_t* pixel, int32_t count, uint32_t colour);
    // n pixels of row y from x rightwards; a negative n means -n pixels ending at x. Clipped.
    void DrawHSpan(int32_t x, int32_t y, int32_t n, uint32_t colour);
    // The same for column x, downwards from y.
    void DrawVSpan(int32_t x, int32_t y, int32_t n, uint32_t colour);
    // The quarter blends of the dot kernels: about a quarter and three quarters of the colour.
    static uint16_t QuarterBlend(uint32_t colour, uint16_t pixel);
    static uint16_t ThreeQuarterBlend(uint32_t colour, uint16_t pixel);

protected:
    void DrawLineWalk(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, bool smooth);

    // Runs the active edge scan; span gets (y, xa, xb) with both ends in 16.16.
    template <typename Begin, typename Span, typename RowDone>
    void ScanPolygon(const int32_t* points, int32_t count, Begin begin, Span span, RowDone rowDone);

    bool InClip(int32_t x, int32_t y) const
    {
        return x >= clipLeft_ && x < clipRight_ && y >= clipTop_ && y < clipBottom_;
    }
    uint16_t* PixelAt(int32_t x, int32_t y) const
    {
        return pixels_ + static_cast<int64_t>(y) * width_ + x;
    }

    int32_t patternOriginX_ = 0;
    int32_t patternOriginY_ = 0;
};
