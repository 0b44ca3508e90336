// The process-wide routing-layer map (which routing-layer mapping, if any, applies to each
// engine layer) and the class table that spreads a feature's packed 3-bit class codes into a
// byte array. Built by the routing configuration's start-up, freed when the configurations
// close; map sets only read them.
#pragma once

#include <cstdint>
#include <vector>

// Where the routing-layer mappings come from: the map-set configuration's reader.
class IRoutingLayerMappingSource {
public:
    virtual ~IRoutingLayerMappingSource() = default;
    virtual bool HasRoutingLayers() const = 0;
    virtual uint32_t LayerCount() const = 0;
    // 1 with layer's 4-byte mapping when it has one.
    virtual int GetMapping(uint32_t layer, uint8_t (&out)[4]) const = 0;
    virtual uint32_t ClassCount() const = 0;
};

struct CRoutingLayerMapping {
    static constexpr uint16_t kNone = 0xFFFF;
    uint8_t bytes[4];
    uint16_t FirstWord() const { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
};

// Destinations of each class code position and the value of each 3-bit code.
struct CClassTable {
    std::vector<std::vector<uint32_t>> destinations;   // per position i, byte indexes
    uint16_t values[8] = {};
};

namespace RoutingLayerMap {

// Builds the map: 1 on success or when the configuration lists no routing layers (nothing is
// built then), 0 when memory runs out.
int Check(const IRoutingLayerMappingSource& source);
// The layer's mapping; null when the layer is beyond the map, the map is not built or the
// layer has none.
const CRoutingLayerMapping* GetMapping(uint32_t layer);
uint32_t MappedCount();
bool IsBuilt();
// Bytes of one packed class array: ceil(3 x class count / 8).
uint32_t PackedLength();
// Installs the class table (replacing any).
void SetClassTable(const CClassTable& table);
// Frees the class table and the map; mapped count 0.
void Free();

// out[d] = low byte of the value of code i for every position i and each of its destinations
// d below outSize; positions beyond the packed length are not read. 0 without a class table.
int UnpackClassCodes(const uint8_t* packed, uint32_t packedLength, uint8_t* out, uint32_t outSize);

}  // namespace RoutingLayerMap
