// What a feature handle keeps of a label feature (geometry kind 15) for drawing its icon and
// text: the label kind, its name, its box in map units, the icon anchor code and visibility.
#pragma once

#include <cstdint>

struct CFeatureLabelRecord {
    uint16_t kind = 0;
    char* name = nullptr;   // engine pool, owned by the handle
    int32_t box[4] = {0, 0, 0, 0};   // left, top, right, bottom
    uint8_t anchorCode = 0;
    uint8_t visible = 0;
};
