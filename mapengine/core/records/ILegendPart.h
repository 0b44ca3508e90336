// The legend part of a map record: legend colours and classes of one map. The operations
// answer neutrally unless an implementation overrides them.
#pragma once

#include <cstddef>
#include <cstdint>

class ILegendPart {
public:
    static constexpr uint32_t kNoValue = 0xFFFF;

    virtual ~ILegendPart() = default;

    // The display value of an attribute value of the given type.
    virtual uint32_t MapValue(uint32_t /*value*/, int /*type*/, int /*flag*/) { return kNoValue; }
    // Prepares the map's entries of the layer table: entry i's field lies at
    // fields + i * stride, for i below tableCount. 1 when done.
    virtual int PrepareLayers(uint8_t* /*fields*/, size_t /*stride*/, uint32_t /*tableCount*/) { return 0; }
};
