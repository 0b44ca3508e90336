// A list of boxes: the parts of a raster query's box that no tile covered.
#pragma once

#include "CEngPlainArray.h"
#include "MapBox.h"

#include <cstdint>

class CMapSelection {
public:
    CMapSelection() = default;
    ~CMapSelection() { m_boxes.Free(); }
    CMapSelection(const CMapSelection&) = delete;
    CMapSelection& operator=(const CMapSelection&) = delete;

    // Room for count boxes in all: 1, or 0 when memory runs out.
    int Reserve(uint32_t count);
    // 1, or 0 when memory runs out (the list unchanged).
    int Add(const MapBox& box) { return m_boxes.Append(box); }
    void Clear() { m_boxes.count = 0; }

    uint32_t GetCount() const { return m_boxes.count; }
    // No bounds check: callers check against GetCount.
    const MapBox& GetAt(uint32_t index) const { return m_boxes.items[index]; }

private:
    CEngPlainArray<MapBox> m_boxes;
};
