// The map set's sign-tile loader: the text-panel tile (record kind 22) at a point of a map's
// signs layer, with its items and its 4-bit list.
#pragma once

#include "CMapSet.h"
#include "CTileLoader.h"
#include "GeoTypes.h"

#include <cstdint>

class IRoadRecordAccess;
struct CPanelDecoder;
struct CPanelItem;

class CRestrictionLoader final : public CMapSetPart {
public:
    // Access as for CTileLoader.
    explicit CRestrictionLoader(CLayerData* layerData, IRoadRecordAccess* access = nullptr);

    // 1 when the tile at the point (map units) of the map's signs layer loaded; 0 when the map
    // has no signs layer or nothing loads there.
    int LoadSignTile(GeoMapPoint tile, uint32_t mapIndex);

    // Of the tile loaded last; 0 and null while none is.
    uint16_t GetCount() const;
    // Null at or beyond the count.
    const CPanelItem* GetEntry(uint32_t index) const;
    // The list's value at the position; 0 at or beyond its length.
    uint8_t GetByte(uint32_t position) const;

    CTileLoader& Loader() { return m_loader; }

private:
    const CPanelDecoder* Tile() const;

    CTileLoader m_loader;
};
