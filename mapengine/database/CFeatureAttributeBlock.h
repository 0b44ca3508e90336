// A road feature's attribute block and the view of its extra bytes, as the feature decoder
// (kind 13) leaves them.
#pragma once

#include <cstdint>

// The extra attribute bytes of a road feature as its decoder finds them in the feature's
// attribute block; null bytes when the block is absent.
struct CFeatureExtraBytes {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
};

// A road feature's attribute block as its decoder copies it: 92 bytes of record data, the
// presence word and the type word. The extra bytes start the data, at most kExtraArea of them;
// their length is the low 5 bits of byte 91 when its bit 7 is set, else byte 80.
struct CFeatureAttributeBlock {
    static constexpr uint32_t kDataBytes = 92;
    static constexpr uint32_t kExtraArea = 80;
    static constexpr uint32_t kLengthByte = 80;
    static constexpr uint32_t kSymbolByte = 90;
    static constexpr uint32_t kFlagByte = 91;

    uint8_t data[kDataBytes] = {};
    uint32_t presence = 0;
    uint32_t typeWord = 0;
};
