// The map configuration's 16-bit codes of each layer, as the providers read them through a
// map view.
#pragma once

#include <cstdint>

class IMapLayerCodes {
public:
    virtual ~IMapLayerCodes() = default;
    // The layer's codes, their number in count; null (and 0) out of range or when it has none.
    virtual const uint16_t* GetLayerCodes(uint16_t layer, uint16_t* count) const = 0;
};
