// The link table's tiles over a map set's readers: the junction-view tiles (record kind 24)
// through the tile loader, the direction code bytes from the arc records. One query
// session's thread only; an entry is valid until the next GetEntry or load.
#pragma once

#include "CLinkTable.h"
#include "CTileAccessors.h"

#include <cstdint>

class CArcDecoder;
class IRoadRecordAccess;
struct CLayerData;

class CMapLinkTiles final : public ILinkTiles {
public:
    // The tiles are read through access over the layer data; the arcs are the map set's
    // decoder. Both must outlive the adapter.
    CMapLinkTiles(CLayerData* layerData, IRoadRecordAccess* access, CArcDecoder& arcs);

    int LoadLinkTile(GeoMapPoint point, uint32_t layer) override;
    uint32_t GetEntryCount() override;
    // Null past the loaded tile's entries.
    const CLinkEntry* GetEntry(uint32_t index) override;
    int FindArcCodes(const CRoadSegment& segment, uint32_t level, uint8_t (&codes)[2]) override;

private:
    CLinkTileAccess m_tiles;
    CArcDecoder& m_arcs;
    bool m_loaded = false;
    CLinkEntry m_entry{};
};
