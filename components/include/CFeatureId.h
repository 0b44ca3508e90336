// The map engine's 8-byte identifier of a road feature: its record, the element of that
// record and the layer word (layer id in bits 0-6, level in bits 7-9, segment flags above).
// Plain data, copied by value.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

class CFeatureId {
public:
    static constexpr uint32_t Size() { return 8; }
    static void Assign(const CFeatureId& source, CFeatureId& destination) { destination = source; }
    // From 8 bytes in the record's own layout (record number, element, layer word).
    static void FromBytes(const uint8_t* bytes, CFeatureId& destination) { std::memcpy(static_cast<void*>(&destination), bytes, 8); }
    void CopyFrom(const CFeatureId& other) { *this = other; }

    uint32_t LayerId() const { return layerWord & 0x7Fu; }
    uint32_t Level() const { return (layerWord >> 7) & 7u; }

    bool operator==(const CFeatureId& other) const = default;

    uint32_t recordNumber = 0;
    uint16_t elementIndex = 0;
    uint16_t layerWord = 0;
};

static_assert(sizeof(CFeatureId) == 8, "a feature identifier is 8 bytes");
static_assert(std::is_trivially_copyable_v<CFeatureId>, "feature identifiers are copied as bytes");
