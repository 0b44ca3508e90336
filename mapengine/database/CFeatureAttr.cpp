#include "CFeatureAttr.h"

#include "CRoutingConfig.h"

namespace {

constexpr uint32_t kTypeSymbol = 2;
constexpr uint32_t kTypeFlagBit = 0x4;
constexpr uint8_t kNoFlagCode = 4;

}  // namespace

uint32_t CFeatureAttr::StoredExtraLength(const CFeatureAttributeBlock& b)
{
    const uint8_t flags = b.data[CFeatureAttributeBlock::kFlagByte];
    return (flags & 0x80) != 0 ? flags & 0x1Fu : b.data[CFeatureAttributeBlock::kLengthByte];
}

CFeatureExtraBytes CFeatureAttr::ExtraBytes(const CFeatureAttributeBlock& b)
{
    const uint32_t length = StoredExtraLength(b);
    // The length byte can name up to 255 bytes; only the area before it holds extra bytes.
    if (b.presence == 0 || length > CFeatureAttributeBlock::kExtraArea) {
        return CFeatureExtraBytes{};
    }
    return CFeatureExtraBytes{b.data, length};
}

int CFeatureAttr::GetLabelChar(const CFeatureAttributeBlock& b, uint8_t* out)
{
    const CFeatureExtraBytes extra = ExtraBytes(b);
    if (extra.bytes == nullptr || extra.length % 2 == 0) {
        return 0;
    }
    *out = extra.bytes[0];
    return 1;
}

int CFeatureAttr::GetSymbolChar(const CFeatureAttributeBlock& b, uint8_t* out)
{
    const uint8_t c = b.data[CFeatureAttributeBlock::kSymbolByte];
    if (b.typeWord == kTypeSymbol && c != 0) {
        *out = c;
        return 1;
    }
    *out = 0;
    return 0;
}

int CFeatureAttr::GetFlagCode(const CFeatureAttributeBlock& b, uint8_t* out)
{
    if ((b.typeWord & kTypeFlagBit) != 0) {
        *out = b.data[CFeatureAttributeBlock::kSymbolByte] & 3;
        return 1;
    }
    *out = kNoFlagCode;
    return 0;
}

int CLayerSetReader::ReadLevelRecord(const CFeatureAttributeBlock& b, uint32_t mapIndex, uint32_t* out,
                                     uint32_t capacity, uint32_t* byteCount)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config != nullptr && config->approximated.mapIndex >= 0 &&
        mapIndex == static_cast<uint32_t>(config->approximated.mapIndex)) {
        return 0;
    }
    const CFeatureExtraBytes extra = CFeatureAttr::ExtraBytes(b);
    if (extra.bytes == nullptr) {
        return 0;
    }
    const uint8_t* p = extra.bytes;
    uint32_t length = extra.length;
    if (length % 2 == 1) {
        ++p;   // the label character
        --length;
    }
    if (length == 0 || length > 4ull * capacity) {
        return 0;
    }
    *byteCount = length;
    const uint32_t k = length / 4;
    const uint8_t* words = p + (length - 4 * k);
    for (uint32_t i = 0; i < k; ++i) {
        const uint8_t* w = words + 4 * i;
        out[capacity - k + i] = static_cast<uint32_t>(w[0]) << 24 | static_cast<uint32_t>(w[1]) << 16 |
                                static_cast<uint32_t>(w[2]) << 8 | w[3];
    }
    if (length % 4 == 2) {
        out[capacity - k - 1] = static_cast<uint32_t>(p[0]) << 8 | p[1];
    }
    return 1;
}
