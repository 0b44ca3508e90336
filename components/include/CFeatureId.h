// The map engine's 8-byte identifier of a road feature: its record, the element of that
// record and the layer word (layer id in bits 0-6, level in bits 7-9, segment flags above).
// Plain data, copied by value.
#pragma once

#include <cstdint>

class CFeatureId {
public:
    bool operator==(const CFeatureId& other) const = default;

    uint32_t recordNumber = 0;
    uint16_t elementIndex = 0;
    uint16_t layerWord = 0;
};

static_assert(sizeof(CFeatureId) == 8, "a feature identifier is 8 bytes");
