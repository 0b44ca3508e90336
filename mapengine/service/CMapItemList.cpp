#include "CMapItemList.h"

#include "CMapData.h"
#include "EngMemory.h"

#include <new>

CMapItemList* CMapItemList::Create(const void* session, const CLayerTableEntry* layers, uint16_t count)
{
    if (layers == nullptr)
        count = 0;
    LayerEntry* entries = nullptr;
    if (count != 0) {
        entries = static_cast<LayerEntry*>(EngPoolAlloc(sizeof(LayerEntry) * count, 1));
        if (entries == nullptr)
            return nullptr;
        for (uint16_t i = 0; i < count; ++i)
            entries[i] = {&layers[i], {0, 0, 0}, 0};
    }
    void* block = EngPoolAlloc(sizeof(CMapItemList), 0);
    if (block == nullptr) {
        EngPoolFree(entries);
        return nullptr;
    }
    return new (block) CMapItemList(session, entries, count);
}

void CMapItemList::Delete(CMapItemList* list)
{
    if (list == nullptr)
        return;
    list->~CMapItemList();
    EngPoolFree(list);
}

CMapItemList::CMapItemList(const void* session, LayerEntry* layers, uint16_t count)
    : m_session(session), m_layers(layers), m_layerCount(count)
{
}

CMapItemList::~CMapItemList() { EngPoolFree(m_layers); }
