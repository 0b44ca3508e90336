// Two bytes per layer that the map configuration fills; 255 until then. One per process while
// the engine is open.
#pragma once

#include <cstdint>

class CLayerPairTable {
public:
    static constexpr uint8_t kUnset = 255;

    // Null when memory runs out.
    static CLayerPairTable* Create(uint32_t layerCount);
    virtual ~CLayerPairTable();
    CLayerPairTable(const CLayerPairTable&) = delete;
    CLayerPairTable& operator=(const CLayerPairTable&) = delete;

    uint32_t Count() const { return m_count; }
    // Null outside the table.
    uint8_t* Entry(uint32_t layer) { return layer < m_count ? m_entries + 2 * layer : nullptr; }

    static CLayerPairTable* Current();

private:
    CLayerPairTable(uint32_t count, uint8_t* entries) : m_count(count), m_entries(entries) {}

    uint32_t m_count;
    uint8_t* m_entries;
};
