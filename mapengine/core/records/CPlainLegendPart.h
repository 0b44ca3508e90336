// The legend part of maps without a legend of their own (part kind 0).
#pragma once

#include "ILegendPart.h"

class CPlainLegendPart : public ILegendPart {
public:
    static constexpr int kTypeClass = 16;
    static constexpr uint8_t kLayerValue = 7;

    // The map's range of the layer table.
    CPlainLegendPart(int16_t first, uint16_t count) : m_first(first), m_count(count) {}

    // Codes of kind 16 carry their class in bits 8-15 (given with clamp, else kNoValue); other
    // kinds pass unchanged. There are no style tables: translate and the outputs are unused.
    uint16_t MapCode(uint16_t code, int kind, uint16_t def, uint32_t* colour, uint16_t* colour4, int translate,
                     int clamp) override;
    // Writes 7 into the field of each of the map's entries that lies within the table.
    int PrepareLayers(uint8_t* fields, size_t stride, uint32_t tableCount) override;

private:
    int16_t m_first;
    uint16_t m_count;
};
