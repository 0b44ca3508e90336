#include "MapListItems.h"

#include "CMapList.h"

#include <new>

int MapListItems::LayerObject::GetLayerTypes(void*, LayerTypeList* out)
{
    if (out == nullptr)
        return 0;
    out->count = 1;
    out->types = &layer;
    out->offset = 0;
    return 1;
}

MapListItems::MapListItems(const CMapList* list) : m_list(list)
{
    if (list == nullptr)
        return;
    const uint16_t count = list->GetCount();
    m_first.reset(new (std::nothrow) uint32_t[count + 1u]);
    if (m_first == nullptr)
        return;
    // Layers without an engine number (a map without a layer table) give no object.
    uint32_t total = 0;
    for (uint16_t m = 0; m < count; ++m) {
        m_first[m] = total;
        if (const CMapEntry* entry = list->GetAt(m); entry != nullptr)
            for (uint32_t o = 0; o < entry->GetObjectCount(); ++o)
                total += entry->GetObjectLayer(o) != 0xFFFF ? 1u : 0u;
    }
    m_first[count] = total;
    m_objects.reset(new (std::nothrow) LayerObject[total == 0 ? 1 : total]);
    if (m_objects == nullptr) {
        m_first.reset();
        return;
    }
    for (uint16_t m = 0; m < count; ++m) {
        uint32_t next = m_first[m];
        if (const CMapEntry* entry = list->GetAt(m); entry != nullptr)
            for (uint32_t o = 0; o < entry->GetObjectCount() && next < m_first[m + 1]; ++o)
                if (const uint16_t layer = entry->GetObjectLayer(o); layer != 0xFFFF)
                    m_objects[next++].layer = layer;
    }
    m_count = count;
}

uint16_t MapListItems::GetItemCount()
{
    return m_list != nullptr ? m_list->GetItemCount() : 0;
}

int32_t MapListItems::GetCount()
{
    return m_count;
}

int32_t MapListItems::GetObjectCount(int32_t map)
{
    if (map < 0 || map >= m_count)
        return 0;
    return static_cast<int32_t>(m_first[map + 1] - m_first[map]);
}

void* MapListItems::GetObject(int32_t map, int32_t index)
{
    if (index < 0 || index >= GetObjectCount(map))
        return nullptr;
    return static_cast<ILayerTypeProvider*>(&m_objects[m_first[map] + static_cast<uint32_t>(index)]);
}
