// What the symbol set keeps per symbol: one style record per zoom level, the last serving
// every higher level.
#pragma once

#include <cstdint>

namespace cvnSkin {
class StyleRecord;
}

struct SymbolVariants {
    const cvnSkin::StyleRecord* const* levels = nullptr;  // entry i - 1 serves level i; none: not drawn
    int32_t levelCount = 0;

    // Entry min(level, count) - 1; none below level 1 or without entries.
    const cvnSkin::StyleRecord* ForLevel(int32_t level) const {
        const int32_t index = (level < levelCount ? level : levelCount) - 1;
        return levels && index >= 0 ? levels[index] : nullptr;
    }
};
