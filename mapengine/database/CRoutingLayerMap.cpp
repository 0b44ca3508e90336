#include "CRoutingLayerMap.h"

#include "CLayerRecordField.h"

#include <memory>
#include <new>

namespace {

struct State {
    std::vector<CRoutingLayerMapping> entries;
    bool built = false;
    uint32_t mapped = 0;
    uint32_t packedLength = 0;
    std::unique_ptr<CClassTable> classes;
};

State& Map()
{
    static State state;
    return state;
}

}  // namespace

int RoutingLayerMap::Check(const IRoutingLayerMappingSource& source)
{
    State& s = Map();
    if (!source.HasRoutingLayers()) {
        return 1;
    }
    std::vector<CRoutingLayerMapping> entries;
    try {
        entries.resize(source.LayerCount());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    uint32_t mapped = 0;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        uint8_t bytes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        if (source.GetMapping(i, bytes)) {
            ++mapped;
        } else {
            bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0xFF;
        }
        for (int b = 0; b < 4; ++b) {
            entries[i].bytes[b] = bytes[b];
        }
    }
    s.entries = std::move(entries);
    s.built = true;
    s.mapped = mapped;
    s.packedLength = (source.ClassCount() * 3 + 7) / 8;
    return 1;
}

const CRoutingLayerMapping* RoutingLayerMap::GetMapping(uint32_t layer)
{
    const State& s = Map();
    if (!s.built || layer >= s.entries.size() || s.entries[layer].FirstWord() == CRoutingLayerMapping::kNone) {
        return nullptr;
    }
    return &s.entries[layer];
}

uint32_t RoutingLayerMap::MappedCount()
{
    return Map().mapped;
}

bool RoutingLayerMap::IsBuilt()
{
    return Map().built;
}

uint32_t RoutingLayerMap::PackedLength()
{
    return Map().packedLength;
}

void RoutingLayerMap::SetClassTable(const CClassTable& table)
{
    Map().classes = std::make_unique<CClassTable>(table);
}

void RoutingLayerMap::Free()
{
    State& s = Map();
    s.classes.reset();
    s.entries.clear();
    s.entries.shrink_to_fit();
    s.built = false;
    s.mapped = 0;
    s.packedLength = 0;
}

int RoutingLayerMap::UnpackClassCodes(const uint8_t* packed, uint32_t packedLength, uint8_t* out, uint32_t outSize)
{
    const CClassTable* table = Map().classes.get();
    if (table == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < table->destinations.size(); ++i) {
        // Code i ends at bit 3i + 2; a code past the array is not read.
        if ((3 * i + 2) / 8 >= packedLength) {
            break;
        }
        const uint8_t value = static_cast<uint8_t>(table->values[ClassCodeAt(packed, i)]);
        for (uint32_t d : table->destinations[i]) {
            if (d < outSize) {
                out[d] = value;
            }
        }
    }
    return 1;
}
