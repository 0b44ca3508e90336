// A solid canvas that also writes down the painter-facing operations it is asked for.
#pragma once

#include "MapImage.h"
#include "SolidCanvas.h"

#include <cstdio>
#include <string>
#include <vector>

struct CanvasPixels {
    std::vector<uint16_t> pixels;
};

struct RecordingCanvas : CanvasPixels, SolidCanvas {
    explicit RecordingCanvas(int32_t w = 240, int32_t h = 320)
        : CanvasPixels{std::vector<uint16_t>(static_cast<size_t>(w) * static_cast<size_t>(h))},
          SolidCanvas(pixels.data(), w, h) {}
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c) override { Log("line", {x0, y0, x1, y1}, c); }
    void DrawLineSmooth(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c) override { Log("smooth", {x0, y0, x1, y1}, c); }
    void DrawWideLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w, uint32_t c) override { Log("wide", {x0, y0, x1, y1, w}, c); }
    void DrawDot(int32_t x, int32_t y, int32_t d, uint32_t c) override { Log("dot", {x, y, d}, c); }
    void DrawPatternLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c, uint32_t p) override {
        Log("pattern", {x0, y0, x1, y1, static_cast<int32_t>(p)}, c);
    }
    void DrawZigzagLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c) override { Log("zigzag", {x0, y0, x1, y1}, c); }
    void FillPolygon(const int32_t* p, int32_t n, uint32_t c) override { Log("fill", {p, p + 2 * n}, c); }
    void FillPolygonPattern(const int32_t* p, int32_t n, const MapImage*, uint32_t c, uint8_t) override { Log("patternfill", {p, p + 2 * n}, c); }
    void DrawImage(int32_t x, int32_t y, const MapImage* image) override { Log("image", {x, y, image->width, image->height}, 0); }

    void Log(const char* op, std::vector<int32_t> values, uint32_t colour) {
        std::string s = op;
        for (size_t i = 0; i < values.size(); ++i) s += (i ? ',' : ' ') + std::to_string(values[i]);
        if (colour) {
            char hex[16];
            std::snprintf(hex, sizeof hex, " #%X", colour);
            s += hex;
        }
        calls.push_back(s);
    }

    std::vector<std::string> calls;
};
