// A point sequence, line, polygon or area handed to the line clipper: the caller's arrays of
// 32-bit points (map units or pixels), optional per-point flag bytes, an optional part start
// table and a cached box. The clipper only reads the arrays.
#pragma once

#include <cstdint>

#include "ScreenPoint.h"

struct CClipShape {
    static constexpr int32_t kEmptyEdge = 0x7FFFFFFF;

    uint16_t count = 0;
    const ScreenPoint* points = nullptr;
    const uint8_t* flags = nullptr;         // null: every flag 0
    const uint16_t* partStarts = nullptr;   // partCount + 1 entries; null: one part
    uint16_t partCount = 0;
    // minX, minY, maxX, maxY; valid only with boxValid.
    int32_t box[4] = {kEmptyEdge, kEmptyEdge, kEmptyEdge, kEmptyEdge};
    bool boxValid = false;

    // The enclosing box of the points; an empty shape keeps the empty box, flag clear.
    void ComputeBox()
    {
        if (count == 0 || points == nullptr) {
            box[0] = box[1] = box[2] = box[3] = kEmptyEdge;
            boxValid = false;
            return;
        }
        int32_t minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
        for (uint16_t i = 1; i < count; ++i) {
            minX = points[i].x < minX ? points[i].x : minX;
            maxX = points[i].x > maxX ? points[i].x : maxX;
            minY = points[i].y < minY ? points[i].y : minY;
            maxY = points[i].y > maxY ? points[i].y : maxY;
        }
        box[0] = minX;
        box[1] = minY;
        box[2] = maxX;
        box[3] = maxY;
        boxValid = true;
    }
};
