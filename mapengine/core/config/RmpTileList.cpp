#include "RmpTileList.h"

#include "EngMemory.h"

#include <new>

RmpTile* RmpTileCreate()
{
    void* memory = EngAlloc(sizeof(RmpTile));
    return memory != nullptr ? new (memory) RmpTile{} : nullptr;
}

void RmpTileDestroy(RmpTile* tile)
{
    if (tile != nullptr) {
        RmpImageCloseStream(&tile->data);
        tile->~RmpTile();
        EngFree(tile);
    }
}

void RmpTileList::Clear()
{
    for (uint32_t i = 0; i < m_tiles.count; ++i) {
        RmpTileDestroy(m_tiles.items[i]);
    }
    m_tiles.Free();
}
