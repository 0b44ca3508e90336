// The engine's per-layer scale lists of 3D-building maps: for every engine layer one model
// list and a block of four resolution lists (high, medium, low resolution, material), made
// on demand. Created at engine start with the number of engine layers; it owns the lists.
#pragma once

#include "CScaleList.h"

#include <cstddef>
#include <cstdint>
#include <new>

class CLayerScaleRefs {
public:
    static constexpr uint32_t kBlockSize = 4;

    // Room for layerCount layers, none made yet; count 0 when memory runs out.
    explicit CLayerScaleRefs(uint16_t layerCount);
    virtual ~CLayerScaleRefs();
    CLayerScaleRefs(const CLayerScaleRefs&) = delete;
    CLayerScaleRefs& operator=(const CLayerScaleRefs&) = delete;
    // On the engine heap; null when it is exhausted.
    static void* operator new(size_t size) noexcept;
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;

    uint16_t LayerCount() const { return m_layerCount; }
    // The layer's model list, made or cleared (no rows); null out of range or on no memory.
    CScaleList* MakeSingle(uint16_t layer);
    // The layer's four resolution lists, made or cleared; null out of range or on no memory.
    CScaleList* MakeBlock(uint16_t layer);
    // What Make* made, or null.
    CScaleList* Single(uint16_t layer) const { return layer < m_layerCount ? m_singles[layer] : nullptr; }
    CScaleList* Block(uint16_t layer) const { return layer < m_layerCount ? m_blocks[layer] : nullptr; }

private:
    uint16_t m_layerCount = 0;
    CScaleList** m_singles = nullptr;   // each in the engine pool
    CScaleList** m_blocks = nullptr;    // each an array of kBlockSize
};
