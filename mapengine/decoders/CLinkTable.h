// Matches a run of consecutive segments against the link entries of the link-table tile at
// the first segment's second end: each entry lists the direction code bytes its segments'
// arc records must carry, and gives its values when they all do.
#pragma once

#include "CRoadSegment.h"
#include "GeoTypes.h"

#include <cstdint>

// One named value of a link-table tile: the code bytes (one per segment) and the results.
struct CLinkEntry {
    const uint8_t* codes;
    uint32_t segmentCount;
    uint32_t value;
    uint8_t byte;
    uint16_t word;
};

// The link a match gives.
struct CLink {
    uint8_t byte = 0;
    uint16_t word = 0;
    uint32_t segmentCount = 0;
};

// What the link table reads through the map database: the tile of record kind 24 and the
// direction code bytes of a segment's arc record.
class ILinkTiles {
public:
    virtual ~ILinkTiles() = default;
    // Loads the tile at a point (map units) at the layer's link-table level; 0 when it fails.
    virtual int LoadLinkTile(GeoMapPoint point, uint32_t layer) = 0;
    virtual uint32_t GetEntryCount() = 0;
    virtual const CLinkEntry* GetEntry(uint32_t index) = 0;
    // The arc record of the segment at the level (mode 2): its two direction code bytes.
    virtual int FindArcCodes(const CRoadSegment& segment, uint32_t level, uint8_t (&codes)[2]) = 0;
};

class CLinkTable {
public:
    explicit CLinkTable(ILinkTiles& tiles) : m_tiles(tiles) {}

    bool Load(int32_t doubledX, int32_t doubledY, uint32_t layer)
    {
        return m_tiles.LoadLinkTile({doubledX >> 1, doubledY >> 1}, layer) != 0;
    }
    // The first entry whose segments are all on the layer's last level with the entry's code
    // bytes; false for fewer than two segments (nothing loaded) or without a match.
    bool GetLinks(const CRoadSegment* segments, uint32_t count, CLink& link, uint32_t& value);

private:
    ILinkTiles& m_tiles;
};
