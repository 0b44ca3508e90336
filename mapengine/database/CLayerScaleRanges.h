// The engine's per-layer scale lists: for every engine layer a visibility list (level 1 where
// the layer is drawn) and a label list (label levels 1 and 2), one row per map detail level.
// Created at engine start with the number of engine layers, destroyed with the engine.
#pragma once

#include "CScaleList.h"

#include <cstddef>
#include <cstdint>
#include <new>

// The ranges of one layer in one row; their levels are set by the collection (1, 1 and 2).
struct LayerScaleRangeSet {
    ScaleRange visible;
    ScaleRange label1;
    ScaleRange label2;
};

class CLayerScaleRanges {
public:
    // Lists for layerCount layers; none (count 0) when memory runs out.
    explicit CLayerScaleRanges(uint16_t layerCount);
    virtual ~CLayerScaleRanges();
    CLayerScaleRanges(const CLayerScaleRanges&) = delete;
    CLayerScaleRanges& operator=(const CLayerScaleRanges&) = delete;
    // On the engine heap; null when it is exhausted.
    static void* operator new(size_t size) noexcept;
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;

    uint16_t LayerCount() const { return m_layerCount; }
    // Null for a layer not below the count.
    CScaleList* LayerList(uint16_t layer) { return layer < m_layerCount ? &m_layerLists[layer] : nullptr; }
    CScaleList* LabelList(uint16_t layer) { return layer < m_layerCount ? &m_labelLists[layer] : nullptr; }

    // Needs the enabled flag: the layer list's row becomes the visible range, the label
    // list's row the two label ranges. 0 when not enabled, for a layer or row out of range,
    // or on no memory.
    int SetRanges(uint16_t layer, const LayerScaleRangeSet& ranges, uint16_t row);
    // The start and end scales of level 1 of the layer row and of levels 1 and 2 of the label
    // row (their levels set to 1, 1, 2). 0 for a layer out of range.
    int GetRanges(uint16_t layer, LayerScaleRangeSet& out, uint16_t row) const;
    // CScaleList::FindScaleWithLevel on the layer list; needs the enabled flag.
    int FindScaleWithLevel(uint16_t layer, double scale, uint8_t level, int upward, double& out, uint16_t row) const;
    // The end scale of the layer row's first shown step; 0.0 when not enabled or out of range.
    double GetVisibleEnd(uint16_t layer, uint16_t row) const;

    int enabled = 0;
    uint8_t* layerBytes = nullptr;   // one per layer

private:
    uint16_t m_layerCount = 0;
    CScaleList* m_layerLists = nullptr;
    CScaleList* m_labelLists = nullptr;
};
