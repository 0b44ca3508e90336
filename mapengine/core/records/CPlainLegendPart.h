// The legend part of maps without a legend of their own (part kind 0).
#pragma once

#include "ILegendPart.h"

class CPlainLegendPart : public ILegendPart {
public:
    static constexpr int kTypeClass = 16;
    static constexpr uint8_t kLayerValue = 7;

    // The map's range of the layer table.
    CPlainLegendPart(int16_t first, uint16_t count) : m_first(first), m_count(count) {}

    // Values of type 16 carry their class in bits 8-15; other types pass unchanged.
    uint32_t MapValue(uint32_t value, int type, int flag) override;
    // Writes 7 into the field of each of the map's entries that lies within the table.
    int PrepareLayers(uint8_t* fields, size_t stride, uint32_t tableCount) override;

private:
    int16_t m_first;
    uint16_t m_count;
};
