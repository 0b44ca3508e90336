// The state and the operations that both pixel canvases share: the bitmap, the pattern phases
// that let a line style run on from one segment to the next, and the clip rectangle.
#pragma once

#include "MapCanvas.h"

class CanvasSurface : public MapCanvas {
public:
    // The canvas does not own the pixels.
    CanvasSurface(uint16_t* pixels, int32_t width, int32_t height);

    // Copies the image with its top-left pixel at (x, y): straight, keyed (flag 0x10) or, for
    // 32-bit pixels (flag 0x80), blended with the weight in their top five bits.
    void DrawImage(int32_t x, int32_t y, const MapImage* image) override;
    // Map line styles drawn with the canvas's own line operations; ticks, dashes and the zigzag
    // run on from one segment to the next through the phases.
    // A line with cross ticks every 12 pixels, or from width 3 on a wide line with white dashes.
    void DrawRailLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                      int32_t width) override;
    // Two dashed lines side by side, both from the same dash phase.
    void DrawDoubleLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                        int32_t width) override;
    // Strokes of 4.5 pixels with their corners 2.25 pixels either side of the line.
    void DrawZigzagLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) override;
    void GetClipRect(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) override;
    // Pulls the rectangle into the bitmap; callers keep left <= right and top <= bottom.
    int32_t SetClipRect(int32_t left, int32_t right, int32_t top, int32_t bottom) override;
    uint16_t* GetPixels() override { return pixels_; }
    int32_t GetHeight() override { return height_; }
    int32_t GetWidth() override { return width_; }
    void BeginPath() override;
    uint32_t ColorRefTo565(uint32_t colour) override;
    uint32_t RgbTo565(int32_t red, int32_t green, int32_t blue) override;

    int32_t ZigzagPhase() const { return zigzagPhase_; }
    int32_t DashPhase() const { return dashPhase_; }
    int32_t TickPhase() const { return tickPhase_; }

protected:
    static constexpr int32_t kCoordLimit = 16384;
    // Halves both coordinates of a far point until it lies within +-limit; keeps the direction.
    static void BringIntoRange(int32_t& x, int32_t& y, int32_t limit = kCoordLimit);

    // A left beyond the right or a top beyond the bottom is an empty rectangle.
    bool ClipIsEmpty() const { return clipWidth_ <= 0 || clipBottom_ <= clipTop_; }

    uint16_t* pixels_;
    int32_t height_;
    int32_t width_;
    int32_t zigzagPhase_ = 0;  // 0..0xFFFF, one period is 9 pixels of line
    int32_t dashPhase_ = 0;    // 0..0x1FFFFF: pattern bit in bits 20-16, its fraction below
    int32_t tickPhase_ = 0;    // 0..0xFFFF, one period is 12 pixels of line
    int32_t clipLeft_;
    int32_t clipRight_;
    int32_t clipTop_;
    int32_t clipBottom_;
    int32_t clipWidth_;
};
