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
};
