#include "CMapSelection.h"

#include "EngMemory.h"

#include <cstring>

int CMapSelection::Reserve(uint32_t count)
{
    if (count <= m_boxes.capacity) {
        return 1;
    }
    auto* boxes = static_cast<MapBox*>(EngAlloc(sizeof(MapBox) * static_cast<size_t>(count)));
    if (boxes == nullptr) {
        return 0;
    }
    if (m_boxes.count > 0) {
        std::memcpy(boxes, m_boxes.items, sizeof(MapBox) * m_boxes.count);
    }
    EngFree(m_boxes.items);
    m_boxes.items = boxes;
    m_boxes.capacity = count;
    return 1;
}
