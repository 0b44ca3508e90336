#include "CPlainLegendPart.h"

uint32_t CPlainLegendPart::MapValue(uint32_t value, int type, int flag)
{
    if (type != kTypeClass) {
        return value;
    }
    return flag != 0 ? (value >> 8) & 0xFFu : kNoValue;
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
