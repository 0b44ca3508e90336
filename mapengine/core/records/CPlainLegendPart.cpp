#include "CPlainLegendPart.h"

uint16_t CPlainLegendPart::MapCode(uint16_t code, int kind, uint16_t, uint32_t*, uint16_t*, int, int clamp)
{
    if (kind != kTypeClass) {
        return code;
    }
    return clamp != 0 ? static_cast<uint16_t>(code >> 8) : kNoValue;
}

int CPlainLegendPart::PrepareLayers(uint8_t* fields, size_t stride, uint32_t tableCount)
{
    if (fields == nullptr || m_first < 0) {
        return 0;
    }
    for (uint32_t i = 0; i < m_count; ++i) {
        const uint32_t entry = static_cast<uint32_t>(m_first) + i;
        if (entry >= tableCount) {
            break;
        }
        fields[static_cast<size_t>(entry) * stride] = kLayerValue;
    }
    return 1;
}
