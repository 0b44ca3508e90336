// The tiles that a raster query produced, and the list that owns them.
#pragma once

#include "CEngPlainArray.h"
#include "MapBox.h"
#include "RmpImageStream.h"

#include <cstdint>

struct RmpTile {
    MapBox tileBox;      // the whole tile in its region's grid
    MapBox clippedBox;   // the tile box within the image's box
    int32_t column;
    int32_t row;
    int32_t pixelsX;
    int32_t pixelsY;
    int32_t regionIndex;
    int32_t imageNumber;
    RmpImageStream data;   // the tile's data in the image file
};

// A new tile on the engine heap (zeroed, stream closed); null when memory runs out.
RmpTile* RmpTileCreate();
// Closes the tile's stream and frees it; null is ignored.
void RmpTileDestroy(RmpTile* tile);

class RmpTileList {
public:
    RmpTileList() = default;
    // Destroys the tiles.
    ~RmpTileList() { Clear(); }
    RmpTileList(const RmpTileList&) = delete;
    RmpTileList& operator=(const RmpTileList&) = delete;

    // Takes the tile over: 1, or 0 when memory runs out (the tile stays the caller's).
    int Add(RmpTile* tile) { return m_tiles.Append(tile); }
    // Destroys every tile.
    void Clear();

    uint32_t GetCount() const { return m_tiles.count; }
    // Null outside the list.
    RmpTile* GetAt(uint32_t index) const { return index < m_tiles.count ? m_tiles.items[index] : nullptr; }
    // Hands the tile at index to the caller; its place stays, holding null. Null outside.
    RmpTile* Take(uint32_t index)
    {
        RmpTile* tile = GetAt(index);
        if (tile != nullptr) {
            m_tiles.items[index] = nullptr;
        }
        return tile;
    }

private:
    CEngPlainArray<RmpTile*> m_tiles;
};
